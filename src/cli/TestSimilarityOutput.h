#pragma once
// velox test with the machine's geometry: the test's points as without it, and each case's
// judgement by ASME PTC 10-1997 (engine/TestSimilarity.h): in the table a block per case
// after the points, in CSV the judgement's columns after the point's, in JSON the
// "similarity" object of each case.
#include <CLI/CLI.hpp>
#include <ostream>

#include "cli/Request.h"
#include "cli/SimilarityOptions.h"
#include "engine/TestSimilarity.h"
#include "engine/UnitSystem.h"

namespace velox::cli {

// --tip-diameter, --impellers, --tip-width, --viscosity, --roughness,
// --discharge-temperature, --test-efficiency and --specified-flow; every one but the first
// needs the first.
void AddSimilarityOptions(CLI::App* cmd, SimilarityOptions& o);

// The options as the engine takes them, in the units `u`. Throws UsageError for inputs no
// judgement can be made with (CheckSimilarityInputs), naming the options.
SimilarityInputs SimilarityInputsOf(const SimilarityOptions& o, UnitSystem u);

// velox test when r.similarity.Given(): the cases of r.files through Testing Performance,
// each with its judgement. A case whose judgement cannot be made (more or fewer discharge
// temperatures than test points, a point the groups cannot be formed for) fails with its
// reason and gives no output.
int TestSimilarityCommand(const Request& r, std::ostream& out, Messages& msg);

}  // namespace velox::cli
