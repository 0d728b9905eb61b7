#include "calc/Design.h"

#include <array>

#include "calc/Compressibility.h"
#include "model/Checked.h"
#include "model/RunTimeError.h"

namespace velox {

namespace {

constexpr double kStdPressure = 14.7;  // psia, standard conditions of SCFM
constexpr double kStdTempR = 520;      // R
constexpr double kSqInPerSqFt = 144;
constexpr double kFtLbfPerMinPerHP = 33000;
constexpr double kLossAllowance = 1.03;  // interstage pressure loss

constexpr std::uint32_t kAt = kPlaceDesign;

// The number of stages a typed choice asks for: the value of its leading digits (as a number
// conversion of the text would give), at least 1. Grows no further once past the table size.
int TypedStageCount(const std::string& choice) {
  int n = 0;
  for (char c : choice) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > CaseRecord::kStages) break;
  }
  return n < 1 ? 1 : n;
}

[[noreturn]] void TooManyStages(std::uint32_t place) {
  throw RunTimeError(kErrTooManyStages, place);
}

}  // namespace

void DesignCalc(CaseRecord& rec) {
  const double ps = rec.inletPressure;
  const double ts = rec.inletTempR;
  const double q = rec.inletFlow;
  const double pd = rec.outletPressure;
  const double eff = rec.polytropicEff;
  const double k = rec.mixK;
  const double r = rec.mixGasConstant;
  const double tc = rec.mixCritTempR;
  const double pc = rec.mixCritPressure;

  // Inlet compressibility and specific volume.
  const double z1 = Compressibility(ts, ps, tc, pc);
  rec.stageSuctZ[1] = z1;
  const double vi = CheckedDivide(r * z1 * ts, kSqInPerSqFt * ps, kAt + 1);

  // Mass flow and standard volume flow.
  if (rec.flowUnits == "2") {
    rec.flowLbMin = q;
    rec.flowSCFM = CheckedDivide(vi * rec.flowLbMin * CheckedDivide(ps, kStdPressure, kAt + 3) *
                                     CheckedDivide(kStdTempR, ts, kAt + 3),
                                 z1, kAt + 3);
  } else if (rec.flowUnits == "3") {
    rec.flowLbMin = CheckedDivide(
        CheckedDivide(kStdPressure, ps, kAt + 4) * q * CheckedDivide(ts, kStdTempR, kAt + 4) * z1,
        vi, kAt + 4);
    rec.flowSCFM = q;
  } else {
    rec.flowLbMin = CheckedDivide(q, vi, kAt + 6);
    rec.flowSCFM = CheckedDivide(
        CheckedDivide(ps, kStdPressure, kAt + 7) * q * CheckedDivide(kStdTempR, ts, kAt + 7), z1,
        kAt + 7);
  }

  // Polytropic exponent ratio m = (n - 1) / n.
  const double m = CheckedDivide(k - 1, k * eff / 100, kAt + 8);

  rec.stageSuctP[1] = ps;
  rec.stageSuctTR[1] = ts;

  // Number of stages. The automatic rule always looks at stage 1 compressing from the inlet
  // temperature; it stops at the first count whose trial discharge temperature is below 840 R.
  const double ratio = CheckedDivide(pd, ps, kAt + 9);
  int n = 1;
  if (rec.stageChoice == "A") {
    double trialTemp = CheckFinite(ts * CheckedPower(ratio, m, kAt + 10), kAt + 10);
    while (trialTemp >= kDischargeTempLimitR) {
      ++n;
      if (n > CaseRecord::kStages) TooManyStages(kAt + 11);
      const double trialP =
          CheckFinite(ps * CheckedPower(ratio, 1.0 / n, kAt + 12) * kLossAllowance, kAt + 12);
      trialTemp = CheckFinite(ts * CheckedPower(CheckedDivide(trialP, ps, kAt + 13), m, kAt + 13),
                              kAt + 13);
    }
  } else {
    n = TypedStageCount(rec.stageChoice);
    if (n > CaseRecord::kStages) TooManyStages(kAt + 14);
  }
  rec.stageCount = static_cast<std::int16_t>(n);

  // Stage pressures and temperatures: equal stage ratio, 3 % allowance on every discharge but
  // the last.
  const double stageRatio = CheckedPower(ratio, 1.0 / n, kAt + 15);
  for (int s = 2; s <= n; ++s) rec.stageSuctTR[s] = rec.interstageTempR;
  // Each stage's pressure ratio raised to m, kept for the head below: the discharge
  // temperature and the head take the same power of the same ratio.
  std::array<double, CaseRecord::kStages + 1> ratioPowM{};
  for (int s = 1; s <= n; ++s) {
    const double allowance = s < n ? kLossAllowance : 1.0;
    rec.stageDischP[s] = CheckFinite(rec.stageSuctP[s] * stageRatio * allowance, kAt + 16);
    if (s < n) rec.stageSuctP[s + 1] = rec.stageDischP[s] / kLossAllowance;
    ratioPowM[s] = CheckedPower(CheckedDivide(rec.stageDischP[s], rec.stageSuctP[s], kAt + 17), m,
                                kAt + 17);
    rec.stageDischTR[s] = CheckFinite(rec.stageSuctTR[s] * ratioPowM[s], kAt + 17);
  }

  // Stage properties.
  std::array<double, CaseRecord::kFlowSlots + 1> suctSpecVol{};
  std::array<double, CaseRecord::kFlowSlots + 1> dischSpecVol{};
  for (int s = 1; s <= n; ++s) {
    const double suctP = rec.stageSuctP[s];
    const double suctT = rec.stageSuctTR[s];
    const double dischP = rec.stageDischP[s];
    const double dischT = rec.stageDischTR[s];
    rec.stageSuctZ[s] = Compressibility(suctT, suctP, tc, pc);
    rec.stageDischZ[s] = Compressibility(dischT, dischP, tc, pc);
    rec.stageAvgZ[s] = (rec.stageSuctZ[s] + rec.stageDischZ[s]) / 2;  // Z values are small
    const double headPerRise = CheckedDivide(r * rec.stageAvgZ[s] * suctT, m, kAt + 19);
    const double rise = ratioPowM[s] - 1;
    rec.stageHead[s] = CheckFinite(headPerRise * rise, kAt + 19);
    suctSpecVol[s] = CheckedDivide(r * rec.stageSuctZ[s] * suctT, suctP * kSqInPerSqFt, kAt + 20);
    rec.stageSuctACFM[s] = CheckFinite(suctSpecVol[s] * rec.flowLbMin, kAt + 20);
    dischSpecVol[s] =
        CheckedDivide(r * rec.stageDischZ[s] * dischT, dischP * kSqInPerSqFt, kAt + 21);
    rec.stageDischACFM[s] = CheckFinite(dischSpecVol[s] * rec.flowLbMin, kAt + 21);
    rec.stageGasHP[s] =
        CheckedDivide(rec.stageHead[s] * rec.flowLbMin, eff / 100 * kFtLbfPerMinPerHP, kAt + 22);
  }

  // Totals.
  rec.totalHead = 0;
  rec.totalGasHP = 0;
  for (int s = 1; s <= n; ++s) {
    rec.totalHead = CheckFinite(rec.totalHead + rec.stageHead[s], kAt + 23);
    rec.totalGasHP = CheckFinite(rec.totalGasHP + rec.stageGasHP[s], kAt + 23);
  }
}

}  // namespace velox
