#pragma once
// The real-gas compression path of a map's operating point: the Schultz or the multistep path
// of a thermo::Model (calc/CompressionPath.h) behind the interface the operating point takes
// (calc/OperatingPoint.h). The model is built once and shared; the path is used on any thread.
#include <memory>

#include "calc/OperatingPoint.h"
#include "thermo/Thermo.h"

namespace velox {

enum class RealGasPathKind : std::uint8_t { kSchultz, kMultistep };

// The path over `model`, which must outlive it. Compress throws MapError with the path's or
// the model's words where it cannot compress.
std::unique_ptr<CompressionPathFn> MakeRealGasPath(const thermo::Model& model,
                                                   RealGasPathKind kind);

}  // namespace velox
