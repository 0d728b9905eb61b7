#include "thermo/Thermo.h"

namespace velox::thermo {

const char* PhaseName(Phase p) {
  switch (p) {
    case Phase::kVapour:
      return "vapour";
    case Phase::kLiquid:
      return "liquid";
    case Phase::kTwoPhase:
      return "two-phase";
  }
  return "vapour";
}

}  // namespace velox::thermo
