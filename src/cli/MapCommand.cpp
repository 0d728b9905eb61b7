// velox map: a compressor map's lines, its operating point at a speed and a flow, a mass flow
// or a discharge pressure, the speed for a flow and a discharge pressure, and sweeps of the
// operating inputs on every core.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/Commands.h"
#include "cli/InputText.h"
#include "cli/Options.h"
#include "engine/MapFile.h"
#include "engine/MapRun.h"
#include "engine/SweepRun.h"

namespace velox::cli {

// The options of velox map beside those of Request.
struct MapRequest {
  double speed = 0, flow = 0, massFlow = 0, dischargeP = 0, suctionP = 0, suctionT = 0,
         controlMargin = 0;
  CLI::Option *speedOpt = nullptr, *flowOpt = nullptr, *massOpt = nullptr, *dischargeOpt = nullptr,
              *suctionPOpt = nullptr, *suctionTOpt = nullptr, *marginOpt = nullptr;
  bool speedFor = false;
  std::string method, path;
};

namespace {

std::string Number(double v) {
  if (!std::isfinite(v)) return "";
  std::string s;
  AppendNumber(s, v);
  return s;
}

// A number of the table: up to 7 significant digits.
std::string Rounded(double v) {
  if (!std::isfinite(v)) return "-";
  char t[32];
  std::snprintf(t, sizeof t, "%.7g", v);
  return t;
}

std::string WarningCodes(const OperatingPoint& p) {
  std::string codes;
  for (std::uint8_t bit = 1; bit <= 16; bit = static_cast<std::uint8_t>(bit << 1)) {
    if (p.warnings.Has(static_cast<MapWarning>(bit))) {
      codes += (codes.empty() ? "" : ";") + std::string(MapWarningCode(static_cast<MapWarning>(bit)));
    }
  }
  return codes;
}

// The lines of a map.
void WriteLines(const MapFile& m, Format f, UnitSystem u, std::ostream& out) {
  const nlohmann::ordered_json lines = MapLinesJson(m, u);
  if (f == Format::kJson) {
    out << lines.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return;
  }
  const std::string fk = KeyOf("inletFlow", Quantity::kInletFlow, u), hk = KeyOf("head", Quantity::kHead, u),
                    ek = KeyOf("polytropicEff", Quantity::kPercent, u),
                    sk = KeyOf("surgeFlow", Quantity::kInletFlow, u),
                    wk = KeyOf("stonewallFlow", Quantity::kInletFlow, u);
  if (f == Format::kCsv) {
    out << "speed_rpm,point," << fk << ',' << hk << ',' << ek << '\n';
    for (const auto& l : lines) {
      for (std::size_t i = 0; i < l["points"].get<std::size_t>(); ++i) {
        out << Number(l["speed_rpm"].get<double>()) << ',' << i + 1 << ',' << Number(l[fk][i].get<double>()) << ','
            << Number(l[hk][i].get<double>()) << ',' << Number(l[ek][i].get<double>()) << '\n';
      }
    }
    return;
  }
  const MapConditions& c = m.data.conditions;
  if (!m.title.empty()) out << m.title << '\n';
  out << "Suction " << Rounded(ToUnits(Quantity::kPressure, u, c.P / kKpaPerPsi)) << ' '
      << UnitText(Quantity::kPressure, u) << ", "
      << Rounded(ToUnits(Quantity::kTemperature, u, c.T * 1.8 - 459.67)) << ' '
      << UnitText(Quantity::kTemperature, u) << ", MW " << Rounded(c.molarMass) << ", Z " << Rounded(c.Z)
      << ", k " << Rounded(c.k) << (c.gas.empty() ? "" : " (" + c.gas + ")") << "; control margin "
      << Rounded(m.controlMargin) << " %\n";
  const char* fu = UnitText(Quantity::kInletFlow, u);
  const char* hu = UnitText(Quantity::kHead, u);
  char row[200];
  std::snprintf(row, sizeof row, "%10s %7s %21s %21s %13s %12s\n", "speed rpm", "points",
                (std::string("flow ") + fu).c_str(), (std::string("head ") + hu).c_str(), "efficiency %",
                (std::string("surge ") + fu).c_str());
  out << row;
  for (const auto& l : lines) {
    const std::size_t n = l["points"].get<std::size_t>();
    const std::string flows = Rounded(l[fk][0].get<double>()) + " - " + Rounded(l[fk][n - 1].get<double>());
    const std::string heads = Rounded(l[hk][0].get<double>()) + " - " + Rounded(l[hk][n - 1].get<double>());
    double lo = 100, hi = 0;
    for (const auto& e : l[ek]) {
      lo = std::min(lo, e.get<double>());
      hi = std::max(hi, e.get<double>());
    }
    std::snprintf(row, sizeof row, "%10s %7zu %21s %21s %13s %12s\n", Rounded(l["speed_rpm"].get<double>()).c_str(),
                  n, flows.c_str(), heads.c_str(), (Rounded(lo) + " - " + Rounded(hi)).c_str(),
                  Rounded(l[sk].get<double>()).c_str());
    out << row;
  }
}

// One operating point.
void WritePoint(const MapRun& run, const OperatingPoint& p, const SuctionState& s, Format f, UnitSystem u,
                std::ostream& out, Messages& msg) {
  if (f == Format::kJson) {
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    all.push_back(MapPointJson(run, p, s, u));
    out << all.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return;
  }
  const std::vector<std::string> keys = MapPointKeys(u);
  double v[kMapPointValues];
  MapPointValues(p, s, u, v);
  if (f == Format::kCsv) {
    for (const std::string& k : keys) out << k << ',';
    out << "onMap,warnings\n";
    for (double x : v) out << Number(x) << ',';
    out << (p.onMap ? "true" : "false") << ',' << WarningCodes(p) << '\n';
    return;
  }
  static const char* kLabels[kMapPointValues] = {
      "Speed",          "Inlet flow",   "Mass flow",     "Suction pressure", "Suction temperature",
      "Discharge pressure", "Polytropic head", "Polytropic efficiency", "Discharge temperature",
      "Gas power",      "Surge flow",   "Stonewall flow", "Surge margin"};
  static const Quantity kQ[kMapPointValues] = {
      Quantity::kSpeed,     Quantity::kInletFlow,   Quantity::kMassFlow, Quantity::kPressure,
      Quantity::kTemperature, Quantity::kPressure,  Quantity::kHead,     Quantity::kPercent,
      Quantity::kTemperature, Quantity::kPower,     Quantity::kInletFlow, Quantity::kInletFlow,
      Quantity::kPercent};
  out << "Method " << run.methodName() << (run.pathName() == run.methodName() ? "" : ", path " + run.pathName())
      << '\n';
  char row[160];
  for (std::size_t i = 0; i < kMapPointValues; ++i) {
    std::snprintf(row, sizeof row, "%-22s %12s %s\n", kLabels[i], Rounded(v[i]).c_str(), UnitText(kQ[i], u));
    out << row;
  }
  std::string warnings;
  for (std::uint8_t bit = 1; bit <= 16; bit = static_cast<std::uint8_t>(bit << 1)) {
    const auto w = static_cast<MapWarning>(bit);
    if (p.warnings.Has(w)) warnings += "warning: " + MapWarningWords(w, p, u) + '\n';
  }
  msg.stream() << warnings;
}

// The rows of a sweep, each chunk's text made by the thread that computes it and written in
// order.
class SweepWriter final : public MapSweepSink {
 public:
  SweepWriter(const MapRun& run, const MapSweepPlan& plan, Format f, std::ostream& out)
      : run_(run),
        plan_(plan),
        format_(f),
        out_(out),
        keys_(MapPointKeys(plan.units())),
        axisKeys_(plan.AxisKeys()) {}
  void Start(int threads, int asked, int slots) override {
    (void)threads;
    (void)asked;
    slots_.assign(static_cast<std::size_t>(slots), std::string());
    if (format_ == Format::kJson) {
      out_ << '[';
      return;
    }
    std::string h;
    for (const std::string& k : keys_) h += k + ',';
    h += "onMap,warnings,error\n";
    if (format_ == Format::kTable) {
      // The table is the CSV with its columns aligned by blanks.
      std::string t;
      for (std::string_view k : Split(h)) t += RightAligned(k, Width(k)) + ' ';
      t.back() = '\n';
      h = t;
    }
    out_ << h;
  }
  void Point(int slot, const MapSweepPoint& p) override {
    std::string& s = slots_[static_cast<std::size_t>(slot)];
    const std::size_t axes = plan_.axes().size();
    if (format_ == Format::kJson) {
      s += p.index > 0 ? ",\n  " : "\n  ";
      const nlohmann::ordered_json j =
          p.point != nullptr ? MapPointJson(run_, *p.point, *p.suction, plan_.units())
                             : MapFailedPointJson(run_, InputsOf(p.index), *p.error, plan_.units());
      s += j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
      return;
    }
    std::vector<std::string> fields;
    if (p.point != nullptr) {
      double v[kMapPointValues];
      MapPointValues(*p.point, *p.suction, plan_.units(), v);
      for (double x : v) fields.push_back(format_ == Format::kTable ? Rounded(x) : Number(x));
      fields.push_back(p.point->onMap ? "true" : "false");
      fields.push_back(WarningCodes(*p.point));
      fields.emplace_back();
    } else {
      // A point that failed: the inputs of the axes in their columns, the error last.
      for (const std::string& k : keys_) {
        std::string v;
        for (std::size_t a = 0; a < axes; ++a) {
          if (axisKeys_[a] == k) v = Number(p.axisValues[a]);
        }
        fields.push_back(v);
      }
      fields.emplace_back();
      fields.emplace_back();
      std::string e;
      AppendCsvText(e, *p.error);
      fields.push_back(format_ == Format::kTable ? *p.error : e);
    }
    const std::vector<std::string> names = Names();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (format_ == Format::kTable) {
        s += RightAligned(fields[i], Width(names[i])) + (i + 1 < fields.size() ? " " : "");
      } else {
        s += fields[i] + (i + 1 < fields.size() ? "," : "");
      }
    }
    s += '\n';
  }
  bool Chunk(int slot, std::int64_t first, std::int64_t count) override {
    (void)first;
    (void)count;
    std::string& s = slots_[static_cast<std::size_t>(slot)];
    out_ << s;
    s.clear();
    return static_cast<bool>(out_);
  }
  void Finish() {
    if (format_ == Format::kJson) out_ << (plan_.count() > 0 ? "\n]\n" : "]\n");
  }

 private:
  static std::vector<std::string_view> Split(std::string_view h) {
    std::vector<std::string_view> v;
    std::size_t from = 0;
    for (std::size_t i = 0; i < h.size(); ++i) {
      if (h[i] == ',' || h[i] == '\n') {
        v.push_back(h.substr(from, i - from));
        from = i + 1;
      }
    }
    return v;
  }
  MapInputs InputsOf(std::int64_t i) const {
    double values[2];
    return plan_.InputsOf(i, values);
  }
  static std::size_t Width(std::string_view key) { return std::max<std::size_t>(key.size(), 10); }
  std::vector<std::string> Names() const {
    std::vector<std::string> n = keys_;
    n.insert(n.end(), {"onMap", "warnings", "error"});
    return n;
  }

  const MapRun& run_;
  const MapSweepPlan& plan_;
  Format format_;
  std::ostream& out_;
  std::vector<std::string> keys_, axisKeys_;
  std::vector<std::string> slots_;
};

// An input refused by the engine, named as this command's option spells it.
UsageError OptionError(const InputError& e, const std::vector<std::string>& vary) {
  if (e.axis >= 0 && static_cast<std::size_t>(e.axis) < vary.size()) {
    return UsageError("--vary " + vary[static_cast<std::size_t>(e.axis)] + ": " + e.what());
  }
  static const std::pair<const char*, const char*> kOptions[] = {
      {"speed", "--speed"},
      {"flow", "--flow"},
      {"massFlow", "--mass-flow"},
      {"dischargePressure", "--discharge-pressure"},
      {"suctionPressure", "--suction-pressure"},
      {"suctionTemp", "--suction-temp"},
      {"controlMargin", "--control-margin"},
      {"method", "--method"},
      {"path", "--path"},
      {"vary", "--vary"}};
  for (const auto& [input, option] : kOptions) {
    if (e.input == input) return UsageError(std::string(option) + ": " + e.what());
  }
  return UsageError(e.what());
}

int MapFailed(Messages& msg, const std::string& file, const std::string& what) {
  msg.Failed(file + ": " + what);
  return msg.Status();
}

}  // namespace

CLI::App* AddMapCommand(CLI::App& app, Request& r) {
  r.map = std::make_shared<MapRequest>();
  MapRequest& m = *r.map;
  CLI::App* map = app.add_subcommand("map", "a compressor map: its lines, an operating point, a sweep");
  m.speedOpt = map->add_option("--speed", m.speed, "The speed of the operating point [rpm].")->option_text("N");
  m.flowOpt = map->add_option("--flow", m.flow,
                              "The actual inlet flow (ICFM; m3/h with --units si).")
                  ->option_text("Q");
  m.massOpt = map->add_option("--mass-flow", m.massFlow, "The mass flow (lb/min; kg/s).")->option_text("M");
  m.dischargeOpt = map->add_option("--discharge-pressure", m.dischargeP,
                                   "The discharge pressure (psia; kPa).")
                       ->option_text("P");
  m.massOpt->excludes(m.flowOpt);
  m.suctionPOpt = map->add_option("--suction-pressure", m.suctionP,
                                  "The suction pressure (psia; kPa); the map's unless given.")
                      ->option_text("P");
  m.suctionTOpt = map->add_option("--suction-temp", m.suctionT,
                                  "The suction temperature (F; C); the map's unless given.")
                      ->option_text("T");
  m.marginOpt = map->add_option("--control-margin", m.controlMargin,
                                "The surge control margin [%] a point is warned within; the\n"
                                "map's (10 % unless it gives one) unless given.")
                    ->option_text("PCT");
  map->add_flag("--speed-for", m.speedFor,
                "The speed that meets --flow and --discharge-pressure, with its\n"
                "operating point.");
  map->add_option("--method", m.method,
                  "The property method: ideal-gas (the default: the suction Z, k\n"
                  "and molecular weight of the map), peng-robinson or gerg-2008\n"
                  "(the map's gas by composition).")
      ->option_text("METHOD")
      ->check(CLI::IsMember({"ideal-gas", "peng-robinson", "gerg-2008"}));
  map->add_option("--path", m.path,
                  "The real-gas compression path: schultz (the default) or\nmultistep.")
      ->option_text("PATH")
      ->check(CLI::IsMember({"schultz", "multistep"}));
  map->add_option("--vary", r.vary,
                  "An operating input and its values, given once or twice: speed,\n"
                  "flow, massFlow, dischargePressure, suctionPressure, suctionTemp.")
      ->option_text("NAME=FROM:TO:STEP")
      ->allow_extra_args(false);
  map->add_option("--jobs", r.jobs, "Compute a sweep's points on N threads (default: every core).")
      ->option_text("N")
      ->check(CLI::Range(1, 4096));
  AddFormatOptions(map, r, "line or point");
  AddUnits(map, r);
  map->add_option("MAP", r.file, "The map file: JSON, or CSV with its header block.")->required();
  return map;
}

int MapCommand(const Request& r, std::ostream& out, Messages& msg) {
  const MapRequest& m = *r.map;
  const UnitSystem u = UnitsOf(r);
  const Format f = FormatOf(r);
  std::unique_ptr<MapRun> run;
  try {
    run = std::make_unique<MapRun>(ReadMapFile(r.file), MapMethod{m.method, m.path});
  } catch (const MapFileError& e) {
    return MapFailed(msg, r.file, e.what());
  } catch (const InputError& e) {
    throw OptionError(e, r.vary);
  }
  const bool hasFlow = m.flowOpt->count() > 0, hasMass = m.massOpt->count() > 0,
             hasDischarge = m.dischargeOpt->count() > 0, hasSpeed = m.speedOpt->count() > 0;
  MapInputs in;
  in.speed = hasSpeed ? m.speed : 0;
  if (m.suctionPOpt->count() > 0) in.suctionP = m.suctionP;
  if (m.suctionTOpt->count() > 0) in.suctionT = m.suctionT;
  if (m.marginOpt->count() > 0) in.controlMargin = m.controlMargin;
  try {
    if (!r.vary.empty()) {
      if (m.speedFor) throw UsageError("--speed-for gives one speed: it is no sweep");
      if (hasDischarge && (hasFlow || hasMass)) {
        throw UsageError("a sweep takes one of --flow, --mass-flow and --discharge-pressure");
      }
      in.given = hasMass ? OperatingInput::kMassFlow
                 : hasDischarge ? OperatingInput::kDischargePressure
                                : OperatingInput::kInletFlow;
      in.value = hasMass ? m.massFlow : hasDischarge ? m.dischargeP : m.flow;
      std::vector<SweepRange> ranges;
      for (const std::string& v : r.vary) ranges.push_back(ParseSweepRange(v));
      const MapSweepPlan plan(ranges, in, hasFlow || hasMass || hasDischarge, u);
      SweepWriter writer(*run, plan, f, out);
      SweepRunOptions options;
      options.jobs = r.jobs > 0 ? r.jobs : UsableCores();
      RunMapSweep(*run, plan, writer, options);
      writer.Finish();
      return msg.Status();
    }
    if (m.speedFor) {
      if (!hasFlow || !hasDischarge || hasSpeed) {
        throw UsageError("--speed-for takes --flow and --discharge-pressure, and no --speed");
      }
      in.given = OperatingInput::kInletFlow;
      in.value = m.flow;
      const OperatingRequest req = run->Request(MapInputs{run->map().MinSpeed(), in.given, in.value, in.suctionP,
                                                          in.suctionT, in.controlMargin},
                                                u);
      const OperatingPoint p = run->SpeedFor(in, m.dischargeP, u);
      WritePoint(*run, p, req.suction, f, u, out, msg);
      return msg.Status();
    }
    if (!hasSpeed && !hasFlow && !hasMass && !hasDischarge) {
      WriteLines(run->file(), f, u, out);
      return msg.Status();
    }
    const int given = (hasFlow ? 1 : 0) + (hasMass ? 1 : 0) + (hasDischarge ? 1 : 0);
    if (!hasSpeed || given != 1) {
      throw UsageError("an operating point takes --speed and one of --flow, --mass-flow and --discharge-pressure");
    }
    in.given = hasMass ? OperatingInput::kMassFlow
               : hasDischarge ? OperatingInput::kDischargePressure
                              : OperatingInput::kInletFlow;
    in.value = hasMass ? m.massFlow : hasDischarge ? m.dischargeP : m.flow;
    const OperatingRequest req = run->Request(in, u);
    const OperatingPoint p = OperatingPointOn(run->map(), run->path(), req);
    WritePoint(*run, p, req.suction, f, u, out, msg);
  } catch (const MapError& e) {
    return MapFailed(msg, r.file, e.what);
  } catch (const InputError& e) {
    throw OptionError(e, r.vary);
  }
  return msg.Status();
}

}  // namespace velox::cli
