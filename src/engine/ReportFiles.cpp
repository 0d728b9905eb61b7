#include "engine/ReportFiles.h"

#include <algorithm>

#include "engine/InputRules.h"
#include "engine/Plot.h"
#include "engine/Report.h"
#include "engine/VectorPlot.h"
#include "format/Letters.h"
#include "format/PrinterText.h"
#include "model/FaultPlace.h"
#include "picture/ConsoleFont.h"
#include "picture/GraphicsScreen.h"
#include "picture/PicturePng.h"

namespace velox {

ReportDocument::ReportDocument(ReportForm form, Paper paper) : form_(form) {
  if (form_ == ReportForm::kPdf) pdf_.emplace(paper);
}

void ReportDocument::Add(const CaseRecord& rec, const GasTable& gas, Routine routine,
                         const RealGasDesign* realGas) {
  if (pdf_) {
    pdf_->Add(rec, gas, routine, realGas);
  } else {
    const std::string raw = BuildReport(rec, gas, routine);
    bytes_ += form_ == ReportForm::kText ? PrinterStreamText(raw) : raw;
  }
  ++count_;
}

bool ReportDocument::AddMap(const std::vector<std::string>& title, const CompressorMap& map,
                            const OperatingPoint* point, UnitSystem units,
                            const MapLabels* labels) {
  if (!pdf_) return false;
  pdf_->AddMap(title, map, point, units, labels);
  return true;
}

void ReportDocument::Add(const CaseRecord& rec, const GasTable& gas, Routine routine,
                         const SimilarityResult& similarity) {
  if (!pdf_) {
    Add(rec, gas, routine);
    return;
  }
  pdf_->Add(rec, gas, routine, similarity);
  ++count_;
}

std::string ReportDocument::Finish() {
  if (pdf_) return pdf_->Finish();
  std::string bytes;
  bytes.swap(bytes_);
  return bytes;
}

bool HoldsCurve(const CaseRecord& rec, Routine routine) {
  if (rec.curvePointCount > 0) return true;
  auto typed = [](const auto& table) {
    for (int i = 1; i <= CaseRecord::kCurvePoints; ++i) {
      if (table[i][kTypedFlow] != 0 || table[i][kTypedPressure] != 0) return true;
    }
    return false;
  };
  return routine == Routine::kTestingPerformance ? typed(rec.testCurve) : typed(rec.designCurve);
}

VectorFormat PictureFormatOfName(std::string_view name) {
  const std::string up = UpperAscii(name);
  auto endsWith = [&](std::string_view ext) {
    return up.size() > ext.size() && up.compare(up.size() - ext.size(), ext.size(), ext) == 0;
  };
  return endsWith(".SVG") ? VectorFormat::kSvg
         : endsWith(".PDF") ? VectorFormat::kPdf
                            : VectorFormat::kPng;
}

std::optional<PictureSize> PictureSizeOf(std::string_view text) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  auto side = [](std::string_view digits) -> std::optional<int> {
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
    int v = 0;
    for (char c : digits) v = 10 * v + (c - '0');
    if (v < kPlotPictureMinSide || v > kPlotPictureMaxSide) return std::nullopt;
    return v;
  };
  const std::optional<int> w = side(text.substr(0, x)), h = side(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return PictureSize{*w, *h};
}

std::string PlotPictureBytes(const CaseRecord& rec, Routine routine, VectorFormat format,
                             std::optional<PictureSize> size) {
  const PlotLabels labels = routine == Routine::kTestingPerformance ? TestPlotLabels(rec)
                                                                    : PerformancePlotLabels(rec);
  if (format == VectorFormat::kPng && !size) {
    // The picture the screen shows: a fresh graphics screen, as graphics mode starts.
    GraphicsScreen g;
    DrawPlot(g, rec.designCurve, labels, rec.curvePointCount);
    const ConsoleFont font = LoadConsoleFont(DefaultFontPaths(), kPlacePlot);
    return EncodePicturePng(g, font, kPlacePlot);
  }
  const PictureSize s = size.value_or(PictureSize{kPlotPictureWidth, kPlotPictureHeight});
  return VectorPlotPicture(format, s.width, s.height, rec.designCurve, labels,
                           rec.curvePointCount);
}

}  // namespace velox
