#pragma once
// The cases of the report tests: the printed report of the engine and the print window of
// the screens both print them.
#include "model/CaseRecord.h"
#include "model/GasTable.h"

namespace velox::testkit {

inline GasTable ThreeGases() {
  GasTable gas;
  gas.gasCount = 3;
  gas.gases[1].name = "Methane";
  gas.gases[1].formula = "CH4";
  gas.gases[2].name = "Ethane";
  gas.gases[2].formula = "C2H6";
  gas.gases[3].name = "Propane";
  gas.gases[3].formula = "C3H8";
  return gas;
}

// 60 % methane and 40 % propane, no ethane.
inline CaseRecord GasCase() {
  CaseRecord rec;
  rec.company = "Northfield Gas";
  rec.engineer = "J. Smith";
  rec.projectTitle = "Booster Station 2";
  rec.compressorTitle = "K-101";
  rec.gasMixtureTitle = "Lean Gas";
  rec.caseDate = "03-15-1990";
  rec.volPercent[1] = 60;
  rec.volPercent[3] = 40;
  rec.mixMolWeight = 27.264;
  rec.mixCritPressure = 647.2;
  rec.mixCritTempR = 472.2;
  rec.mixK = 1.238;
  rec.mixGasConstant = 1545 / 27.264;
  return rec;
}

}  // namespace velox::testkit
