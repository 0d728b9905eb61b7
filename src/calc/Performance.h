#pragma once
// Off-design performance: converts a compressor's curve (discharge pressure against inlet
// volume flow) from one column of operating conditions to the other, keeping each point's
// flow and polytropic head, the head scaled by the square of the speed ratio when the speeds
// differ.
#include <cstdint>

#include "model/CaseRecord.h"
#include "model/FaultPlace.h"

namespace velox {

// Faults raise RunTimeError at the places kPlacePerformance + 1 to + 10.

// The polytropic efficiency the conversion takes for both columns.
inline constexpr double kConversionEff = 0.77;

// The two columns of operating conditions: design (designInletP ... designSpeed) and actual,
// which holds the test conditions in the testing routine.
enum class Column { kDesign, kActual };

// Sets curvePointCount to 10 minus the number of points whose designCurve flow and pressure
// (kCurveFlow, kCurvePressure) are both 0, and for points 1 to curvePointCount writes the
// discharge pressure at the `to` conditions (kCurveConvertedPressure); when the speeds differ
// also the head at the `from` conditions (kCurveHead) and the head at the `to` conditions
// (kCurveConvertedHead). Flow and pressure, the heads at equal speeds, and points above the
// count are left as they are. A k of either column at or below 1 raises kErrInputOutOfRange
// (CheckSpecificHeatRatio) before anything is written. A fault (a zero divisor, a real power
// of a negative base) raises its run-time error where it happens; when the speeds differ and
// a point with a flow but no discharge pressure leaves a negative base, the error (type 5,
// at kPlaceInputCurvePoint: the user's input) names the point in its detail.
void PerformanceCalc(CaseRecord& rec, Column from, Column to);

}  // namespace velox
