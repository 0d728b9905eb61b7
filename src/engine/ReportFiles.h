#pragma once
// The report and the curve plot of a case as the bytes of a file, for every front end: the
// command line writes them to a file or to standard output, the Python module to a file or
// back to its caller. The case has been taken through its routine before.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ReportPdf.h"
#include "model/CaseRecord.h"
#include "model/GasTable.h"
#include "model/Routine.h"
#include "picture/VectorDocument.h"

namespace velox {

// The forms of a report file.
enum class ReportForm {
  kText,          // readable text: the printed lines, code page 437 as UTF-8, CR LF, form feeds
  kPrinterBytes,  // the printer's own bytes (ESC/P, code page 437)
  kPdf,           // a PDF document (ReportPdf)
};

// The reports of one case after another in one file of `form`.
class ReportDocument {
 public:
  // Throws RunTimeError at kPlacePrinter when a PDF's font cannot be read (75).
  ReportDocument(ReportForm form, Paper paper);

  // The report of `routine` for the case; one that fails (the plot's scales, a gas table
  // too small) throws its RunTimeError and leaves the document as it was.
  // `realGas`: a design's stages along a real-gas path, for the PDF's inputs page (the
  // printed report is the program's own alone).
  void Add(const CaseRecord& rec, const GasTable& gas, Routine routine,
           const RealGasDesign* realGas = nullptr);
  // A page of the map (ReportPdf::AddMap) in a PDF; a text form has no pictures and takes
  // none. Whether the page was added.
  bool AddMap(const std::vector<std::string>& title, const CompressorMap& map,
              const OperatingPoint* point, UnitSystem units, const MapLabels* labels = nullptr);
  // A PDF's report of a test with the page of its judgement (ReportPdf::Add); the text
  // forms have no such page and take the report alone.
  void Add(const CaseRecord& rec, const GasTable& gas, Routine routine,
           const SimilarityResult& similarity);
  // How many reports were added.
  int count() const { return count_; }
  // The file's bytes: a text's gathered since the last call, a PDF's once.
  std::string Finish();

 private:
  ReportForm form_;
  std::optional<ReportPdf> pdf_;
  std::string bytes_;
  int count_ = 0;
};

// Whether the case holds a curve for the plot of `routine` (Performance Analysis or Testing
// Performance): points counted in its file, or a point typed in the routine's curve table.
// Without one the curve screen would fill in its default curve, which is no plot of the case.
bool HoldsCurve(const CaseRecord& rec, Routine routine);

// The form of a plot picture named `name`: .svg and .pdf (in any letter case) are drawn as
// vectors; every other name, and none, is PNG.
VectorFormat PictureFormatOfName(std::string_view name);

// The sides of a plot picture drawn as vectors.
struct PictureSize {
  int width = 0, height = 0;
};
// "WxH" (or "WXH"): two whole numbers, each kPlotPictureMinSide to kPlotPictureMaxSide;
// nothing for any other text.
std::optional<PictureSize> PictureSizeOf(std::string_view text);

// The plot of `routine` for the case as a file of `format`. A PNG without a size is the
// picture of the screen (a fresh graphics screen, 640 x 400 pixels with the console font);
// every other picture is drawn as vectors, `size` or 800 x 600. Throws RunTimeError at
// kPlacePlot (no font, no memory) or as DrawPlot does.
std::string PlotPictureBytes(const CaseRecord& rec, Routine routine, VectorFormat format,
                             std::optional<PictureSize> size = std::nullopt);

}  // namespace velox
