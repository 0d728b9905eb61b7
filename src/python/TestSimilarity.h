#pragma once
// The keyword arguments of velox.test that give the machine's geometry for the judgement by
// ASME PTC 10-1997 (engine/TestSimilarity.h).
#include <optional>

#include "engine/TestSimilarity.h"
#include "engine/UnitSystem.h"
#include "python/Bindings.h"

namespace velox::python {

// Takes tip_diameter, impellers, tip_width, viscosity (one number, or the design's and the
// test's), roughness, discharge_temperatures (a sequence, one per test point) and
// test_efficiency out of `inputs`, their numbers in the units `u`; nothing without
// tip_diameter. TypeError for a value of another type; ValueError for another of them
// without tip_diameter and for what CheckSimilarityInputs refuses.
std::optional<SimilarityInputs> TakeSimilarityArgs(pybind11::kwargs& inputs, UnitSystem u);

}  // namespace velox::python
