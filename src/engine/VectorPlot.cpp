#include "engine/VectorPlot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "model/FaultPlace.h"

namespace velox {
namespace {

// The margin of a picture around the screen, per unit of its shorter side.
constexpr double kPictureMargin = 0.02;
// The y axis's value labels end in the column before the frame's gap (the frame starts
// with column 26) and take at most six columns; its title is in the column before them.
constexpr int kYLabelLastCol = 24;
constexpr int kYLabelCells = 6;
constexpr int kYTitleFirstCol = 18;
constexpr int kMaxAxisDecimals = 9;
constexpr std::size_t kLongestFixedLabel = 12;

// Draws with the pen `solid` for as long as it lives: the layer's pen without its dashes.
class SolidPen {
 public:
  SolidPen(VectorPicture& s, const Pen& pen) : s_(s), pen_(pen) {
    if (pen_.dash > 0) s_.SetPen({.width = pen_.width, .grey = pen_.grey, .dash = 0});
  }
  ~SolidPen() {
    if (pen_.dash > 0) s_.SetPen(pen_);
  }
  SolidPen(const SolidPen&) = delete;
  SolidPen& operator=(const SolidPen&) = delete;

 private:
  VectorPicture& s_;
  Pen pen_;
};

}  // namespace

Pen PlotLayerPen(PlotLayer layer) {
  switch (layer) {
    case PlotLayer::kGrid:
      return {.width = 0.5, .grey = 0.6, .dash = 0};
    case PlotLayer::kSecondCurve:
      return {.width = 1, .grey = 0, .dash = 3};
    case PlotLayer::kFrame:
    case PlotLayer::kFirstCurve:
    case PlotLayer::kText:
      break;
  }
  return {.width = 1, .grey = 0, .dash = 0};
}

VectorCanvas::VectorCanvas(VectorPicture& picture) : PictureCanvas(picture) {
  SetLayer(PlotLayer::kFrame);
}

void VectorCanvas::SetLayer(PlotLayer layer) {
  pen_ = PlotLayerPen(layer);
  p_.SetPen(pen_);
}

void VectorCanvas::Circle(double x, double y, double radius) {
  SolidPen solid(p_, pen_);
  p_.Circle(x, y, radius);
}

void VectorCanvas::Square(double x, double y) {
  SolidPen solid(p_, pen_);
  p_.Square(x, y);
}

std::array<std::string, 11> AxisValueTexts(const std::array<double, 11>& values) {
  const double step = std::fabs(values[10] - values[0]) / 10;
  double largest = 0;
  for (double v : values) largest = std::max(largest, std::fabs(v));
  const bool spaced = step > 0 && std::isfinite(step);
  // The decimals that show the spacing to two significant digits; none for no spacing.
  const int most = spaced ? std::max(1 - static_cast<int>(std::floor(std::log10(step))), 0) : 0;
  std::array<std::string, 11> texts;
  char buf[400];
  // Too many decimals, or too many digits: the significant digits that show the spacing.
  auto general = [&] {
    int digits = 1;
    if (spaced && largest > 0) {
      digits = static_cast<int>(std::floor(std::log10(largest))) -
               static_cast<int>(std::floor(std::log10(step))) + 2;
    }
    digits = std::clamp(digits, 1, 17);
    for (std::size_t k = 0; k < values.size(); ++k) {
      const auto r = std::to_chars(buf, buf + sizeof buf, values[k], std::chars_format::general,
                                   digits);
      texts[k] = std::string(buf, r.ptr);
    }
    return texts;
  };
  if (most > kMaxAxisDecimals) return general();
  const double tolerance = 1e-9 * (spaced ? step : std::max(largest, 1.0));
  int decimals = 0;
  for (; decimals < most; ++decimals) {
    const double scale = std::pow(10.0, decimals);
    bool exact = true;
    for (double v : values) exact = exact && std::fabs(std::round(v * scale) / scale - v) <= tolerance;
    if (exact) break;
  }
  for (std::size_t k = 0; k < values.size(); ++k) {
    const auto r = std::to_chars(buf, buf + sizeof buf, values[k], std::chars_format::fixed,
                                 decimals);
    if (r.ec != std::errc() || static_cast<std::size_t>(r.ptr - buf) > kLongestFixedLabel) {
      return general();
    }
    texts[k] = std::string(buf, r.ptr);
    // No "-0" for a value that rounds to zero.
    if (texts[k][0] == '-' && texts[k].find_first_not_of("-0.") == std::string::npos) {
      texts[k].erase(0, 1);
    }
  }
  return texts;
}

void VectorCanvas::YValueLabels(const std::array<double, 11>& values) {
  const std::array<std::string, 11> texts = AxisValueTexts(values);
  yLabelCells_ = 0;
  for (int k = 0; k <= 10; ++k) {
    const std::string& t = texts[static_cast<std::size_t>(k)];
    p_.TextRight(YLabelRow(k), kYLabelLastCol, kYLabelCells, t);
    yLabelCells_ = std::max(yLabelCells_, std::min(static_cast<int>(t.size()), kYLabelCells));
  }
}

void DrawVectorPlot(VectorDocument& doc, double left, double top, double width, double height,
                    const CurveTable& curve, const PlotLabels& labels, int pointCount) {
  VectorPicture picture(doc, left, top, width, height);
  VectorCanvas canvas(picture);
  DrawPlot(canvas, curve, labels, pointCount);
  canvas.SetLayer(PlotLayer::kText);
  // Between the legend (at most column 17) and the widest value label.
  picture.TextUp(kYTitleFirstCol, kYLabelLastCol - canvas.yLabelCells(), YLabelRow(10),
                 YLabelRow(0), kPlotYAxisTitle);
  doc.Unclip();
}

std::string VectorPlotPicture(VectorFormat format, int width, int height,
                              const CurveTable& curve, const PlotLabels& labels, int pointCount,
                              const std::string& fontPath) {
  const double w = std::clamp(width, kPlotPictureMinSide, kPlotPictureMaxSide);
  const double h = std::clamp(height, kPlotPictureMinSide, kPlotPictureMaxSide);
  VectorDocument doc(format, w, h, kPlacePlot, fontPath);
  const double margin = kPictureMargin * std::min(w, h);
  DrawVectorPlot(doc, margin, margin, w - 2 * margin, h - 2 * margin, curve, labels, pointCount);
  return doc.Finish();
}

}  // namespace velox
