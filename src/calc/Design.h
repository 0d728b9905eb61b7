#pragma once
// The compressor design: sizes a hypothetical multi-stage centrifugal compressor for the
// design inputs of the case record. DesignCalc is a sequence of the formulas declared below,
// one equation each, which can also be called by themselves.
#include <cstdint>
#include <string>

#include "model/CaseRecord.h"
#include "model/Checked.h"
#include "model/FaultPlace.h"

namespace velox {

// Faults raise RunTimeError at the design steps kPlaceDesignInletVolume (6201) to
// kPlaceDesignTotals (6223) of model/FaultPlace.h; a k at or below 1 is refused at
// kPlaceInputMixK.

// Discharge temperature limit of the automatic stage rule [R].
inline constexpr double kDischargeTempLimitR = 840;
// The standard conditions of SCFM: 14.7 psia and 520 R.
inline constexpr double kScfmStdPressure = 14.7;
inline constexpr double kScfmStdTempR = 520;
// Every discharge pressure but the last stage's is raised by this factor, and the next
// stage's suction pressure is the discharge divided by it: the interstage pressure loss.
inline constexpr double kInterstageLossAllowance = 1.03;

// Reads inletPressure, inletTempR, inletFlow, flowUnits, outletPressure, polytropicEff,
// stageChoice, interstageTempR and the mixture's critical constants, k and gas constant.
// Writes flowLbMin, flowSCFM, stageCount, the stage tables for stages 1 to stageCount and the
// totals; stage slots above stageCount keep what they held. A flowUnits other than "2"
// (LBS/MIN) or "3" (SCFM) is taken as "1" (ICFM).
//
// stageChoice "A" adds stages while the trial stage-1 discharge temperature is 840 R or more.
// The stage tables hold five stages: when five are not enough (or the limit cannot be met at
// any count, inlet temperature x 1.03^m >= 840) the rule raises kErrTooManyStages, as does a
// typed stage count above five. That error comes after the inlet values (stageSuctZ(1),
// flowLbMin, flowSCFM, stageSuctP(1), stageSuctTR(1)) are written and before stageCount or
// any other stage slot is. A k at or below 1 raises kErrInputOutOfRange (CheckSpecificHeatRatio)
// before anything is written. Arithmetic faults raise their run-time error where they happen and
// leave the record updated up to that point.
void DesignCalc(CaseRecord& rec);

// The formulas of the design.
//
// Units: pressures absolute [psia], temperatures absolute [R], volume flows [ft3/min],
// mass flow W [lb/min], specific volume [ft3/lb], gas constant R [ft lbf/(lb R)],
// head [ft] (ft lbf/lb), power [HP], polytropic efficiency eff [percent, 74 for 0.74];
// compressibilities, ratios and the exponent ratio m have none.
//
// Each formula is pure: its result depends on its arguments alone. One that can fault takes
// `at`, the fault place of the step it is used for, and raises there as the checked
// arithmetic of model/Checked.h does: a division by zero, an overflow (a result or an
// operand too large to hold) or a real power with no value. The operations are taken in the
// order the formula is written, so the results are those of the written expression, bit for
// bit.
//
// The examples are the worked design: air (R = 1545 / 28.96 = 53.3494, k = 1.4) from
// 14.69 psia and 519.69 R to 100 psia, 10000 ICFM, 74 %, two stages.
namespace design {

inline constexpr double kSqInPerSqFt = 144;         // psia to lbf/ft2
inline constexpr double kFtLbfPerMinPerHP = 33000;  // one horsepower

// Specific volume of the real gas, v = R Z T / (144 P) [ft3/lb]; 144 in2 per ft2.
//   r gas constant [ft lbf/(lb R)], z compressibility, t temperature [R], p pressure [psia]
// Example: SpecificVolume(53.3494, 0.999437, 519.69, 14.69) = 13.0992 ft3/lb (the inlet).
inline double SpecificVolume(double r, double z, double t, double p, FaultPlace at) {
  return At(at, r) * z * t / (kSqInPerSqFt * p);
}

// Mass flow of an inlet volume flow (ICFM), W = Q / vi [lb/min].
//   q inlet flow [ft3/min], vi inlet specific volume [ft3/lb]
// Example: MassFlowOfInletFlow(10000, 13.0992) = 763.405 lb/min.
inline double MassFlowOfInletFlow(double q, double vi, FaultPlace at) {
  return At(at, q) / vi;
}

// Standard volume flow (SCFM, 14.7 psia and 520 R, ideal there) of an inlet volume flow,
// Qstd = (Ps / 14.7) Q (520 / Ts) / Z1 [ft3/min].
//   q inlet flow [ft3/min], ps inlet pressure [psia], ts inlet temperature [R],
//   z1 inlet compressibility
// Example: StandardFlowOfInletFlow(10000, 14.69, 519.69, 0.999437) = 10004.79 SCFM.
inline double StandardFlowOfInletFlow(double q, double ps, double ts, double z1, FaultPlace at) {
  return (At(at, ps) / kScfmStdPressure) * q * (kScfmStdTempR / At(at, ts)) / z1;
}

// Standard volume flow (SCFM) of a mass flow, Qstd = vi W (Ps / 14.7) (520 / Ts) / Z1
// [ft3/min].
//   w mass flow [lb/min], vi inlet specific volume [ft3/lb], ps [psia], ts [R], z1
// Example: StandardFlowOfMassFlow(763.404, 13.0992, 14.69, 519.69, 0.999437) = 10004.77 SCFM.
inline double StandardFlowOfMassFlow(double w, double vi, double ps, double ts, double z1,
                                     FaultPlace at) {
  return At(at, vi) * w * (At(at, ps) / kScfmStdPressure) * (kScfmStdTempR / At(at, ts)) / z1;
}

// Mass flow of a standard volume flow (SCFM), W = (14.7 / Ps) Qstd (Ts / 520) Z1 / vi
// [lb/min].
//   qStd standard flow [ft3/min], ps [psia], ts [R], z1, vi inlet specific volume [ft3/lb]
// Example: MassFlowOfStandardFlow(10004.79, 14.69, 519.69, 0.999437, 13.0992)
//   = 763.405 lb/min.
inline double MassFlowOfStandardFlow(double qStd, double ps, double ts, double z1, double vi,
                                     FaultPlace at) {
  return (kScfmStdPressure / At(at, ps)) * qStd * (At(at, ts) / kScfmStdTempR) * z1 / vi;
}

// Polytropic exponent ratio, m = (n - 1) / n = (k - 1) / (k eff / 100).
//   k ratio of specific heats, eff polytropic efficiency [percent]
// Example: PolytropicExponentRatio(1.4, 74) = 0.386100. A k of 1 gives m = 0 (DesignCalc
// refuses a k at or below 1 as an input before it starts).
inline double PolytropicExponentRatio(double k, double eff, FaultPlace at) {
  return (At(at, k) - 1.0) / (k * eff / 100);
}

// Pressure ratio of a compression, r = P2 / P1.
//   p2 discharge pressure [psia], p1 suction pressure [psia]
// Example: PressureRatio(100, 14.69) = 6.80735 (the whole compression).
inline double PressureRatio(double p2, double p1, FaultPlace at) {
  return At(at, p2) / p1;
}

// Equal pressure ratio of each of n stages, r^(1/n).
//   ratio overall pressure ratio, n number of stages (1 or more)
// Example: StageRatio(6.80735, 2) = 2.60909.
inline double StageRatio(double ratio, int n, FaultPlace at) {
  return Pow(At(at, ratio), 1.0 / n);
}

// Discharge pressure of a stage, Pd = Ps r allowance [psia]: the allowance is the interstage
// loss (1.03) on every stage but the last, 1 on the last.
//   ps suction pressure [psia], stageRatio, allowance
// Example: DischargePressure(14.69, 2.60909, 1.03) = 39.4774 psia (stage 1);
// DischargePressure(38.3276, 2.60909, 1) = 100.000 psia (stage 2, the last).
inline double DischargePressure(double ps, double stageRatio, double allowance, FaultPlace at) {
  return At(at, ps) * stageRatio * allowance;
}

// Suction pressure of the next stage, the discharge less the interstage loss, Pd / 1.03
// [psia]. Cannot fault.
//   pd discharge pressure of the stage before [psia]
// Example: NextSuctionPressure(39.4774) = 38.3276 psia.
inline double NextSuctionPressure(double pd) {
  return pd / kInterstageLossAllowance;
}

// Polytropic temperature ratio of a compression, Td / Ts = r^m.
//   ratio pressure ratio Pd / Ps, m exponent ratio
// Example: TemperatureRatio(2.687366, 0.3861) = 1.464749 (stage 1, 39.4774 / 14.69).
inline double TemperatureRatio(double ratio, double m, FaultPlace at) {
  return Pow(At(at, ratio), m);
}

// Discharge temperature on the polytropic path, Td = Ts (Pd / Ps)^m [R]; the
// compressibility does not enter it.
//   ts suction temperature [R], tempRatio (Pd / Ps)^m
// Example: DischargeTemperature(519.69, 1.464748) = 761.215 R (stage 1).
inline double DischargeTemperature(double ts, double tempRatio, FaultPlace at) {
  return At(at, ts) * tempRatio;
}

// Mean compressibility of a stage, (Zs + Zd) / 2. Cannot fault.
// Example: AverageCompressibility(0.999437, 1.000276) = 0.9998565.
inline double AverageCompressibility(double zs, double zd) {
  return (zs + zd) / 2;  // Z values are small
}

// Polytropic head of a stage, H = R Zavg Ts / m ((Pd / Ps)^m - 1) [ft], with the
// temperature ratio (Pd / Ps)^m already taken. A k of 1 (m = 0) divides by zero.
//   r [ft lbf/(lb R)], zAvg mean compressibility, ts suction temperature [R],
//   m exponent ratio, tempRatio (Pd / Ps)^m
// Example: PolytropicHead(53.3494, 0.999857, 519.69, 0.3861, 1.464748) = 33367.9 ft
// (stage 1).
inline double PolytropicHead(double r, double zAvg, double ts, double m, double tempRatio,
                             FaultPlace at) {
  return At(at, r) * zAvg * ts / m * (tempRatio - 1);
}

// Actual volume flow at a stage's suction or discharge, Q = v W [ft3/min].
//   v specific volume there [ft3/lb], w mass flow [lb/min]
// Example: ActualFlow(7.14573, 763.404) = 5455.08 ACFM (stage 1 discharge).
inline double ActualFlow(double v, double w, FaultPlace at) {
  return At(at, v) * w;
}

// Gas horsepower of a stage, P = H W / ((eff / 100) 33000) [HP]; 33000 ft lbf/min per HP.
// It includes the polytropic losses.
//   head [ft], w mass flow [lb/min], eff polytropic efficiency [percent]
// Example: GasHorsepower(33368.0, 763.404, 74) = 1043.13 HP (stage 1).
inline double GasHorsepower(double head, double w, double eff, FaultPlace at) {
  return At(at, head) * w / (eff / 100 * kFtLbfPerMinPerHP);
}

// The automatic stage rule: the fewest stages n whose trial stage-1 discharge temperature
// Ts (Ps (Pd / Ps)^(1/n) 1.03 / Ps)^m (Ts (Pd / Ps)^m for one stage) is below 840 R. The
// interstage temperature plays no part. More than five stages raise kErrTooManyStages at
// kPlaceDesignStageRule; the trial's faults are raised at kPlaceDesignOneStageTrial,
// kPlaceDesignTrialPressure and kPlaceDesignTrialTemperature.
//   ps inlet pressure [psia], ts inlet temperature [R], ratio overall ratio Pd / Ps, m
// Example: AutomaticStageCount(14.69, 519.69, 6.80735, 0.3861) = 2 (one stage would reach
// 1089.8 R, two reach 761.2 R); with a ratio of 2.72 one stage (764.7 R) is enough.
int AutomaticStageCount(double ps, double ts, double ratio, double m);

// The number of stages a typed stage choice asks for: the value of its leading digits (as a
// number conversion of the text gives it), at least 1. A count above five raises
// kErrTooManyStages at kPlaceDesignTypedStages.
// Example: TypedStageCount("3") = 3; TypedStageCount("") = 1.
int TypedStageCount(const std::string& choice);

}  // namespace design

}  // namespace velox
