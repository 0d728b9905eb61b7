#include "engine/ReportPdf.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "calc/Design.h"
#include "calc/Performance.h"
#include "calc/TestConvert.h"
#include "engine/MapPlot.h"
#include "engine/Plot.h"
#include "engine/Report.h"
#include "engine/UnitSystem.h"
#include "engine/VectorPlot.h"
#include "format/Cp437.h"
#include "format/Letters.h"
#include "format/PrinterText.h"
#include "model/FaultPlace.h"
#include "model/Units.h"
#include "picture/VectorPicture.h"

namespace velox {
namespace {

// Page layout, in points.
constexpr double kMargin = 54;      // three quarters of an inch on every side
constexpr double kTextSize = 10;    // the largest size of the text; a long report gets smaller
constexpr double kLeading = 1.2;    // line spacing per point of size
constexpr std::size_t kReportColumns = 80;  // the printer line
// The title block and the page number, in the margins.
constexpr double kTitleSize = 8;       // the largest size; a long title gets smaller
constexpr double kTitleTop = 22;       // the top of the title block's first line
constexpr double kRuleGap = 8;         // the rule under the title block, above the margin
constexpr double kRuleWidth = 0.5;
constexpr double kRuleGrey = 0.6;
constexpr double kFootBaseline = 30;   // the page number's baseline, above the bottom edge
constexpr const char* kTitleGap = "   ";
// The unit of the gas horsepower on page one.
constexpr double kFtLbfPerMinPerHp = 33000;

// The territories whose paper is Letter.
constexpr std::array<std::string_view, 14> kLetterTerritories = {
    "US", "CA", "MX", "PH", "PR", "CL", "CO", "CR", "DO", "GT", "NI", "PA", "SV", "VE"};

std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The shortest decimal text that reads back as the same double.
std::string Num(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// A computed value to ten significant digits.
std::string Calc(double v) {
  if (!std::isfinite(v)) return Num(v);
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
  return std::string(buf, r.ptr);
}

// A value of the gas table, to seven significant digits.
std::string Short(double v) {
  if (!std::isfinite(v)) return Num(v);
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
  return std::string(buf, r.ptr);
}

// A computed value with `decimals` decimals.
std::string Fixed(double v, int decimals) {
  if (!std::isfinite(v)) return Num(v);
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return Num(v);
  return std::string(buf, r.ptr);
}

// A pressure ratio, to four decimals.
std::string Ratio(double a, double b) {
  if (b == 0 || !std::isfinite(a / b)) return "-";
  return Fixed(a / b, 4);
}

std::string Text(const std::string& cp437) {
  return Cp437StringToUtf8(cp437);
}

std::string Right(const std::string& s, std::size_t width) {
  const std::size_t n = CodePoints(s);
  return n >= width ? s : std::string(width - n, ' ') + s;
}

const char* RoutineName(Routine routine) {
  switch (routine) {
    case Routine::kCompressorDesign:
      return "Compressor Design";
    case Routine::kPerformanceAnalysis:
      return "Performance Analysis";
    case Routine::kGasMixture:
      return "Gas Mixture Properties";
    case Routine::kTestingPerformance:
      return "Testing Performance";
    case Routine::kNone:
      break;
  }
  return "none";
}

// The lines of the inputs page: headings, and rows of a label and a value from column 41.
class InputPage {
 public:
  static constexpr std::size_t kValueColumn = 40;

  // An empty line between parts.
  void Gap() {
    if (!lines_.empty()) lines_.emplace_back();
  }
  void Heading(const std::string& s) {
    Gap();
    lines_.push_back(s);
  }
  void Line(const std::string& s) { lines_.push_back(s); }
  void Row(std::string_view label, const std::string& value) {
    std::string line = "  " + std::string(label);
    if (line.size() < kValueColumn) line.resize(kValueColumn, ' ');
    else line += ' ';
    lines_.push_back(line + value);
  }
  std::vector<std::string> Take() { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
};

// A temperature held in R, with the F it was typed as.
std::string Rankine(double r) {
  return Num(r) + " R (" + Calc(r - kRankineOffsetTyped) + " F typed)";
}

void GasInputs(InputPage& p, const CaseRecord& rec, const GasTable& gas, bool mixed,
               double gasLawConstant) {
  if (mixed) {
    auto row = [&](const std::string& label, const std::string& percent, const std::string& mw,
                   const std::string& pc, const std::string& tc, const std::string& k) {
      const std::size_t n = CodePoints(label);
      p.Line(label + std::string(n < 27 ? 27 - n : 1, ' ') + Right(percent, 10) + Right(mw, 10) +
             Right(pc, 11) + Right(tc, 10) + Right(k, 10));
    };
    p.Gap();
    row("Gas mixture composition", "% vol", "MW", "Pc [psia]", "Tc [R]", "k");
    const int count = std::clamp<int>(gas.gasCount, 0, GasTable::kCapacity);
    bool any = false;
    for (int i = 1; i <= count; ++i) {
      if (rec.volPercent[i] == 0) continue;
      const GasRecord& g = gas.gases[static_cast<std::size_t>(i)];
      row("  " + Text(g.name) + ", " + Text(g.formula), Short(rec.volPercent[i]),
          Short(g.molWeight), Short(g.critPressure), Short(g.critTempR), Short(g.k));
      any = true;
    }
    if (!any) p.Line("  none");
  }
  p.Heading(mixed ? "Gas mixture properties (mixed)" : "Gas properties (typed)");
  p.Row("Molecular weight", Calc(rec.mixMolWeight));
  p.Row("Critical pressure", Calc(rec.mixCritPressure) + " psia");
  p.Row("Critical temperature", Calc(rec.mixCritTempR) + " R (" +
                                    Calc(rec.mixCritTempR - kRankineOffsetShown) + " F)");
  p.Row("Specific heat ratio, k", Calc(rec.mixK));
  p.Row("Gas constant, R", Calc(rec.mixGasConstant) + " ft.lbf/(lb.R) = " +
                               Num(gasLawConstant) + " / MW");
}

void TemperatureOffsets(InputPage& p) {
  p.Row("Temperature typed in F, held in R", "F + " + Num(kRankineOffsetTyped));
  p.Row("Temperature held in R, shown in F", "R - " + Num(kRankineOffsetShown));
}

void DesignInputs(InputPage& p, const CaseRecord& rec, const GasTable& gas) {
  p.Heading("Process inputs");
  p.Row("Inlet pressure", Num(rec.inletPressure) + " psia");
  p.Row("Inlet temperature", Rankine(rec.inletTempR));
  const char* units = rec.flowUnits == "2" ? "LBS/MIN" : rec.flowUnits == "3" ? "SCFM" : "ICFM";
  p.Row("Inlet flow", Num(rec.inletFlow) + " " + units);
  p.Row("Flow units", Text(rec.flowUnits) + " (" + units + ")");
  p.Row("Outlet pressure", Num(rec.outletPressure) + " psia");
  p.Row("Polytropic efficiency", Num(rec.polytropicEff) + " %");
  p.Row("Number of stages",
        rec.stageChoice == "A"
            ? "A (automatic, discharge limit " + Num(kDischargeTempLimitR) + " R)"
            : Text(rec.stageChoice) + " (typed)");
  p.Row("Interstage temperature", Rankine(rec.interstageTempR));
  p.Row("Gas data", rec.gasDataMode == "1" ? "1 (properties typed)" : "2 (composition)");
  const bool mixed = rec.gasDataMode != "1";
  GasInputs(p, rec, gas, mixed, mixed ? kGasLawConstant : kGasLawConstantTyped);

  p.Heading("Fixed values of the design");
  p.Row("Standard conditions of SCFM",
        Num(kScfmStdPressure) + " psia, " + Num(kScfmStdTempR) + " R");
  p.Row("Interstage pressure loss", "x " + Num(kInterstageLossAllowance) +
                                        " on every discharge but the last");
  p.Row("Gas Horsepower (page one)", "HP, 1 HP = " + Num(kFtLbfPerMinPerHp) + " ft.lbf/min");
  TemperatureOffsets(p);

  p.Heading("Pressure ratios");
  p.Row("Overall, outlet / inlet", Ratio(rec.outletPressure, rec.inletPressure));
  const int stages = std::clamp<int>(rec.stageCount, 0, CaseRecord::kStages);
  for (int s = 1; s <= stages; ++s) {
    p.Row("Stage " + std::to_string(s) + ", discharge / suction",
          Ratio(rec.stageDischP[s], rec.stageSuctP[s]) + "   (" + Fixed(rec.stageSuctP[s], 2) +
              " to " + Fixed(rec.stageDischP[s], 2) + " psia)");
  }
}

void OperatingInputs(InputPage& p, const CaseRecord& rec, const char* actual) {
  p.Heading("Operating conditions" + std::string(InputPage::kValueColumn - 20, ' ') +
            Right("DESIGN", 12) + Right(actual, 14));
  auto row = [&](std::string_view label, double d, double a) {
    p.Row(label, Right(Num(d), 12) + Right(Num(a), 14));
  };
  row("Inlet pressure [psia]", rec.designInletP, rec.actualInletP);
  row("Inlet temperature [F]", rec.designInletTF, rec.actualInletTF);
  row("Molecular weight", rec.designMolWeight, rec.actualMolWeight);
  row("Specific heat ratio, k", rec.designK, rec.actualK);
  row("Avg compressibility, Zavg", rec.designAvgZ, rec.actualAvgZ);
  row("Compressor speed [RPM]", rec.designSpeed, rec.actualSpeed);
}

void ConversionInputs(InputPage& p, const CaseRecord& rec, bool test) {
  p.Heading("Fixed values of the conversion");
  p.Row("Polytropic efficiency", Num(kConversionEff) + " (both columns)");
  p.Row("Absolute temperature", "F + " + Num(kRankineOffsetCurves) + " R");
  p.Row("Gas law constant", Num(kGasLawConstant) + " ft.lbf/(lb-mol.R)");
  const double from = test ? rec.actualSpeed : rec.designSpeed;
  const double to = test ? rec.designSpeed : rec.actualSpeed;
  p.Row("Speed ratio", Ratio(to, from) + (to == from ? " (equal heads)" : " (head x ratio^2)"));
  if (test) {
    p.Row("Standard conditions of test flows",
          Num(kTestStdPressure) + " psia, " + Num(kTestStdTempF) + " F");
    p.Row("Test pressure", "psig + " + Num(kTestStdPressure) + " = psia");
  }
}

// A canvas that draws nothing: drawn onto it, the plot raises the errors of its scales before
// a page of the report is begun.
class NoCanvas : public PlotCanvas {
 public:
  void SetLayer(PlotLayer) override {}
  void SetViewport(int, int, int, int) override {}
  void SetWindow(double, double, double, double) override {}
  void Line(double, double, double, double) override {}
  void Point(double, double) override {}
  void Circle(double, double, double) override {}
  void Square(double, double) override {}
  void Text(int, int, std::string_view) override {}
};

void PerformanceInputs(InputPage& p, const CaseRecord& rec) {
  OperatingInputs(p, rec, "ACTUAL");
  ConversionInputs(p, rec, false);
  p.Heading("Curve: " + std::to_string(PointsInUse(rec)) +
            " points, from the design to the actual conditions");
  p.Line("  Point" + Right("Flow [ICFM]", 14) + Right("Pd design", 14) + Right("Pd/Ps", 10) +
         Right("Pd actual", 14) + Right("Pd/Ps", 10));
  for (int i = 1; i <= PointsInUse(rec); ++i) {
    const auto& c = rec.designCurve[static_cast<std::size_t>(i)];
    p.Line("  " + Right(std::to_string(i), 5) + Right(Num(c[1]), 14) + Right(Num(c[2]), 14) +
           Right(Ratio(c[2], rec.designInletP), 10) + Right(Fixed(c[3], 2), 14) +
           Right(Ratio(c[3], rec.actualInletP), 10));
  }
}

void TestInputs(InputPage& p, const CaseRecord& rec) {
  OperatingInputs(p, rec, "TEST");
  ConversionInputs(p, rec, true);
  p.Heading("Test points: " + std::to_string(PointsInUse(rec)) +
            ", from the test to the design conditions");
  p.Line("  Point" + Right("Flow [SCFM]", 13) + Right("[ICFM]", 10) + Right("Pd [psig]", 11) +
         Right("Pd/Ps", 9) + Right("Design Pd", 12) + Right("Pd/Ps", 9));
  for (int i = 1; i <= PointsInUse(rec); ++i) {
    const auto k = static_cast<std::size_t>(i);
    const auto& t = rec.testCurve[k];
    const auto& c = rec.designCurve[k];
    p.Line("  " + Right(std::to_string(i), 5) + Right(Num(t[1]), 13) + Right(Fixed(c[1], 1), 10) +
           Right(Num(t[2]), 11) + Right(Ratio(t[2] + kTestStdPressure, rec.actualInletP), 9) +
           Right(Fixed(c[2], 2), 12) + Right(Ratio(c[2], rec.designInletP), 9));
  }
}

}  // namespace

PaperSize PaperPoints(Paper paper) {
  if (paper == Paper::kLetter) return {612, 792};  // 8.5 x 11 inches
  return {595.2756, 841.8898};                      // 210 x 297 mm
}

Paper PaperOfLocale(std::string_view locale) {
  const std::size_t under = locale.find('_');
  if (under == std::string_view::npos) return Paper::kA4;
  std::string_view territory = locale.substr(under + 1);
  territory = territory.substr(0, territory.find_first_of(".@"));
  const std::string t = UpperAscii(territory);
  for (std::string_view letter : kLetterTerritories) {
    if (t == letter) return Paper::kLetter;
  }
  return Paper::kA4;
}

Paper PaperFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && *v != '\0') return PaperOfLocale(v);
  }
  return Paper::kA4;
}

std::vector<std::string> ReportTextLines(const CaseRecord& rec, const GasTable& gas,
                                         Routine routine) {
  const std::string text = PrinterStreamText(BuildReport(rec, gas, routine));
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      ++i;
    } else if (c != '\f') {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  // The line of the form feed ejects the page: nothing is printed on it.
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

namespace {

// The property method and path of a design, and the program's own results against the
// real-gas path's, stage by stage.
void MethodInputs(InputPage& p, const CaseRecord& rec, const RealGasDesign* d) {
  p.Heading("Property method and compression path");
  if (d == nullptr) {
    p.Row("Property method", "standard (the program's own)");
    p.Row("Compression path", "standard (the program's own)");
    return;
  }
  p.Row("Property method", d->modelName + " (" + thermo::PropertyMethodName(d->method) + ")");
  p.Row("Compression path",
        std::string(d->path == PathMethod::kMultistep ? "multistep" : "Schultz") + " (" +
            PathMethodName(d->path) + ")");
  p.Row("Compared with", "the program's own method");
  for (const std::string& gas : d->estimated) {
    p.Row("Estimated from MW, Tc, Pc, k", gas.substr(0, 24) + " (omega 0, Cp from k)");
  }
  p.Line("  Stage" + Right("Head, own / real [ft]", 23) + Right("Diff", 10) +
         Right("Disch T own/real [F]", 21) + Right("Diff", 10));
  for (const RealGasStage& s : d->stages) {
    const auto i = static_cast<std::size_t>(s.stage);
    std::string line = "  " + Right(std::to_string(s.stage), 5);
    if (!s.ok()) {
      p.Line(line + "   not computed: " + s.error.substr(0, 60));
      continue;
    }
    const double head = s.result.head * kFeetPerJKg;
    const double ownT = rec.stageDischTR[i] - kRankineOffsetShown;
    const double realT = s.result.discharge.T * 1.8 - kRankineOffsetShown;
    line += Right(Fixed(rec.stageHead[i], 1), 12) + " /" + Right(Fixed(head, 1), 9) +
            Right((rec.stageHead[i] >= head ? "+" : "") +
                      Fixed((rec.stageHead[i] / head - 1) * 100, 2) + " %",
                  10) +
            Right(Fixed(ownT, 1), 12) + " /" + Right(Fixed(realT, 1), 7) +
            Right((ownT >= realT ? "+" : "") + Fixed((ownT - realT) * 5 / 9, 1) + " K", 10);
    p.Line(line);
  }
}

}  // namespace

std::vector<std::string> ReportInputLines(const CaseRecord& rec, const GasTable& gas,
                                          Routine routine, const RealGasDesign* realGas) {
  InputPage p;
  p.Line(std::string("Inputs of the run: ") + RoutineName(routine));
  if (!rec.caseFileName.empty()) p.Line("Case: " + Text(rec.caseFileName));
  switch (routine) {
    case Routine::kCompressorDesign:
      DesignInputs(p, rec, gas);
      MethodInputs(p, rec, realGas);
      break;
    case Routine::kPerformanceAnalysis:
      PerformanceInputs(p, rec);
      break;
    case Routine::kTestingPerformance:
      TestInputs(p, rec);
      break;
    case Routine::kGasMixture:
      GasInputs(p, rec, gas, true, kGasLawConstant);
      p.Heading("Fixed values");
      TemperatureOffsets(p);
      break;
    case Routine::kNone:
      break;
  }
  return p.Take();
}

std::vector<std::string> ReportTitleLines(const CaseRecord& rec, Routine routine) {
  auto join = [](std::initializer_list<std::pair<const char*, std::string>> fields) {
    std::string line;
    for (const auto& [label, value] : fields) {
      if (value.empty()) continue;
      if (!line.empty()) line += kTitleGap;
      line += std::string(label) + value;
    }
    return line;
  };
  std::vector<std::string> lines = {
      join({{"Company: ", Text(rec.company)},
            {"Project: ", Text(rec.projectTitle)},
            {"Compressor: ", Text(rec.compressorTitle)}}),
      join({{"Case: ", Text(rec.caseFileName)},
            {"", RoutineName(routine)},
            {"Date of the run: ", Text(rec.caseDate)}})};
  lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
  return lines;
}

std::string PageNumberText(int page, int pages) {
  return "page " + std::to_string(page) + " of " + std::to_string(pages);
}

ReportPdf::ReportPdf(Paper paper, const std::string& fontPath)
    : paper_(PaperPoints(paper)),
      doc_(VectorFormat::kPdf, paper_.width, paper_.height, kPlacePrinter, fontPath) {}

void ReportPdf::NewPage(const std::vector<std::string>& title) {
  if (pages_ > 0) doc_.NextPage(paper_.width, paper_.height);
  ++pages_;
  // The title block in the top margin, a thin grey rule under it; the number at the foot.
  const FontMetrics m = doc_.Metrics();
  const double width = paper_.width - 2 * kMargin;
  std::size_t cols = 1;
  for (const std::string& line : title) cols = std::max(cols, CodePoints(line));
  const double size = std::min(kTitleSize, width / (static_cast<double>(cols) * m.advance));
  double baseline = kTitleTop + m.ascent * size;
  for (const std::string& line : title) {
    doc_.Text(kMargin, baseline, line, size);
    baseline += size * kLeading;
  }
  doc_.SetPen({.width = kRuleWidth, .grey = kRuleGrey, .dash = 0});
  const double rule = kMargin - kRuleGap;
  doc_.Line(kMargin, rule, paper_.width - kMargin, rule);
  const std::string number = PageNumberText(pages_, pageCount_);
  const double numberWidth = static_cast<double>(number.size()) * m.advance * kTitleSize;
  doc_.Text((paper_.width - numberWidth) / 2, paper_.height - kFootBaseline, number, kTitleSize);
}

void ReportPdf::TextPage(const std::vector<std::string>& title,
                         const std::vector<std::string>& lines) {
  NewPage(title);
  std::size_t cols = kReportColumns;
  for (const std::string& line : lines) cols = std::max(cols, CodePoints(line));
  const FontMetrics m = doc_.Metrics();
  const double width = paper_.width - 2 * kMargin, height = paper_.height - 2 * kMargin;
  const double rows = static_cast<double>(std::max<std::size_t>(lines.size(), 1));
  const double size = std::min({kTextSize, width / (static_cast<double>(cols) * m.advance),
                                height / (rows * kLeading)});
  const double left = (paper_.width - static_cast<double>(cols) * m.advance * size) / 2;
  double baseline = kMargin + m.ascent * size;
  for (const std::string& line : lines) {
    doc_.Text(left, baseline, line, size);
    baseline += size * kLeading;
  }
}

void ReportPdf::Add(const CaseRecord& rec, const GasTable& gas, Routine routine,
                    const RealGasDesign* realGas) {
  // Everything that can fail comes before the report is taken, so that a report that fails
  // leaves the document as it was.
  Pages r;
  r.title = ReportTitleLines(rec, routine);
  r.text = ReportTextLines(rec, gas, routine);
  r.inputs = ReportInputLines(rec, gas, routine, realGas);
  r.plot = (routine == Routine::kPerformanceAnalysis ||
            routine == Routine::kTestingPerformance) &&
           PointsInUse(rec) > 0;
  r.labels = routine == Routine::kTestingPerformance ? TestPlotLabels(rec)
                                                     : PerformancePlotLabels(rec);
  r.curve = rec.designCurve;
  r.pointCount = rec.curvePointCount;
  if (r.plot) {
    NoCanvas none;
    DrawPlot(none, r.curve, r.labels, r.pointCount);
  }
  if (reports_.empty()) {
    std::string title = std::string("VELOX report: ") + RoutineName(routine);
    if (!rec.compressorTitle.empty()) title += ", " + Text(rec.compressorTitle);
    doc_.SetTitle(title);
  }
  reports_.push_back(std::move(r));
  pageCount_ += reports_.back().plot ? 3 : 2;
}

void ReportPdf::AddMap(const std::vector<std::string>& title, const CompressorMap& map,
                       const OperatingPoint* point, UnitSystem units, const MapLabels* labels) {
  Pages r;
  r.title = title;
  auto page = std::make_shared<MapPage>(MapPage{
      map, point != nullptr ? std::optional<OperatingPoint>(*point) : std::nullopt, units,
      labels != nullptr ? *labels : DefaultMapLabels(map, units)});
  r.map = std::move(page);
  if (reports_.empty()) doc_.SetTitle(std::string("VELOX report: ") + r.map->labels.title);
  reports_.push_back(std::move(r));
  ++pageCount_;
}

void ReportPdf::AddMapFigures(const std::vector<std::string>& lines) {
  if (reports_.empty() || !reports_.back().map || !reports_.back().text.empty()) {
    throw std::logic_error("AddMapFigures: the last page added is no map's");
  }
  reports_.back().text = lines;
  ++pageCount_;
}

void ReportPdf::Add(const CaseRecord& rec, const GasTable& gas, Routine routine,
                    const SimilarityResult& similarity) {
  std::vector<std::string> page = {"Similarity of the test to the specified operation", ""};
  for (const std::string& line : SimilarityTableLines(similarity, UnitSystem::kUs)) {
    page.push_back(line);
  }
  page.push_back("");
  page.push_back(similarity.Passes() ? "The test is similar at every point."
                                     : "The test is not similar at every point: it fails the "
                                       "code's limits where a verdict says so.");
  Add(rec, gas, routine);
  reports_.back().similarity = std::move(page);
  ++pageCount_;
}

std::string ReportPdf::Finish() {
  for (const Pages& r : reports_) {
    if (r.map) {
      NewPage(r.title);
      const MapPage& m = *r.map;
      DrawVectorMap(doc_, kMargin, kMargin, paper_.width - 2 * kMargin,
                    paper_.height - 2 * kMargin, m.map, m.point ? &*m.point : nullptr, m.labels,
                    m.units);
      if (!r.text.empty()) TextPage(r.title, r.text);
      continue;
    }
    TextPage(r.title, r.text);
    if (r.plot) {
      NewPage(r.title);
      const double width = paper_.width - 2 * kMargin;
      DrawVectorPlot(doc_, kMargin, kMargin, width, width * VectorPicture::kDisplayAspect,
                     r.curve, r.labels, r.pointCount);
    }
    if (!r.similarity.empty()) TextPage(r.title, r.similarity);
    TextPage(r.title, r.inputs);
  }
  reports_.clear();
  return doc_.Finish();
}

std::string BuildReportPdf(const CaseRecord& rec, const GasTable& gas, Routine routine,
                           Paper paper, const std::string& fontPath,
                           const RealGasDesign* realGas) {
  ReportPdf pdf(paper, fontPath);
  pdf.Add(rec, gas, routine, realGas);
  return pdf.Finish();
}

}  // namespace velox
