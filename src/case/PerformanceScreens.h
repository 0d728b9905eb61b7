#pragma once
// The input screens of the Performance Analysis and Testing Performance routines: the
// operating conditions (a design column beside an actual or test column) and the two
// ten-point curve screens, the manufacturer's design curve and the field test curve.
#include <array>
#include <utility>

#include "model/CaseRecord.h"
#include "input/Ui.h"

namespace velox {

// The twelve operating conditions. The explanatory text follows ui.activeRoutine
// (Performance Analysis or Testing Performance). Left with Escape; then every design value
// of 0 takes its default and every actual (test) value of 0 the design value beside it.
void OperatingConditionsScreen(Ui& ui, CaseRecord& rec);

// The leaving rule of the operating conditions screen, pair by pair in the order inlet
// pressure, inlet temperature, molecular weight, k, speed, compressibility.
void ApplyOperatingDefaults(CaseRecord& rec);

// The manufacturer's curve at the design conditions: columns 1 and 2 of designCurve.
void DesignCurveScreen(Ui& ui, CaseRecord& rec);
// The field test curve: testCurve, flows in SCFM and pressures in psig.
void TestCurveScreen(Ui& ui, CaseRecord& rec);

// The leaving rule of both curve screens, on points 1 to 10 of a curve table whose columns
// 1 and 2 are the flow and the pressure. When the flows add up to 0 the default curve is
// written into both columns (100/1000, then +100 in flow and -5 (i - 1) in pressure).
// Otherwise the empty points (flow and pressure both 0) are moved to the end, the others
// keeping their order, so that the points in use are points 1 to the count the
// calculations take (10 minus the empty points). A point with only a pressure is a point.
template <std::size_t Columns>
void LeaveCurve(std::array<std::array<double, Columns>, CaseRecord::kCurvePoints + 1>& curve) {
  static_assert(Columns >= 3, "a curve table holds slot 0, the flow and the pressure");
  double flowSum = 0;
  for (int i = 1; i <= CaseRecord::kCurvePoints; ++i) flowSum += curve[i][1];
  if (flowSum == 0) {
    curve[1][1] = 100;
    curve[1][2] = 1000;
    for (int i = 2; i <= CaseRecord::kCurvePoints; ++i) {
      curve[i][1] = 100.0 * i;
      curve[i][2] = curve[i - 1][2] - 5.0 * (i - 1);
    }
    return;
  }
  int next = 1;  // where the next point in use goes
  for (int i = 1; i <= CaseRecord::kCurvePoints; ++i) {
    if (curve[i][1] == 0 && curve[i][2] == 0) continue;
    if (i != next) {
      std::swap(curve[next], curve[i]);  // the empty row goes where the point was
    }
    ++next;
  }
}

}  // namespace velox
