#pragma once
// The result screens of the Performance Analysis and Testing Performance routines, each
// under the project header; F7 prints the report while one waits for its key.
#include "input/Ui.h"
#include "model/CaseRecord.h"

namespace velox {

// The manufacturer's curve at the design conditions beside the converted curve: flow,
// designCurve column 2 and column 3 of points 1 to curvePointCount.
void PerformanceResultsScreen(Ui& ui, const CaseRecord& rec);

// The test points: first the data move, designCurve column 2 = column 3 and column 3 = 0
// for points 1 to curvePointCount, so that column 2 holds the design-case discharge
// pressure of each test point from here on (for the plot, the report and the save); then
// the test flow, the converted flow, the test pressure and the design-case pressure.
void TestResultsScreen(Ui& ui, CaseRecord& rec);
// The data move of TestResultsScreen on its own: designCurve column 2 = column 3 and
// column 3 = 0 for points 1 to curvePointCount.
void MoveTestPressures(CaseRecord& rec);

}  // namespace velox
