#include "calc/Design.h"

#include <array>

#include "calc/Compressibility.h"
#include "calc/InputChecks.h"
#include "model/Checked.h"
#include "model/RunTimeError.h"

namespace velox {

namespace {

constexpr double kStdPressure = kScfmStdPressure;  // psia
constexpr double kStdTempR = kScfmStdTempR;        // R
constexpr double kSqInPerSqFt = 144;
constexpr double kFtLbfPerMinPerHP = 33000;
constexpr double kLossAllowance = kInterstageLossAllowance;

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
  CheckSpecificHeatRatio(rec.mixK, kPlaceInputMixK);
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
  const double vi = At(kAt + 1, r) * z1 * ts / (kSqInPerSqFt * ps);

  // Mass flow and standard volume flow.
  if (rec.flowUnits == "2") {
    rec.flowLbMin = q;
    rec.flowSCFM = At(kAt + 3, vi) * rec.flowLbMin * (At(kAt + 3, ps) / kStdPressure) *
                   (kStdTempR / At(kAt + 3, ts)) / z1;
  } else if (rec.flowUnits == "3") {
    rec.flowLbMin = (kStdPressure / At(kAt + 4, ps)) * q * (At(kAt + 4, ts) / kStdTempR) * z1 / vi;
    rec.flowSCFM = q;
  } else {
    rec.flowLbMin = At(kAt + 6, q) / vi;
    rec.flowSCFM = (At(kAt + 7, ps) / kStdPressure) * q * (kStdTempR / At(kAt + 7, ts)) / z1;
  }

  // Polytropic exponent ratio m = (n - 1) / n.
  const double m = (At(kAt + 8, k) - 1.0) / (k * eff / 100);

  rec.stageSuctP[1] = ps;
  rec.stageSuctTR[1] = ts;

  // Number of stages. The automatic rule always looks at stage 1 compressing from the inlet
  // temperature; it stops at the first count whose trial discharge temperature is below 840 R.
  const double ratio = At(kAt + 9, pd) / ps;
  int n = 1;
  if (rec.stageChoice == "A") {
    double trialTemp = ts * Pow(At(kAt + 10, ratio), m);
    while (trialTemp >= kDischargeTempLimitR) {
      ++n;
      if (n > CaseRecord::kStages) TooManyStages(kAt + 11);
      const double trialP = ps * Pow(At(kAt + 12, ratio), 1.0 / n) * kLossAllowance;
      trialTemp = ts * Pow(At(kAt + 13, trialP) / ps, m);
    }
  } else {
    n = TypedStageCount(rec.stageChoice);
    if (n > CaseRecord::kStages) TooManyStages(kAt + 14);
  }
  rec.stageCount = static_cast<std::int16_t>(n);

  // Stage pressures and temperatures: equal stage ratio, 3 % allowance on every discharge but
  // the last.
  const double stageRatio = Pow(At(kAt + 15, ratio), 1.0 / n);
  for (int s = 2; s <= n; ++s) rec.stageSuctTR[s] = rec.interstageTempR;
  // Each stage's pressure ratio raised to m, kept for the head below: the discharge
  // temperature and the head take the same power of the same ratio.
  std::array<double, CaseRecord::kStages + 1> ratioPowM{};
  for (int s = 1; s <= n; ++s) {
    const double allowance = s < n ? kLossAllowance : 1.0;
    rec.stageDischP[s] = At(kAt + 16, rec.stageSuctP[s]) * stageRatio * allowance;
    if (s < n) rec.stageSuctP[s + 1] = rec.stageDischP[s] / kLossAllowance;
    ratioPowM[s] = Pow(At(kAt + 17, rec.stageDischP[s]) / rec.stageSuctP[s], m);
    rec.stageDischTR[s] = At(kAt + 17, rec.stageSuctTR[s]) * ratioPowM[s];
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
    // H = R Zavg Ts / m (r^m - 1)
    rec.stageHead[s] = At(kAt + 19, r) * rec.stageAvgZ[s] * suctT / m * (ratioPowM[s] - 1);
    suctSpecVol[s] = At(kAt + 20, r) * rec.stageSuctZ[s] * suctT / (suctP * kSqInPerSqFt);
    rec.stageSuctACFM[s] = At(kAt + 20, suctSpecVol[s]) * rec.flowLbMin;
    dischSpecVol[s] = At(kAt + 21, r) * rec.stageDischZ[s] * dischT / (dischP * kSqInPerSqFt);
    rec.stageDischACFM[s] = At(kAt + 21, dischSpecVol[s]) * rec.flowLbMin;
    rec.stageGasHP[s] =
        At(kAt + 22, rec.stageHead[s]) * rec.flowLbMin / (eff / 100 * kFtLbfPerMinPerHP);
  }

  // Totals.
  rec.totalHead = 0;
  rec.totalGasHP = 0;
  for (int s = 1; s <= n; ++s) {
    rec.totalHead = At(kAt + 23, rec.totalHead) + rec.stageHead[s];
    rec.totalGasHP = At(kAt + 23, rec.totalGasHP) + rec.stageGasHP[s];
  }
}

}  // namespace velox
