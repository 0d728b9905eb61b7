#pragma once
// The worked design case shared by the calculation tests and benchmarks.
#include "model/CaseRecord.h"

namespace velox::calccases {

// Air-like gas, 14.69 to 100 psia, 10000 ICFM at 60 F, automatic stage choice.
inline CaseRecord WorkedDesignCase() {
  CaseRecord rec;
  rec.inletPressure = 14.69;
  rec.inletTempR = 519.69;
  rec.inletFlow = 10000;
  rec.flowUnits.assign(1, '1');
  rec.outletPressure = 100;
  rec.polytropicEff = 74;
  rec.stageChoice.assign(1, 'A');
  rec.interstageTempR = 519.69;
  rec.mixCritTempR = 238.4;
  rec.mixCritPressure = 547;
  rec.mixK = 1.4;
  rec.mixGasConstant = 1545 / 28.96;
  return rec;
}

}  // namespace velox::calccases
