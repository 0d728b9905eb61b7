// The plot screen: the curve plot on the console until a key, its colours by the video mode,
// the save key and the way back to the text screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "output/PlotView.h"
#include "model/RunTimeError.h"
#include "engine/Plot.h"
#include "picture/ConsoleFont.h"
#include "picture/PicturePng.h"
#include "picture/PictureView.h"
#include "terminal/TermWriter.h"
#include "terminal/VirtualConsole.h"
#include "support/PlotCases.h"
#include "support/VeloxTest.h"

namespace velox {
namespace {

namespace fs = std::filesystem;
using namespace testkit;

// The plot on the console, with the save key, in a folder of its own.
class PlotOnConsole : public TempFolderTest, protected TestUi {
 protected:
  void SetUp() override {
    ui.keys.SetKeyLine(true);
    for (int i = 0; i < CellScreen::kCells; ++i)
      con.screen().PutIndex(i, Cell{static_cast<std::uint8_t>('a' + i % 26), 0x1E});
    rec_.designCurve = kPerformance;
    rec_.curvePointCount = 5;
    rec_.compressorTitle = "K-101 BOOSTER";
  }
  CaseRecord rec_;
};

TEST_F(PlotOnConsole, ShownUntilAKeyThenTheTextScreenIsFilled) {
  con.AddScript("{Snap:plot}{Down}{Snap:after}");
  PerformancePlot(ui, rec_);
  const auto& plot = con.snap("plot");
  ASSERT_TRUE(plot.picture);
  EXPECT_EQ(*plot.picture, Drawn(kPerformance, 5));
  EXPECT_EQ(plot.screen.RowText(25).substr(48, 8), "7SAVE   ");
  EXPECT_EQ(plot.screen.Get(10, 10), kSeeThrough);
  EXPECT_EQ(VirtualConsole::ShownRowUtf8(plot, 2).substr(0, 17), "PERFORMANCE CURVE");

  EXPECT_FALSE(con.graphicsMode());
  EXPECT_FALSE(ui.keys.isOn(7));
  EXPECT_EQ(ui.keys.label(7), "");
  for (const Cell& c : con.screen().cells()) ASSERT_EQ(c, (Cell{0, 0x17}));
  EXPECT_EQ(ui.win.textAttr(), 0x17);
  EXPECT_EQ(con.borderColour(), 1);
}

// The console's video mode chooses the form: 7 (monochrome) today's white picture to the
// byte, 3 the colours of the layers; the drawing is the same in both.
TEST_F(PlotOnConsole, VideoModeChoosesColourOrTheWhitePicture) {
  struct Case {
    int videoMode;
    bool coloured;
    const char* golden;
  } cases[] = {
      {7, false, "plot_braille.txt"},
      {3, true, "plot_braille_colour.txt"},
  };
  for (const Case& c : cases) {
    con.SetVideoMode(c.videoMode);
    con.AddScript("{Snap:plot}x");
    PlotCurves(ui, rec_.designCurve, PerformancePlotLabels(rec_), 5);
    const auto& plot = con.snap("plot");
    ASSERT_TRUE(plot.picture) << c.videoMode;
    EXPECT_EQ(plot.picture->coloured(), c.coloured) << c.videoMode;
    EXPECT_EQ(*plot.picture, Drawn(kPerformance, 5)) << c.videoMode;
    const std::string shown =
        c.coloured ? ShownGlyphsAndColours(*plot.picture) : ShownGlyphs(*plot.picture);
    EXPECT_EQ(TextDiff(shown, ReadFile(GoldenPath(c.golden))), "") << c.videoMode;
    if (!c.coloured) {
      // White on black but the grid plain where the colour form has it dim, the rest bright,
      // so that a monochrome terminal shows the grid dimmer than the curves.
      GraphicsScreen colour = *plot.picture;
      colour.SetColoured(true);
      int grid = 0;
      for (int i = 0; i < 24 * kScreenCols; ++i) {
        const DisplayCell d = PictureCell(*plot.picture, plot.screen, i);
        const bool isGrid = d.glyph != 32 &&
                            PictureCell(colour, plot.screen, i).attr == LayerAttr(PictureLayer::kGrid);
        grid += isGrid;
        ASSERT_EQ(d.attr, isGrid ? kPictureGridAttr : kPictureAttr) << i;
      }
      EXPECT_GT(grid, 400);
      // A monochrome terminal (bold, no dim, as a VT100) tells the two apart: bold curves,
      // a plain grid.
      const TermWriter mono(ColourDepth::kMono);
      EXPECT_TRUE(mono.StyleOf(kPictureAttr).bold);
      EXPECT_EQ(mono.StyleOf(kPictureGridAttr), TermStyle{});
    }
    // The key line lies over the picture in its own colours in either form.
    EXPECT_EQ(PictureCell(*plot.picture, plot.screen, CellScreen::Index(25, 1)),
              (DisplayCell{'1', plot.screen.Get(25, 1).attr}));
  }
}

// The layers and markers lie beside the one-bit picture: the PNG of the coloured plot is
// the one of the same drawing made with no layer and no marker, to the byte.
TEST_F(PlotOnConsole, SavedPictureOfTheColouredPlotIsTheWhiteOne) {
  // The drawing calls into the pixels alone.
  class PixelsOnly : public PlotCanvas {
   public:
    explicit PixelsOnly(GraphicsScreen& g) : g_(g) {}
    void SetLayer(PlotLayer) override {}
    void SetViewport(int x1, int y1, int x2, int y2) override { g_.SetViewport(x1, y1, x2, y2); }
    void SetWindow(double x1, double y1, double x2, double y2) override {
      g_.SetWindow(x1, y1, x2, y2);
    }
    void Line(double x1, double y1, double x2, double y2) override { g_.Line(x1, y1, x2, y2); }
    void Point(double x, double y) override { g_.Point(x, y); }
    void Circle(double x, double y, double radius) override { g_.Circle(x, y, radius); }
    void Square(double, double) override { g_.Draw("BL4 U2 R8 D4 L8 U2"); }
    void Text(int row, int col, std::string_view text) override { g_.Text(row, col, text); }

   private:
    GraphicsScreen& g_;
  };
  GraphicsScreen plain;
  PixelsOnly canvas(plain);
  DrawPlot(canvas, kPerformance, PerformancePlotLabels(rec_), 5);

  con.AddScript("{F7}{Enter}x");
  PlotCurves(ui, rec_.designCurve, PerformancePlotLabels(rec_), 5);
  ASSERT_TRUE(fs::exists("PLOT01.PNG"));
  const ConsoleFont font = LoadConsoleFont(DefaultFontPaths(), kPlacePlot);
  EXPECT_TRUE(ReadFile("PLOT01.PNG") == EncodePicturePng(plain, font, kPlacePlot))
      << "the saved picture of the coloured plot is not the white one";
  EXPECT_FALSE(con.graphics() == plain);  // the console's drawing has its layers
  EXPECT_TRUE(con.graphics().coloured());
}

TEST_F(PlotOnConsole, PlotCurvesReturnsTheTextScreenAsItWas) {
  const CellScreen before = con.screen();
  con.AddScript("x");
  PlotCurves(ui, rec_.designCurve, TestPlotLabels(rec_), 5);
  EXPECT_FALSE(con.graphicsMode());
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(con.screen().RowText(r), before.RowText(r)) << r;
  // The key line was drawn again over the plot when F7 was withdrawn, and stays.
  EXPECT_EQ(con.screen().RowText(25).substr(0, 16), "1       2       ");
}

TEST_F(PlotOnConsole, SaveKeyWritesNewPicturesAndDoesNotEndTheWait) {
  WriteFile("PLOT01.PNG", "an earlier picture");
  con.AddScript("{F7}{Snap:saved}{Enter}{Snap:plot}{F7}{Esc}{Snap:still}q");
  PlotCurves(ui, rec_.designCurve, PerformancePlotLabels(rec_), 5);
  const auto& saved = con.snap("saved");
  ASSERT_TRUE(saved.picture);
  EXPECT_NE(VirtualConsole::ShownRowUtf8(saved, 12).find("Plot saved as PLOT02.PNG"),
            std::string::npos);
  EXPECT_EQ(con.snap("plot").screen.Get(12, 30), kSeeThrough);  // the window closed
  EXPECT_TRUE(con.snap("still").picture);
  EXPECT_TRUE(con.ScriptDone());
  EXPECT_TRUE(fs::exists("PLOT02.PNG"));
  EXPECT_TRUE(fs::exists("PLOT03.PNG"));
  EXPECT_EQ(ReadFile("PLOT01.PNG"), "an earlier picture");
}

TEST_F(PlotOnConsole, FailedSaveShowsTheErrorWindowOverThePlotWhichWaitsOn) {
  // The current folder is gone, so no file can be made.
  fs::create_directory("gone");
  fs::current_path("gone");
  fs::remove(dir_ / "gone");
  std::vector<int> shown;
  ui.errorWindow = [&](const RunTimeError& e) {
    shown.push_back(e.type());
    EXPECT_TRUE(con.graphicsMode());
    EXPECT_EQ(e.place(), kPlacePlot);
  };
  con.AddScript("{F7}{Snap:plot}x");
  PlotCurves(ui, rec_.designCurve, PerformancePlotLabels(rec_), 5);
  EXPECT_EQ(shown, (std::vector<int>{kErrPathAccess}));
  EXPECT_TRUE(con.snap("plot").picture);
  EXPECT_TRUE(con.ScriptDone());

  // Without an error window the error leaves the plot like any transfer: text mode again,
  // the key withdrawn.
  ui.errorWindow = nullptr;
  con.AddScript("{F7}");
  ExpectRunTimeError(kErrPathAccess,
                     [&] { PlotCurves(ui, rec_.designCurve, PerformancePlotLabels(rec_), 5); });
  EXPECT_FALSE(con.graphicsMode());
  EXPECT_FALSE(ui.keys.isOn(7));
}

}  // namespace
}  // namespace velox
