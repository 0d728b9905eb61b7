#include "calc/TestConvert.h"

#include "model/Checked.h"
#include "model/Units.h"

namespace velox {

namespace {

constexpr double kStdPressure = kTestStdPressure;  // psia
constexpr double kStdTempF = kTestStdTempF;

// The columns of the two curve tables.
constexpr int kTestFlow = CaseRecord::kTestFlow;
constexpr int kTestPressure = CaseRecord::kTestPressure;
constexpr int kFlow = CaseRecord::kCurveFlow;
constexpr int kPressure = CaseRecord::kCurvePressure;

}  // namespace

double ConvertVolumeFlow(double Q, double T1, double T2, double P1, double P2, double Z) {
  // Q2 = P1 / P2 x Q1 x T2 / T1 x Z, the temperatures absolute.
  const double atP2 = (At(kPlaceTestFlowPressure, P1) / P2) * Q * (T2 + kRankineOffsetCurves);
  return At(kPlaceTestFlowTemperature, atP2) / (T1 + kRankineOffsetCurves) * Z;
}

double AbsolutePressure(double psig) {
  return At(kPlaceTestPressure, psig) + kStdPressure;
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
    rec.designCurve[i][kPressure] = AbsolutePressure(rec.testCurve[i][kTestPressure]);
  }
}

}  // namespace velox
