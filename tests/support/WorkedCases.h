#pragma once
// The worked cases shared by the calculation tests, the command-line tests and the
// benchmarks.
#include "model/CaseRecord.h"

namespace velox::testkit {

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

// Off-design conditions of the worked performance case, the actual column equal to the
// design column: 14.69 psia, 60 F, molecular weight 17.34, k 1.31, Z 1, 6000 rpm. The
// curves are left empty.
inline CaseRecord SameColumnsCase() {
  CaseRecord rec;
  rec.designInletP = rec.actualInletP = 14.69;
  rec.designInletTF = rec.actualInletTF = 60;
  rec.designMolWeight = rec.actualMolWeight = 17.34;
  rec.designK = rec.actualK = 1.31;
  rec.designAvgZ = rec.actualAvgZ = 1;
  rec.designSpeed = rec.actualSpeed = 6000;
  return rec;
}

}  // namespace velox::testkit
