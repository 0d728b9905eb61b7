#include "engine/MapFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "calc/CompressionPath.h"
#include "engine/CaseJson.h"
#include "engine/UnitSystem.h"
#include "format/Letters.h"
#include "thermo/Components.h"
#include "thermo/Models.h"

namespace velox {
namespace {

using json = nlohmann::ordered_json;

// The design's standard: 14.7 psia and 520 R.
constexpr double kStdPressureKpa = 14.7 * kKpaPerPsi;
constexpr double kStdTempK = 520 / 1.8;
constexpr double kSecondsPerMinute = 60;
constexpr double kJoulesPerFootOfHead = kMetresPerFoot * kStandardGravity;

struct FlowSuffix {
  const char* suffix;
  MapFlowUnit unit;
};
constexpr FlowSuffix kFlowSuffixes[] = {
    {"ICFM", MapFlowUnit::kIcfm},   {"m3_h", MapFlowUnit::kM3h},    {"lb_min", MapFlowUnit::kLbMin},
    {"kg_s", MapFlowUnit::kKgS},    {"SCFM", MapFlowUnit::kScfm},   {"Sm3_h", MapFlowUnit::kSm3h},
    {"MMSCFD", MapFlowUnit::kMmscfd},
};

std::string FlowKeysText(const char* name) {
  std::string t;
  for (const FlowSuffix& f : kFlowSuffixes) t += (t.empty() ? "" : ", ") + std::string(name) + "_" + f.suffix;
  return t;
}

std::optional<MapFlowUnit> FlowUnitOfSuffix(std::string_view s) {
  for (const FlowSuffix& f : kFlowSuffixes) {
    if (s == f.suffix) return f.unit;
  }
  return std::nullopt;
}

// The conditions as a file gives them, before the gas is known in full.
struct Conditions {
  std::optional<double> P, T;  // [kPa], [K]
  std::optional<double> molarMass, Z, k;
  std::string Pwhere, Twhere;
};

double HeadOf(bool feet, double v) {
  return feet ? v * kJoulesPerFootOfHead : v * 1000;
}

// What every number of a map must be: finite and above 0.
void NeedPositive(double v, const std::string& where, const char* what) {
  if (!std::isfinite(v) || !(v > 0)) {
    throw MapFileError(where, std::string(what) + " must be above 0");
  }
}

// The gas and the conditions made whole: the molecular weight from the component table, Z
// and k from Peng-Robinson at the suction state, where the file gives none.
void CompleteConditions(MapFile& m, const Conditions& c, const std::string& gasWhere) {
  if (!c.P) throw MapFileError("", "the suction pressure is missing (suctionPressure_psia or suctionPressure_kPa)");
  if (!c.T) throw MapFileError("", "the suction temperature is missing (suctionTemp_F or suctionTemp_C)");
  NeedPositive(*c.P, c.Pwhere, "the suction pressure");
  if (!(*c.T > 0) || !std::isfinite(*c.T)) {
    throw MapFileError(c.Twhere, "the suction temperature must be above absolute zero");
  }
  MapConditions& mc = m.data.conditions;
  mc.P = *c.P;
  mc.T = *c.T;
  if (!m.gas.empty() && (!c.molarMass || !c.Z || !c.k)) {
    double mw = 0;
    for (const thermo::Part& p : m.gas) {
      const thermo::ComponentData* d = thermo::FindComponent(p.name);
      if (d == nullptr) throw MapFileError(gasWhere, "no gas " + p.name + " in the component table");
      mw += p.x * d->molarMass;
    }
    mc.molarMass = mw;
    try {
      const std::unique_ptr<thermo::Model> model =
          thermo::MakeModel(thermo::PropertyMethod::kPengRobinson, m.gas);
      const thermo::State st = model->AtTP(mc.T, mc.P);
      mc.Z = st.Z;
      mc.k = MixtureK(st);
    } catch (const thermo::ThermoError& e) {
      throw MapFileError(gasWhere, "Peng-Robinson gives no Z and k at the suction conditions: " + e.what);
    } catch (const PathError& e) {
      throw MapFileError(gasWhere, std::string("Peng-Robinson gives no k at the suction conditions: ") + e.what());
    }
  } else if (m.gas.empty()) {
    if (!c.molarMass) throw MapFileError("", "the gas is missing: gas, or molecularWeight and k");
    if (!c.k) throw MapFileError("", "k is missing (it is needed without a gas composition)");
  }
  if (c.molarMass) mc.molarMass = *c.molarMass;
  if (c.Z) mc.Z = *c.Z;
  if (c.k) mc.k = *c.k;
  std::string names;
  for (const thermo::Part& p : m.gas) names += (names.empty() ? "" : ", ") + p.name;
  mc.gas = names;
}

void CheckKAndZ(const Conditions& c, const std::string& kWhere, const std::string& zWhere,
                const std::string& mwWhere) {
  if (c.molarMass) NeedPositive(*c.molarMass, mwWhere, "the molecular weight");
  if (c.Z) NeedPositive(*c.Z, zWhere, "Z");
  if (c.k && (!std::isfinite(*c.k) || !(*c.k > 1))) throw MapFileError(kWhere, "k must be above 1");
}

// The points of a line, checked, in file units: rising flows, heads above 0, efficiencies in
// (0, 100].
struct RawPoint {
  double flow, head, eff;
  std::string flowWhere, headWhere, effWhere;
};

void CheckPoint(const RawPoint& p) {
  NeedPositive(p.flow, p.flowWhere, "the flow");
  NeedPositive(p.head, p.headWhere, "the head");
  if (!std::isfinite(p.eff) || !(p.eff > 0) || p.eff > 100) {
    throw MapFileError(p.effWhere, "the efficiency must be above 0 and at most 100 %");
  }
}

// The flows of every line and surge point converted once the conditions are whole.
struct PendingFlow {
  MapFlowUnit unit;
  double* target;
};

void ConvertFlows(MapFile& m, std::vector<PendingFlow>& pending) {
  const SuctionState s = MapSuction(m);
  for (PendingFlow& f : pending) *f.target = ActualFlowOf(f.unit, *f.target, s);
}

void CheckLines(const MapFile& m, const std::vector<std::string>& lineWhere,
                const std::vector<std::vector<std::string>>& flowWhere) {
  for (std::size_t i = 0; i < m.data.lines.size(); ++i) {
    const SpeedLine& l = m.data.lines[i];
    if (l.points.size() < 2) {
      throw MapFileError(lineWhere[i], "a line needs at least two points, it has " + std::to_string(l.points.size()));
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (m.data.lines[j].speed == l.speed) throw MapFileError(lineWhere[i], "the same speed as " + lineWhere[j]);
    }
    for (std::size_t j = 1; j < l.points.size(); ++j) {
      if (!(l.points[j].flow > l.points[j - 1].flow)) {
        throw MapFileError(flowWhere[i][j], "the flows of a line must rise, from the surge end on");
      }
    }
  }
}

void CheckSurgeLine(const MapFile& m, const std::vector<std::string>& where) {
  for (std::size_t i = 0; i < m.data.surgeLine.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (m.data.surgeLine[j].speed == m.data.surgeLine[i].speed) {
        throw MapFileError(where[i], "the same speed as " + where[j]);
      }
    }
  }
}

// The last check: whatever the map's own check still finds.
void FinalCheck(const MapFile& m) {
  const std::vector<std::string> faults = CheckMap(m.data);
  if (!faults.empty()) throw MapFileError("", faults.front());
}

// ---- JSON ----

std::string Path(const std::string& base, const std::string& key) {
  return base.empty() ? key : base + "." + key;
}
std::string Index(const std::string& base, std::size_t i) {
  return base + "[" + std::to_string(i) + "]";
}

double JsonNumber(const json& v, const std::string& where) {
  if (!v.is_number()) throw MapFileError(where, "a number is needed");
  return v.get<double>();
}

// The one key of `obj` named `name` + "_" + one of the suffixes, with its unit; nullopt
// when there is none. Two of them are refused.
template <typename Unit>
std::optional<std::pair<std::string, Unit>> UnitKey(
    const json& obj, const std::string& base, const std::string& name,
    const std::vector<std::pair<std::string, Unit>>& suffixes) {
  std::optional<std::pair<std::string, Unit>> found;
  for (const auto& [suffix, unit] : suffixes) {
    const std::string key = name + "_" + suffix;
    if (!obj.contains(key)) continue;
    if (found) throw MapFileError(Path(base, key), "given beside " + found->first + ": give one");
    found = std::make_pair(key, unit);
  }
  return found;
}

std::vector<std::pair<std::string, MapFlowUnit>> FlowSuffixPairs() {
  std::vector<std::pair<std::string, MapFlowUnit>> v;
  for (const FlowSuffix& f : kFlowSuffixes) v.emplace_back(f.suffix, f.unit);
  return v;
}

void RefuseUnknownKeys(const json& obj, const std::string& base, const std::vector<std::string>& known) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
      throw MapFileError(Path(base, it.key()), "no such key in a map");
    }
  }
}

thermo::Mixture GasOfJson(const json& g) {
  if (!g.is_object() || g.empty()) throw MapFileError("gas", "an object of gas names and mole percentages is needed");
  thermo::Mixture mix;
  double sum = 0;
  for (auto it = g.begin(); it != g.end(); ++it) {
    const std::string where = "gas." + it.key();
    const double x = JsonNumber(it.value(), where);
    if (!std::isfinite(x) || x < 0) throw MapFileError(where, "a mole percentage must be 0 or more");
    const std::string name = UpperAscii(it.key());
    if (thermo::FindComponent(name) == nullptr) throw MapFileError(where, "no gas " + name + " in the component table");
    if (x > 0) mix.push_back({name, x});
    sum += x;
  }
  if (!(sum > 0)) throw MapFileError("gas", "the mole percentages sum to 0");
  for (thermo::Part& p : mix) p.x /= sum;
  return mix;
}

}  // namespace

const char* MapFlowSuffix(MapFlowUnit u) {
  for (const FlowSuffix& f : kFlowSuffixes) {
    if (f.unit == u) return f.suffix;
  }
  return "";
}

double ActualFlowOf(MapFlowUnit unit, double value, const SuctionState& s) {
  const double cfm = kCubicMetresPerCubicFoot / kSecondsPerMinute;  // m3/s per CFM
  const double stdToActual = (kStdPressureKpa / s.P) * (s.T / kStdTempK) * s.Z;
  switch (unit) {
    case MapFlowUnit::kIcfm:
      return value * cfm;
    case MapFlowUnit::kM3h:
      return value / 3600;
    case MapFlowUnit::kLbMin:
      return value * kKgPerLb / kSecondsPerMinute / SuctionDensity(s);
    case MapFlowUnit::kKgS:
      return value / SuctionDensity(s);
    case MapFlowUnit::kScfm:
      return value * cfm * stdToActual;
    case MapFlowUnit::kSm3h:
      return value / 3600 * stdToActual;
    case MapFlowUnit::kMmscfd:
      return ScfmOf(StdFlowUnit::kMmscfd, value) * cfm * stdToActual;
  }
  return value;
}

double FlowInUnit(MapFlowUnit unit, double actual, const SuctionState& s) {
  return actual / ActualFlowOf(unit, 1, s);
}

SuctionState MapSuction(const MapFile& map) {
  const MapConditions& c = map.data.conditions;
  return SuctionState{c.P, c.T, c.molarMass, c.Z, c.k};
}

MapFile MapFromJson(const json& j) {
  if (!j.is_object()) throw MapFileError("", "a map is a JSON object");
  RefuseUnknownKeys(j, "",
                    {"title", "suctionPressure_psia", "suctionPressure_kPa", "suctionTemp_F", "suctionTemp_C",
                     "gas", "molecularWeight", "Z", "k", "controlMargin_percent", "lines", "surgeLine"});
  MapFile m;
  if (j.contains("title")) {
    if (!j["title"].is_string()) throw MapFileError("title", "a string is needed");
    m.title = j["title"].get<std::string>();
  }
  Conditions c;
  if (auto p = UnitKey<bool>(j, "", "suctionPressure", {{"psia", true}, {"kPa", false}})) {
    c.Pwhere = p->first;
    const double v = JsonNumber(j[p->first], p->first);
    c.P = p->second ? v * kKpaPerPsi : v;
  }
  if (auto t = UnitKey<bool>(j, "", "suctionTemp", {{"F", true}, {"C", false}})) {
    c.Twhere = t->first;
    const double v = JsonNumber(j[t->first], t->first);
    c.T = t->second ? (v + 459.67) / 1.8 : v + 273.15;
  }
  if (j.contains("molecularWeight")) c.molarMass = JsonNumber(j["molecularWeight"], "molecularWeight");
  if (j.contains("Z")) c.Z = JsonNumber(j["Z"], "Z");
  if (j.contains("k")) c.k = JsonNumber(j["k"], "k");
  CheckKAndZ(c, "k", "Z", "molecularWeight");
  if (j.contains("gas")) m.gas = GasOfJson(j["gas"]);
  if (j.contains("controlMargin_percent")) {
    m.controlMargin = JsonNumber(j["controlMargin_percent"], "controlMargin_percent");
    if (!std::isfinite(m.controlMargin) || m.controlMargin < 0) {
      throw MapFileError("controlMargin_percent", "the control margin must be 0 % or more");
    }
  }
  CompleteConditions(m, c, "gas");

  if (!j.contains("lines")) throw MapFileError("", "the map has no lines");
  const json& lines = j["lines"];
  if (!lines.is_array() || lines.empty()) throw MapFileError("lines", "an array of one or more speed lines is needed");
  std::vector<PendingFlow> pending;
  std::vector<std::string> lineWhere;
  std::vector<std::vector<std::string>> flowWhere;
  m.data.lines.reserve(lines.size());
  const auto flowPairs = FlowSuffixPairs();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string at = Index("lines", i);
    const json& l = lines[i];
    if (!l.is_object()) throw MapFileError(at, "a speed line is an object");
    if (!l.contains("speed_rpm")) throw MapFileError(at, "speed_rpm is missing");
    const auto flowKey = UnitKey(l, at, "flow", flowPairs);
    if (!flowKey) throw MapFileError(at, "the flows are missing: one of " + FlowKeysText("flow"));
    const auto headKey = UnitKey<bool>(l, at, "head", {{"ft", true}, {"kJ_kg", false}});
    if (!headKey) throw MapFileError(at, "the heads are missing: head_ft or head_kJ_kg");
    if (!l.contains("efficiency_percent")) throw MapFileError(at, "efficiency_percent is missing");
    RefuseUnknownKeys(l, at, {"speed_rpm", flowKey->first, headKey->first, "efficiency_percent"});
    SpeedLine line;
    line.speed = JsonNumber(l["speed_rpm"], Path(at, "speed_rpm"));
    NeedPositive(line.speed, Path(at, "speed_rpm"), "the speed");
    const std::string fAt = Path(at, flowKey->first), hAt = Path(at, headKey->first),
                      eAt = Path(at, "efficiency_percent");
    const json &f = l[flowKey->first], &h = l[headKey->first], &e = l["efficiency_percent"];
    if (!f.is_array()) throw MapFileError(fAt, "an array of numbers is needed");
    if (!h.is_array()) throw MapFileError(hAt, "an array of numbers is needed");
    if (!e.is_array()) throw MapFileError(eAt, "an array of numbers is needed");
    if (h.size() != f.size()) {
      throw MapFileError(hAt, std::to_string(h.size()) + " heads for " + std::to_string(f.size()) + " flows");
    }
    if (e.size() != f.size()) {
      throw MapFileError(eAt, std::to_string(e.size()) + " efficiencies for " + std::to_string(f.size()) + " flows");
    }
    if (i == 0) {
      m.flowUnit = flowKey->second;
      m.headInFeet = headKey->second;
    }
    std::vector<std::string> fw;
    for (std::size_t k = 0; k < f.size(); ++k) {
      RawPoint p{JsonNumber(f[k], Index(fAt, k)), JsonNumber(h[k], Index(hAt, k)), JsonNumber(e[k], Index(eAt, k)),
                 Index(fAt, k), Index(hAt, k), Index(eAt, k)};
      CheckPoint(p);
      line.points.push_back({p.flow, HeadOf(headKey->second, p.head), p.eff / 100});
      fw.push_back(p.flowWhere);
    }
    m.data.lines.push_back(std::move(line));
    lineWhere.push_back(at);
    flowWhere.push_back(std::move(fw));
  }
  for (std::size_t i = 0; i < m.data.lines.size(); ++i) {
    const json& l = lines[i];
    const auto flowKey = UnitKey(l, "", "flow", flowPairs);
    for (MapPoint& p : m.data.lines[i].points) pending.push_back({flowKey->second, &p.flow});
  }
  std::vector<std::string> surgeWhere;
  if (j.contains("surgeLine")) {
    const json& s = j["surgeLine"];
    if (!s.is_array()) throw MapFileError("surgeLine", "an array of points is needed");
    for (std::size_t i = 0; i < s.size(); ++i) {
      const std::string at = Index("surgeLine", i);
      if (!s[i].is_object()) throw MapFileError(at, "a surge point is an object");
      if (!s[i].contains("speed_rpm")) throw MapFileError(at, "speed_rpm is missing");
      const auto flowKey = UnitKey(s[i], at, "flow", flowPairs);
      if (!flowKey) throw MapFileError(at, "the flow is missing: one of " + FlowKeysText("flow"));
      RefuseUnknownKeys(s[i], at, {"speed_rpm", flowKey->first});
      SurgePoint p{JsonNumber(s[i]["speed_rpm"], Path(at, "speed_rpm")),
                   JsonNumber(s[i][flowKey->first], Path(at, flowKey->first))};
      NeedPositive(p.speed, Path(at, "speed_rpm"), "the speed");
      NeedPositive(p.flow, Path(at, flowKey->first), "the flow");
      m.data.surgeLine.push_back(p);
      surgeWhere.push_back(at);
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
      pending.push_back({UnitKey(s[i], "", "flow", flowPairs)->second, &m.data.surgeLine[i].flow});
    }
  }
  CheckLines(m, lineWhere, flowWhere);
  CheckSurgeLine(m, surgeWhere);
  ConvertFlows(m, pending);
  FinalCheck(m);
  return m;
}

namespace {

// ---- CSV ----

std::string LineName(std::size_t n) {
  return "line " + std::to_string(n);
}

std::string_view Blankless(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      parts.push_back(Blankless(s.substr(from, i - from)));
      from = i + 1;
    }
  }
  return parts;
}

std::optional<double> NumberOf(std::string_view text) {
  const std::string s(text);
  if (s.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  return v;
}

double CsvNumber(std::string_view text, const std::string& where, const std::string& what) {
  const std::optional<double> v = NumberOf(text);
  if (!v) throw MapFileError(where, what + " \"" + std::string(text) + "\" is no number");
  return *v;
}

}  // namespace

MapFile MapFromCsv(std::string_view text) {
  MapFile m;
  Conditions c;
  std::string gasWhere = "gas", kWhere = "k", zWhere = "Z", mwWhere = "molecularWeight";
  std::string surgeText, surgeWhere;
  std::vector<std::string_view> lines;
  {
    std::size_t from = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (i == text.size() || text[i] == '\n') {
        lines.push_back(text.substr(from, i - from));
        from = i + 1;
      }
    }
    if (!lines.empty() && Blankless(lines.back()).empty()) lines.pop_back();
  }
  std::size_t row = 0;
  std::map<std::string, std::size_t> seen;
  for (; row < lines.size(); ++row) {
    const std::string_view l = Blankless(lines[row]);
    if (l.empty()) continue;
    if (l.front() != '#') break;
    const std::string where = LineName(row + 1);
    const std::string_view body = Blankless(l.substr(1));
    if (body.empty()) continue;
    const std::size_t colon = body.find(':');
    if (colon == std::string_view::npos) throw MapFileError(where, "a header line is \"# key: value\"");
    const std::string key(Blankless(body.substr(0, colon)));
    const std::string_view value = Blankless(body.substr(colon + 1));
    if (seen.count(key) != 0) throw MapFileError(where, key + " given again (first on " + LineName(seen[key]) + ")");
    seen[key] = row + 1;
    if (key == "title") {
      m.title = std::string(value);
    } else if (key == "suctionPressure_psia" || key == "suctionPressure_kPa") {
      if (c.P) throw MapFileError(where, "a second suction pressure");
      const double v = CsvNumber(value, where, "the suction pressure");
      c.P = key == "suctionPressure_psia" ? v * kKpaPerPsi : v;
      c.Pwhere = where;
    } else if (key == "suctionTemp_F" || key == "suctionTemp_C") {
      if (c.T) throw MapFileError(where, "a second suction temperature");
      const double v = CsvNumber(value, where, "the suction temperature");
      c.T = key == "suctionTemp_F" ? (v + 459.67) / 1.8 : v + 273.15;
      c.Twhere = where;
    } else if (key == "molecularWeight") {
      c.molarMass = CsvNumber(value, where, "the molecular weight");
      mwWhere = where;
    } else if (key == "Z") {
      c.Z = CsvNumber(value, where, "Z");
      zWhere = where;
    } else if (key == "k") {
      c.k = CsvNumber(value, where, "k");
      kWhere = where;
    } else if (key == "controlMargin_percent") {
      m.controlMargin = CsvNumber(value, where, "the control margin");
      if (m.controlMargin < 0) throw MapFileError(where, "the control margin must be 0 % or more");
    } else if (key == "gas") {
      gasWhere = where;
      double sum = 0;
      for (std::string_view part : Split(value, ',')) {
        const std::size_t sp = part.find_last_of(" \t");
        if (sp == std::string_view::npos) throw MapFileError(where, "a gas is \"NAME PERCENT\", as \"METHANE 90\"");
        const std::string name = UpperAscii(std::string(Blankless(part.substr(0, sp))));
        const double x = CsvNumber(Blankless(part.substr(sp + 1)), where, "the mole percentage of " + name);
        if (x < 0) throw MapFileError(where, "the mole percentage of " + name + " must be 0 or more");
        if (thermo::FindComponent(name) == nullptr) throw MapFileError(where, "no gas " + name + " in the component table");
        if (x > 0) m.gas.push_back({name, x});
        sum += x;
      }
      if (!(sum > 0)) throw MapFileError(where, "the mole percentages sum to 0");
      for (thermo::Part& p : m.gas) p.x /= sum;
    } else if (key == "surgeLine") {
      surgeText = std::string(value);
      surgeWhere = where;
    } else {
      throw MapFileError(where, "no such key in a map: " + key);
    }
  }
  CheckKAndZ(c, kWhere, zWhere, mwWhere);
  CompleteConditions(m, c, gasWhere);

  if (row >= lines.size()) throw MapFileError("", "the map has no header row of columns (speed_rpm, flow_..., head_..., efficiency_percent)");
  const std::string headerWhere = LineName(row + 1);
  const std::vector<std::string_view> cols = Split(Blankless(lines[row]), ',');
  int speedCol = -1, flowCol = -1, headCol = -1, effCol = -1;
  MapFlowUnit flowUnit = MapFlowUnit::kIcfm;
  bool feet = true;
  for (std::size_t i = 0; i < cols.size(); ++i) {
    const std::string_view name = cols[i];
    const auto take = [&](int& col, const char* what) {
      if (col >= 0) throw MapFileError(headerWhere, std::string("a second ") + what + " column");
      col = static_cast<int>(i);
    };
    if (name == "speed_rpm") {
      take(speedCol, "speed");
    } else if (name.substr(0, 5) == "flow_" && FlowUnitOfSuffix(name.substr(5))) {
      take(flowCol, "flow");
      flowUnit = *FlowUnitOfSuffix(name.substr(5));
    } else if (name == "head_ft" || name == "head_kJ_kg") {
      take(headCol, "head");
      feet = name == "head_ft";
    } else if (name == "efficiency_percent") {
      take(effCol, "efficiency");
    } else {
      throw MapFileError(headerWhere, "no column \"" + std::string(name) +
                                          "\" in a map: speed_rpm, one of " + FlowKeysText("flow") +
                                          ", head_ft or head_kJ_kg, efficiency_percent");
    }
  }
  if (speedCol < 0 || flowCol < 0 || headCol < 0 || effCol < 0) {
    throw MapFileError(headerWhere, "the columns are speed_rpm, flow_<unit>, head_ft or head_kJ_kg, efficiency_percent");
  }
  m.flowUnit = flowUnit;
  m.headInFeet = feet;
  std::vector<std::string> lineWhere;
  std::vector<std::vector<std::string>> flowWhere;
  for (++row; row < lines.size(); ++row) {
    const std::string_view l = Blankless(lines[row]);
    if (l.empty()) continue;
    const std::string where = LineName(row + 1);
    const std::vector<std::string_view> f = Split(l, ',');
    if (f.size() != cols.size()) {
      throw MapFileError(where, std::to_string(f.size()) + " fields for " + std::to_string(cols.size()) + " columns");
    }
    const double speed = CsvNumber(f[static_cast<std::size_t>(speedCol)], where, "the speed");
    NeedPositive(speed, where, "the speed");
    RawPoint p{CsvNumber(f[static_cast<std::size_t>(flowCol)], where, "the flow"),
               CsvNumber(f[static_cast<std::size_t>(headCol)], where, "the head"),
               CsvNumber(f[static_cast<std::size_t>(effCol)], where, "the efficiency"), where, where, where};
    CheckPoint(p);
    std::size_t li = 0;
    while (li < m.data.lines.size() && m.data.lines[li].speed != speed) ++li;
    if (li == m.data.lines.size()) {
      m.data.lines.push_back({speed, {}});
      lineWhere.push_back("the line at " + std::string(f[static_cast<std::size_t>(speedCol)]) + " rpm (from " + where + ")");
      flowWhere.emplace_back();
    }
    m.data.lines[li].points.push_back({p.flow, HeadOf(feet, p.head), p.eff / 100});
    flowWhere[li].push_back(where);
  }
  if (m.data.lines.empty()) throw MapFileError("", "the map has no points");
  std::vector<std::string> surgePointWhere;
  if (!surgeWhere.empty()) {
    for (std::string_view part : Split(surgeText, ',')) {
      const std::size_t sp = part.find_first_of(" \t");
      if (sp == std::string_view::npos) throw MapFileError(surgeWhere, "a surge point is \"SPEED FLOW\", as \"9000 2900\"");
      SurgePoint s{CsvNumber(Blankless(part.substr(0, sp)), surgeWhere, "the surge speed"),
                   CsvNumber(Blankless(part.substr(sp + 1)), surgeWhere, "the surge flow")};
      NeedPositive(s.speed, surgeWhere, "the speed of a surge point");
      NeedPositive(s.flow, surgeWhere, "the flow of a surge point");
      m.data.surgeLine.push_back(s);
      surgePointWhere.push_back(surgeWhere + ", surge point " + std::to_string(m.data.surgeLine.size()));
    }
  }
  CheckLines(m, lineWhere, flowWhere);
  CheckSurgeLine(m, surgePointWhere);
  std::vector<PendingFlow> pending;
  for (SpeedLine& l : m.data.lines) {
    for (MapPoint& p : l.points) pending.push_back({flowUnit, &p.flow});
  }
  for (SurgePoint& s : m.data.surgeLine) pending.push_back({flowUnit, &s.flow});
  ConvertFlows(m, pending);
  FinalCheck(m);
  return m;
}

MapFile MapFromText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  if (i < text.size() && text[i] == '{') {
    json j;
    try {
      j = ParseStrictOrderedJson(text);
    } catch (const StrictJsonError& e) {
      if (e.path.empty()) throw MapFileError("", "not JSON: a syntax error near byte " + std::to_string(e.byte));
      // The map's places are named without the root's "$".
      std::string place = e.path.substr(1);
      if (!place.empty() && place[0] == '.') place.erase(0, 1);
      throw MapFileError(place, e.why);
    }
    return MapFromJson(j);
  }
  return MapFromCsv(text);
}

MapFile ReadMapFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw MapFileError("", path + ": the map file cannot be read");
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) throw MapFileError("", path + ": the map file cannot be read");
  return MapFromText(s.str());
}

}  // namespace velox
