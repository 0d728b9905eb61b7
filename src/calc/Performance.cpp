#include "calc/Performance.h"

#include <string>

#include "calc/InputChecks.h"
#include "model/Checked.h"
#include "model/RunTimeError.h"
#include "model/Units.h"

namespace velox {

namespace {

constexpr double kAssumedEff = kConversionEff;  // polytropic efficiency of both columns

// The curve table's columns.
constexpr int kFlow = CaseRecord::kCurveFlow;
constexpr int kPressure = CaseRecord::kCurvePressure;
constexpr int kConvertedPressure = CaseRecord::kCurveConvertedPressure;
constexpr int kHead = CaseRecord::kCurveHead;
constexpr int kConvertedHead = CaseRecord::kCurveConvertedHead;

constexpr std::uint32_t kAt = kPlacePerformance;

struct Conditions {
  double p;   // inlet pressure [psia]
  double t;   // inlet temperature [F]
  double mw;  // molecular weight
  double k;
  double z;
  double n;  // speed [rpm]
};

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
    // m = (k - 1) / (eff k) of the from-conditions.
    const double mf = (At(kAt + 1, f.k) - 1.0) / (kAssumedEff * f.k);
    // The head factors of the two conditions against each other, one ratio at a time.
    const double zRatio = At(kAt + 2, f.z) / t.z;
    const double mwRatio = At(kAt + 2, t.mw) / f.mw;
    const double tRatio = At(kAt + 2, f.t + kRankineOffsetCurves) / (t.t + kRankineOffsetCurves);
    const double kFrom = At(kAt + 2, f.k) / (f.k - 1);
    const double kTo = (At(kAt + 2, t.k) - 1.0) / t.k;
    const double factor = At(kAt + 2, zRatio) * mwRatio * tRatio * kFrom * kTo;
    // pd_t = p_t (1 + factor ((pd_f / p_f)^mf - 1))^(eff k_t / (k_t - 1))
    const double rise = Pow(At(kAt + 3, curve[i][kPressure]) / f.p, mf) - 1.0;
    const double exponent = At(kAt + 4, kAssumedEff) * t.k / (t.k - 1);
    curve[i][kConvertedPressure] = t.p * Pow(At(kAt + 5, 1 + factor * rise), exponent);
  }

  // Speed change (fan law): the head scales with the square of the speed ratio. Runs for every
  // point in use, a zero discharge pressure included.
  if (t.n != f.n) {
    for (int i = 1; i <= count; ++i) {
      const double mf = (At(kAt + 6, f.k) - 1.0) / (kAssumedEff * f.k);
      const double mt = (At(kAt + 6, t.k) - 1.0) / (kAssumedEff * t.k);
      // H = R / MW x Z x T / m x ((pd / p)^m - 1) at the from-conditions.
      const double headPerRise =
          (At(kAt + 7, kGasLawConstant) / f.mw) * f.z * (f.t + kRankineOffsetCurves) / mf;
      const double rise = Pow(At(kAt + 7, curve[i][kPressure]) / f.p, mf) - 1.0;
      curve[i][kHead] = At(kAt + 7, headPerRise) * rise;
      // H_t = (N_t / N_f)^2 H_f, solved for the discharge pressure at the to-conditions.
      curve[i][kConvertedHead] = Pow(At(kAt + 8, t.n) / f.n, 2) * curve[i][kHead];
      const double base = 1.0 + At(kAt + 9, t.mw) * curve[i][kConvertedHead] * mt /
                                    (kGasLawConstant * t.z * (t.t + kRankineOffsetCurves));
      // A point with no discharge pressure has the head of a pressure ratio of 0, below zero;
      // scaled to the other speed it can leave no pressure to solve for. Say which point, so
      // that the user can mend the curve.
      if (base < 0 && curve[i][kPressure] == 0 && curve[i][kFlow] != 0) {
        throw RunTimeError(kErrIllegalFunctionCall, kPlaceInputCurvePoint,
                           "point " + std::to_string(i) + " has a flow but no discharge pressure");
      }
      curve[i][kConvertedPressure] = t.p * Pow(At(kAt + 10, base), 1.0 / At(kAt + 10, mt));
    }
  }
}

}  // namespace velox
