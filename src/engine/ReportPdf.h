#pragma once
// The report as a PDF document. Page one holds the printed report as the text report lays it
// out (the same lines and columns, box drawing included) in the monospaced font embedded in
// the file, as text that can be searched and copied. Performance Analysis and Testing
// Performance add a page with the curve plot drawn as vectors. The last page lists every
// input the run used, with the fixed values of the calculations. Every page carries the
// title block of its case at the top (company, project, compressor, case, routine and the
// date of the run) and its number in the document at the foot ("page 2 of 3"). A compressor
// map gets a page of its own, with the title block it is given.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/Map.h"
#include "calc/OperatingPoint.h"
#include "engine/MapPlot.h"
#include "engine/Plot.h"
#include "engine/UnitSystem.h"
#include "engine/TestSimilarity.h"
#include "engine/RealGas.h"
#include "model/CaseRecord.h"
#include "model/GasTable.h"
#include "model/Routine.h"
#include "picture/VectorDocument.h"

namespace velox {

enum class Paper { kA4, kLetter };

// A sheet, portrait, in points (1/72 inch).
struct PaperSize {
  double width = 0, height = 0;
};
PaperSize PaperPoints(Paper paper);

// The paper of a locale name such as "en_US.UTF-8" or "de_DE@euro": Letter for the
// territories that use it (US, CA, MX, the Philippines and the countries of Central and
// South America that follow the US), A4 for every other and for names without a territory
// ("C", "POSIX").
Paper PaperOfLocale(std::string_view locale);
// The paper of the locale that decides paper sizes: LC_ALL, else LC_PAPER, else LANG (the
// first that is set and not empty).
Paper PaperFromEnvironment();

// Page one's lines: the report's printer bytes without the printer commands, code page 437
// as UTF-8, one entry per printed line without its line end, the form feed left out.
std::vector<std::string> ReportTextLines(const CaseRecord& rec, const GasTable& gas,
                                         Routine routine);

// The inputs page: every input of the routine's calculation as the run used it (defaults
// applied, temperatures as held), the gas, the fixed values of the calculation and the
// pressure ratios, one line each of at most 80 characters. A design's page names its
// property method and path: the program's own, or with `realGas` (the stages the run
// computed along a real-gas path) the real-gas ones and, stage by stage, the program's own
// head and discharge temperature against the path's.
std::vector<std::string> ReportInputLines(const CaseRecord& rec, const GasTable& gas,
                                          Routine routine,
                                          const RealGasDesign* realGas = nullptr);

// The title block of every page of a case's report: one line each, the fields the case has.
std::vector<std::string> ReportTitleLines(const CaseRecord& rec, Routine routine);

// The number of a page at its foot.
std::string PageNumberText(int page, int pages);

// A PDF document of one report after another, each on pages of its own.
class ReportPdf {
 public:
  // Throws RunTimeError at kPlacePrinter when the font cannot be read (75) or there is no
  // memory (7).
  explicit ReportPdf(Paper paper, const std::string& fontPath = kVectorFontPath);

  // The pages of the report of `routine`: the text, the plot (Performance Analysis and
  // Testing Performance, when the case has points) and the inputs. A report that fails
  // throws and adds no page.
  // `realGas`: a design's stages along a real-gas path, for its inputs page.
  void Add(const CaseRecord& rec, const GasTable& gas, Routine routine,
           const RealGasDesign* realGas = nullptr);
  // A page with the map (and the operating point, when given) drawn as vectors under the
  // title block `title`, after the pages added before; the labels over the map are
  // DefaultMapLabels unless given.
  void AddMap(const std::vector<std::string>& title, const CompressorMap& map,
              const OperatingPoint* point, UnitSystem units, const MapLabels* labels = nullptr);
  // A page of text after the map page added last (the figures of its operating point), under
  // the same title block. Throws std::logic_error when the last page added is no map's.
  void AddMapFigures(const std::vector<std::string>& lines);
  // The same with a page of the test's judgement by ASME PTC 10 after the plot: the
  // similarity checks of each point with their verdicts and the converted results, in US
  // units.
  void Add(const CaseRecord& rec, const GasTable& gas, Routine routine,
           const SimilarityResult& similarity);
  // The file's bytes: the pages are drawn now, when their count is known.
  std::string Finish();

 private:
  // What one report's pages show.
  struct Pages {
    std::vector<std::string> title;
    std::vector<std::string> text;
    bool plot = false;
    CurveTable curve{};
    PlotLabels labels;
    int pointCount = 0;
    std::vector<std::string> inputs;
    // A map page alone in place of the report's pages.
    std::shared_ptr<const MapPage> map;
    std::vector<std::string> similarity;  // the judgement's page; empty: none
  };
  void NewPage(const std::vector<std::string>& title);
  void TextPage(const std::vector<std::string>& title, const std::vector<std::string>& lines);

  PaperSize paper_;
  VectorDocument doc_;
  std::vector<Pages> reports_;
  int pages_ = 0;      // drawn so far
  int pageCount_ = 0;  // of the whole document
};

// The PDF of one report.
std::string BuildReportPdf(const CaseRecord& rec, const GasTable& gas, Routine routine,
                           Paper paper, const std::string& fontPath = kVectorFontPath,
                           const RealGasDesign* realGas = nullptr);

}  // namespace velox
