#include "engine/Plot.h"

#include <algorithm>
#include <cmath>

#include "format/NumberFormat.h"
#include "model/Checked.h"
#include "model/RunTimeError.h"

namespace velox {
namespace {

// The plot area in pixels, and its logical coordinates.
constexpr int kViewLeft = 200, kViewTop = 4, kViewRight = 600, kViewBottom = 164;
constexpr double kLogical = 100;

// The second curve's marker: an 8 x 4 rectangle centred on the point.
constexpr const char* kSquare = "BL4 U2 R8 D4 L8 U2";
// The characters of the markers' cells in the colour form: a small circle and a square.
constexpr std::uint8_t kCircleMark = 'o';
constexpr std::uint8_t kSquareMark = 254;
constexpr const char* kValueMask = "#####";
// The legend row of a cell that holds both curves' markers, under the second curve's.
constexpr int kBothMarkersRow = 14;

// A range at most this part of the axis's largest magnitude is no range: its labels would
// all read the same and its points lie on the frame (a flat curve computed as 40 and
// 40.00000000000001).
constexpr double kNoRange = 1e-9;

// An axis of no range gets 10 % of its value around it, or -1 to 1 around 0.
void Widen(double& min, double& max, double& range) {
  if (range > kNoRange * std::max(std::fabs(min), std::fabs(max))) return;
  const double v = min;
  double half = std::fabs(v) / 20;
  if (!(half > 0) || !std::isfinite(half)) half = 1;
  min = v - half;
  max = v + half;
  range = max - min;
  if (!(range > 0)) {
    min = v - 1;
    max = v + 1;
    range = max - min;
  }
}

int Points(int pointCount) {
  return std::clamp(pointCount, 0, CaseRecord::kCurvePoints);
}

}  // namespace

PlotScale CurveScale(const CurveTable& curve, int pointCount) {
  const int n = Points(pointCount);
  PlotScale s;
  s.xmin = s.xmax = curve[1][1];
  double y2min = curve[1][2], y2max = curve[1][2];
  s.y3min = s.y3max = curve[1][3];
  s.squareLegend = curve[1][3] != 0;
  for (int i = 1; i <= n; ++i) {
    const auto& p = curve[static_cast<std::size_t>(i)];
    if (p[1] < s.xmin) s.xmin = p[1];
    if (p[1] > s.xmax) s.xmax = p[1];
    if (p[2] < y2min) y2min = p[2];
    if (p[2] > y2max) y2max = p[2];
    if (p[3] < s.y3min) s.y3min = p[3];
    if (p[3] > s.y3max) s.y3max = p[3];
  }
  if (s.y3max == 0 && s.y3min == 0) s.y3min = y2min;
  s.ymax = s.y3max < y2max ? y2max : s.y3max;
  s.ymin = s.y3min > y2min ? y2min : s.y3min;
  // Values of a hand-made case file can be as large as a double holds: a range or a point
  // beyond it is an overflow, never an infinite coordinate or label.
  s.xrange = CheckFinite(s.xmax - s.xmin, kPlacePlotScale);
  s.yrange = CheckFinite(s.ymax - s.ymin, kPlacePlotScale);
  s.secondMarkers = !(s.y3max == 0 && s.y3min == 0);
  Widen(s.xmin, s.xmax, s.xrange);
  Widen(s.ymin, s.ymax, s.yrange);
  return s;
}

void DrawPlot(PlotCanvas& g, const CurveTable& curve, const PlotLabels& labels, int pointCount) {
  const int n = Points(pointCount);
  const PlotScale s = CurveScale(curve, pointCount);

  g.SetViewport(kViewLeft, kViewTop, kViewRight, kViewBottom);
  g.SetWindow(0, 0, kLogical, kLogical);

  // Frame, then the grid lines at every tenth.
  g.SetLayer(PlotLayer::kFrame);
  g.Line(0, 0, 0, 100);
  g.Line(0, 100, 100, 100);
  g.Line(100, 100, 100, 0);
  g.Line(100, 0, 0, 0);
  g.SetLayer(PlotLayer::kGrid);
  for (int k = 1; k <= 9; ++k) {
    g.Line(10 * k, 0, 10 * k, 100);
    g.Line(0, 10 * k, 100, 10 * k);
  }

  // Legend.
  g.SetLayer(PlotLayer::kText);
  g.Text(2, 1, labels[1]);
  g.Text(4, 1, labels[2]);
  g.SetLayer(PlotLayer::kFirstCurve);
  g.Text(9, 1, "Circle:");
  g.Text(10, 2, labels[4]);
  if (s.squareLegend) {
    g.SetLayer(PlotLayer::kSecondCurve);
    g.Text(11, 1, "Square:");
    g.Text(12, 2, labels[5]);
  }

  // Points with their markers.
  std::array<double, CaseRecord::kCurvePoints + 1> x{}, y2{}, y3{};
  for (int i = 1; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    x[k] = CheckedDivide(100 * (curve[k][1] - s.xmin), s.xrange, kPlacePlotScale);
    y2[k] = CheckedDivide(100 * (curve[k][2] - s.ymin), s.yrange, kPlacePlotScale);
    y3[k] = CheckedDivide(100 * (curve[k][3] - s.ymin), s.yrange, kPlacePlotScale);
    g.SetLayer(PlotLayer::kFirstCurve);
    g.Point(x[k], y2[k]);
    g.Circle(x[k], y2[k], 1);
    if (s.secondMarkers) {
      g.SetLayer(PlotLayer::kSecondCurve);
      g.Point(x[k], y3[k]);
      g.Square(x[k], y3[k]);
    }
  }

  g.MarkersDrawn(kBothMarkersRow);

  // Each curve's points joined in table order.
  g.SetLayer(PlotLayer::kFirstCurve);
  for (int i = 2; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    g.Line(x[k - 1], y2[k - 1], x[k], y2[k]);
  }
  g.SetLayer(PlotLayer::kSecondCurve);
  for (int i = 2; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    g.Line(x[k - 1], y3[k - 1], x[k], y3[k]);
  }

  // Value labels: the y axis beside the grid lines, the x axis staggered over two rows.
  g.SetLayer(PlotLayer::kFrame);
  std::array<double, 11> yValues{};
  for (int k = 0; k <= 10; ++k) {
    yValues[static_cast<std::size_t>(k)] = CheckFinite(s.ymin + s.yrange * k / 10, kPlacePlotScale);
  }
  g.YValueLabels(yValues);
  for (int k = 0; k <= 10; ++k)
    g.Text(k % 2 == 0 ? 22 : 23, 23 + 5 * k,
           FormatMask(CheckFinite(s.xmin + s.xrange * k / 10, kPlacePlotScale), kValueMask));

  g.SetLayer(PlotLayer::kText);
  g.Text(24, 40, labels[3]);
}

void PlotCanvas::YValueLabels(const std::array<double, 11>& values) {
  for (int k = 0; k <= 10; ++k) {
    Text(YLabelRow(k), 19, FormatMask(values[static_cast<std::size_t>(k)], kValueMask));
  }
}

void DrawPlot(GraphicsScreen& g, const CurveTable& curve, const PlotLabels& labels,
              int pointCount) {
  GraphicsCanvas canvas(g);
  DrawPlot(canvas, curve, labels, pointCount);
}

void GraphicsCanvas::Circle(double x, double y, double radius) {
  p_.Circle(x, y, radius);  // the cursor ends on the centre
  p_.Mark(kCircleMark);
}

void GraphicsCanvas::Square(double, double) {
  // From the graphics cursor, which the point before put on the centre.
  p_.Mark(kSquareMark);
  p_.Draw(kSquare);
}

void GraphicsCanvas::MarkersDrawn(int legendRow) {
  constexpr std::uint8_t kBoth = GraphicsScreen::LayerBit(PlotLayer::kFirstCurve) |
                                 GraphicsScreen::LayerBit(PlotLayer::kSecondCurve);
  const PlotLayer was = p_.layer();
  p_.SetLayer(PlotLayer::kText);
  bool shared = false;
  for (int row = 1; row <= kGraphicsRows; ++row) {
    for (int col = 1; col <= kGraphicsCols; ++col) {
      if ((p_.MarkedBy(row, col) & kBoth) != kBoth) continue;
      p_.MarkCell(row, col, kBothMarkers);
      shared = true;
    }
  }
  if (shared) {
    for (std::size_t i = 0; i < kBothMarkersLegend.size(); ++i)
      p_.MarkCell(legendRow, 1 + static_cast<int>(i),
                  static_cast<std::uint8_t>(kBothMarkersLegend[i]));
  }
  p_.SetLayer(was);
}

PlotLabels PerformancePlotLabels(const CaseRecord& rec) {
  return {"",
          "PERFORMANCE CURVE",
          rec.compressorTitle,
          "Flow Rate [ICFM]",
          "Design Pd [psia]",
          "Actual Pd [psia]"};
}

PlotLabels TestPlotLabels(const CaseRecord& rec) {
  return {"", "TEST PERFORMANCE CURVE", rec.compressorTitle, "Flow Rate [ICFM]", "Test Pd [psia]",
          ""};
}

}  // namespace velox
