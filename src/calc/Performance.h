#pragma once
// Off-design performance: converts a compressor's curve (discharge pressure against inlet
// volume flow) from one column of operating conditions to the other, keeping each point's
// flow and polytropic head, the head scaled by the square of the speed ratio when the speeds
// differ.
#include <cstdint>

#include "model/FaultPlace.h"
#include "model/CaseRecord.h"

namespace velox {

// Fault places of PerformanceCalc, reported with a RunTimeError.

// The two columns of operating conditions: design (designInletP ... designSpeed) and actual,
// which holds the test conditions in the testing routine.
enum class Column { kDesign, kActual };

// Sets curvePointCount to 10 minus the number of points whose designCurve columns 1 and 2 are
// both 0, and for points 1 to curvePointCount writes column 3 (discharge pressure at the `to`
// conditions); when the speeds differ also column 4 (head at the `from` conditions) and
// column 5 (head at the `to` conditions). Column 1 and 2, columns 4 and 5 at equal speeds, and
// points above the count are left as they are. A fault (k = 1, a zero divisor, a real power
// of a negative base) raises its run-time error where it happens.
void PerformanceCalc(CaseRecord& rec, Column from, Column to);

}  // namespace velox
