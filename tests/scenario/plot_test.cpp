// The curve plot in the whole program: the windows of F1, F4 and F10 over it, the picture
// save with its error window, and the transfers that leave it. The plot is started from
// the main menu through a test key (F9, which the program never defines).
#include "output/Plot.h"

#include <filesystem>

#include "platform/PictureView.h"
#include "scenario/Harness.h"

namespace velox::testing {
namespace {

class PlotScenario : public ScenarioTest {
 protected:
  // Runs the program with F9 showing the performance plot of a five-point curve.
  int RunPlot(const std::string& script, bool removeFolder = false) {
    return Run(script, [this, removeFolder](Program& p) {
      p.keys.SetOn(9, true);
      p.keys.Attach(9, [this, removeFolder, &p] {
        CaseRecord& r = p.rec;
        const double points[5][3] = {{4000, 120, 110},
                                     {5000, 118, 108.5},
                                     {6000, 114, 104},
                                     {7000, 108, 98},
                                     {8000, 100, 90.5}};
        for (std::size_t i = 1; i <= 5; ++i)
          for (std::size_t c = 1; c <= 3; ++c) r.designCurve[i][c] = points[i - 1][c - 1];
        r.curvePointCount = 5;
        r.compressorTitle = "K-101 BOOSTER";
        p.helpTopic = HelpTopic::kNone;  // "No furthur help", one page
        if (removeFolder) {
          // The working folder goes away: nothing can be saved any more.
          std::filesystem::create_directory(dir_ / "gone");
          std::filesystem::current_path(dir_ / "gone");
          std::filesystem::remove(dir_ / "gone");
        }
        PerformancePlot(p, p.rec);
        plotReturned_ = true;
      });
    });
  }
  const VirtualConsole::Snapshot& Shot(const std::string& name) { return con_.snap(name); }
  static bool Shows(const VirtualConsole::Snapshot& s, const std::string& text) {
    for (int r = 1; r <= kScreenRows; ++r)
      if (VirtualConsole::ShownRowUtf8(s, r).find(text) != std::string::npos) return true;
    return false;
  }
  // Every cell of rows 1 to 24 lets the picture through.
  static bool PlotWhole(const VirtualConsole::Snapshot& s) {
    for (int i = 0; i < 24 * kScreenCols; ++i)
      if (s.screen.GetIndex(i) != kSeeThrough) return false;
    return s.picture != nullptr;
  }
  bool plotReturned_ = false;
};

TEST_F(PlotScenario, HelpAndMakerWindowsShowOverThePlotWhichIsWholeAgainAfter) {
  RunPlot(
      "k{F9}{Snap:plot}{F1}{Snap:help}{Esc}{Snap:afterHelp}{F4}{Snap:maker}{Esc}"
      "{Snap:afterMaker}{Down}{Snap:menu}");
  const auto& plot = Shot("plot");
  ASSERT_TRUE(PlotWhole(plot));
  EXPECT_EQ(plot.screen.RowText(25).substr(48, 8), "7SAVE   ");
  EXPECT_TRUE(Shows(plot, "PERFORMANCE CURVE"));
  struct Case {
    const char* window;
    const char* after;
    const char* text;
  } cases[] = {
      {"help", "afterHelp", "No furthur help is available."},
      {"maker", "afterMaker", "Centrifugal Compressor Calculations"},
  };
  for (const Case& c : cases) {
    const auto& over = Shot(c.window);
    ASSERT_TRUE(over.picture) << c.window;
    EXPECT_EQ(*over.picture, *plot.picture) << c.window;
    EXPECT_TRUE(Shows(over, c.text)) << c.window;
    EXPECT_FALSE(PlotWhole(over)) << c.window;
    EXPECT_TRUE(PlotWhole(Shot(c.after))) << c.after;
    EXPECT_EQ(*Shot(c.after).picture, *plot.picture) << c.after;
  }
  EXPECT_TRUE(Shows(Shot("help"), "PERFORMANCE CURVE"));  // row 2, above the help window
  // A key ends the plot; the text screen is filled and the key line has no F7.
  const auto& menu = Shot("menu");
  EXPECT_FALSE(menu.picture);
  EXPECT_TRUE(plotReturned_);
  EXPECT_EQ(menu.screen.Get(10, 40), (Cell{0, 23}));
  EXPECT_EQ(menu.screen.Get(25, 49), (Cell{0, 23}));
}

TEST_F(PlotScenario, ExitConfirmationOverThePlotRestartsInTextMode) {
  RunPlot("k{F9}{F10}{Snap:quit}n{Enter}{Snap:title}k{Snap:menu}");
  const auto& quit = Shot("quit");
  ASSERT_TRUE(quit.picture);
  EXPECT_TRUE(Shows(quit, "Enter 'X' to EXIT program, or "));
  EXPECT_EQ(quit.cursorRow, 20);
  // The restart left the graphics screen first and never came back to the plot.
  EXPECT_FALSE(plotReturned_);
  EXPECT_FALSE(Shot("title").picture);
  EXPECT_FALSE(con_.graphicsMode());
  EXPECT_NE(Row(Snap("title"), 11).find("Centrifugal Compressor Calculations"), std::string::npos);
  EXPECT_EQ(Snap("menu").RowText(25).substr(48, 8), "7       ");
  EXPECT_FALSE(program_->keys.isOn(7));
}

TEST_F(PlotScenario, ExitOverThePlotEndsTheProgramWithTheScreenCleared) {
  EXPECT_EQ(RunPlot("k{F9}{F10}x{Enter}"), 0);
  EXPECT_FALSE(plotReturned_);
  EXPECT_FALSE(con_.graphicsMode());
  // Rows 1 to 24 are blank (withdrawing F7 on the way out draws the key line again).
  for (int i = 0; i < 24 * kScreenCols; ++i) ASSERT_EQ(con_.screen().GetIndex(i).ch, ' ') << i;
}

TEST_F(PlotScenario, SaveKeyWritesAPictureAndTheWaitGoesOn) {
  RunPlot("k{F9}{F7}{Snap:saved}{Enter}{Snap:plot}{Down}{Snap:menu}");
  EXPECT_TRUE(Shows(Shot("saved"), "Plot saved as PLOT01.PNG"));
  EXPECT_TRUE(PlotWhole(Shot("plot")));
  EXPECT_TRUE(plotReturned_);
  const std::string png = ReadFile(dir_ / "PLOT01.PNG");
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(PlotScenario, FailedSaveShowsTheErrorWindowOverThePlotAndTheProgramGoesOn) {
  RunPlot("k{F9}{F7}{Snap:error}{Enter}{Snap:back}{Down}{Snap:menu}", true);
  const auto& error = Shot("error");
  ASSERT_TRUE(error.picture);
  EXPECT_TRUE(Shows(error, "Program Error Window"));
  EXPECT_TRUE(Shows(error, "An Error of Type  75"));
  EXPECT_TRUE(Shows(error, "PATH/FILE ACCESS ERROR"));
  EXPECT_TRUE(Shows(error, "PLOTnn.PNG: No such file or directory"));
  EXPECT_TRUE(PlotWhole(Shot("back")));
  // No restart: the plot ended on the next key and the program went on from there.
  EXPECT_TRUE(plotReturned_);
  EXPECT_FALSE(Shot("menu").picture);
  std::filesystem::current_path(dir_);
}

}  // namespace
}  // namespace velox::testing
