#include "calc/Design.h"

#include <array>

#include "calc/Compressibility.h"
#include "calc/InputChecks.h"
#include "model/RunTimeError.h"

namespace velox {

namespace design {

int AutomaticStageCount(double ps, double ts, double ratio, double m) {
  int n = 1;
  double trialTemp = DischargeTemperature(ts, TemperatureRatio(ratio, m, kPlaceDesignOneStageTrial),
                                          kPlaceDesignOneStageTrial);
  while (trialTemp >= kDischargeTempLimitR) {
    ++n;
    if (n > CaseRecord::kStages) throw RunTimeError(kErrTooManyStages, kPlaceDesignStageRule);
    const double trialP = DischargePressure(ps, StageRatio(ratio, n, kPlaceDesignTrialPressure),
                                            kInterstageLossAllowance, kPlaceDesignTrialPressure);
    constexpr FaultPlace kAtTrial = kPlaceDesignTrialTemperature;
    trialTemp = DischargeTemperature(
        ts, TemperatureRatio(PressureRatio(trialP, ps, kAtTrial), m, kAtTrial), kAtTrial);
  }
  return n;
}

int TypedStageCount(const std::string& choice) {
  int n = 0;
  for (char c : choice) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > CaseRecord::kStages) break;  // grows no further once past the table size
  }
  if (n > CaseRecord::kStages) throw RunTimeError(kErrTooManyStages, kPlaceDesignTypedStages);
  return n < 1 ? 1 : n;
}

}  // namespace design

void DesignCalc(CaseRecord& rec) {
  using namespace design;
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
  const double vi = SpecificVolume(r, z1, ts, ps, kPlaceDesignInletVolume);

  // Mass flow and standard volume flow.
  if (rec.flowUnits == "2") {
    rec.flowLbMin = q;
    rec.flowSCFM = StandardFlowOfMassFlow(rec.flowLbMin, vi, ps, ts, z1, kPlaceDesignStdFlowOfMass);
  } else if (rec.flowUnits == "3") {
    rec.flowLbMin = MassFlowOfStandardFlow(q, ps, ts, z1, vi, kPlaceDesignMassOfStdFlow);
    rec.flowSCFM = q;
  } else {
    rec.flowLbMin = MassFlowOfInletFlow(q, vi, kPlaceDesignMassOfInletFlow);
    rec.flowSCFM = StandardFlowOfInletFlow(q, ps, ts, z1, kPlaceDesignStdOfInletFlow);
  }

  const double m = PolytropicExponentRatio(k, eff, kPlaceDesignExponentRatio);

  rec.stageSuctP[1] = ps;
  rec.stageSuctTR[1] = ts;

  // Number of stages.
  const double ratio = PressureRatio(pd, ps, kPlaceDesignOverallRatio);
  const int n = rec.stageChoice == "A" ? AutomaticStageCount(ps, ts, ratio, m)
                                       : TypedStageCount(rec.stageChoice);
  rec.stageCount = static_cast<std::int16_t>(n);

  // Stage pressures and temperatures: equal stage ratio, the interstage loss allowance on
  // every discharge but the last.
  const double stageRatio = StageRatio(ratio, n, kPlaceDesignStageRatio);
  for (int s = 2; s <= n; ++s) rec.stageSuctTR[s] = rec.interstageTempR;
  // Each stage's temperature ratio (Pd / Ps)^m, kept for the head below.
  std::array<double, CaseRecord::kStages + 1> tempRatio{};
  for (int s = 1; s <= n; ++s) {
    const double allowance = s < n ? kInterstageLossAllowance : 1.0;
    rec.stageDischP[s] =
        DischargePressure(rec.stageSuctP[s], stageRatio, allowance, kPlaceDesignDischPressure);
    if (s < n) rec.stageSuctP[s + 1] = NextSuctionPressure(rec.stageDischP[s]);
    tempRatio[s] = TemperatureRatio(
        PressureRatio(rec.stageDischP[s], rec.stageSuctP[s], kPlaceDesignDischTemp), m,
        kPlaceDesignDischTemp);
    rec.stageDischTR[s] =
        DischargeTemperature(rec.stageSuctTR[s], tempRatio[s], kPlaceDesignDischTemp);
  }

  // Stage properties.
  for (int s = 1; s <= n; ++s) {
    const double suctP = rec.stageSuctP[s];
    const double suctT = rec.stageSuctTR[s];
    const double dischP = rec.stageDischP[s];
    const double dischT = rec.stageDischTR[s];
    rec.stageSuctZ[s] = Compressibility(suctT, suctP, tc, pc);
    rec.stageDischZ[s] = Compressibility(dischT, dischP, tc, pc);
    rec.stageAvgZ[s] = AverageCompressibility(rec.stageSuctZ[s], rec.stageDischZ[s]);
    rec.stageHead[s] =
        PolytropicHead(r, rec.stageAvgZ[s], suctT, m, tempRatio[s], kPlaceDesignHead);
    const double suctVol =
        SpecificVolume(r, rec.stageSuctZ[s], suctT, suctP, kPlaceDesignSuctionFlow);
    rec.stageSuctACFM[s] = ActualFlow(suctVol, rec.flowLbMin, kPlaceDesignSuctionFlow);
    const double dischVol =
        SpecificVolume(r, rec.stageDischZ[s], dischT, dischP, kPlaceDesignDischFlow);
    rec.stageDischACFM[s] = ActualFlow(dischVol, rec.flowLbMin, kPlaceDesignDischFlow);
    rec.stageGasHP[s] = GasHorsepower(rec.stageHead[s], rec.flowLbMin, eff, kPlaceDesignGasPower);
  }

  // Totals.
  rec.totalHead = 0;
  rec.totalGasHP = 0;
  for (int s = 1; s <= n; ++s) {
    rec.totalHead = At(kPlaceDesignTotals, rec.totalHead) + rec.stageHead[s];
    rec.totalGasHP = At(kPlaceDesignTotals, rec.totalGasHP) + rec.stageGasHP[s];
  }
}

}  // namespace velox
