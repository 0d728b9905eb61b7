#include "calc/TestConvert.h"

#include "model/Checked.h"
#include "model/Units.h"

namespace velox {

namespace {

constexpr double kStdPressure = 14.69;  // psia, standard conditions of the test flows
constexpr double kStdTempF = 60;

constexpr std::uint32_t kAt = kPlaceTestConvert;

// The columns of the two curve tables.
constexpr int kTestFlow = CaseRecord::kTestFlow;
constexpr int kTestPressure = CaseRecord::kTestPressure;
constexpr int kFlow = CaseRecord::kCurveFlow;
constexpr int kPressure = CaseRecord::kCurvePressure;

}  // namespace

double ConvertVolumeFlow(double Q, double T1, double T2, double P1, double P2, double Z) {
  const double atP2 =
      CheckFinite(CheckedDivide(P1, P2, kAt + 1) * Q * (T2 + kRankineOffsetCurves), kAt + 1);
  return CheckFinite(CheckedDivide(atP2, T1 + kRankineOffsetCurves, kAt + 2) * Z, kAt + 2);
}

void TestConvert(CaseRecord& rec) {
  int empty = 0;
  for (int i = 1; i <= CaseRecord::kCurvePoints; ++i) {
    if (rec.testCurve[i][kTestFlow] == 0 && rec.testCurve[i][kTestPressure] == 0) ++empty;
  }
  const int count = CaseRecord::kCurvePoints - empty;
  rec.curvePointCount = static_cast<std::int16_t>(count);

  for (int i = 1; i <= count; ++i) {
    rec.designCurve[i][kFlow] =
        ConvertVolumeFlow(rec.testCurve[i][kTestFlow], kStdTempF, rec.actualInletTF, kStdPressure,
                          rec.actualInletP, rec.actualAvgZ);
    rec.designCurve[i][kPressure] =
        CheckFinite(rec.testCurve[i][kTestPressure] + kStdPressure, kAt + 3);
  }
}

}  // namespace velox
