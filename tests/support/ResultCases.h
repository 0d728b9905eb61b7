#pragma once
// The computed cases of the result tests: the results of the engine and the command line's
// forms of them are read from these records.
#include <cstddef>

#include "calc/Design.h"
#include "calc/Performance.h"
#include "model/CaseRecord.h"
#include "support/WorkedCases.h"

namespace velox::testkit {

// The worked design with texts that need quoting and converting, computed.
inline CaseRecord WorkedDesign() {
  CaseRecord rec = WorkedDesignCase();
  rec.inletTempF = 60;
  rec.interstageTempF = 60;
  rec.mixMolWeight = 28.96;
  rec.company = "ACME, Inc.";
  rec.engineer = "J. \"Doc\" Smith";
  rec.projectTitle = "M\x9aLLER";  // code page 437 U umlaut
  DesignCalc(rec);
  return rec;
}

// The off-design case at 6600 rpm against 6000 with a curve of three points, computed.
inline CaseRecord SpeedChange() {
  CaseRecord rec = SameColumnsCase();
  rec.actualSpeed = 6600;
  const double points[3][2] = {{10000, 40}, {12000, 38}, {14000, 35}};
  for (int i = 1; i <= 3; ++i) {
    rec.designCurve[static_cast<std::size_t>(i)][1] = points[i - 1][0];
    rec.designCurve[static_cast<std::size_t>(i)][2] = points[i - 1][1];
  }
  PerformanceCalc(rec, Column::kDesign, Column::kActual);
  return rec;
}

}  // namespace velox::testkit
