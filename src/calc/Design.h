#pragma once
// The compressor design: sizes a hypothetical multi-stage centrifugal compressor for the
// design inputs of the case record.
#include <cstdint>

#include "model/CaseRecord.h"
#include "model/FaultPlace.h"

namespace velox {

// Faults raise RunTimeError at the places kPlaceDesign + 1 to + 23.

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

}  // namespace velox
