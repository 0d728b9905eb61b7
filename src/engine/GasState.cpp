#include "engine/GasState.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "engine/CaseSettings.h"
#include "engine/SweepPoints.h"
#include "format/Cp437.h"
#include "format/Letters.h"
#include "format/NumberFormat.h"

namespace velox {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The International Table calorie and Btu: 1 Btu/lb = 2.326 kJ/kg, 1 Btu/(lb R) = 4.1868
// kJ/(kg K), both exact.
constexpr double kKjKgPerBtuLb = 2.326;
constexpr double kKjKgKPerBtuLbR = 4.1868;
constexpr double kRankinePerKelvin = 1.8;
constexpr double kRankineAtZeroF = 459.67;
constexpr double kKelvinAtZeroC = 273.15;
// The highest temperature a state is given at [K]: the ideal-gas heat capacities of the
// component table are fitted up to 1000 K and held at that end's value above it, so twice
// that is as far as the figures still mean anything; GERG-2008 itself ends at 700 K.
constexpr double kHighestKelvin = 2000;

struct FieldText {
  const char* name;
  const char* usKey;  // the key's unit suffix; "" for none
  const char* siKey;
  const char* usText;
  const char* siText;
};

constexpr FieldText kFields[kStateFields] = {
    {"temp", "F", "C", "F", "C"},
    {"pressure", "psia", "kPa", "psia", "kPa"},
    {"Z", "", "", "", ""},
    {"density", "lb_ft3", "kg_m3", "lb/ft3", "kg/m3"},
    {"molarDensity", "mol_L", "mol_L", "mol/L", "mol/L"},
    {"molarMass", "", "", "", ""},
    {"enthalpy", "Btu_lb", "kJ_kg", "Btu/lb", "kJ/kg"},
    {"entropy", "Btu_lbR", "kJ_kgK", "Btu/(lb R)", "kJ/(kg K)"},
    {"cp", "Btu_lbR", "kJ_kgK", "Btu/(lb R)", "kJ/(kg K)"},
    {"cv", "Btu_lbR", "kJ_kgK", "Btu/(lb R)", "kJ/(kg K)"},
    {"kv", "", "", "", ""},
    {"kT", "", "", "", ""},
    {"speedOfSound", "ft_s", "m_s", "ft/s", "m/s"},
    {"dewPointPressure", "psia", "kPa", "psia", "kPa"},
};

double KelvinOf(double T, UnitSystem u) {
  return u == UnitSystem::kSi ? T + kKelvinAtZeroC : (T + kRankineAtZeroF) / kRankinePerKelvin;
}
double KpaOf(double P, UnitSystem u) { return u == UnitSystem::kSi ? P : P * kKpaPerPsi; }
double TempIn(double TK, UnitSystem u) {
  return u == UnitSystem::kSi ? TK - kKelvinAtZeroC : TK * kRankinePerKelvin - kRankineAtZeroF;
}
double PressureIn(double PKpa, UnitSystem u) {
  return u == UnitSystem::kSi ? PKpa : PKpa / kKpaPerPsi;
}

// The name as the gas database writes it: code page 437, upper case, without the blanks
// around it.
std::string DatabaseName(const std::string& utf8) { return Trim(UpperAscii(Utf8ToCp437(utf8))); }

bool NearlyEqual(double a, double b) { return std::abs(a - b) <= 1e-9 * b; }

}  // namespace

std::string StateKey(StateField f, UnitSystem u) {
  const FieldText& t = kFields[StateFieldIndex(f)];
  const char* suffix = u == UnitSystem::kSi ? t.siKey : t.usKey;
  return *suffix == '\0' ? std::string(t.name) : std::string(t.name) + "_" + suffix;
}

const char* StateUnitText(StateField f, UnitSystem u) {
  const FieldText& t = kFields[StateFieldIndex(f)];
  return u == UnitSystem::kSi ? t.siText : t.usText;
}

const char* StateFieldName(StateField f) { return kFields[StateFieldIndex(f)].name; }

const char* StatePhaseName(std::uint8_t code) {
  return code < kStateNoState ? thermo::PhaseName(static_cast<thermo::Phase>(code)) : "none";
}

const char* GergRangeName(thermo::GergRange r) {
  switch (r) {
    case thermo::GergRange::kNormal:
      return "normal";
    case thermo::GergRange::kExtended:
      return "extended";
    case thermo::GergRange::kOutside:
      break;
  }
  return "outside";
}

GasStateModel::GasStateModel(const StateRequest& request,
                             const std::function<const GasTable&()>& gases)
    : method_(request.method), units_(request.units) {
  if (request.composition.empty()) throw InputError("composition", "the composition names no gas");
  std::vector<thermo::ComponentData> added;
  double sum = 0;
  for (const StateGas& g : request.composition) {
    if (!(std::isfinite(g.amount) && g.amount >= 0)) {
      throw InputError("composition", g.name + ": an amount is a number of 0 or more, not " +
                                          NumberText(g.amount));
    }
    const std::string name = DatabaseName(g.name);
    auto same = std::find_if(mixture_.begin(), mixture_.end(),
                             [&name](const thermo::Part& p) { return p.name == name; });
    if (same != mixture_.end()) {
      same->x += g.amount;
    } else {
      if (thermo::FindComponent(name) == nullptr) {
        const GasTable& table = gases();
        const GasRecord* found = nullptr;
        for (int i = 1; i <= table.gasCount && found == nullptr; ++i) {
          const GasRecord& r = table.gases[static_cast<std::size_t>(i)];
          if (Trim(r.name) == name) found = &r;
        }
        if (found == nullptr) {
          throw InputError("composition", "no gas named " + g.name + " in the gas database");
        }
        try {
          added.push_back(thermo::EstimatedComponent(name, found->molWeight,
                                                     found->critTempR / kRankinePerKelvin,
                                                     found->critPressure * kKpaPerPsi, found->k));
        } catch (const thermo::ThermoError& e) {
          throw InputError("composition", g.name + ": " + e.what);
        }
        notices_.push_back(Cp437StringToUtf8(name) +
                           " is estimated from its molecular weight, critical point and k "
                           "(acentric factor 0, Cp constant)");
      }
      mixture_.push_back({name, g.amount});
    }
    sum += g.amount;
  }
  if (!(sum > 0) || !std::isfinite(sum)) {
    throw InputError("composition", "the composition has no gas of an amount above 0");
  }
  if (!NearlyEqual(sum, 1) && !NearlyEqual(sum, 100)) {
    notices_.push_back("the composition sums to " + NumberText(sum) +
                       "; it is normalised to 100 %");
  }
  for (thermo::Part& p : mixture_) p.x /= sum;
  try {
    model_ = thermo::MakeModel(method_, mixture_, added);
  } catch (const thermo::ThermoError& e) {
    throw InputError("method", e.what);
  }
}

GasStateModel::~GasStateModel() = default;

const char* GasStateModel::ModelName() const { return model_->Name(); }

std::string GasStateModel::TempRefusal(double T) const {
  if (!std::isfinite(T)) return "a temperature is a finite number";
  if (!(KelvinOf(T, units_) > 0)) {
    return "a temperature above absolute zero (" +
           NumberText(TempIn(0, units_)) + (units_ == UnitSystem::kSi ? " C)" : " F)");
  }
  if (KelvinOf(T, units_) > kHighestKelvin) {
    return "a temperature of at most " + NumberText(kHighestKelvin) + " K (" +
           NumberText(TempIn(kHighestKelvin, units_)) +
           (units_ == UnitSystem::kSi ? " C" : " F") +
           "): the ideal-gas heat capacities are fitted up to 1000 K";
  }
  return "";
}

std::string GasStateModel::PressureRefusal(double P) const {
  if (!std::isfinite(P)) return "a pressure is a finite number";
  if (!(P > 0)) return "an absolute pressure above 0";
  return "";
}

void GasStateModel::AtKelvin(double TK, double PKpa, bool dewPoint, StateValues& out,
                             double* knownDewKpa) const {
  auto& v = out.values;
  v.fill(kNaN);
  v[StateFieldIndex(StateField::kTemp)] = TempIn(TK, units_);
  v[StateFieldIndex(StateField::kPressure)] = PressureIn(PKpa, units_);
  out.phase = kStateNoState;
  out.range.reset();
  out.error.clear();
  if (method_ == thermo::PropertyMethod::kGerg2008) out.range = thermo::GergRangeOf(TK, PKpa);
  thermo::State s;
  try {
    s = model_->AtTP(TK, PKpa);
  } catch (const thermo::ThermoError& e) {
    out.error = e.what;
    return;
  }
  const bool si = units_ == UnitSystem::kSi;
  const double M = s.molarMass;  // g/mol: J/mol / M = kJ/kg
  v[StateFieldIndex(StateField::kZ)] = s.Z;
  const double kgM3 = s.density * M;
  v[StateFieldIndex(StateField::kDensity)] =
      si ? kgM3 : kgM3 * kCubicMetresPerCubicFoot / kKgPerLb;
  v[StateFieldIndex(StateField::kMolarDensity)] = s.density;
  v[StateFieldIndex(StateField::kMolarMass)] = M;
  const double perMass = si ? 1 : 1 / kKjKgPerBtuLb;
  const double perMassK = si ? 1 : 1 / kKjKgKPerBtuLbR;
  v[StateFieldIndex(StateField::kEnthalpy)] = s.h / M * perMass;
  v[StateFieldIndex(StateField::kEntropy)] = s.s / M * perMassK;
  v[StateFieldIndex(StateField::kCp)] = s.cp / M * perMassK;
  v[StateFieldIndex(StateField::kCv)] = s.cv / M * perMassK;
  v[StateFieldIndex(StateField::kKv)] = s.kv;
  v[StateFieldIndex(StateField::kKT)] = s.kT;
  v[StateFieldIndex(StateField::kSpeedOfSound)] = si ? s.w : s.w / kMetresPerFoot;
  // A model's figures that overflow or lose themselves at an extreme state are no state.
  std::string notFinite;
  for (int f = StateFieldIndex(StateField::kZ); f < StateFieldIndex(StateField::kDewPointPressure);
       ++f) {
    if (!std::isfinite(v[static_cast<std::size_t>(f)])) {
      notFinite += (notFinite.empty() ? "" : ", ") +
                   std::string(StateFieldName(static_cast<StateField>(f)));
    }
  }
  if (!notFinite.empty()) {
    for (int f = StateFieldIndex(StateField::kZ); f < kStateFields; ++f) {
      v[static_cast<std::size_t>(f)] = kNaN;
    }
    out.error = std::string(model_->Name()) + ": no finite " + notFinite +
                " at this temperature and pressure";
    return;
  }
  out.phase = static_cast<std::uint8_t>(s.phase);
  if (!dewPoint) return;
  double dew = knownDewKpa != nullptr ? *knownDewKpa : kNaN;
  if (std::isnan(dew)) {
    try {
      dew = model_->DewPointPressure(TK);
    } catch (const thermo::ThermoError&) {
      dew = 0;  // none found: none to state
    }
    if (knownDewKpa != nullptr) *knownDewKpa = dew;
  }
  if (dew > 0) v[StateFieldIndex(StateField::kDewPointPressure)] = PressureIn(dew, units_);
}

StateValues GasStateModel::At(double T, double P, bool dewPoint) const {
  StateValues out;
  std::string why = TempRefusal(T);
  if (why.empty()) why = PressureRefusal(P);
  if (!why.empty()) {
    out.values.fill(kNaN);
    out.values[StateFieldIndex(StateField::kTemp)] = T;
    out.values[StateFieldIndex(StateField::kPressure)] = P;
    out.error = why;
    return out;
  }
  AtKelvin(KelvinOf(T, units_), KpaOf(P, units_), dewPoint, out);
  // The state's temperature and pressure as they were given, not back from K and kPa.
  out.values[StateFieldIndex(StateField::kTemp)] = T;
  out.values[StateFieldIndex(StateField::kPressure)] = P;
  return out;
}

namespace {

// The points [first, end) of `a`; the failures counted into `failed`, the first kept.
void ComputeChunk(const GasStateModel& m, const StateArrays& a, std::int64_t first,
                  std::int64_t end, std::int64_t& failed, std::int64_t& firstFailed,
                  std::string& firstError) {
  const UnitSystem u = m.units();
  const bool dewPoint = a.out[StateFieldIndex(StateField::kDewPointPressure)] != nullptr;
  StateValues v;
  // The dew point [kPa] of the temperature of the point before; NaN: none known.
  double lastT = kNaN, dew = kNaN;
  for (std::int64_t i = first; i < end; ++i) {
    const double T = a.T[i], P = a.P[i];
    std::string why = m.TempRefusal(T);
    if (why.empty()) why = m.PressureRefusal(P);
    if (!why.empty()) {
      v.values.fill(kNaN);
      v.values[StateFieldIndex(StateField::kTemp)] = T;
      v.values[StateFieldIndex(StateField::kPressure)] = P;
      v.phase = kStateNoState;
      v.range.reset();
      v.error = why;
    } else {
      if (!(T == lastT)) dew = kNaN;
      lastT = T;
      m.AtKelvin(KelvinOf(T, u), KpaOf(P, u), dewPoint, v, &dew);
      v.values[StateFieldIndex(StateField::kTemp)] = T;
      v.values[StateFieldIndex(StateField::kPressure)] = P;
    }
    for (int f = 0; f < kStateFields; ++f) {
      if (a.out[static_cast<std::size_t>(f)] != nullptr) {
        a.out[static_cast<std::size_t>(f)][i] = v.values[static_cast<std::size_t>(f)];
      }
    }
    if (a.phase != nullptr) a.phase[i] = v.phase;
    if (a.range != nullptr && v.range) a.range[i] = static_cast<std::uint8_t>(*v.range);
    if (!v.error.empty()) {
      if (failed++ == 0) {
        firstFailed = i;
        firstError = v.error;
      }
    }
  }
}

}  // namespace

StateRunOutcome ComputeStates(const GasStateModel& model, const StateArrays& a, int jobs) {
  StateRunOutcome outcome;
  const std::int64_t chunks = (a.n + kStateChunkPoints - 1) / kStateChunkPoints;
  outcome.asked = static_cast<int>(
      std::max<std::int64_t>(1, std::min<std::int64_t>(std::max(jobs, 1), chunks)));
  std::atomic<std::int64_t> next{0};
  std::mutex lock;
  std::exception_ptr failure;
  std::atomic<bool> stop{false};
  auto work = [&] {
    std::int64_t failed = 0, firstFailed = -1;
    std::string firstError;
    try {
      for (std::int64_t c; !stop.load(std::memory_order_relaxed) && (c = next.fetch_add(1)) < chunks;) {
        ComputeChunk(model, a, c * kStateChunkPoints,
                     std::min(a.n, (c + 1) * kStateChunkPoints), failed, firstFailed, firstError);
      }
    } catch (...) {
      stop.store(true);
      const std::lock_guard<std::mutex> hold(lock);
      if (!failure) failure = std::current_exception();
    }
    const std::lock_guard<std::mutex> hold(lock);
    outcome.failed += failed;
    if (firstFailed >= 0 && (outcome.firstFailed < 0 || firstFailed < outcome.firstFailed)) {
      outcome.firstFailed = firstFailed;
      outcome.firstError = std::move(firstError);
    }
  };
  std::vector<std::thread> threads;
  // The calling thread is one of them; the others are started where they can be.
  for (int t = 1; t < outcome.asked; ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  outcome.threads = static_cast<int>(threads.size()) + 1;
  work();
  for (std::thread& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
  return outcome;
}

std::vector<double> StateRangeValues(const std::string& name, double from, double to,
                                     double step, int decimals, std::int64_t most) {
  SweepAxis axis;
  axis.from = from;
  axis.to = to;
  axis.step = step;
  axis.decimals = decimals;
  if (!std::isfinite(from) || !std::isfinite(to)) {
    throw InputError(name, "the ends of " + name + " are finite numbers");
  }
  if (from == to) {
    axis.count = 1;
  } else {
    if (!std::isfinite(step)) {
      throw InputError(name, "the step of " + name + " is not a finite number");
    }
    if (step == 0 || (to > from) != (step > 0)) {
      throw InputError(name, "the step of " + name + " must lead from " + NumberText(from) +
                                 " to " + NumberText(to));
    }
    // Steps that divide the range reach `to` whatever the rounding of the division.
    const double steps = std::floor((to - from) / step * (1 + 1e-12));
    if (steps + 1 > static_cast<double>(most)) {
      throw InputError(name, name + " takes more than " + std::to_string(most) + " values");
    }
    axis.count = static_cast<std::int64_t>(steps) + 1;
  }
  std::vector<double> values(static_cast<std::size_t>(axis.count));
  for (std::int64_t i = 0; i < axis.count; ++i) values[static_cast<std::size_t>(i)] = axis.Value(i);
  return values;
}

}  // namespace velox
