#include "engine/Checks.h"

#include <algorithm>
#include <cmath>

#include "calc/Design.h"
#include "calc/StandingKatz.h"
#include "engine/CaseSettings.h"
#include "engine/UnitSystem.h"
#include "model/Units.h"
#include "thermo/Gerg2008.h"

namespace velox {

const char* CheckCodeName(CheckCode code) {
  switch (code) {
    case CheckCode::kDischargeAboveLimit:
      return "dischargeAboveLimit";
    case CheckCode::kOutletNotAboveInlet:
      return "outletNotAboveInlet";
    case CheckCode::kEfficiencyAbove100:
      return "efficiencyAbove100";
    case CheckCode::kEfficiencyLow:
      return "efficiencyLow";
    case CheckCode::kNearCritical:
      return "nearCritical";
    case CheckCode::kCompressibilityDiffers:
      return "compressibilityDiffers";
    case CheckCode::kBelowInletPressure:
      return "belowInletPressure";
    case CheckCode::kPhase:
      return "phase";
    case CheckCode::kNearDewPoint:
      return "nearDewPoint";
    case CheckCode::kHeadDiffers:
      return "headDiffers";
    case CheckCode::kDischargeTempDiffers:
      return "dischargeTempDiffers";
    case CheckCode::kOutsideNormalRange:
      return "outsideNormalRange";
    case CheckCode::kOutsideEquationRange:
      return "outsideEquationRange";
    case CheckCode::kEstimatedComponent:
      return "estimatedComponent";
    case CheckCode::kRealGasFailed:
      return "realGasFailed";
  }
  return "";
}

namespace {

int StageCountOf(const CaseRecord& rec) {
  return std::clamp<int>(rec.stageCount, 0, CaseRecord::kStages);
}

struct Reduced {
  double tr, pr;
};

// The reduced state of a stage's suction or discharge; nullopt without critical constants.
std::optional<Reduced> ReducedState(const CaseRecord& rec, int stage, StagePlace place) {
  if (!(rec.mixCritTempR > 0) || !(rec.mixCritPressure > 0)) return std::nullopt;
  const auto s = static_cast<std::size_t>(stage);
  const bool suction = place == StagePlace::kSuction;
  const double t = suction ? rec.stageSuctTR[s] : rec.stageDischTR[s];
  const double p = suction ? rec.stageSuctP[s] : rec.stageDischP[s];
  return Reduced{t / rec.mixCritTempR, p / rec.mixCritPressure};
}

std::optional<double> StandingKatzAt(const CaseRecord& rec, int stage, StagePlace place) {
  const std::optional<Reduced> r = ReducedState(rec, stage, place);
  if (!r) return std::nullopt;
  return StandingKatzZ(r->tr, r->pr);
}

}  // namespace

std::vector<StageStandingKatz> StandingKatzOfStages(const CaseRecord& rec) {
  std::vector<StageStandingKatz> z;
  for (int s = 1; s <= StageCountOf(rec); ++s) {
    z.push_back({StandingKatzAt(rec, s, StagePlace::kSuction),
                 StandingKatzAt(rec, s, StagePlace::kDischarge)});
  }
  return z;
}

std::vector<CheckWarning> DesignChecks(const CaseRecord& rec) {
  std::vector<CheckWarning> w;
  if (rec.outletPressure <= rec.inletPressure) {
    w.push_back({.code = CheckCode::kOutletNotAboveInlet,
                 .value = rec.outletPressure,
                 .reference = rec.inletPressure});
  }
  if (rec.polytropicEff > 100) {
    w.push_back(
        {.code = CheckCode::kEfficiencyAbove100, .value = rec.polytropicEff, .reference = 100});
  } else if (rec.polytropicEff < kLowEfficiencyPercent) {
    w.push_back({.code = CheckCode::kEfficiencyLow,
                 .value = rec.polytropicEff,
                 .reference = kLowEfficiencyPercent});
  }
  const double limitF = kDischargeTempLimitR - kRankineOffsetShown;
  for (int s = 1; s <= StageCountOf(rec); ++s) {
    const auto i = static_cast<std::size_t>(s);
    if (rec.stageDischTR[i] >= kDischargeTempLimitR) {
      w.push_back({.code = CheckCode::kDischargeAboveLimit,
                   .stage = s,
                   .place = StagePlace::kDischarge,
                   .value = rec.stageDischTR[i] - kRankineOffsetShown,
                   .reference = limitF});
    }
    for (const StagePlace place : {StagePlace::kSuction, StagePlace::kDischarge}) {
      const std::optional<Reduced> r = ReducedState(rec, s, place);
      if (!r) continue;
      if (r->tr < kNearCriticalTr && r->pr > kNearCriticalPr) {
        w.push_back({.code = CheckCode::kNearCritical,
                     .stage = s,
                     .place = place,
                     .value = r->tr,
                     .reference = r->pr});
      }
      const double rk = place == StagePlace::kSuction ? rec.stageSuctZ[i] : rec.stageDischZ[i];
      if (!InStandingKatzRange(r->tr, r->pr)) continue;
      const std::optional<double> sk = StandingKatzZ(r->tr, r->pr);
      if (sk && std::abs(rk - *sk) > kCompressibilityTolerance * *sk) {
        w.push_back({.code = CheckCode::kCompressibilityDiffers,
                     .stage = s,
                     .place = place,
                     .value = rk,
                     .reference = *sk});
      }
    }
  }
  return w;
}

namespace {

double FOfKelvin(double k) {
  return k * 1.8 - kRankineOffsetShown;
}

double PsiaOfKpa(double kpa) {
  return kpa / kKpaPerPsi;
}

// The phase and dew point checks of one state.
void StatePhaseChecks(const thermo::State& st, int stage, StagePlace place,
                      const std::string& modelName, const thermo::Model* dewPoint,
                      std::vector<CheckWarning>& w) {
  const CheckWarning at{.code = CheckCode::kPhase,
                        .stage = stage,
                        .place = place,
                        .value = FOfKelvin(st.T),
                        .reference = PsiaOfKpa(st.P),
                        .subject = {},
                        .model = modelName};
  if (st.phase != thermo::Phase::kVapour) {
    CheckWarning p = at;
    p.subject = thermo::PhaseName(st.phase);
    w.push_back(p);
    return;
  }
  if (dewPoint == nullptr || !(st.T > kDewPointMargin)) return;
  double dew = 0;
  try {
    dew = dewPoint->DewPointPressure(st.T - kDewPointMargin);
  } catch (const thermo::ThermoError&) {
    return;  // no dew point found there: nothing to say of it
  }
  if (dew > 0 && st.P >= dew) {
    CheckWarning d = at;
    d.code = CheckCode::kNearDewPoint;
    w.push_back(d);
  }
}

void RangeCheck(const thermo::State& st, int stage, StagePlace place,
                std::vector<CheckWarning>& w) {
  const thermo::GergRange r = thermo::GergRangeOf(st.T, st.P);
  if (r == thermo::GergRange::kNormal) return;
  w.push_back({.code = r == thermo::GergRange::kOutside ? CheckCode::kOutsideEquationRange
                                                        : CheckCode::kOutsideNormalRange,
               .stage = stage,
               .place = place,
               .value = FOfKelvin(st.T),
               .reference = PsiaOfKpa(st.P),
               .subject = {},
               .model = "GERG-2008"});
}

// `dewPoint`: the model to ask for dew points, or none; `estimated`: the estimated gases
// warned of.
std::vector<CheckWarning> RealGasChecksOf(const CaseRecord& rec, const RealGasDesign& d,
                                          const thermo::Model* dewPoint, bool estimated) {
  std::vector<CheckWarning> w;
  const std::string& name = d.modelName;
  for (const std::string& gas : d.estimated) {
    if (!estimated) break;
    w.push_back({.code = CheckCode::kEstimatedComponent, .subject = gas, .model = name});
  }
  const bool gerg = d.method == thermo::PropertyMethod::kGerg2008;
  for (const RealGasStage& s : d.stages) {
    if (!s.ok()) {
      w.push_back({.code = CheckCode::kRealGasFailed,
                   .stage = s.stage,
                   .subject = s.error,
                   .model = name});
      continue;
    }
    const thermo::State* states[2] = {&s.result.suction, &s.result.discharge};
    const StagePlace places[2] = {StagePlace::kSuction, StagePlace::kDischarge};
    for (int k = 0; k < 2; ++k) {
      if (gerg) RangeCheck(*states[k], s.stage, places[k], w);
      StatePhaseChecks(*states[k], s.stage, places[k], name, dewPoint, w);
    }
    const auto i = static_cast<std::size_t>(s.stage);
    const double realHead = s.result.head * kFeetPerJKg;
    if (std::abs(rec.stageHead[i] - realHead) > kHeadDifference * std::abs(realHead)) {
      w.push_back({.code = CheckCode::kHeadDiffers,
                   .stage = s.stage,
                   .value = rec.stageHead[i],
                   .reference = realHead,
                   .subject = PathMethodName(d.path),
                   .model = name});
    }
    const double realT = s.result.discharge.T;
    if (std::abs(DischargeKelvinOfDesign(rec, s.stage) - realT) > kDischargeTempDifference) {
      w.push_back({.code = CheckCode::kDischargeTempDiffers,
                   .stage = s.stage,
                   .place = StagePlace::kDischarge,
                   .value = rec.stageDischTR[i] - kRankineOffsetShown,
                   .reference = FOfKelvin(realT),
                   .subject = PathMethodName(d.path),
                   .model = name});
    }
  }
  return w;
}

}  // namespace

std::vector<CheckWarning> RealGasChecks(const CaseRecord& rec, const RealGasDesign& d,
                                        const thermo::Model& model) {
  return RealGasChecksOf(rec, d, &model, true);
}

std::vector<CheckWarning> RealGasPointChecks(const CaseRecord& rec, const RealGasDesign& d) {
  return RealGasChecksOf(rec, d, nullptr, false);
}

std::vector<CheckWarning> SuctionPhaseChecks(const CaseRecord& rec, const GasTable& gas) {
  std::vector<CheckWarning> w;
  if (rec.gasDataMode != "2") return w;
  RealGasModel m;
  try {
    m = RealGasModelOf(rec, gas, thermo::PropertyMethod::kPengRobinson, PathMethod::kSchultz);
  } catch (const InputError&) {
    return w;  // no gas the model can take: the design itself says what is wrong
  }
  for (int s = 1; s <= StageCountOf(rec); ++s) {
    const PathInputs in = StagePathInputs(rec, s);
    try {
      StatePhaseChecks(m.model->AtTP(in.suctionT, in.suctionP), s, StagePlace::kSuction,
                       m.model->Name(), nullptr, w);
    } catch (const thermo::ThermoError&) {
      // A state the model cannot solve is no phase it can name.
    }
  }
  return w;
}

std::vector<CheckWarning> CurveChecks(const CaseRecord& rec, bool test) {
  std::vector<CheckWarning> w;
  const int count = PointsInUse(rec);
  const double inlet = test ? rec.designInletP : rec.actualInletP;
  const int column = test ? CaseRecord::kCurvePressure : CaseRecord::kCurveConvertedPressure;
  for (int p = 1; p <= count; ++p) {
    const double pressure = rec.designCurve[static_cast<std::size_t>(p)][column];
    if (pressure < inlet) {
      w.push_back({.code = CheckCode::kBelowInletPressure,
                   .point = p,
                   .value = pressure,
                   .reference = inlet});
    }
  }
  return w;
}

}  // namespace velox
