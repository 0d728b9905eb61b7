#pragma once
// The curve plot as vectors: DrawPlot onto a VectorPicture, with the same axes, ranges, grid,
// labels and legend as the screen plot, each part in a line style of its own: the grid thin
// and grey, the frame and the first curve solid, the second curve dashed, the markers solid.
// For the plot page of the PDF report and for the plot pictures of the command line.
#include <array>
#include <string>

#include "engine/Plot.h"
#include "picture/VectorDocument.h"
#include "picture/VectorPicture.h"

namespace velox {

// The line style of each part of the plot; widths and dashes in pixel widths of the screen.
Pen PlotLayerPen(PlotLayer layer);

// The vector picture as a canvas: each primitive drawn as vectors in the pen of its layer.
class VectorCanvas : public PictureCanvas<VectorPicture> {
 public:
  explicit VectorCanvas(VectorPicture& picture);
  void SetLayer(PlotLayer layer) override;
  // The markers are outlined solid in a dashed layer too.
  void Circle(double x, double y, double radius) override;
  void Square(double x, double y) override;
  // Each value to the decimals the axis needs (AxisValueTexts), right-aligned in the six
  // columns before the frame's.
  void YValueLabels(const std::array<double, 11>& values) override;
  // The columns the widest value label takes (0 before the labels are drawn).
  int yLabelCells() const { return yLabelCells_; }

 private:
  Pen pen_;
  int yLabelCells_ = 0;
};

// The texts of an axis's values, evenly spaced as the grid lines are: each value to as few
// decimals as show every value exactly (to within 10^-9 of the spacing), and no more than
// show the spacing to two significant digits. Where that takes more than nine decimals or
// more than twelve characters, the values in the significant digits that show the spacing.
std::array<std::string, 11> AxisValueTexts(const std::array<double, 11>& values);

// The title of the y axis, read upwards beside its labels.
inline constexpr const char* kPlotYAxisTitle = "Discharge Pressure [psia]";

// The plot drawn into the rectangle (left, top, width, height) of the document's current
// page, the screen fitted in with its proportions and centred.
void DrawVectorPlot(VectorDocument& doc, double left, double top, double width, double height,
                    const CurveTable& curve, const PlotLabels& labels, int pointCount);

// The sides of a plot picture: pixels for PNG and SVG, points (1/72 inch) for PDF.
inline constexpr int kPlotPictureWidth = 800;
inline constexpr int kPlotPictureHeight = 600;
inline constexpr int kPlotPictureMinSide = 64;
inline constexpr int kPlotPictureMaxSide = 8192;

// The plot as a file of `format` (SVG, a one-page PDF, PNG), width x height on white with a
// narrow margin. Throws RunTimeError at kPlacePlot (the font cannot be read, no memory) or
// as DrawPlot does.
std::string VectorPlotPicture(VectorFormat format, int width, int height,
                              const CurveTable& curve, const PlotLabels& labels, int pointCount,
                              const std::string& fontPath = kVectorFontPath);

}  // namespace velox
