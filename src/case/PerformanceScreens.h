#pragma once
// The input screens of the Performance Analysis and Testing Performance routines: the
// operating conditions (a design column beside an actual or test column) and the two
// ten-point curve screens, the manufacturer's design curve and the field test curve.
#include <array>
#include <utility>

#include "input/Ui.h"
#include "model/CaseRecord.h"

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
// Both tables hold the flow and the pressure in the same two columns.
inline constexpr int kTypedFlow = CaseRecord::kCurveFlow;
inline constexpr int kTypedPressure = CaseRecord::kCurvePressure;
static_assert(CaseRecord::kTestFlow == kTypedFlow && CaseRecord::kTestPressure == kTypedPressure);

template <std::size_t Columns>
void LeaveCurve(std::array<std::array<double, Columns>, CaseRecord::kCurvePoints + 1>& curve) {
  static_assert(Columns > kTypedPressure, "a curve table holds the flow and the pressure");
  double flowSum = 0;
  for (int i = 1; i <= CaseRecord::kCurvePoints; ++i) flowSum += curve[i][kTypedFlow];
  if (flowSum == 0) {
    curve[1][kTypedFlow] = 100;
    curve[1][kTypedPressure] = 1000;
    for (int i = 2; i <= CaseRecord::kCurvePoints; ++i) {
      curve[i][kTypedFlow] = 100.0 * i;
      curve[i][kTypedPressure] = curve[i - 1][kTypedPressure] - 5.0 * (i - 1);
    }
    return;
  }
  int next = 1;  // where the next point in use goes
  for (int i = 1; i <= CaseRecord::kCurvePoints; ++i) {
    if (curve[i][kTypedFlow] == 0 && curve[i][kTypedPressure] == 0) continue;
    if (i != next) {
      std::swap(curve[next], curve[i]);  // the empty row goes where the point was
    }
    ++next;
  }
}

}  // namespace velox
