#pragma once
// The inputs the formulas cannot take, checked before a calculation starts so that the user
// hears which value to put right instead of meeting an arithmetic fault halfway.
#include <cmath>

#include "model/FaultPlace.h"

namespace velox {

// A specific heat ratio k at or below 1 (or no number) has no polytropic path: the exponent
// (k - 1) / (k eff) is 0 or negative and the discharge would be no warmer than the suction.
// Raises kErrInputOutOfRange at `place` (kPlaceInputMixK, kPlaceInputDesignK or
// kPlaceInputActualK), its detail naming the input and its value:
// "the design conditions' k is 0.9; k must be above 1".
[[noreturn]] void RaiseSpecificHeatRatio(double k, FaultPlace place);
inline void CheckSpecificHeatRatio(double k, FaultPlace place) {
  if (!(k > 1) || !std::isfinite(k)) RaiseSpecificHeatRatio(k, place);
}

}  // namespace velox
