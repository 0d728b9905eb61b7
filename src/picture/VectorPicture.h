#pragma once
// The primitives of the 640 x 200 graphics screen (picture/GraphicsScreen.h) drawn as vectors
// onto a page of a VectorDocument: the same pixel viewport, logical window, lines, points,
// circles and text cells, at any size. The screen is laid out as a 4:3 display shows it
// (each pixel 2.4 times as high as it is wide), so that a circle of the screen is round; it
// is fitted into a rectangle of the page and centred there. Instead of a pixel a point is a
// small dot, and the square marker is a real square.
#include <string_view>

#include "picture/GraphicsScreen.h"
#include "picture/ScreenGeometry.h"
#include "picture/VectorDocument.h"

namespace velox {

class VectorPicture : public ScreenGeometry {
 public:
  // Height over width of the screen as it is shown.
  static constexpr double kDisplayAspect = 3.0 / 4.0;
  // The side of the square marker and the radius of a point, in pixel widths.
  static constexpr double kSquareSide = 8;
  static constexpr double kPointRadius = 0.75;

  // The screen fitted into the rectangle (left, top, width, height) of the document's
  // current page, as graphics mode starts: the viewport the whole screen and no window.
  VectorPicture(VectorDocument& doc, double left, double top, double width, double height);

  // The page rectangle of the screen.
  double left() const { return left_; }
  double top() const { return top_; }
  double width() const { return kGraphicsWidth * px_; }
  double height() const { return kGraphicsHeight * py_; }
  // The page point of a screen point; pixel x lies at the middle of its pixel.
  double PageX(double screenX) const { return left_ + (screenX + 0.5) * px_; }
  double PageY(double screenY) const { return top_ + (screenY + 0.5) * py_; }

  // How the following lines are stroked: width and dash in pixel widths, grey 0 black to
  // 1 white.
  void SetPen(const Pen& pen);

  // As GraphicsScreen.
  void SetViewport(int x1, int y1, int x2, int y2);
  void Line(double x1, double y1, double x2, double y2);
  // A point, a circle and a square whose centre lies in the viewport are drawn whole, also
  // where they reach over its edge (a marker on the frame); one centred outside it is cut at
  // the viewport.
  void Point(double x, double y);
  void Circle(double x, double y, double radius);
  // A square of kSquareSide pixel widths centred on (x, y), in logical coordinates.
  void Square(double x, double y);
  // Code page 437 text in the cells of text row `row` from column `col`; characters past
  // column 80 or outside the grid are dropped. The cells hide what was drawn there before.
  void Text(int row, int col, std::string_view text);
  // UTF-8 text in text row `row`, right-aligned to end with column `lastCol`, in at most
  // `cells` cells: a longer text is set smaller to fit them. Not clipped to the viewport.
  void TextRight(int row, int lastCol, int cells, std::string_view utf8);
  // UTF-8 text read upwards in the text columns `firstCol` to `lastCol`, its characters as
  // high as 70 % of their width (a gap either side) but no larger than the text of the
  // cells, centred on them and on the middle of the rows `firstRow` to `lastRow`, and set
  // smaller when longer than those rows. Not clipped to the viewport.
  void TextUp(int firstCol, int lastCol, int firstRow, int lastRow, std::string_view utf8);

 private:
  void ClipToViewport();
  // Whether the screen point lies in the viewport (to within a pixel).
  bool InViewport(double sx, double sy) const;

  VectorDocument& doc_;
  double left_ = 0, top_ = 0;
  double px_ = 1, py_ = 1;  // page units per pixel, across and down
  Pen pen_;
};

}  // namespace velox
