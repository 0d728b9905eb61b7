#include "engine/RealGas.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/CaseSettings.h"
#include "engine/UnitSystem.h"
#include "format/Cp437.h"
#include "model/Units.h"

namespace velox {

const char* PathMethodName(PathMethod p) {
  switch (p) {
    case PathMethod::kSchultz:
      return "schultz";
    case PathMethod::kMultistep:
      return "multistep";
    case PathMethod::kStandard:
      break;
  }
  return kStandardMethodName;
}

const char* PropertyMethodText(const std::optional<thermo::PropertyMethod>& m) {
  return m ? thermo::PropertyMethodName(*m) : kStandardMethodName;
}

const char* MethodNamesText() {
  return "standard, peng-robinson or gerg-2008";
}

const char* PathNamesText() {
  return "standard, schultz or multistep";
}

RealGasOptions RealGasOptionsNamed(std::string_view method, std::string_view path) {
  RealGasOptions o;
  if (!method.empty() && method != kStandardMethodName) {
    o.method = thermo::PropertyMethodNamed(method);
    if (!o.method) {
      throw InputError(
          "method", "\"" + std::string(method) + "\" is no property method: " + MethodNamesText());
    }
  }
  std::optional<PathMethod> p;
  for (PathMethod m : {PathMethod::kStandard, PathMethod::kSchultz, PathMethod::kMultistep}) {
    if (path == PathMethodName(m)) p = m;
  }
  if (!path.empty() && !p) {
    throw InputError("path", "\"" + std::string(path) + "\" is no path: " + PathNamesText());
  }
  if (!o.method) {
    if (p && *p != PathMethod::kStandard) {
      throw InputError("path", "the " + std::string(path) +
                                   " path computes on an equation of state: it takes the "
                                   "property method peng-robinson or gerg-2008");
    }
    return o;
  }
  if (p == PathMethod::kStandard) {
    throw InputError("path", "the property method " + std::string(method) +
                                 " computes along the schultz or multistep path; the standard "
                                 "path is the program's own method alone");
  }
  o.path = p.value_or(PathMethod::kSchultz);
  return o;
}

namespace {

constexpr double kKelvinPerRankine = 5.0 / 9.0;

// A temperature the design holds in R (F + 459.69 typed) as an absolute temperature [K].
double KelvinOfHeld(double heldR) {
  return (heldR - kRankineOffsetTyped + kRankineOffsetShown) * kKelvinPerRankine;
}

// A discharge temperature the design computed [R] in K.
double KelvinOfComputed(double r) {
  return r * kKelvinPerRankine;
}

[[noreturn]] void MethodError(thermo::PropertyMethod method, const std::string& what) {
  throw InputError("method", std::string(thermo::PropertyMethodName(method)) + ": " + what);
}

// What a model is built of: the method, the parts of the mixture and what the gases the
// model estimates are estimated from (name, MW, Tc [K], Pc [kPa], k).
struct EstimatedGas {
  std::string name;
  double molWeight = 0, Tc = 0, Pc = 0, k = 0;
  bool operator==(const EstimatedGas&) const = default;
};
struct ModelKey {
  thermo::PropertyMethod method = thermo::PropertyMethod::kPengRobinson;
  std::vector<std::pair<std::string, double>> mix;
  std::vector<EstimatedGas> estimated;
  bool operator==(const ModelKey&) const = default;
};

// The models of the last mixtures asked for, most recent first. A model is immutable once
// built and safe on any thread, and building one (with the cricondentherm of a
// Peng-Robinson model, found at its first phase test below it) costs far more than a
// design: a front end that runs the same gas again and again (the module in a loop, a
// service, a sweep's base) builds it once.
std::shared_ptr<const thermo::Model> KeptModel(const ModelKey& key) {
  constexpr std::size_t kKept = 8;
  static std::mutex mutex;
  static std::deque<std::pair<ModelKey, std::shared_ptr<const thermo::Model>>> kept;
  const std::lock_guard<std::mutex> lock(mutex);
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (it->first == key) {
      auto found = *it;
      kept.erase(it);
      kept.push_front(found);
      return found.second;
    }
  }
  thermo::Mixture mix;
  for (const auto& [name, x] : key.mix) mix.push_back({name, x});
  std::vector<thermo::ComponentData> added;
  for (const EstimatedGas& g : key.estimated) {
    added.push_back(thermo::EstimatedComponent(g.name, g.molWeight, g.Tc, g.Pc, g.k));
  }
  std::shared_ptr<const thermo::Model> model = thermo::MakeModel(key.method, mix, added);
  kept.emplace_front(key, model);
  if (kept.size() > kKept) kept.pop_back();
  return model;
}

}  // namespace

RealGasModel RealGasModelOf(const CaseRecord& rec, const GasTable& gas,
                            thermo::PropertyMethod method, PathMethod path) {
  RealGasModel m;
  m.method = method;
  m.path = path == PathMethod::kStandard ? PathMethod::kSchultz : path;
  ModelKey key;
  key.method = method;
  const bool gerg = method == thermo::PropertyMethod::kGerg2008;
  if (rec.gasDataMode == "2") {
    const int count = std::clamp<int>(gas.gasCount, 0, GasTable::kCapacity);
    for (int i = 1; i <= count; ++i) {
      const double pct = rec.volPercent[static_cast<std::size_t>(i)];
      if (!(pct > 0)) continue;
      const GasRecord& g = gas.gases[static_cast<std::size_t>(i)];
      const std::string name = Cp437StringToUtf8(g.name);
      const bool inTable = i <= GasTable::kCoreGases && thermo::FindComponent(g.name) != nullptr;
      if (!inTable) {
        if (gerg) {
          MethodError(method, name +
                                  " is a gas of the database alone (MW, Tc, Pc, k), with "
                                  "no GERG-2008 component; method peng-robinson "
                                  "estimates it");
        }
        key.estimated.push_back({g.name, g.molWeight, g.critTempR * kKelvinPerRankine,
                                 g.critPressure * kKpaPerPsi, g.k});
        m.estimated.push_back(name);
      }
      key.mix.push_back({g.name, pct});
    }
    if (key.mix.empty()) MethodError(method, "the case's gas composition holds no gas");
  } else {
    if (gerg) {
      MethodError(method,
                  "the case's gas is given by its properties (MW, Tc, Pc, k), not "
                  "by a composition GERG-2008 can take; method peng-robinson "
                  "estimates it");
    }
    key.estimated.push_back({kTypedGas, rec.mixMolWeight, rec.mixCritTempR * kKelvinPerRankine,
                             rec.mixCritPressure * kKpaPerPsi, rec.mixK});
    m.estimated.push_back(kTypedGas);
    key.mix.push_back({kTypedGas, 1});
  }
  try {
    m.model = KeptModel(key);
  } catch (const thermo::ThermoError& e) {
    MethodError(method, e.what);
  }
  return m;
}

PathInputs StagePathInputs(const CaseRecord& rec, int stage) {
  const auto i = static_cast<std::size_t>(stage);
  PathInputs in;
  in.suctionT = KelvinOfHeld(rec.stageSuctTR[i]);
  in.suctionP = rec.stageSuctP[i] * kKpaPerPsi;
  in.dischargeP = rec.stageDischP[i] * kKpaPerPsi;
  in.etaP = rec.polytropicEff / 100;
  in.massFlow = rec.flowLbMin * kKgPerLb / 60;
  return in;
}

void ComputeRealGasStages(const CaseRecord& rec, const RealGasModel& m, RealGasDesign& out) {
  out.method = m.method;
  out.path = m.path;
  out.modelName = m.model->Name();
  out.totalHead_J_kg.reset();
  out.totalGasPower_W.reset();
  const int count = std::clamp<int>(rec.stageCount, 0, CaseRecord::kStages);
  out.stages.resize(static_cast<std::size_t>(count));
  double head = 0, power = 0;
  bool all = true;
  for (int s = 1; s <= count; ++s) {
    RealGasStage& st = out.stages[static_cast<std::size_t>(s - 1)];
    st.stage = s;
    st.error.clear();
    try {
      const PathInputs in = StagePathInputs(rec, s);
      if (m.path == PathMethod::kMultistep) {
        st.result = MultistepPath(*m.model, in);
      } else {
        st.result = SchultzPath(*m.model, in);
      }
      head += st.result.head;
      power += st.result.gasPower;
    } catch (const PathError& e) {
      st.result = PathResult{};
      st.error = e.what();
      all = false;
    }
  }
  if (all && count > 0) {
    out.totalHead_J_kg = head;
    out.totalGasPower_W = power;
  }
}

RealGasDesign RealGasDesignOf(const CaseRecord& rec, const RealGasModel& m) {
  RealGasDesign d;
  d.estimated = m.estimated;
  ComputeRealGasStages(rec, m, d);
  return d;
}

double DischargeKelvinOfDesign(const CaseRecord& rec, int stage) {
  return KelvinOfComputed(rec.stageDischTR[static_cast<std::size_t>(stage)]);
}

}  // namespace velox
