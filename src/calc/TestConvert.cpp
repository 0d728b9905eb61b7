#include "calc/TestConvert.h"

#include "model/Checked.h"

namespace velox {

namespace {

constexpr double kStdPressure = 14.69;  // psia, standard conditions of the test flows
constexpr double kStdTempF = 60;
constexpr double kRankineOffset = 460;

constexpr std::uint32_t kAt = kPlaceTestConvert;

}  // namespace

double ConvertVolumeFlow(double Q, double T1, double T2, double P1, double P2, double Z) {
  const double atP2 =
      CheckFinite(CheckedDivide(P1, P2, kAt + 1) * Q * (T2 + kRankineOffset), kAt + 1);
  return CheckFinite(CheckedDivide(atP2, T1 + kRankineOffset, kAt + 2) * Z, kAt + 2);
}

void TestConvert(CaseRecord& rec) {
  int empty = 0;
  for (int i = 1; i <= CaseRecord::kCurvePoints; ++i) {
    if (rec.testCurve[i][1] == 0 && rec.testCurve[i][2] == 0) ++empty;
  }
  const int count = CaseRecord::kCurvePoints - empty;
  rec.curvePointCount = static_cast<std::int16_t>(count);

  for (int i = 1; i <= count; ++i) {
    rec.designCurve[i][1] = ConvertVolumeFlow(rec.testCurve[i][1], kStdTempF, rec.actualInletTF,
                                              kStdPressure, rec.actualInletP, rec.actualAvgZ);
    rec.designCurve[i][2] = CheckFinite(rec.testCurve[i][2] + kStdPressure, kAt + 3);
  }
}

}  // namespace velox
