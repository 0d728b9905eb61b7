#pragma once
// Test conversion: field test points (flow in SCFM, discharge pressure in psig at the test
// conditions) become inlet volume flows [ICFM] and absolute pressures in the design curve
// table, ready for PerformanceCalc from the test column to the design column.
#include <cstdint>

#include "model/CaseRecord.h"
#include "model/FaultPlace.h"

namespace velox {

// Faults raise RunTimeError at the steps kPlaceTestFlowPressure (6401) to kPlaceTestPressure
// (6403) of model/FaultPlace.h.

// The standard conditions of the test flows [SCFM]: 14.69 psia and 60 F; a test pressure
// [psig] is made absolute by adding the same 14.69 psia.
inline constexpr double kTestStdPressure = 14.69;
inline constexpr double kTestStdTempF = 60;

// Volume flow Q known at pressure P1 and temperature T1 [F] with compressibility 1, converted
// to pressure P2, temperature T2 [F] and compressibility Z:
// ((P1 / P2) * Q * (T2 + 460)) / (T1 + 460) * Z. Q in any volume flow unit (the result is in
// the same), P1 and P2 in one pressure unit [psia], T1 and T2 [F]. Faults at
// kPlaceTestFlowPressure (P2 = 0, an overflow) and kPlaceTestFlowTemperature (T1 = -460 F).
// Example: ConvertVolumeFlow(1000, 60, 100, 14.69, 10, 0.98) = 1550.36: 1000 SCFM at a test
// inlet of 10 psia, 100 F and Z 0.98 are 1550.36 ICFM.
double ConvertVolumeFlow(double Q, double T1, double T2, double P1, double P2, double Z);

// A test pressure made absolute, psig + 14.69 [psia]. Faults (an infinity or a NaN) at
// kPlaceTestPressure.
// Example: AbsolutePressure(0) = 14.69 psia.
double AbsolutePressure(double psig);

// Sets curvePointCount to 10 minus the number of testCurve points whose flow and pressure are
// both 0; for points 1 to curvePointCount writes designCurve column 1 (the test flow at the
// test inlet conditions actualInletP, actualInletTF, actualAvgZ, from standard conditions of
// 14.69 psia and 60 F) and column 2 (the test pressure + 14.69 psia). Rows above the count and
// columns 3 to 5 are left as they are. The columns are CaseRecord::kTestFlow and kTestPressure,
// kCurveFlow and kCurvePressure.
void TestConvert(CaseRecord& rec);

}  // namespace velox
