// The performance and test result screens.
#include "output/PerformanceResults.h"

#include <string>
#include <string_view>

#include "format/NumberFormat.h"

namespace velox {
namespace {

constexpr int kPrintKey = 7;

// TEMPORARY: the project header and the common frame of the result screens come with the
// case screens; this stand-in draws the same header and keeps F7 live while the screen is
// shown, until the shared ones replace it.
class ResultFrame {
 public:
  ResultFrame(Ui& ui, const CaseRecord& rec, HelpTopic topic) : ui_(ui) {
    ui_.SetNormalColour();
    ui_.keys.Define(kPrintKey, "PRINT", ui_.printKey);
    WindowStack& w = ui_.win;
    w.OpenWindow({.row = 5, .col = 1, .height = 5, .width = 80, .text = colour::kNormal,
                  .border = colour::kBright, .style = kDouble});
    w.PrintAt(1, 2, "Comp:  " + rec.company);
    w.PrintAt(2, 2, "Engr:  " + rec.engineer);
    w.PrintAt(3, 2, "Proj:  " + rec.projectTitle);
    w.PrintAt(1, 42, "Cmpr:  " + rec.compressorTitle);
    w.PrintAt(2, 42, "Gas :  " + rec.gasMixtureTitle);
    w.PrintAt(3, 42, "Date:  " + rec.caseDate);
    ui_.helpTopic = topic;
  }
  ~ResultFrame() { Withdraw(); }
  ResultFrame(const ResultFrame&) = delete;
  ResultFrame& operator=(const ResultFrame&) = delete;
  // The end of the screen: its window and the header closed, F7 off.
  void End() {
    ui_.win.CloseWindow();
    ui_.win.CloseWindow();
    Withdraw();
  }

 private:
  void Withdraw() {
    if (withdrawn_) return;
    withdrawn_ = true;
    ui_.SetNormalColour();
    ui_.keys.Withdraw(kPrintKey);
  }
  Ui& ui_;
  bool withdrawn_ = false;
};

// Writes text at an absolute screen position in the current text colour; the cursor then
// goes to the start of the next row, as after a printed line.
void PrintLineAt(Ui& ui, int row, int col, std::string_view text) {
  ui.console.SetCursor(row, col);
  ui.win.PrintAtCursor(text);
  ui.console.SetCursor(row + 1, 1);
}

// The curve window under the header: rows 9 to 24, its top border over the header's
// bottom border, the prompt in its bottom border.
void OpenCurveWindow(Ui& ui) {
  ui.win.OpenWindow({.row = 9, .col = 1, .height = 16, .width = 80, .text = colour::kNormal,
                     .border = colour::kBright, .style = kDoubleTee});
  ui.win.WindowTitle(kBottomCentre, colour::kBright, " Press Any Key to Continue ");
}

// "Point #" and the point number with its sign blank: "Point # 1".
std::string PointLabel(int i) { return "Point #" + NumberToText(i); }

constexpr int kFirstPointRow = 13;  // screen row of point 1

}  // namespace

void PerformanceResultsScreen(Ui& ui, const CaseRecord& rec) {
  ResultFrame frame(ui, rec, HelpTopic::kPerformanceResults);
  WindowStack& w = ui.win;
  w.WindowTitle(kTopCentre, colour::kBright, " RESULTS ");
  OpenCurveWindow(ui);
  w.PrintAt(1, 3, "                                             DISCHARGE PRESSURE");
  w.PrintAt(2, 3, "                          FLOW RATE               [psia]");
  w.PrintAt(3, 3, "                            [ICFM]         DESIGN         ACTUAL");
  for (int i = 1; i <= rec.curvePointCount && i <= CaseRecord::kCurvePoints; ++i) {
    const auto& point = rec.designCurve[static_cast<std::size_t>(i)];
    const int row = kFirstPointRow - 1 + i;
    w.PrintAt(i + 3, 10, PointLabel(i));
    PrintLineAt(ui, row, 30, FormatMask(point[1], "#######"));
    PrintLineAt(ui, row, 45, FormatMask(point[2], "#####.##"));
    PrintLineAt(ui, row, 60, FormatMask(point[3], "#####.##"));
  }
  ui.WaitKey();
  frame.End();
}

void TestResultsScreen(Ui& ui, CaseRecord& rec) {
  ResultFrame frame(ui, rec, HelpTopic::kTestResults);
  const int count = rec.curvePointCount < CaseRecord::kCurvePoints ? rec.curvePointCount
                                                                    : CaseRecord::kCurvePoints;
  for (int i = 1; i <= count; ++i) {
    auto& point = rec.designCurve[static_cast<std::size_t>(i)];
    point[2] = point[3];
    point[3] = 0;
  }
  WindowStack& w = ui.win;
  w.WindowTitle(kTopCentre, colour::kBright, " PERFORMANCE TEST RESULTS ");
  OpenCurveWindow(ui);
  w.PrintAt(1, 20, "                                  DISCHARGE PRESSURE");
  w.PrintAt(2, 20, "             FLOW RATE          ACTUAL     DESIGN CASE");
  w.PrintAt(3, 20, "        [SCFM]      [ICFM]      [psig]        [psia]");
  for (int i = 1; i <= count; ++i) {
    const auto& point = rec.designCurve[static_cast<std::size_t>(i)];
    const auto& test = rec.testCurve[static_cast<std::size_t>(i)];
    const int row = kFirstPointRow - 1 + i;
    w.PrintAt(i + 3, 7, PointLabel(i));
    PrintLineAt(ui, row, 27, FormatMask(test[1], "#######"));
    PrintLineAt(ui, row, 39, FormatMask(point[1], "#######"));
    PrintLineAt(ui, row, 51, FormatMask(test[2], "#####.##"));
    PrintLineAt(ui, row, 65, FormatMask(point[2], "#####.##"));
  }
  ui.WaitKey();
  frame.End();
}

}  // namespace velox
