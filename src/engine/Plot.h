#pragma once
// The performance curve plot: discharge pressure against inlet volume flow on a framed
// 10 x 10 grid with value labels, a circle on every point of the first curve and a square
// on every point of the second, the points of each curve joined in table order, drawn into
// a graphics screen. The screens show it (output/PlotView.h); the command line saves it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/CaseRecord.h"
#include "model/FaultPlace.h"
#include "picture/GraphicsScreen.h"

namespace velox {

// A curve table: point i = 1 to 10 (slot 0 unused), column 1 the flow, 2 the first curve's
// pressure, 3 the second curve's.
using CurveTable = decltype(CaseRecord::designCurve);
// plotLabels 1 to 5: the title, the subtitle, the x-axis title, the first curve's and the
// second curve's legend; slot 0 unused.
using PlotLabels = std::array<std::string, 6>;

// The scales of a plot of points 1 to pointCount.
struct PlotScale {
  double xmin = 0, xmax = 0, xrange = 0;
  double ymin = 0, ymax = 0, yrange = 0;
  double y3min = 0, y3max = 0;
  // Column 3 of point 1 is not 0: the legend names the second curve.
  bool squareLegend = false;
  // Not y3max = 0 and y3min = 0: the second curve's points get their markers.
  bool secondMarkers = false;
};

// The data range of points 1 to pointCount (at most 10; point 1 always starts the range).
// An axis whose range comes out 0 or next to it (one distinct flow, or every plotted
// pressure the same but for rounding: at most 10^-9 of the axis's largest magnitude)
// is given 10 % of its value around it (-1 to 1 around 0), so that its points show in
// the middle of the plot and nothing divides by zero.
PlotScale CurveScale(const CurveTable& curve, int pointCount);

// What the plot is drawn with: the primitives of the 640 x 200 graphics screen (a pixel
// viewport, a logical window over it with y upwards, lines, points, circles, text in the
// 8 x 8 cells of the 80 x 25 grid) and the square marker. The graphics screen is one
// canvas; a vector form of the same drawing is another.
// The parts of the drawing are the layers of the picture: grid, frame, first curve, second
// curve, text.
using PlotLayer = PictureLayer;

// The text row of the value label of grid line k of the y axis (0 the bottom of the frame).
inline constexpr int YLabelRow(int k) { return 21 - 2 * k; }

class PlotCanvas {
 public:
  PlotCanvas() = default;
  PlotCanvas(const PlotCanvas&) = delete;
  PlotCanvas& operator=(const PlotCanvas&) = delete;
  virtual ~PlotCanvas() = default;

  // What the following drawing belongs to.
  virtual void SetLayer(PlotLayer layer) = 0;
  // As GraphicsScreen::SetViewport and SetWindow.
  virtual void SetViewport(int x1, int y1, int x2, int y2) = 0;
  virtual void SetWindow(double x1, double y1, double x2, double y2) = 0;
  // In logical coordinates, clipped to the viewport.
  virtual void Line(double x1, double y1, double x2, double y2) = 0;
  virtual void Point(double x, double y) = 0;
  // A circle of `radius` logical x units (flattened by GraphicsScreen::kCircleAspect).
  virtual void Circle(double x, double y, double radius) = 0;
  // The second curve's marker: an 8 x 4 pixel rectangle centred on (x, y).
  virtual void Square(double x, double y) = 0;
  // Text in code page 437 from text row `row`, column `col`, cut at column 80.
  virtual void Text(int row, int col, std::string_view text) = 0;
  // The value labels of the y axis: values[k] beside grid line k (k = 0 the bottom of the
  // frame, 10 its top), in text row 21 - 2k. The screen's are whole numbers in the five
  // columns from column 19 (mask "#####").
  virtual void YValueLabels(const std::array<double, 11>& values);
  // Every marker is drawn. A form that shows a marker as one character of its cell shows a
  // cell that holds both curves' markers as a character of its own, and says so on legend
  // row `legendRow`; a form that draws each marker whole needs nothing.
  virtual void MarkersDrawn(int /*legendRow*/) {}
};

// A picture as a canvas: the primitives that the graphics screen and its vector form share
// are passed on as they are; the layers and the markers are each form's own.
template <class Picture>
class PictureCanvas : public PlotCanvas {
 public:
  explicit PictureCanvas(Picture& picture) : p_(picture) {}
  void SetViewport(int x1, int y1, int x2, int y2) override { p_.SetViewport(x1, y1, x2, y2); }
  void SetWindow(double x1, double y1, double x2, double y2) override {
    p_.SetWindow(x1, y1, x2, y2);
  }
  void Line(double x1, double y1, double x2, double y2) override { p_.Line(x1, y1, x2, y2); }
  void Point(double x, double y) override { p_.Point(x, y); }
  void Text(int row, int col, std::string_view text) override { p_.Text(row, col, text); }

 protected:
  Picture& p_;
};

// The graphics screen as a canvas: each primitive drawn in its pixels, in the layer set
// last; the cell of each marker's centre (a circle's or a square's) marked with 'o' or
// the square of code page 437. A cell that both curves marked is marked again, in the text
// layer, with kBothMarkers, and the legend row then reads kBothMarkersLegend (marks too,
// so that only the forms that show marks show it: the pixels hold both markers whole).
inline constexpr std::uint8_t kBothMarkers = 8;  // code page 437: a square around a circle
inline constexpr std::string_view kBothMarkersLegend = "\x08: Circle+Square";
class GraphicsCanvas : public PictureCanvas<GraphicsScreen> {
 public:
  using PictureCanvas::PictureCanvas;
  void SetLayer(PlotLayer layer) override { p_.SetLayer(layer); }
  void Circle(double x, double y, double radius) override;
  void Square(double x, double y) override;
  void MarkersDrawn(int legendRow) override;
};

// Draws the plot: the viewport and logical window, frame and grid, legend, points and
// markers, lines, value labels and the x-axis title. Texts are cut at column 80.
void DrawPlot(PlotCanvas& canvas, const CurveTable& curve, const PlotLabels& labels,
              int pointCount);
// The same into the pixels of `g`.
void DrawPlot(GraphicsScreen& g, const CurveTable& curve, const PlotLabels& labels, int pointCount);

// The labels of the two plots.
PlotLabels PerformancePlotLabels(const CaseRecord& rec);
PlotLabels TestPlotLabels(const CaseRecord& rec);

}  // namespace velox
