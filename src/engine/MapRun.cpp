#include "engine/MapRun.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "calc/CompressionPath.h"
#include "engine/CaseSettings.h"
#include "engine/MapRealGasPath.h"
#include "engine/RealGas.h"
#include "engine/Results.h"
#include "thermo/Models.h"

namespace velox {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kM3sPerCfm = kCubicMetresPerCubicFoot / 60;
constexpr double kJkgPerFoot = kMetresPerFoot * kStandardGravity;
constexpr double kWattsPerHp = kKwPerHp * 1000;

double KelvinOfF(double f) {
  return (f + 459.67) / 1.8;
}
// To 1e-10 F: a temperature given in F comes back as it was typed, not 80.00000000000006.
double FOfKelvin(double k) {
  return std::round((k * 1.8 - 459.67) * 1e10) / 1e10;
}

// A value of the calc layer in the units `u`.
double Out(Quantity q, UnitSystem u, double si) {
  double us = si;
  switch (q) {
    case Quantity::kInletFlow:
      us = si / kM3sPerCfm;
      break;
    case Quantity::kMassFlow:
      us = si / kKgPerLb * 60;
      break;
    case Quantity::kPressure:
      us = si / kKpaPerPsi;
      break;
    case Quantity::kTemperature:
      us = FOfKelvin(si);
      break;
    case Quantity::kHead:
      us = si / kJkgPerFoot;
      break;
    case Quantity::kPower:
      us = si / kWattsPerHp;
      break;
    default:
      break;
  }
  return ToUnits(q, u, us);
}

// A value in the units `u` in those of the calc layer.
double In(Quantity q, UnitSystem u, double v) {
  const double us = FromUnits(q, u, v);
  switch (q) {
    case Quantity::kInletFlow:
      return us * kM3sPerCfm;
    case Quantity::kMassFlow:
      return us * kKgPerLb / 60;
    case Quantity::kPressure:
      return us * kKpaPerPsi;
    case Quantity::kTemperature:
      return KelvinOfF(us);
    default:
      return us;
  }
}

std::string Num(double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%.4g", v);
  return t;
}

std::string WithUnit(Quantity q, UnitSystem u, double si) {
  return Num(Out(q, u, si)) + " " + UnitText(q, u);
}

Quantity QuantityOf(OperatingInput g) {
  switch (g) {
    case OperatingInput::kInletFlow:
      return Quantity::kInletFlow;
    case OperatingInput::kMassFlow:
      return Quantity::kMassFlow;
    case OperatingInput::kDischargePressure:
      return Quantity::kPressure;
  }
  return Quantity::kNone;
}

const char* InputNameOf(OperatingInput g) {
  switch (g) {
    case OperatingInput::kInletFlow:
      return "flow";
    case OperatingInput::kMassFlow:
      return "massFlow";
    case OperatingInput::kDischargePressure:
      return "dischargePressure";
  }
  return "";
}

void NeedAbove0(const char* name, double v) {
  if (!std::isfinite(v) || !(v > 0)) throw InputError(name, std::string(name) + " must be above 0");
}

}  // namespace

MapRun::MapRun(MapFile file, const MapMethod& method)
    : file_(std::move(file)), map_(file_.data) {
  const RealGasOptions o = RealGasOptionsNamed(method.method, method.path);
  methodName_ = PropertyMethodText(o.method);
  pathName_ = PathMethodName(o.path);
  if (!o.active()) {
    path_ = std::make_unique<IdealGasPolytropicPath>();
    return;
  }
  const RealGasPathKind kind = o.path == PathMethod::kMultistep ? RealGasPathKind::kMultistep : RealGasPathKind::kSchultz;
  if (file_.gas.empty()) {
    throw MapFileError("", methodName_ + " needs the map's gas by its composition (gas), not by molecularWeight, Z and k");
  }
  try {
    model_ = thermo::MakeModel(*o.method, file_.gas);
  } catch (const thermo::ThermoError& e) {
    throw MapFileError("gas", e.what);
  }
  path_ = MakeRealGasPath(*model_, kind);
}

MapRun::~MapRun() = default;

SuctionState MapRun::Suction(double P, double T) const {
  const MapConditions& c = file_.data.conditions;
  SuctionState s{P, T, c.molarMass, c.Z, c.k};
  if (model_) {
    try {
      const thermo::State st = model_->AtTP(T, P);
      s.Z = st.Z;
      s.molarMass = st.molarMass;
      s.k = MixtureK(st);
    } catch (const thermo::ThermoError& e) {
      throw MapError{std::string(model_->Name()) + ": " + e.what};
    } catch (const PathError& e) {
      throw MapError{std::string(model_->Name()) + ": " + e.what()};
    }
  }
  return s;
}

OperatingRequest MapRun::Request(const MapInputs& in, UnitSystem u) const {
  NeedAbove0("speed", in.speed);
  NeedAbove0(InputNameOf(in.given), in.value);
  const MapConditions& c = file_.data.conditions;
  const double P = in.suctionP ? In(Quantity::kPressure, u, *in.suctionP) : c.P;
  const double T = in.suctionT ? In(Quantity::kTemperature, u, *in.suctionT) : c.T;
  if (!std::isfinite(P) || !(P > 0)) throw InputError("suctionPressure", "suctionPressure must be above 0");
  if (!std::isfinite(T) || !(T > 0)) throw InputError("suctionTemp", "suctionTemp must be above absolute zero");
  OperatingRequest r;
  r.suction = Suction(P, T);
  r.speed = in.speed;
  r.given = in.given;
  r.value = In(QuantityOf(in.given), u, in.value);
  r.controlMargin = in.controlMargin.value_or(file_.controlMargin);
  if (!std::isfinite(r.controlMargin) || r.controlMargin < 0) {
    throw InputError("controlMargin", "controlMargin must be 0 % or more");
  }
  return r;
}

std::string MapErrorWords(const MapError& e, UnitSystem u) {
  if (e.form.empty()) return e.what;
  std::string words = e.form;
  for (std::size_t i = 0; i < e.numbers.size(); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    const auto& [kind, v] = e.numbers[i];
    const Quantity q = kind == MapErrorQuantity::kPressure    ? Quantity::kPressure
                       : kind == MapErrorQuantity::kInletFlow ? Quantity::kInletFlow
                                                              : Quantity::kHead;
    const std::size_t at = words.find(mark);
    // To six digits, as the map's own words give them.
    char t[32];
    std::snprintf(t, sizeof t, "%.6g", Out(q, u, v));
    if (at != std::string::npos) words.replace(at, mark.size(), std::string(t) + " " + UnitText(q, u));
  }
  return words;
}

namespace {

// Runs `f`, a map's error worded in the units `u`.
template <class F>
OperatingPoint InUnits(UnitSystem u, F f) {
  try {
    return f();
  } catch (const MapError& e) {
    throw MapError{MapErrorWords(e, u)};
  }
}

}  // namespace

OperatingPoint MapRun::PointOf(const OperatingRequest& r, UnitSystem u) const {
  return InUnits(u, [&] { return OperatingPointOn(map_, *path_, r); });
}

OperatingPoint MapRun::Point(const MapInputs& in, UnitSystem u) const {
  return PointOf(Request(in, u), u);
}

OperatingPoint MapRun::SpeedFor(const MapInputs& in, double dischargeP, UnitSystem u) const {
  MapInputs q = in;
  q.speed = map_.MinSpeed();  // a placeholder for the check of the other inputs
  const OperatingRequest r = Request(q, u);
  NeedAbove0("dischargePressure", dischargeP);
  return InUnits(u, [&] {
    return SpeedForFlowAndPressure(map_, *path_, r.suction, r.value, In(Quantity::kPressure, u, dischargeP),
                                   r.controlMargin);
  });
}

const char* MapWarningCode(MapWarning w) {
  switch (w) {
    case MapWarning::kBeyondSurge:
      return "beyond-surge";
    case MapWarning::kNearSurge:
      return "near-surge";
    case MapWarning::kBeyondStonewall:
      return "beyond-stonewall";
    case MapWarning::kOffSpeedRange:
      return "off-speed-range";
    case MapWarning::kBeyondSpeedLimit:
      return "beyond-speed-limit";
  }
  return "";
}

std::string MapWarningWords(MapWarning w, const OperatingPoint& p, UnitSystem u) {
  const std::string at = " at " + Num(p.speed) + " rpm";
  switch (w) {
    case MapWarning::kBeyondSurge:
      return "beyond surge: the flow of " + WithUnit(Quantity::kInletFlow, u, p.inletFlow) +
             " is below the surge flow of " + WithUnit(Quantity::kInletFlow, u, p.surgeFlow) + at +
             " (surge margin " + Num(p.surgeMargin) + " %)";
    case MapWarning::kNearSurge:
      return "near surge: the surge margin of " + Num(p.surgeMargin) + " % is within the " +
             Num(p.controlMargin) + " % control margin" + at;
    case MapWarning::kBeyondStonewall:
      return "beyond stonewall: the flow of " + WithUnit(Quantity::kInletFlow, u, p.inletFlow) +
             " is above the stonewall flow of " + WithUnit(Quantity::kInletFlow, u, p.stonewallFlow) + at;
    case MapWarning::kOffSpeedRange:
      return "off the map's speed range: " + Num(p.speed) +
             " rpm lies outside the speed lines, scaled from the nearest by the fan laws";
    case MapWarning::kBeyondSpeedLimit:
      return "beyond the fan-law limit: " + Num(p.speed) + " rpm lies more than " +
             Num(kSpeedExtrapolationLimit * 100) + " % outside the map's speed range";
  }
  return "";
}

namespace {

struct PointKey {
  const char* name;
  Quantity q;
};
constexpr PointKey kPointKeys[kMapPointValues] = {
    {"speed", Quantity::kSpeed},          {"inletFlow", Quantity::kInletFlow},
    {"massFlow", Quantity::kMassFlow},    {"suctionPressure", Quantity::kPressure},
    {"suctionTemp", Quantity::kTemperature}, {"dischargePressure", Quantity::kPressure},
    {"head", Quantity::kHead},            {"polytropicEff", Quantity::kPercent},
    {"dischargeTemp", Quantity::kTemperature}, {"gasPower", Quantity::kPower},
    {"surgeFlow", Quantity::kInletFlow},  {"stonewallFlow", Quantity::kInletFlow},
    {"surgeMargin", Quantity::kPercent},
};

nlohmann::ordered_json NumberOrNull(double v) {
  return std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json(nullptr);
}

}  // namespace

std::vector<std::string> MapPointKeys(UnitSystem u) {
  std::vector<std::string> keys;
  for (const PointKey& k : kPointKeys) keys.push_back(KeyOf(k.name, k.q, u));
  return keys;
}

void MapPointValues(const OperatingPoint& p, const SuctionState& s, UnitSystem u, double out[kMapPointValues]) {
  const double si[kMapPointValues] = {p.speed,      p.inletFlow,  p.massFlow,      s.P,
                                      s.T,          p.dischargeP, p.head,          p.eff * 100,
                                      p.dischargeT, p.gasPower,   p.surgeFlow,     p.stonewallFlow,
                                      p.surgeMargin};
  for (std::size_t i = 0; i < kMapPointValues; ++i) {
    const double v = Out(kPointKeys[i].q, u, si[i]);
    out[i] = std::isfinite(si[i]) ? v : kNaN;
  }
}

nlohmann::ordered_json MapPointJson(const MapRun& run, const OperatingPoint& p, const SuctionState& s,
                                    UnitSystem u) {
  nlohmann::ordered_json j;
  j["schemaVersion"] = kSchemaVersion;
  j["units"] = UnitSystemName(u);
  j["routine"] = "map";
  j["map"] = run.file().title;
  j["method"] = run.methodName();
  j["path"] = run.pathName();
  double v[kMapPointValues];
  MapPointValues(p, s, u, v);
  const std::vector<std::string> keys = MapPointKeys(u);
  for (std::size_t i = 0; i < kMapPointValues; ++i) j[keys[i]] = NumberOrNull(v[i]);
  j[KeyOf("controlMargin", Quantity::kPercent, u)] = p.controlMargin;
  j["onMap"] = p.onMap;
  nlohmann::ordered_json w = nlohmann::ordered_json::array();
  for (std::uint8_t bit = 1; bit != 0 && bit <= 16; bit = static_cast<std::uint8_t>(bit << 1)) {
    const auto mw = static_cast<MapWarning>(bit);
    if (!p.warnings.Has(mw)) continue;
    nlohmann::ordered_json o;
    o["code"] = MapWarningCode(mw);
    o["message"] = MapWarningWords(mw, p, u);
    w.push_back(o);
  }
  j["warnings"] = w;
  j["error"] = nullptr;
  return j;
}

nlohmann::ordered_json MapFailedPointJson(const MapRun& run, const MapInputs& in, const std::string& error,
                                          UnitSystem u) {
  nlohmann::ordered_json j;
  j["schemaVersion"] = kSchemaVersion;
  j["units"] = UnitSystemName(u);
  j["routine"] = "map";
  j["map"] = run.file().title;
  j["method"] = run.methodName();
  j["path"] = run.pathName();
  const MapConditions& c = run.file().data.conditions;
  const double given[kMapPointValues] = {
      in.speed,
      in.given == OperatingInput::kInletFlow ? in.value : kNaN,
      in.given == OperatingInput::kMassFlow ? in.value : kNaN,
      in.suctionP.value_or(Out(Quantity::kPressure, u, c.P)),
      in.suctionT.value_or(Out(Quantity::kTemperature, u, c.T)),
      in.given == OperatingInput::kDischargePressure ? in.value : kNaN,
      kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
  const std::vector<std::string> keys = MapPointKeys(u);
  for (std::size_t i = 0; i < kMapPointValues; ++i) j[keys[i]] = NumberOrNull(given[i]);
  j[KeyOf("controlMargin", Quantity::kPercent, u)] = in.controlMargin.value_or(run.file().controlMargin);
  j["onMap"] = nullptr;
  j["warnings"] = nlohmann::ordered_json::array();
  j["error"] = error;
  return j;
}

nlohmann::ordered_json MapLinesJson(const MapFile& m, UnitSystem u) {
  nlohmann::ordered_json all = nlohmann::ordered_json::array();
  const CompressorMap map(m.data);
  for (const SpeedLine& l : m.data.lines) {
    nlohmann::ordered_json j;
    j["schemaVersion"] = kSchemaVersion;
    j["units"] = UnitSystemName(u);
    j["routine"] = "mapLine";
    j["map"] = m.title;
    j["speed_rpm"] = l.speed;
    j["points"] = l.points.size();
    const std::string fk = KeyOf("inletFlow", Quantity::kInletFlow, u), hk = KeyOf("head", Quantity::kHead, u),
                      ek = KeyOf("polytropicEff", Quantity::kPercent, u);
    nlohmann::ordered_json f = nlohmann::ordered_json::array(), h = f, e = f;
    for (const MapPoint& p : l.points) {
      f.push_back(Out(Quantity::kInletFlow, u, p.flow));
      h.push_back(Out(Quantity::kHead, u, p.head));
      e.push_back(p.eff * 100);
    }
    j[fk] = f;
    j[hk] = h;
    j[ek] = e;
    j[KeyOf("surgeFlow", Quantity::kInletFlow, u)] = Out(Quantity::kInletFlow, u, map.SurgeFlow(l.speed));
    j[KeyOf("stonewallFlow", Quantity::kInletFlow, u)] = Out(Quantity::kInletFlow, u, map.StonewallFlow(l.speed));
    all.push_back(j);
  }
  return all;
}

// ---- sweeps ----

const char* MapSweepInputName(MapSweepInput i) {
  switch (i) {
    case MapSweepInput::kSpeed:
      return "speed";
    case MapSweepInput::kFlow:
      return "flow";
    case MapSweepInput::kMassFlow:
      return "massFlow";
    case MapSweepInput::kDischargePressure:
      return "dischargePressure";
    case MapSweepInput::kSuctionPressure:
      return "suctionPressure";
    case MapSweepInput::kSuctionTemp:
      return "suctionTemp";
  }
  return "";
}

namespace {

constexpr MapSweepInput kSweepInputs[] = {MapSweepInput::kSpeed,           MapSweepInput::kFlow,
                                          MapSweepInput::kMassFlow,        MapSweepInput::kDischargePressure,
                                          MapSweepInput::kSuctionPressure, MapSweepInput::kSuctionTemp};

bool IsOperating(MapSweepInput i) {
  return i == MapSweepInput::kFlow || i == MapSweepInput::kMassFlow || i == MapSweepInput::kDischargePressure;
}

OperatingInput OperatingOf(MapSweepInput i) {
  return i == MapSweepInput::kMassFlow            ? OperatingInput::kMassFlow
         : i == MapSweepInput::kDischargePressure ? OperatingInput::kDischargePressure
                                                  : OperatingInput::kInletFlow;
}

Quantity SweepQuantityOf(MapSweepInput i) {
  switch (i) {
    case MapSweepInput::kSpeed:
      return Quantity::kSpeed;
    case MapSweepInput::kFlow:
      return Quantity::kInletFlow;
    case MapSweepInput::kMassFlow:
      return Quantity::kMassFlow;
    case MapSweepInput::kDischargePressure:
    case MapSweepInput::kSuctionPressure:
      return Quantity::kPressure;
    case MapSweepInput::kSuctionTemp:
      return Quantity::kTemperature;
  }
  return Quantity::kNone;
}

const char* SweepKeyName(MapSweepInput i) {
  return i == MapSweepInput::kFlow ? "inletFlow" : MapSweepInputName(i);
}

InputError AxisError(int axis, const std::string& name, const std::string& what) {
  InputError e(name, what);
  e.axis = axis;
  return e;
}

}  // namespace

MapSweepPlan::MapSweepPlan(const std::vector<SweepRange>& ranges, MapInputs base,
                           const std::vector<MapSweepInput>& given, UnitSystem u)
    : base_(std::move(base)), units_(u) {
  if (ranges.empty() || ranges.size() > 2) throw InputError("vary", "a sweep varies one or two inputs");
  std::optional<MapSweepInput> givenOperating;
  for (MapSweepInput g : given) {
    if (!IsOperating(g)) continue;
    if (givenOperating && *givenOperating != g) {
      throw InputError(MapSweepInputName(g), std::string(MapSweepInputName(g)) + " and " +
                                                 MapSweepInputName(*givenOperating) +
                                                 " are both given: a point takes one of flow, massFlow and dischargePressure");
    }
    givenOperating = g;
  }
  const bool baseHasInput = givenOperating.has_value();
  bool operating = false;
  for (std::size_t a = 0; a < ranges.size(); ++a) {
    const SweepRange& r = ranges[a];
    const int ax = static_cast<int>(a);
    std::optional<MapSweepInput> input;
    for (MapSweepInput i : kSweepInputs) {
      if (r.name == MapSweepInputName(i)) input = i;
    }
    if (!input) {
      throw AxisError(ax, r.name,
                      "no input " + r.name +
                          " of a map sweep: speed, flow, massFlow, dischargePressure, suctionPressure, suctionTemp");
    }
    for (MapSweepInput g : given) {
      if (g == *input) throw AxisError(ax, r.name, r.name + " is both varied and given: the one or the other");
    }
    if (givenOperating && IsOperating(*input)) {
      throw AxisError(ax, r.name, r.name + " is varied and " + MapSweepInputName(*givenOperating) +
                                      " given: a point takes one of flow, massFlow and dischargePressure");
    }
    for (const MapSweepAxis& other : axes_) {
      if (other.input == *input) throw AxisError(ax, r.name, r.name + " is varied twice");
      if (IsOperating(other.input) && IsOperating(*input)) {
        throw AxisError(ax, r.name, std::string("one operating input is varied: ") + MapSweepInputName(other.input) +
                                        " is, " + r.name + " cannot be");
      }
    }
    if (!std::isfinite(r.from) || !std::isfinite(r.to) || !std::isfinite(r.step)) {
      throw AxisError(ax, r.name, r.name + ": FROM, TO and STEP must be numbers");
    }
    if (r.step == 0 && r.from != r.to) throw AxisError(ax, r.name, r.name + ": the step must not be 0");
    if (r.from != r.to && (r.to - r.from) * r.step < 0) {
      throw AxisError(ax, r.name, r.name + ": the step points away from TO");
    }
    const bool temp = *input == MapSweepInput::kSuctionTemp;
    for (double v : {r.from, r.to}) {
      const double abs = temp ? In(Quantity::kTemperature, u, v) : v;
      if (!(abs > 0)) {
        throw AxisError(ax, r.name, r.name + (temp ? " must be above absolute zero" : " must be above 0"));
      }
    }
    MapSweepAxis axis;
    axis.input = *input;
    axis.values.from = r.from;
    axis.values.to = r.to;
    axis.values.step = r.step;
    axis.values.decimals = r.decimals;
    axis.values.units = u;
    const double n = r.from == r.to ? 0 : std::floor((r.to - r.from) / r.step * (1 + 1e-12) + 1e-9);
    if (!(n < static_cast<double>(kMaxSweepPoints))) {
      throw AxisError(ax, r.name, r.name + ": more than " + std::to_string(kMaxSweepPoints) + " points");
    }
    axis.values.count = static_cast<std::int64_t>(n) + 1;
    count_ *= axis.values.count;
    if (count_ > kMaxSweepPoints) {
      throw AxisError(ax, r.name, "the grid has more than " + std::to_string(kMaxSweepPoints) + " points");
    }
    if (IsOperating(*input)) operating = true;
    axes_.push_back(axis);
  }
  if (!operating && !baseHasInput) {
    throw InputError("vary", "the sweep needs an operating input: flow, massFlow or dischargePressure, given or varied");
  }
  bool speed = base_.speed > 0;
  for (const MapSweepAxis& a : axes_) speed = speed || a.input == MapSweepInput::kSpeed;
  if (!speed) throw InputError("speed", "the sweep needs a speed, given or varied");
}

MapInputs MapSweepPlan::InputsOf(std::int64_t i, double values[2]) const {
  MapInputs in = base_;
  std::int64_t rest = i;
  for (std::size_t a = axes_.size(); a-- > 0;) {
    const MapSweepAxis& axis = axes_[a];
    const double v = axis.values.Value(rest % axis.values.count);
    rest /= axis.values.count;
    values[a] = v;
    switch (axis.input) {
      case MapSweepInput::kSpeed:
        in.speed = v;
        break;
      case MapSweepInput::kFlow:
      case MapSweepInput::kMassFlow:
      case MapSweepInput::kDischargePressure:
        in.given = OperatingOf(axis.input);
        in.value = v;
        break;
      case MapSweepInput::kSuctionPressure:
        in.suctionP = v;
        break;
      case MapSweepInput::kSuctionTemp:
        in.suctionT = v;
        break;
    }
  }
  return in;
}

std::vector<std::string> MapSweepPlan::AxisKeys() const {
  std::vector<std::string> keys;
  for (const MapSweepAxis& a : axes_) keys.push_back(KeyOf(SweepKeyName(a.input), SweepQuantityOf(a.input), units_));
  return keys;
}

namespace {

class MapWork final : public SweepWork {
 public:
  MapWork(const MapRun& run, const MapSweepPlan& plan, MapSweepSink& sink) : run_(run), plan_(plan), sink_(sink) {}
  std::int64_t count() const override { return plan_.count(); }
  std::unique_ptr<Worker> NewWorker() const override { return std::make_unique<MapWorker>(*this); }

 private:
  class MapWorker final : public Worker {
   public:
    explicit MapWorker(const MapWork& w) : w_(w) {}
    void Compute(std::int64_t first, std::int64_t end, int slot) override {
      double values[2] = {0, 0};
      for (std::int64_t i = first; i < end; ++i) {
        MapSweepPoint out;
        out.index = i;
        out.axisValues = values;
        OperatingPoint p;
        SuctionState s;
        std::string error;
        try {
          const MapInputs in = w_.plan_.InputsOf(i, values);
          const OperatingRequest r = w_.run_.Request(in, w_.plan_.units());
          s = r.suction;
          p = w_.run_.PointOf(r, w_.plan_.units());
          out.point = &p;
          out.suction = &s;
        } catch (const MapError& e) {
          error = e.what;
          out.error = &error;
        } catch (const InputError& e) {
          error = e.what();
          out.error = &error;
        }
        w_.sink_.Point(slot, out);
      }
    }

   private:
    const MapWork& w_;
  };
  const MapRun& run_;
  const MapSweepPlan& plan_;
  MapSweepSink& sink_;
};

}  // namespace

SweepRunOutcome RunMapSweep(const MapRun& run, const MapSweepPlan& plan, MapSweepSink& sink,
                            const SweepRunOptions& options) {
  const MapWork work(run, plan, sink);
  return RunSweepWork(work, sink, options);
}

}  // namespace velox
