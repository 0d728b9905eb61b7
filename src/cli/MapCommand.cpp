// velox map: a compressor map's lines, its operating point at a speed and a flow, a mass flow
// or a discharge pressure, the speed for a flow and a discharge pressure, and sweeps of the
// operating inputs on every core (Ctrl-C ends one after the rows written so far); the map
// as a picture (braille on the terminal, PNG, SVG, PDF) or a PDF report; the map of a
// case's performance curve.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/CaseRun.h"
#include "cli/Commands.h"
#include "cli/InputText.h"
#include "cli/Interrupt.h"
#include "cli/Options.h"
#include "cli/Sweep.h"
#include "engine/MapFile.h"
#include "engine/MapFromCase.h"
#include "engine/MapPlot.h"
#include "engine/MapRun.h"
#include "engine/ReportFiles.h"
#include "engine/ReportPdf.h"
#include "engine/SweepRun.h"
#include "engine/VectorPlot.h"
#include "files/Files.h"
#include "model/FaultPlace.h"

namespace velox::cli {

// The options of velox map beside those of Request.
struct MapRequest {
  double speed = 0, flow = 0, massFlow = 0, dischargeP = 0, suctionP = 0, suctionT = 0,
         controlMargin = 0;
  CLI::Option *speedOpt = nullptr, *flowOpt = nullptr, *massOpt = nullptr, *dischargeOpt = nullptr,
              *suctionPOpt = nullptr, *suctionTOpt = nullptr, *marginOpt = nullptr;
  bool speedFor = false;
  std::string method, path;
  bool plot = false;         // --plot: braille on the terminal
  std::string fromCase;      // --from-case: the map of this case's performance curve
  double efficiency = 0;     // --efficiency [%] of that map
  CLI::Option* effOpt = nullptr;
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

// The operating point as the lines of the table: the method, then a figure a line.
std::vector<std::string> PointLines(const MapRun& run, const OperatingPoint& p, const SuctionState& s,
                                    UnitSystem u) {
  double v[kMapPointValues];
  MapPointValues(p, s, u, v);
  static const char* kLabels[kMapPointValues] = {
      "Speed",          "Inlet flow",   "Mass flow",     "Suction pressure", "Suction temperature",
      "Discharge pressure", "Polytropic head", "Polytropic efficiency", "Discharge temperature",
      "Gas power",      "Surge flow",   "Stonewall flow", "Surge margin"};
  static const Quantity kQ[kMapPointValues] = {
      Quantity::kSpeed,     Quantity::kInletFlow,   Quantity::kMassFlow, Quantity::kPressure,
      Quantity::kTemperature, Quantity::kPressure,  Quantity::kHead,     Quantity::kPercent,
      Quantity::kTemperature, Quantity::kPower,     Quantity::kInletFlow, Quantity::kInletFlow,
      Quantity::kPercent};
  std::vector<std::string> lines;
  lines.push_back("Method " + run.methodName() +
                  (run.pathName() == run.methodName() ? "" : ", path " + run.pathName()));
  char row[160];
  for (std::size_t i = 0; i < kMapPointValues; ++i) {
    std::snprintf(row, sizeof row, "%-22s %12s %s", kLabels[i], Rounded(v[i]).c_str(), UnitText(kQ[i], u));
    lines.emplace_back(row);
  }
  return lines;
}

// The warnings of a point, "warning: ..." a line, each with its line end.
std::string PointWarnings(const OperatingPoint& p, UnitSystem u) {
  std::string warnings;
  for (std::uint8_t bit = 1; bit <= 16; bit = static_cast<std::uint8_t>(bit << 1)) {
    const auto w = static_cast<MapWarning>(bit);
    if (p.warnings.Has(w)) warnings += "warning: " + MapWarningWords(w, p, u) + '\n';
  }
  return warnings;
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
  if (f == Format::kCsv) {
    const std::vector<std::string> keys = MapPointKeys(u);
    double v[kMapPointValues];
    MapPointValues(p, s, u, v);
    for (const std::string& k : keys) out << k << ',';
    out << "onMap,warnings\n";
    for (double x : v) out << Number(x) << ',';
    out << (p.onMap ? "true" : "false") << ',' << WarningCodes(p) << '\n';
    return;
  }
  for (const std::string& line : PointLines(run, p, s, u)) out << line << '\n';
  msg.stream() << PointWarnings(p, u);
}

// The rows of a sweep, each chunk's text made by the thread that computes it and written in
// order.
class SweepWriter final : public MapSweepSink {
 public:
  SweepWriter(const MapRun& run, const MapSweepPlan& plan, Format f, std::ostream& out, std::ostream* messages)
      : run_(run),
        plan_(plan),
        format_(f),
        out_(out),
        messages_(messages),
        keys_(MapPointKeys(plan.units())),
        axisKeys_(plan.AxisKeys()),
        names_(Names()) {}
  // The points whose rows are written.
  std::int64_t written = 0;
  void Start(int threads, int asked, int slots) override {
    SayThreadsStarted(messages_, threads, asked);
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
    const std::vector<std::string>& names = names_;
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
    std::string& s = slots_[static_cast<std::size_t>(slot)];
    out_ << s;
    s.clear();
    written = first + count;
    return static_cast<bool>(out_);
  }
  // Ctrl-C ends the sweep after the chunks written so far.
  bool Cancelled() override { return interrupted.load(); }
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
  std::ostream* messages_;
  std::vector<std::string> keys_, axisKeys_, names_;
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

// The size of the braille map when neither --size nor the terminal gives one.
constexpr int kPlotCols = 100, kPlotRows = 40;
// The largest braille map --size takes.
constexpr int kPlotMaxCells = 1000;

struct Cells {
  int cols = kPlotCols, rows = kPlotRows;
};

// A whole number of 1 to kPlotMaxCells, or 0.
int CellCount(std::string_view text) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  int v = 0;
  for (char c : text) v = 10 * v + (c - '0');
  return v <= kPlotMaxCells ? v : 0;
}

// The text cells of the braille map: --size COLSxROWS, else the terminal's width and its
// height less the line the prompt takes after the map (the window's size of standard output,
// else COLUMNS and LINES), else 100 x 40.
Cells PlotCells(const std::string& size) {
  Cells c;
  if (!size.empty()) {
    const std::size_t x = size.find_first_of("xX");
    const int cols = x == std::string::npos ? 0 : CellCount(std::string_view(size).substr(0, x));
    const int rows = x == std::string::npos ? 0 : CellCount(std::string_view(size).substr(x + 1));
    if (cols == 0 || rows == 0) {
      throw UsageError("--size " + size + ": expected COLUMNSxROWS of the terminal map, each 1 to " +
                       std::to_string(kPlotMaxCells));
    }
    return {cols, rows};
  }
  winsize ws{};
  if (::isatty(STDOUT_FILENO) == 1 && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 &&
      ws.ws_row > 1) {
    return {ws.ws_col, ws.ws_row - 1};
  }
  auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return v == nullptr ? 0 : CellCount(v);
  };
  if (const int cols = env("COLUMNS"); cols > 0) c.cols = cols;
  if (const int lines = env("LINES"); lines > 1) c.rows = lines - 1;
  return c;
}

// Colour only on a terminal that shows it.
bool PlotInColour() {
  const char* term = std::getenv("TERM");
  return ::isatty(STDOUT_FILENO) == 1 && term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

// The map of the case's performance curve (MapFromCase). Throws RunTimeError and
// MapFileError; a case without a curve is MapFileError.
MapFile MapOfCase(const Request& r, Messages& msg) {
  const MapRequest& m = *r.map;
  GasDatabase db(r.gasDatabase, &msg.stream());
  LoadedCase loaded = ReadCase(m.fromCase, db);
  if (!HoldsCurve(loaded.rec, Routine::kPerformanceAnalysis)) {
    throw MapFileError("", "no performance curve in the case");
  }
  const RoutineRun run = RunRoutine(Routine::kPerformanceAnalysis, std::move(loaded), db, {});
  msg.Notices(m.fromCase, NoticeLines(run.notices));
  return MapFromCase(run.rec, m.efficiency);
}

// Writes the picture, the PDF report or the braille map of -o or --plot.
int WritePicture(const Request& r, const MapRun& run, const OperatingPoint* point, const SuctionState& suction,
                 std::ostream& out, Messages& msg) {
  const MapRequest& m = *r.map;
  const UnitSystem u = UnitsOf(r);
  MapLabels labels = DefaultMapLabels(run.map(), u);
  if (!run.file().title.empty()) labels.title = run.file().title;
  if (point != nullptr) msg.stream() << PointWarnings(*point, u);
  if (m.plot) {
    const Cells cells = PlotCells(r.size);
    out << MapBrailleText(run.map(), point, cells.cols, cells.rows, PlotInColour(), u, &labels);
    return msg.Status();
  }
  std::string bytes;
  try {
    if (r.pdf) {
      const Paper paper = r.paper.empty()       ? PaperFromEnvironment()
                          : r.paper == "letter" ? Paper::kLetter
                                                : Paper::kA4;
      ReportPdf pdf(paper);
      std::vector<std::string> title = {labels.title};
      if (!m.fromCase.empty()) {
        title.push_back("Case: " + m.fromCase + ", its performance curve at a polytropic efficiency of " +
                        Rounded(m.efficiency) + " %");
      } else {
        title.push_back("Map file: " + r.file);
      }
      pdf.AddMap(title, run.map(), point, u, &labels);
      if (point != nullptr) {
        std::vector<std::string> lines = {"Operating point", ""};
        for (std::string& line : PointLines(run, *point, suction, u)) lines.push_back(std::move(line));
        const std::string warnings = PointWarnings(*point, u);
        if (!warnings.empty()) lines.emplace_back();
        std::size_t from = 0;
        for (std::size_t end; (end = warnings.find('\n', from)) != std::string::npos; from = end + 1) {
          lines.push_back(warnings.substr(from, end - from));
        }
        pdf.AddMapFigures(lines);
      }
      bytes = pdf.Finish();
    } else {
      const VectorFormat format = r.format == "svg"   ? VectorFormat::kSvg
                                  : r.format == "pdf" ? VectorFormat::kPdf
                                  : r.format == "png" ? VectorFormat::kPng
                                                      : PictureFormatOfName(r.output);
      MapPictureSize size;
      if (!r.size.empty()) {
        const std::optional<PictureSize> sides = PictureSizeOf(r.size);
        if (!sides) {
          throw UsageError("--size " + r.size + ": expected WIDTHxHEIGHT, each " +
                           std::to_string(kPlotPictureMinSide) + " to " + std::to_string(kPlotPictureMaxSide));
        }
        size = {sides->width, sides->height};
      }
      bytes = MapPictureBytes(run.map(), point, format, size, u, &labels);
    }
    if (r.output == kStandardOutput) {
      // A failed write is found when the output is flushed at the end.
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      return msg.Status();
    }
    ReplaceFileSafely(r.output, bytes, r.pdf ? kPlacePrinter : kPlacePlot);
  } catch (const RunTimeError& e) {
    msg.CaseFailed(r.output, e);
  }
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
                  "The property method: standard (the program's own, the default:\n"
                  "the suction Z, k and molecular weight of the map), peng-robinson\n"
                  "or gerg-2008 (the map's gas by composition).")
      ->option_text("METHOD");
  map->add_option("--path", m.path,
                  "The real-gas compression path: schultz (the default with a\n"
                  "real-gas method) or multistep; standard, the program's own,\n"
                  "goes with the standard method alone.")
      ->option_text("PATH");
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
  CLI::Option* plot = map->add_flag("--plot", m.plot,
                                    "Draw the map (and the operating point, when one is asked) in\n"
                                    "braille, in colour on a terminal, as wide and high as the\n"
                                    "terminal (COLUMNS and LINES elsewhere; 100 x 40 without them).");
  CLI::Option* output = map->add_option("-o,--output", r.output,
                                        "Save the map (and the operating point) as a picture in FILE,\n"
                                        "replaced safely; never a case file (.VX), the map itself or\n"
                                        "VELOX4.DTA. With - the picture goes to standard output.")
                            ->option_text("FILE");
  plot->excludes(output);
  CLI::Option* format = map->add_option("--format", r.format,
                                        "The form of the picture of -o: png, svg or pdf. Without it the\n"
                                        "name of FILE decides (.svg, .pdf; anything else is PNG).")
                            ->option_text("FORMAT")
                            ->check(CLI::IsMember({"png", "svg", "pdf"}))
                            ->needs(output);
  map->add_option("--size", r.size,
                  "The size of the picture of -o (pixels for PNG and SVG, points for\n"
                  "PDF, each side 64 to 8192; 800x800 by default), or the text\n"
                  "cells of --plot (COLUMNSxROWS, at least 40x20).")
      ->option_text("WxH");
  CLI::Option* pdf = map->add_flag("--pdf", r.pdf,
                                   "Write a PDF report to the file of -o instead of a picture: a\n"
                                   "page of the map and a page of the operating point's figures.")
                         ->needs(output);
  pdf->excludes(format);
  map->add_option("--paper", r.paper,
                  "The paper of --pdf: a4 or letter; the locale's unless given.")
      ->option_text("PAPER")
      ->check(CLI::IsMember({"a4", "letter"}))
      ->needs(pdf);
  CLI::Option* fromCase = map->add_option("--from-case", m.fromCase,
                                          "The map of the case's performance curve in place of a map\n"
                                          "file: the design curve at the design speed and the curve\n"
                                          "converted to the actual speed when it differs, at the\n"
                                          "design conditions; with --efficiency.")
                              ->option_text("CASE.VX");
  m.effOpt = map->add_option("--efficiency", m.efficiency,
                             "The polytropic efficiency [%] of every point of --from-case's map.")
                 ->option_text("PCT")
                 ->needs(fromCase);
  AddGasDatabase(map, r);
  map->add_option("MAP", r.file, "The map file: JSON, or CSV with its header block.");
  return map;
}

int MapCommand(const Request& r, std::ostream& out, Messages& msg) {
  const MapRequest& m = *r.map;
  const UnitSystem u = UnitsOf(r);
  const Format f = FormatOf(r);
  const bool fromCase = !m.fromCase.empty();
  if (fromCase && !r.file.empty()) throw UsageError("a map file or --from-case, not both");
  if (!fromCase && r.file.empty()) throw UsageError("a map file (or --from-case CASE.VX) is needed");
  if (fromCase && m.effOpt->count() == 0) {
    throw UsageError("--from-case takes --efficiency: a performance curve gives none");
  }
  if (fromCase && !(m.efficiency > 0 && m.efficiency <= 100)) {
    throw UsageError("--efficiency: the polytropic efficiency must be above 0 and at most 100 %");
  }
  const std::string& source = fromCase ? m.fromCase : r.file;
  const bool picture = m.plot || !r.output.empty();
  if (picture && (r.csv || r.json)) throw UsageError("--csv and --json are forms of the figures, not of a picture");
  if (picture && !r.vary.empty()) throw UsageError("a sweep has no picture: --vary takes neither --plot nor -o");
  if (!r.size.empty() && !picture) throw UsageError("--size is the size of the picture of -o or of --plot");
  if (!r.size.empty() && r.pdf) throw UsageError("--size: the pages of --pdf are the paper's");
  if (!r.output.empty() && r.output != kStandardOutput) RefuseDataFileAsOutput(r.output, {source});
  std::unique_ptr<MapRun> run;
  try {
    run = std::make_unique<MapRun>(fromCase ? MapOfCase(r, msg) : ReadMapFile(r.file), MapMethod{m.method, m.path});
  } catch (const MapFileError& e) {
    return MapFailed(msg, source, e.what());
  } catch (const RunTimeError& e) {
    msg.CaseFailed(source, e);
    return msg.Status();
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
      in.given = hasMass ? OperatingInput::kMassFlow
                 : hasDischarge ? OperatingInput::kDischargePressure
                                : OperatingInput::kInletFlow;
      in.value = hasMass ? m.massFlow : hasDischarge ? m.dischargeP : m.flow;
      std::vector<SweepRange> ranges;
      for (const std::string& v : r.vary) ranges.push_back(ParseSweepRange(v));
      std::vector<MapSweepInput> given;
      const std::pair<bool, MapSweepInput> inputs[] = {
          {hasSpeed, MapSweepInput::kSpeed},
          {hasFlow, MapSweepInput::kFlow},
          {hasMass, MapSweepInput::kMassFlow},
          {hasDischarge, MapSweepInput::kDischargePressure},
          {in.suctionP.has_value(), MapSweepInput::kSuctionPressure},
          {in.suctionT.has_value(), MapSweepInput::kSuctionTemp}};
      for (const auto& [has, input] : inputs) {
        if (has) given.push_back(input);
      }
      const MapSweepPlan plan(ranges, in, given, u);
      SweepWriter writer(*run, plan, f, out, &msg.stream());
      SweepRunOptions options;
      options.jobs = r.jobs > 0 ? r.jobs : UsableCores();
      SweepRunOutcome outcome;
      std::optional<RunTimeError> failure;
      try {
        const InterruptHandler handler;
        outcome = RunMapSweep(*run, plan, writer, options);
      } catch (const std::bad_alloc&) {
        // The rows written stay whole, and the JSON array is closed.
        failure = SweepOutOfMemory(writer.written, plan.count());
      }
      writer.Finish();
      out.flush();
      if (failure) {
        msg.CaseFailed(source, *failure);
        return msg.Status();
      }
      if (outcome.cancelled) {
        msg.Failed(source + ": interrupted after " + std::to_string(outcome.done) + " of " +
                   std::to_string(plan.count()) + " points");
        return kExitInterrupted;
      }
      return msg.Status();
    }
    std::optional<OperatingPoint> point;
    SuctionState suction;
    if (m.speedFor) {
      if (!hasFlow || !hasDischarge || hasSpeed) {
        throw UsageError("--speed-for takes --flow and --discharge-pressure, and no --speed");
      }
      in.given = OperatingInput::kInletFlow;
      in.value = m.flow;
      suction = run->Request(MapInputs{run->map().MinSpeed(), in.given, in.value, in.suctionP, in.suctionT,
                                       in.controlMargin},
                             u)
                    .suction;
      point = run->SpeedFor(in, m.dischargeP, u);
    } else if (hasSpeed || hasFlow || hasMass || hasDischarge) {
      const int given = (hasFlow ? 1 : 0) + (hasMass ? 1 : 0) + (hasDischarge ? 1 : 0);
      if (!hasSpeed || given != 1) {
        throw UsageError("an operating point takes --speed and one of --flow, --mass-flow and --discharge-pressure");
      }
      in.given = hasMass ? OperatingInput::kMassFlow
                 : hasDischarge ? OperatingInput::kDischargePressure
                                : OperatingInput::kInletFlow;
      in.value = hasMass ? m.massFlow : hasDischarge ? m.dischargeP : m.flow;
      const OperatingRequest req = run->Request(in, u);
      suction = req.suction;
      point = run->PointOf(req, u);
    }
    if (picture) return WritePicture(r, *run, point ? &*point : nullptr, suction, out, msg);
    if (point) {
      WritePoint(*run, *point, suction, f, u, out, msg);
    } else {
      WriteLines(run->file(), f, u, out);
    }
  } catch (const MapError& e) {
    return MapFailed(msg, source, e.what);
  } catch (const InputError& e) {
    throw OptionError(e, r.vary);
  }
  return msg.Status();
}

}  // namespace velox::cli
