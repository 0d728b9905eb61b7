// The graphics screen: viewport and logical window, clipping, the drawing primitives, text
// cells, layers and markers, and the braille view in white and in colour.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "picture/CellScreen.h"
#include "picture/GraphicsScreen.h"
#include "picture/PictureView.h"

namespace velox {
namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels SetPixels(const GraphicsScreen& g) {
  Pixels p;
  for (int y = 0; y < kGraphicsHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x)
      if (g.Pixel(x, y)) p.insert({x, y});
  return p;
}

// The plot's own geometry: pixels 200..600 x 4..164, logical 0..100 both ways.
GraphicsScreen PlotArea() {
  GraphicsScreen g;
  g.SetViewport(200, 4, 600, 164);
  g.SetWindow(0, 0, 100, 100);
  return g;
}

TEST(GraphicsTest, LogicalWindowRunsUpwardsOverTheViewport) {
  struct Case {
    double x, y;
    int px, py;
  } cases[] = {
      {0, 0, 200, 164},     {100, 100, 600, 4},     {0, 100, 200, 4},
      {100, 0, 600, 164},   {50, 50, 400, 84},      {10, 10, 240, 148},
      {25, 12.5, 300, 144}, {0.124, 0.3, 200, 164},  // rounded to the nearest pixel: 200.5 and
                                                     // 163.52
  };
  for (const Case& c : cases) {
    GraphicsScreen g = PlotArea();
    g.Point(c.x, c.y);
    EXPECT_EQ(SetPixels(g), (Pixels{{c.px, c.py}})) << c.x << "," << c.y;
    EXPECT_EQ(g.cursorX(), c.px);
    EXPECT_EQ(g.cursorY(), c.py);
  }
}

TEST(GraphicsTest, EverythingIsClippedToTheViewport) {
  GraphicsScreen g = PlotArea();
  g.Point(-1, 50);   // one logical unit left of the area
  g.Point(50, 101);  // above it
  EXPECT_TRUE(SetPixels(g).empty());
  EXPECT_EQ(g.cursorY(), 2);  // the cursor still moves there

  // A line from far outside on both sides: only its part inside the area is drawn.
  g.Line(-50, 50, 150, 50);
  Pixels p = SetPixels(g);
  ASSERT_EQ(p.size(), 401u);
  EXPECT_EQ(p.begin()->first, 200);
  EXPECT_EQ(p.rbegin()->first, 600);

  // A circle and a square marker at the corner keep only their quarter inside.
  GraphicsScreen c = PlotArea();
  c.Circle(0, 0, 1);
  c.Point(100, 100);
  c.Draw("BL4 U2 R8 D4 L8 U2");
  for (const auto& [x, y] : SetPixels(c)) {
    EXPECT_GE(x, 200);
    EXPECT_LE(x, 600);
    EXPECT_GE(y, 4);
    EXPECT_LE(y, 164);
  }
  EXPECT_TRUE(c.Pixel(204, 164));  // the circle's right end
  EXPECT_TRUE(c.Pixel(596, 4));    // the square's left edge meets the top
}

TEST(GraphicsTest, LinesFarOffTheScreenAreClippedBeforeTheyAreStepped) {
  GraphicsScreen g = PlotArea();
  // A million times the height of the area: through it, then away below. The time these
  // take is measured by BM_FarLinesClipped (bench/plot_bench.cpp).
  g.Line(50, 1e8, 50, -1e8);
  g.Line(0, 50, 1e9, 50.0000001);
  g.Line(1e300, 1e300, -1e300, -1e300);
  g.Line(0, 0, std::numeric_limits<double>::infinity(), 0);  // ignored
  EXPECT_TRUE(g.Pixel(400, 4));
  EXPECT_TRUE(g.Pixel(400, 164));
  EXPECT_TRUE(g.Pixel(200, 84));
  EXPECT_TRUE(g.Pixel(600, 84));
}

TEST(GraphicsTest, SquareMarkerTurtleString) {
  GraphicsScreen g;
  g.Point(300, 100);
  g.SetPixel(300, 100, false);  // only the marker itself
  g.Draw("BL4 U2 R8 D4 L8 U2");
  Pixels want;
  for (int x = 296; x <= 304; ++x) want.insert({x, 98}), want.insert({x, 102});
  for (int y = 98; y <= 102; ++y) want.insert({296, y}), want.insert({304, y});
  EXPECT_EQ(SetPixels(g), want);
  // It ends where it started drawing, four to the left of the point.
  EXPECT_EQ(g.cursorX(), 296);
  EXPECT_EQ(g.cursorY(), 100);
}

TEST(GraphicsTest, TurtleCommands) {
  struct Case {
    const char* turtle;
    Pixels pixels;
    int endX, endY;
  } cases[] = {
      {"R2", {{10, 10}, {11, 10}, {12, 10}}, 12, 10},
      {"d", {{10, 10}, {10, 11}}, 10, 11},
      {"BU3 L1", {{10, 7}, {9, 7}}, 9, 7},
      {"NE2;NH1 G1", {{10, 10}, {11, 9}, {12, 8}, {9, 9}, {9, 11}}, 9, 11},
      {"M 12,10", {{10, 10}, {11, 10}, {12, 10}}, 12, 10},
      {"BM-2,+1 F1", {{8, 11}, {9, 12}}, 9, 12},
      {"X Q R1", {{10, 10}, {11, 10}}, 11, 10},  // unknown commands are skipped
  };
  for (const Case& c : cases) {
    GraphicsScreen g;
    g.Point(10, 10);
    g.SetPixel(10, 10, false);
    g.Draw(c.turtle);
    EXPECT_EQ(SetPixels(g), c.pixels) << c.turtle;
    EXPECT_EQ(g.cursorX(), c.endX) << c.turtle;
    EXPECT_EQ(g.cursorY(), c.endY) << c.turtle;
  }
}

TEST(GraphicsTest, CircleMarkerIsFourPixelsWideAndFlattenedByTheAspect) {
  GraphicsScreen g = PlotArea();
  g.Circle(50, 50, 1);  // centre pixel (400, 84)
  const Pixels p = SetPixels(g);
  int minX = 999, maxX = 0, minY = 999, maxY = 0;
  for (const auto& [x, y] : p) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
    // Mirror-symmetric about the centre both ways.
    EXPECT_TRUE(p.count({800 - x, y}) && p.count({x, 168 - y})) << x << "," << y;
  }
  EXPECT_EQ(minX, 396);
  EXPECT_EQ(maxX, 404);
  EXPECT_EQ(minY, 82);  // 4 x 5/12 = 1.67 rounds to 2
  EXPECT_EQ(maxY, 86);
  EXPECT_FALSE(g.Pixel(400, 84));  // an outline, not a disc
  EXPECT_EQ(g.cursorX(), 400);
  EXPECT_EQ(g.cursorY(), 84);
}

TEST(GraphicsTest, TextCellsAreCutAtColumnEightyAndHideWhatWasDrawnBefore) {
  GraphicsScreen g;
  g.Line(0, 20, 639, 20);  // through text row 3
  g.Text(3, 77, "ABCDEFG");
  EXPECT_EQ(g.TextAt(3, 77), 'A');
  EXPECT_EQ(g.TextAt(3, 80), 'D');
  EXPECT_EQ(g.TextAt(4, 1), -1);  // nothing wraps onto the next row
  EXPECT_EQ(g.TextAt(3, 76), -1);
  EXPECT_FALSE(g.Pixel(77 * 8 - 8, 20));
  EXPECT_TRUE(g.Pixel(75 * 8, 20));
  g.Text(0, 1, "X");
  g.Text(26, 1, "X");
  g.Text(5, -1, "XYZ");
  EXPECT_EQ(g.TextAt(5, 1), 'Z');
  // Drawn after the text, pixels show again.
  g.Line(0, 21, 639, 21);
  EXPECT_TRUE(g.Pixel(632, 21));
}

TEST(GraphicsTest, EveryPixelOfACellLightsItsOwnBrailleDot) {
  // Dot k is bit k-1; dots 1, 2, 3, 7 down the left half, 4, 5, 6, 8 down the right.
  const int bit[4][2] = {{0, 3}, {1, 4}, {2, 5}, {6, 7}};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      GraphicsScreen g;
      g.SetPixel(8 * 4 + x, 8 * 2 + y, true);  // cell row 3, column 5
      EXPECT_EQ(BrailleDots(g, 3, 5), 1 << bit[y / 2][x / 4]) << x << "," << y;
      EXPECT_EQ(BrailleDots(g, 3, 4), 0);
    }
  }
  GraphicsScreen full;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) full.SetPixel(x, y, true);
  EXPECT_EQ(BrailleDots(full, 1, 1), 0xFF);
}

TEST(GraphicsTest, PictureCellsShowTheLayerThenTextThenBraille) {
  GraphicsScreen g;
  g.SetPixel(0, 0, true);
  g.SetPixel(8, 0, true);
  g.Text(1, 2, "A");
  CellScreen layer;
  layer.cells().fill(kSeeThrough);
  EXPECT_EQ(PictureCell(g, layer, 0), (DisplayCell{kBrailleGlyph + 1, kPictureAttr}));
  EXPECT_EQ(PictureCell(g, layer, 1), (DisplayCell{'A', kPictureAttr}));
  EXPECT_EQ(PictureCell(g, layer, 2), (DisplayCell{' ', kPictureAttr}));
  layer.Put(1, 1, Cell{'W', 0x1F});
  layer.Put(1, 2, Cell{0, 0x08});  // a shadow's character 0 is not see-through
  EXPECT_EQ(PictureCell(g, layer, 0), (DisplayCell{'W', 0x1F}));
  EXPECT_EQ(PictureCell(g, layer, 1), (DisplayCell{0, 0x08}));
  EXPECT_EQ(PictureRowUtf8(g, layer, 1).substr(0, 3), "W  ");
  layer.Put(1, 1, kSeeThrough);
  EXPECT_EQ(PictureRowUtf8(g, layer, 1).substr(0, 5), "\u2801  ");
  EXPECT_EQ(DisplayGlyphUtf8(kBrailleGlyph + 0xFF), "\u28FF");
}

TEST(GraphicsTest, LayersOfPixelsAndTextLieBesideTheOneBitPixels) {
  using L = PictureLayer;
  GraphicsScreen g;
  EXPECT_EQ(g.layer(), L::kText);
  g.SetLayer(L::kGrid);
  g.Line(0, 10, 639, 10);  // cell row 2
  g.SetLayer(L::kSecondCurve);
  g.SetPixel(5, 10, true);  // on the grid line, in both layers
  g.SetPixel(9, 11, true);  // cell column 2, alone
  EXPECT_EQ(g.LayerByte(L::kGrid, 1, 10), 0xFF);
  EXPECT_EQ(g.LayerByte(L::kSecondCurve, 1, 10), 0x04);
  EXPECT_EQ(g.LayerByte(L::kSecondCurve, 2, 11), 0x40);
  EXPECT_EQ(g.LayerByte(L::kFirstCurve, 1, 10), 0);
  EXPECT_EQ(g.PixelByte(1, 10), 0xFF);  // the pixels know no layers
  EXPECT_EQ(CellLayer(g, 2, 1), L::kSecondCurve);
  EXPECT_EQ(CellLayer(g, 2, 2), L::kSecondCurve);
  EXPECT_EQ(CellLayer(g, 2, 3), L::kGrid);
  EXPECT_EQ(CellLayer(g, 1, 1), std::nullopt);

  // A pixel turned off is in no layer; the cell is the grid's again.
  g.SetPixel(5, 10, false);
  g.SetPixel(5, 10, false);
  EXPECT_EQ(g.LayerByte(L::kSecondCurve, 1, 10), 0);
  EXPECT_EQ(g.LayerByte(L::kGrid, 1, 10), 0xFB);
  EXPECT_EQ(CellLayer(g, 2, 1), L::kGrid);

  // Text takes the current layer and clears the cell's pixels in every layer.
  g.SetLayer(L::kFirstCurve);
  g.Text(2, 2, "A");
  EXPECT_EQ(g.TextLayer(2, 2), L::kFirstCurve);
  EXPECT_EQ(g.TextLayer(2, 3), L::kText);
  EXPECT_EQ(g.LayerByte(L::kSecondCurve, 2, 11), 0);
  EXPECT_EQ(g.LayerByte(L::kGrid, 2, 10), 0);
  EXPECT_EQ(CellLayer(g, 2, 2), std::nullopt);

  // The same pixels drawn in other layers are another drawing with the same pixels; the
  // colour of the view is no part of the drawing, and Clear leaves it.
  GraphicsScreen plain;
  plain.Line(0, 10, 639, 10);
  plain.SetPixel(5, 10, false);
  plain.SetPixel(9, 11, true);
  plain.Text(2, 2, "A");
  for (int y = 0; y < kGraphicsHeight; ++y)
    for (int col = 1; col <= kGraphicsCols; ++col)
      ASSERT_EQ(plain.PixelByte(col, y), g.PixelByte(col, y)) << col << "," << y;
  EXPECT_FALSE(plain == g);
  GraphicsScreen shown = plain;
  shown.SetColoured(true);
  EXPECT_TRUE(shown == plain);
  shown.Clear();
  EXPECT_TRUE(shown.coloured());
  EXPECT_TRUE(shown == GraphicsScreen());

  g.Clear();
  EXPECT_EQ(g.layer(), L::kText);
  EXPECT_EQ(g.TextLayer(2, 2), L::kText);
  EXPECT_TRUE(g == GraphicsScreen());
}

TEST(GraphicsTest, MarksAreKeptInTheViewportAndTheLaterLayerWins) {
  using L = PictureLayer;
  GraphicsScreen g = PlotArea();
  g.SetLayer(L::kFirstCurve);
  g.Point(50, 50);  // pixel (400, 84): cell row 11, column 51
  g.Mark('o');
  EXPECT_EQ(g.MarkAt(11, 51), 'o');
  EXPECT_EQ(g.MarkLayer(11, 51), L::kFirstCurve);
  EXPECT_EQ(g.MarkAt(11, 52), -1);
  // A later layer's mark takes the cell; an earlier one's does not.
  g.SetLayer(L::kSecondCurve);
  g.Mark(254);
  g.SetLayer(L::kFirstCurve);
  g.Mark('o');
  EXPECT_EQ(g.MarkAt(11, 51), 254);
  EXPECT_EQ(g.MarkLayer(11, 51), L::kSecondCurve);
  // Both layers are known to have marked it, the hidden one too.
  EXPECT_EQ(g.MarkedBy(11, 51),
            GraphicsScreen::LayerBit(L::kFirstCurve) | GraphicsScreen::LayerBit(L::kSecondCurve));
  EXPECT_EQ(g.MarkedBy(11, 52), 0);
  // Outside the viewport (below the plot area, left of it): no mark.
  g.Point(50, -10);
  g.Mark('o');
  g.Point(-1, 50);
  g.Mark('o');
  for (int row = 1; row <= kGraphicsRows; ++row)
    for (int col = 1; col <= kGraphicsCols; ++col)
      if (row != 11 || col != 51) {
        ASSERT_EQ(g.MarkAt(row, col), -1) << row << "," << col;
      }
  // Text takes the mark away, with the layers that marked the cell.
  g.Text(11, 51, "x");
  EXPECT_EQ(g.MarkAt(11, 51), -1);
  EXPECT_EQ(g.MarkedBy(11, 51), 0);
  // A cell named by its row and column is marked wherever it is, the viewport's outside too.
  g.MarkCell(14, 1, ':');
  EXPECT_EQ(g.MarkAt(14, 1), ':');
  EXPECT_EQ(g.MarkedBy(14, 1), GraphicsScreen::LayerBit(L::kFirstCurve));
  g.MarkCell(26, 1, ':');  // off the grid: nothing
  g.MarkCell(14, 1, ' ');
  g.Point(0, 100);  // pixel (200, 4), the corner of the viewport
  g.Mark('o');
  EXPECT_EQ(g.MarkAt(1, 26), 'o');
  g.Clear();
  EXPECT_EQ(g.MarkAt(1, 26), -1);
  EXPECT_EQ(g.MarkedBy(14, 1), 0);
}

// One screen with a cell of each kind, seen in white and in colour. A marker shows as its
// character in both; in white the grid alone is plain white, the rest bright.
TEST(GraphicsTest, PictureCellsInColourTakeTheTopmostLayerOfTheirDotsTextOrMarker) {
  using L = PictureLayer;
  GraphicsScreen g;
  g.SetLayer(L::kGrid);
  g.Line(0, 0, 79, 0);  // a grid line along row 1, columns 1 to 10
  g.SetLayer(L::kFrame);
  g.SetPixel(8, 4, true);  // column 2
  g.SetLayer(L::kSecondCurve);
  g.SetPixel(0, 6, true);  // column 1: the second curve over the grid
  g.SetLayer(L::kFirstCurve);
  g.SetPixel(17, 6, true);  // column 3: the first curve over the grid
  g.SetPixel(27, 3, true);  // column 4: a circle's centre
  g.Point(27, 3);
  g.Mark('o');
  g.Text(1, 5, "D");
  g.Point(43, 1);  // column 6: both markers, the circle first
  g.Mark('o');
  g.SetLayer(L::kSecondCurve);
  g.Mark(254);
  g.SetLayer(L::kText);
  g.Text(1, 7, "T");
  CellScreen layer;
  layer.cells().fill(kSeeThrough);
  layer.Put(1, 8, Cell{'W', 0x1F});  // a window over the picture

  const auto braille = [&](int col) {
    return static_cast<std::uint16_t>(kBrailleGlyph + BrailleDots(g, 1, col));
  };
  struct Case {
    int col;
    DisplayCell white, colour;
  } cases[] = {
      {1, {braille(1), kPictureAttr}, {braille(1), 0x0B}},
      {2, {braille(2), kPictureAttr}, {braille(2), 0x07}},
      {3, {braille(3), kPictureAttr}, {braille(3), 0x0E}},
      {4, {'o', kPictureAttr}, {'o', 0x0E}},
      {5, {'D', kPictureAttr}, {'D', 0x0E}},
      {6, {254, kPictureAttr}, {254, 0x0B}},
      {7, {'T', kPictureAttr}, {'T', 0x0F}},
      {8, {'W', 0x1F}, {'W', 0x1F}},
      {9, {braille(9), kPictureGridAttr}, {braille(9), 0x08}},
      {11, {' ', kPictureAttr}, {' ', kBlankColourAttr}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureCell(g, layer, c.col - 1), c.white) << "column " << c.col;
    g.SetColoured(true);
    EXPECT_EQ(PictureCell(g, layer, c.col - 1), c.colour) << "column " << c.col << " in colour";
    g.SetColoured(false);
  }
  EXPECT_NE(braille(4), kBrailleGlyph);
  EXPECT_NE(braille(6), kBrailleGlyph);
  // The layers' colours: the grid and the frame dim, each curve bright in its own colour.
  EXPECT_EQ(LayerAttr(L::kGrid), 0x08);
  EXPECT_EQ(LayerAttr(L::kFrame), 0x07);
  EXPECT_EQ(LayerAttr(L::kFirstCurve), 0x0E);
  EXPECT_EQ(LayerAttr(L::kSecondCurve), 0x0B);
  EXPECT_EQ(LayerAttr(L::kText), 0x0F);
}

}  // namespace
}  // namespace velox
