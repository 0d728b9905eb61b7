#include "calc/Performance.h"

#include <string>

#include "calc/InputChecks.h"
#include "model/RunTimeError.h"

namespace velox {

namespace {

using performance::Conditions;

// The curve table's columns.
constexpr int kFlow = CaseRecord::kCurveFlow;
constexpr int kPressure = CaseRecord::kCurvePressure;
constexpr int kConvertedPressure = CaseRecord::kCurveConvertedPressure;
constexpr int kHead = CaseRecord::kCurveHead;
constexpr int kConvertedHead = CaseRecord::kCurveConvertedHead;

Conditions Read(const CaseRecord& rec, Column column) {
  if (column == Column::kDesign) {
    return {rec.designInletP, rec.designInletTF, rec.designMolWeight,
            rec.designK,      rec.designAvgZ,    rec.designSpeed};
  }
  return {rec.actualInletP, rec.actualInletTF, rec.actualMolWeight,
          rec.actualK,      rec.actualAvgZ,    rec.actualSpeed};
}

FaultPlace KPlaceOf(Column column) {
  return column == Column::kDesign ? kPlaceInputDesignK : kPlaceInputActualK;
}

}  // namespace

void PerformanceCalc(CaseRecord& rec, Column from, Column to) {
  using namespace performance;
  const Conditions f = Read(rec, from);
  const Conditions t = Read(rec, to);
  CheckSpecificHeatRatio(f.k, KPlaceOf(from));
  CheckSpecificHeatRatio(t.k, KPlaceOf(to));
  auto& curve = rec.designCurve;

  int empty = 0;
  for (int i = 1; i <= CaseRecord::kCurvePoints; ++i) {
    if (curve[i][kFlow] == 0 && curve[i][kPressure] == 0) ++empty;
  }
  const int count = CaseRecord::kCurvePoints - empty;
  rec.curvePointCount = static_cast<std::int16_t>(count);

  // Equal head: the head of a point at the from-conditions, set equal at the to-conditions
  // and solved for the discharge pressure.
  for (int i = 1; i <= count; ++i) {
    if (curve[i][kPressure] == 0) {
      curve[i][kConvertedPressure] = 0;
      continue;
    }
    const double mf = ExponentRatio(f.k, kPlacePerfExponentRatio);
    const double factor = HeadFactor(f, t, kPlacePerfHeadFactor);
    const double rise = RatioRise(curve[i][kPressure], f.p, mf, kPlacePerfPressureRise);
    const double exponent = PressureExponent(t.k, kPlacePerfPressureExponent);
    curve[i][kConvertedPressure] =
        EqualHeadPressure(t.p, factor, rise, exponent, kPlacePerfConvertedPressure);
  }

  // Speed change (fan law): the head scales with the square of the speed ratio. Runs for every
  // point in use, a zero discharge pressure included.
  if (t.n != f.n) {
    for (int i = 1; i <= count; ++i) {
      const double mf = ExponentRatio(f.k, kPlacePerfSpeedExponents);
      const double mt = ExponentRatio(t.k, kPlacePerfSpeedExponents);
      curve[i][kHead] = PointHead(f, mf, curve[i][kPressure], kPlacePerfHead);
      curve[i][kConvertedHead] = FanLawHead(t.n, f.n, curve[i][kHead], kPlacePerfFanLaw);
      const double base = RatioPowerOfHead(t, curve[i][kConvertedHead], mt, kPlacePerfHeadRatio);
      // A point with no discharge pressure has the head of a pressure ratio of 0, below zero;
      // scaled to the other speed it can leave no pressure to solve for. Say which point, so
      // that the user can mend the curve.
      if (base < 0 && curve[i][kPressure] == 0 && curve[i][kFlow] != 0) {
        throw RunTimeError(kErrIllegalFunctionCall, kPlaceInputCurvePoint,
                           "point " + std::to_string(i) + " has a flow but no discharge pressure");
      }
      curve[i][kConvertedPressure] = PressureOfRatioPower(t.p, base, mt, kPlacePerfSpeedPressure);
    }
  }
}

}  // namespace velox
