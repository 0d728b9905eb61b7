#pragma once
// The 640 x 200 one-bit graphics screen and its drawing primitives: a pixel viewport that
// clips every drawing, a logical coordinate window over it with y upwards, points, lines,
// circles, turtle strings and text in the 8 x 8 cells of the 80 x 25 grid. It only holds
// the picture; the console shows it (Console::EnterGraphicsMode) and PicturePng saves it.
//
// Beside the one-bit pixels it keeps what each pixel and each text cell belongs to (its
// layer) and the cells of the markers, for the forms that show the picture in colour; the
// pixels themselves are the same whatever the layers.
#include <array>
#include <cstdint>
#include <string_view>

#include "picture/ScreenGeometry.h"

namespace velox {

inline constexpr int kCellPixels = 8;                                // a text cell is 8 x 8 pixels
inline constexpr int kGraphicsRows = kGraphicsHeight / kCellPixels;  // 25
inline constexpr int kGraphicsCols = kGraphicsWidth / kCellPixels;   // 80

// What a pixel or a text cell of the plot belongs to. A colour form shows each layer in a
// colour of its own (picture/PictureView.h), a later layer over an earlier one.
enum class PictureLayer : std::uint8_t {
  kGrid,         // the grid lines inside the frame
  kFrame,        // the frame and the value labels
  kFirstCurve,   // the design (or manufacturer's) curve, its circles and its legend
  kSecondCurve,  // the actual (or test) curve, its squares and its legend
  kText,         // the titles and the x-axis title; whatever is drawn with no layer named
};
inline constexpr int kPictureLayers = 5;

class GraphicsScreen : public ScreenGeometry {
 public:
  // Eight pixels of one pixel row within one text column, bit 7 the leftmost.
  static constexpr int kBytesPerRow = kGraphicsWidth / 8;
  // The vertical radius of a circle is its horizontal one times this: the 640 x 200
  // screen's pixels are 2.4 times as high as they are wide on a 4:3 display.
  static constexpr double kCircleAspect = 5.0 / 12.0;

  GraphicsScreen() { Clear(); }

  // As graphics mode starts: every pixel off, no text, the viewport the whole screen, the
  // logical window the pixel coordinates themselves (y downwards), the cursor at the centre.
  void Clear();

  // Pixels in screen coordinates: x 0 to 639 from the left, y 0 to 199 from the top.
  // Pixels outside the screen read as off and are not written.
  bool Pixel(int x, int y) const;
  void SetPixel(int x, int y, bool on);
  // The eight pixels of text column `col` (1 to 80) in pixel row y, bit 7 the leftmost.
  std::uint8_t PixelByte(int col, int y) const;

  // The layer of what is drawn from now on: every pixel set and every text cell written
  // belongs to it. Clear makes it kText.
  void SetLayer(PictureLayer layer) { layer_ = layer; }
  PictureLayer layer() const { return layer_; }
  // The pixels of PixelByte(col, y) that `layer` set. A pixel set by several layers is in
  // each of them; one cleared (SetPixel off, a text cell) is in none.
  std::uint8_t LayerByte(PictureLayer layer, int col, int y) const;

  // The viewport: the pixel rectangle x1..x2, y1..y2 (inclusive, put in order, kept on the
  // screen) that every point, line, circle and turtle drawing is clipped to.
  void SetViewport(int x1, int y1, int x2, int y2);
  // The logical window: ScreenGeometry::SetWindow.

  // A point: sets the pixel (clipped) and puts the graphics cursor there.
  void Point(double x, double y);
  // A straight line, clipped; the cursor goes to its end.
  void Line(double x1, double y1, double x2, double y2);
  // A circle around (x, y) of `radius` logical x units (scaled vertically by kCircleAspect),
  // clipped; the cursor goes to its centre.
  void Circle(double x, double y, double radius);
  // A turtle string from the cursor, in pixels: U, D, L, R (up, down, left, right), E, F,
  // G, H (the diagonals up-right, down-right, down-left, up-left), each with an optional
  // count (1 when missing), and M x,y (to x,y, or by x,y when x has a sign); a B before a
  // command moves without drawing, an N draws and comes back. Blanks and semicolons
  // separate; anything else is skipped.
  void Draw(std::string_view turtle);
  // Text in code page 437 from text row `row`, column `col` (both 1-based) to the right;
  // characters past column 80 or outside the grid are dropped. A text cell hides what was
  // drawn there before (its pixels are cleared); drawing over it later sets pixels again.
  void Text(int row, int col, std::string_view text);
  // The text character of a cell, or -1 when no text was written there.
  int TextAt(int row, int col) const;
  // The layer a cell's text was written in (kText where there is none).
  PictureLayer TextLayer(int row, int col) const;

  // Marks the cell under the graphics cursor, when the cursor is inside the viewport, as a
  // marker's: a colour form shows `glyph` (code page 437) there in the colour of the
  // current layer in place of the cell's pixels. A cell keeps the mark of the topmost layer
  // that marked it (of one layer, the last mark); text written into it takes the mark away.
  void Mark(std::uint8_t glyph);
  // The same for the cell at text row `row`, column `col` (1-based), wherever it is.
  void MarkCell(int row, int col, std::uint8_t glyph);
  // The marker character of a cell, or -1 when it has none; and the layer that marked it.
  int MarkAt(int row, int col) const;
  PictureLayer MarkLayer(int row, int col) const;
  // The layers that marked a cell (LayerBit of each), also those whose mark a higher
  // layer's hides; 0 for none. Text written into the cell clears them.
  std::uint8_t MarkedBy(int row, int col) const;
  static constexpr std::uint8_t LayerBit(PictureLayer layer) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(layer));
  }

  // Whether the terminal shows the layers in colour (a colour video mode) or the one-bit
  // picture in white on black. Not part of the drawing: Clear leaves it, and two screens
  // with the same drawing are equal whichever they are shown in.
  void SetColoured(bool on) { coloured_ = on; }
  bool coloured() const { return coloured_; }

  // The graphics cursor in screen coordinates (the last point referenced).
  long cursorX() const { return curX_; }
  long cursorY() const { return curY_; }

  bool operator==(const GraphicsScreen& o) const;

 private:
  bool InViewport(long x, long y) const { return x >= vx1_ && x <= vx2_ && y >= vy1_ && y <= vy2_; }
  void Plot(long x, long y);
  // A line between two screen points, clipped to the viewport.
  void ScreenLine(double x1, double y1, double x2, double y2);
  void SetCursor(double x, double y);
  static std::size_t CellIndex(int row, int col) {
    return static_cast<std::size_t>((row - 1) * kGraphicsCols + (col - 1));
  }

  using Bits = std::array<std::uint8_t, kBytesPerRow * kGraphicsHeight>;
  using Cells = std::array<std::int16_t, kGraphicsRows * kGraphicsCols>;
  using CellLayers = std::array<PictureLayer, kGraphicsRows * kGraphicsCols>;
  Bits bits_{};
  Cells text_{};
  // The pixels each layer set, in the form of bits_; the layer of each text cell; the
  // marker character (or -1) of each cell, the layer that marked it and every layer that did.
  std::array<Bits, kPictureLayers> layerBits_{};
  CellLayers textLayer_{};
  Cells mark_{};
  CellLayers markLayer_{};
  std::array<std::uint8_t, kGraphicsRows * kGraphicsCols> markedBy_{};
  PictureLayer layer_ = PictureLayer::kText;
  bool coloured_ = false;
  long curX_ = 0, curY_ = 0;
};

}  // namespace velox
