// The curve plot: scales, the drawn picture pixel by pixel and as braille, labels.
//
// The golden blocks are the picture of one known plot as the terminal shows it, in white
// and in colour. After a deliberate change of the plot, rewrite them with
//   VELOX_UPDATE_GOLDEN=1 build/release/unit_engine --gtest_filter='PlotTest.Braille*'
// (the run then fails on purpose), review them and run the tests again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "calc/Performance.h"
#include "model/RunTimeError.h"
#include "engine/Plot.h"
#include "picture/PictureView.h"
#include "support/PlotCases.h"
#include "support/VeloxTest.h"
#include "support/WorkedCases.h"

namespace velox {
namespace {

namespace fs = std::filesystem;
using namespace testkit;

// The text of cells (row, col) to (row, col + len - 1); '.' where a cell holds no text.
std::string TextOf(const GraphicsScreen& g, int row, int col, int len) {
  std::string s;
  for (int c = col; c < col + len; ++c) {
    const int t = g.TextAt(row, c);
    s += t < 0 ? '.' : static_cast<char>(t);
  }
  return s;
}

int PixelsBelowThePlotArea(const GraphicsScreen& g) {
  int n = 0;
  for (int y = 165; y < kGraphicsHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x) n += g.Pixel(x, y);
  return n;
}

TEST(PlotTest, RangesAndScales) {
  struct Case {
    const char* what;
    CurveTable curve;
    int n;
    double xmin, xmax, ymin, ymax;
    bool squareLegend, secondMarkers;
  } cases[] = {
      {"performance", kPerformance, 5, 4000, 8000, 90.5, 120, true, true},
      {"two test points", Curve({{1000, 50, 0}, {2000, 80, 0}}), 2, 1000, 2000, 50, 80, false,
       true},
      {"decreasing flows", Curve({{3000, 100, 90}, {2000, 120, 110}, {1000, 130, 125}}), 3, 1000,
       3000, 90, 130, true, true},
      {"first second-curve value 0", Curve({{1000, 100, 0}, {2000, 90, 80}}), 2, 1000, 2000, 0, 100,
       false, true},
      {"second curve above the first", Curve({{1000, 100, 140}, {2000, 90, 120}}), 2, 1000, 2000,
       90, 140, true, true},
      {"only the points counted", Curve({{1000, 100, 90}, {2000, 200, 180}, {9000, 900, 900}}), 2,
       1000, 2000, 90, 200, true, true},
      {"point 1 even with no points", Curve({{1000, 100, 90}, {2000, 200, 180}}), 0, 950, 1050, 90,
       100, true, true},
      // Points 3 to 10 hold zeros; a count beyond 10 stops there.
      {"more than ten points", Curve({{1000, 100, 90}, {2000, 200, 180}}), 12, 0, 2000, 0, 200,
       true, true},
      // No range: 10 % of the value around it, or -1 to 1 around 0.
      {"one point", Curve({{5000, 100, 95}}), 1, 4750, 5250, 95, 100, true, true},
      {"one test point", Curve({{5000, 100, 0}}), 1, 4750, 5250, 95, 105, false, true},
      {"one flow twice", Curve({{2000, 100, 90}, {2000, 110, 95}}), 2, 1900, 2100, 90, 110, true,
       true},
      {"all pressures equal", Curve({{1000, 100, 100}, {2000, 100, 100}}), 2, 1000, 2000, 95, 105,
       true, true},
      {"all test pressures equal", Curve({{1000, 100, 0}, {2000, 100, 0}}), 2, 1000, 2000, 95, 105,
       false, true},
      // A range tiny against its values is no range either.
      {"pressures equal but for rounding", Curve({{1000, 100, 100 + 1e-12}, {2000, 100, 100}}),
       2, 1000, 2000, 95, 105, true, true},
      {"flows equal but for rounding", Curve({{2000, 100, 90}, {2000 + 1e-9, 110, 95}}), 2,
       1900, 2100, 90, 110, true, true},
      {"nothing entered", Curve({}), 0, -1, 1, -1, 1, false, false},
      {"zero flow", Curve({{0, 100, 90}}), 1, -1, 1, 90, 100, true, true},
  };
  for (const Case& c : cases) {
    const PlotScale s = CurveScale(c.curve, c.n);
    EXPECT_DOUBLE_EQ(s.xmin, c.xmin) << c.what;
    EXPECT_DOUBLE_EQ(s.xmax, c.xmax) << c.what;
    EXPECT_DOUBLE_EQ(s.ymin, c.ymin) << c.what;
    EXPECT_DOUBLE_EQ(s.ymax, c.ymax) << c.what;
    EXPECT_DOUBLE_EQ(s.xrange, c.xmax - c.xmin) << c.what;
    EXPECT_DOUBLE_EQ(s.yrange, c.ymax - c.ymin) << c.what;
    EXPECT_EQ(s.squareLegend, c.squareLegend) << c.what;
    EXPECT_EQ(s.secondMarkers, c.secondMarkers) << c.what;
  }
}

TEST(PlotTest, FrameGridMarkersAndLinesPixelByPixel) {
  const GraphicsScreen g = Drawn(kPerformance, 5);
  struct Case {
    int x, y;
    bool on;
    const char* what;
  } cases[] = {
      {200, 4, true, "frame top-left"},
      {600, 4, true, "frame top-right"},
      {200, 164, true, "frame bottom-left"},
      {600, 164, true, "frame bottom-right"},
      {199, 100, false, "left of the frame"},
      {601, 100, false, "right of the frame"},
      {400, 165, false, "below the frame"},
      {400, 3, false, "above the frame"},
      {240, 100, true, "grid x = 10"},
      {560, 120, true, "grid x = 90"},
      {450, 148, true, "grid y = 10"},
      {450, 20, true, "grid y = 90"},
      {241, 101, false, "between grid lines"},
      // Point 3 (6000 ICFM, 114 psia): x 50, y 79.66 -> pixel (400, 37), its circle.
      {400, 37, true, "point 3"},
      {404, 37, true, "circle right"},
      {396, 37, true, "circle left"},
      {400, 35, true, "circle top"},
      {400, 39, true, "circle bottom"},
      {402, 37, false, "inside the circle"},
      // Point 2's square (5000, 108.5 psia): y 61.02 -> pixel (300, 66), 296..304 x 64..68.
      {296, 64, true, "square corner"},
      {304, 68, true, "square corner"},
      {300, 64, true, "square top"},
      {300, 66, true, "point 2, second curve"},
      {302, 65, false, "inside the square"},
      // Point 1's circle is cut at the frame.
      {196, 4, false, "circle clipped"},
      {201, 6, true, "circle kept"},
      // The first curve from point 1 (200, 4) to point 2 (300, 15).
      {291, 14, true, "first curve line"},
      {209, 5, true, "first curve line"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(g.Pixel(c.x, c.y), c.on) << c.what << " (" << c.x << "," << c.y << ")";
  EXPECT_EQ(PixelsBelowThePlotArea(g), 0);
}

TEST(PlotTest, LegendAndValueLabels) {
  const GraphicsScreen g = Drawn(kPerformance, 5);
  EXPECT_EQ(TextOf(g, 2, 1, 18), "PERFORMANCE CURVE.");
  EXPECT_EQ(TextOf(g, 4, 1, 14), "K-101 BOOSTER.");
  EXPECT_EQ(TextOf(g, 9, 1, 8), "Circle:.");
  EXPECT_EQ(TextOf(g, 10, 1, 18), ".Design Pd [psia].");
  EXPECT_EQ(TextOf(g, 11, 1, 8), "Square:.");
  EXPECT_EQ(TextOf(g, 12, 1, 18), ".Actual Pd [psia].");
  // y: 90.5 + 29.5 k / 10 beside the grid lines, rows 21 up to 1.
  EXPECT_EQ(TextOf(g, 21, 18, 7), ".   91.");
  EXPECT_EQ(TextOf(g, 19, 19, 5), "   93");
  EXPECT_EQ(TextOf(g, 11, 19, 5), "  105");
  EXPECT_EQ(TextOf(g, 1, 19, 5), "  120");
  EXPECT_EQ(TextOf(g, 20, 19, 5), ".....");
  // x: staggered over rows 22 and 23, five columns apart.
  EXPECT_EQ(TextOf(g, 22, 22, 16), ". 4000..... 4800");
  EXPECT_EQ(TextOf(g, 23, 27, 6), ". 4400");
  EXPECT_EQ(TextOf(g, 22, 73, 8), " 8000...");
  EXPECT_EQ(TextOf(g, 23, 68, 6), " 7600.");
  EXPECT_EQ(TextOf(g, 24, 39, 18), ".Flow Rate [ICFM].");
  EXPECT_EQ(TextOf(g, 25, 1, 80), std::string(80, '.'));
}

// The block against the golden file `name`, or the file rewritten under VELOX_UPDATE_GOLDEN.
void ExpectGolden(const std::string& shown, const char* name) {
  const fs::path path = GoldenPath(name);
  if (const char* update = std::getenv("VELOX_UPDATE_GOLDEN"); update && *update) {
    WriteFile(path, shown);
    FAIL() << "wrote " << path << "; review it, then run the tests without "
           << "VELOX_UPDATE_GOLDEN";
  }
  const std::string golden = ReadFile(path);
  ASSERT_FALSE(golden.empty()) << "cannot read " << path;
  const std::string diff = TextDiff(shown, golden);
  EXPECT_TRUE(diff.empty()) << "the plot is not the block of " << path << ":\n" << diff;
}

// The reviewed picture of the performance curve above, as the terminal shows it: braille
// for the pixels, the labels as text. Each row ends in a bar, so that its blanks show.
TEST(PlotTest, BrailleOfAKnownPlotMatchesTheReviewedBlock) {
  ExpectGolden(ShownGlyphs(Drawn(kPerformance, 5)), "plot_braille.txt");
}

// The same plot in colour: the grid and the frame dim, each curve with its markers and its
// legend in its own colour, a marker's cell its marker character.
TEST(PlotTest, BrailleInColourOfAKnownPlotMatchesTheReviewedBlock) {
  GraphicsScreen g = Drawn(kPerformance, 5);
  g.SetColoured(true);
  ExpectGolden(ShownGlyphsAndColours(g), "plot_braille_colour.txt");
}

// Where both curves' markers fall in one cell, the cell shows a character of its own, in
// white and in colour, and the legend says what it is; the pixels keep both markers whole,
// so the legend is no text of the picture (a saved picture has none).
TEST(PlotTest, BothMarkersInOneCellShowAsOneCharacterOfTheirOwnSaidInTheLegend) {
  struct Case {
    const char* what;
    CurveTable curve;
    int points;
    int shared;  // cells showing both markers
    int circles, squares;
  } cases[] = {
      {"equal curves", Curve({{4000, 120, 120}, {6000, 110, 110}, {8000, 100, 100}}), 3, 3, 0, 0},
      {"one point shared", Curve({{4000, 120, 120}, {8000, 100, 90}}), 2, 1, 1, 1},
      {"apart", kPerformance, 5, 0, 5, 5},
      {"no second curve", Curve({{4000, 120, 0}, {8000, 100, 0}}), 2, 0, 2, 0},
  };
  CellScreen layer;
  layer.cells().fill(kSeeThrough);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GraphicsScreen g = Drawn(c.curve, c.points);
    for (const bool coloured : {false, true}) {
      g.SetColoured(coloured);
      int shared = 0, circles = 0, squares = 0;
      for (int i = 0; i < 21 * kScreenCols; ++i) {
        if (i % kScreenCols < 25) continue;  // the plot area: rows 1 to 21, columns 26 to 76
        const DisplayCell d = PictureCell(g, layer, i);
        shared += d.glyph == kBothMarkers;
        circles += d.glyph == 'o';
        squares += d.glyph == 254;
        if (d.glyph == kBothMarkers) {
          EXPECT_EQ(d.attr, coloured ? LayerAttr(PictureLayer::kText) : kPictureAttr);
        }
      }
      EXPECT_EQ(shared, c.shared) << coloured;
      EXPECT_EQ(circles, c.circles) << coloured;
      EXPECT_EQ(squares, c.squares) << coloured;
      std::string legend;
      for (int col = 1; col <= static_cast<int>(kBothMarkersLegend.size()); ++col)
        legend += static_cast<char>(PictureCell(g, layer, CellScreen::Index(14, col)).glyph);
      EXPECT_EQ(legend, c.shared > 0 ? std::string(kBothMarkersLegend)
                                     : std::string(kBothMarkersLegend.size(), ' '))
          << coloured;
    }
    EXPECT_EQ(TextOf(g, 14, 1, 18), std::string(18, '.'));
  }
}

TEST(PlotTest, PointsAreJoinedInTableOrderOnAnAxisFromSmallestToLargest) {
  // Flows entered out of order: 8000, 4000, 6000.
  const CurveTable curve = Curve({{8000, 100, 0}, {4000, 140, 0}, {6000, 130, 0}});
  const GraphicsScreen g = Drawn(curve, 3, TestPlotLabels(CaseRecord{}));
  EXPECT_EQ(TextOf(g, 22, 23, 5), " 4000");
  EXPECT_EQ(TextOf(g, 22, 73, 5), " 8000");
  // Point 1 at the right (600, 164), 2 at the left (200, 4), 3 at (400, 44).
  EXPECT_TRUE(g.Pixel(400, 44));
  EXPECT_TRUE(g.Pixel(500, 124));   // on the line 1 -> 2
  EXPECT_TRUE(g.Pixel(300, 24));    // on the line 2 -> 3
  EXPECT_FALSE(g.Pixel(500, 104));  // the line 3 -> 1 of points sorted by flow
}

TEST(PlotTest, SecondCurveLegendFollowsColumnThreeOfPointOne) {
  struct Case {
    const char* what;
    CurveTable curve;
    bool legend;
    int squareX, squareY;  // a corner of point 2's square when drawn, else 0
  } cases[] = {
      {"performance plot", Curve({{1000, 120, 110}, {2000, 100, 90}}), true, 596, 162},
      {"test plot", Curve({{1000, 120, 0}, {2000, 100, 0}}), false, 0, 0},
      // The first point's design pressure was 0: no legend, the other squares still drawn.
      {"first second-curve value 0", Curve({{1000, 120, 0}, {2000, 100, 90}}), false, 596, 42},
  };
  for (const Case& c : cases) {
    PlotLabels labels = Labels();
    const GraphicsScreen g = Drawn(c.curve, 2, labels);
    EXPECT_EQ(TextOf(g, 11, 1, 7) == "Square:", c.legend) << c.what;
    EXPECT_EQ(TextOf(g, 12, 2, 16) == "Actual Pd [psia]", c.legend) << c.what;
    if (c.squareX != 0) {
      EXPECT_TRUE(g.Pixel(c.squareX, c.squareY)) << c.what;
    }
  }
}

TEST(PlotTest, TestPlotsSecondCurveFallsBelowTheAreaAndIsClipped) {
  // Pressures 10 to 110: the second curve's zeros scale to y = -10, 16 pixels below.
  const CurveTable curve = Curve({{1000, 110, 0}, {2000, 60, 0}, {3000, 10, 0}});
  const GraphicsScreen g = Drawn(curve, 3, TestPlotLabels(CaseRecord{}));
  EXPECT_EQ(PixelsBelowThePlotArea(g), 0);
  EXPECT_TRUE(g.Pixel(404, 84));  // the first curve's circle on point 2
  EXPECT_EQ(TextOf(g, 9, 1, 7), "Circle:");
  EXPECT_EQ(TextOf(g, 10, 2, 14), "Test Pd [psia]");
  EXPECT_EQ(TextOf(g, 11, 1, 7), ".......");
}

TEST(PlotTest, OnePointShowsInTheMiddleWithoutAnyFault) {
  struct Case {
    const char* what;
    CurveTable curve;
    int y;  // pixel row of the first curve's point
  } cases[] = {
      {"performance", Curve({{5000, 100, 95}}), 4},
      {"test", Curve({{5000, 100, 0}}), 84},
      {"all zero", Curve({{0, 0, 0}}), 84},
  };
  for (const Case& c : cases) {
    const GraphicsScreen g = Drawn(c.curve, 1);
    EXPECT_TRUE(g.Pixel(400, c.y)) << c.what;
    EXPECT_TRUE(g.Pixel(404, c.y)) << c.what;  // its circle
    for (int row = 1; row <= 23; ++row)
      for (int col = 19; col <= 80; ++col)
        EXPECT_NE(g.TextAt(row, col), '%') << c.what << " " << row << "," << col;
  }
  const GraphicsScreen g = Drawn(Curve({{5000, 100, 0}}), 1);
  EXPECT_EQ(TextOf(g, 22, 23, 5), " 4750");
  EXPECT_EQ(TextOf(g, 23, 48, 5), " 5000");
  EXPECT_EQ(TextOf(g, 21, 19, 5), "   95");
  EXPECT_EQ(TextOf(g, 1, 19, 5), "  105");
}

// A flat curve as the calculation gives it: with the actual column equal to the design
// column the converted pressures come out a rounding step away from the design pressures
// (40.00000000000001 for 40). The plot is the one of the exactly flat curve: both curves in
// the middle, the y labels from 38 to 42, not eleven labels "40" and the curves on the frame.
TEST(PlotTest, FlatCurveOfTheCalculationPlotsAsTheExactlyFlatCurve) {
  CaseRecord rec = SameColumnsCase();
  rec.designCurve = Curve({{10000, 40, 0}, {12000, 40, 0}});
  PerformanceCalc(rec, Column::kDesign, Column::kActual);
  ASSERT_EQ(rec.curvePointCount, 2);
  ASSERT_NEAR(rec.designCurve[1][3], 40, 1e-12);
  const PlotScale s = CurveScale(rec.designCurve, rec.curvePointCount);
  EXPECT_DOUBLE_EQ(s.ymin, 38);
  EXPECT_DOUBLE_EQ(s.ymax, 42);

  const GraphicsScreen g = Drawn(rec.designCurve, rec.curvePointCount);
  EXPECT_EQ(TextOf(g, 21, 19, 5), "   38");
  EXPECT_EQ(TextOf(g, 11, 19, 5), "   40");
  EXPECT_EQ(TextOf(g, 1, 19, 5), "   42");
  EXPECT_TRUE(g == Drawn(Curve({{10000, 40, 40}, {12000, 40, 40}}), 2))
      << "the plot of the calculated curve is not the plot of the flat curve";
  // Nothing of the markers on the frame's bottom and top rows inside the plot area.
  for (int y : {5, 163}) {
    for (int x = 201; x <= 206; ++x) EXPECT_FALSE(g.Pixel(x, y)) << x << "," << y;
  }
}

TEST(PlotTest, WideValueLabelsAreCutAtColumnEighty) {
  const CurveTable curve = Curve({{100000, 100, 0}, {12345678, 200, 0}});
  const GraphicsScreen g = Drawn(curve, 2);
  // "% 12345678 " from column 73: cut after "% 12345"; nothing runs on to the next row.
  EXPECT_EQ(TextOf(g, 22, 73, 8), "% 123456");
  EXPECT_EQ(TextOf(g, 23, 1, 1), ".");
  // A title past column 80 as well.
  PlotLabels labels = Labels();
  labels[3] = std::string(60, 'T');
  const GraphicsScreen t = Drawn(curve, 2, labels);
  EXPECT_EQ(TextOf(t, 24, 80, 1), "T");
  EXPECT_EQ(TextOf(t, 25, 1, 5), ".....");
}

// Values as large or as small as a double holds (a hand-made case file): a range, a point
// or a value label that overflows is the overflow error, never an infinite coordinate or an
// "INF" label; values within range are drawn, however small.
TEST(PlotTest, ExtremeValuesOverflowOrDrawButNeverShowInfinity) {
  struct Case {
    const char* what;
    CurveTable curve;
    int n;
    bool overflows;
  } cases[] = {
      {"flows near the largest double", Curve({{1e300, 40, 0}, {1.5e300, 38, 0}, {1.7e308, 35, 0}}),
       3, true},
      {"a label beyond the largest double", Curve({{0, 40, 0}, {1e308, 38, 0}}), 2, true},
      {"pressures near the largest double", Curve({{1000, 0, 0}, {2000, 1.7e308, 0}}), 2, true},
      {"large flows within range", Curve({{1e300, 40, 0}, {12000, 38, 0}}), 2, false},
      {"flows of the smallest doubles", Curve({{5e-324, 40, 0}, {1e-323, 38, 0}}), 2, false},
      {"pressures of the smallest doubles", Curve({{1000, 5e-324, 0}, {2000, 1e-323, 0}}), 2,
       false},
  };
  for (const Case& c : cases) {
    GraphicsScreen g;
    const std::optional<RunTimeError> e =
        CatchRunTimeError([&] { DrawPlot(g, c.curve, Labels(), c.n); });
    if (c.overflows) {
      ASSERT_TRUE(e.has_value()) << c.what;
      EXPECT_EQ(e->type(), kErrOverflow) << c.what;
      EXPECT_EQ(e->place(), kPlacePlotScale) << c.what;
      continue;
    }
    EXPECT_FALSE(e.has_value()) << c.what << ": " << e->what();
    for (int row = 1; row <= kScreenRows; ++row)
      EXPECT_EQ(TextOf(g, row, 1, kScreenCols).find("INF"), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace velox
