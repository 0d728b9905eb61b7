// The performance and test result screens.
#include "output/PerformanceResults.h"

#include <algorithm>
#include <string>

#include "format/NumberFormat.h"
#include "output/ResultScreens.h"

namespace velox {
namespace {

constexpr int kFlow = CaseRecord::kCurveFlow;
constexpr int kPressure = CaseRecord::kCurvePressure;
constexpr int kConverted = CaseRecord::kCurveConvertedPressure;
constexpr int kFirstPointRow = 13;  // screen row of point 1

// The curve window under the header: rows 9 to 24, its top border over the header's
// bottom border, the prompt in its bottom border.
void OpenCurveWindow(Ui& ui) {
  ui.win.OpenWindow({.row = 9,
                     .col = 1,
                     .height = 16,
                     .width = 80,
                     .border = colour::kBright,
                     .style = kDoubleTee});
  ui.win.WindowTitle(kBottomCentre, colour::kBright, " Press Any Key to Continue ");
}

// "Point #" and the point number with its sign blank: "Point # 1".
std::string PointLabel(int i) {
  return "Point #" + NumberToText(i);
}

// The points the screens show: curvePointCount, within the table.
int PointsShown(const CaseRecord& rec) {
  return std::clamp<int>(rec.curvePointCount, 0, CaseRecord::kCurvePoints);
}

}  // namespace

void PerformanceResultsScreen(Ui& ui, const CaseRecord& rec) {
  ResultFrame frame(ui, rec, HelpTopic::kPerformanceResults);
  WindowStack& w = ui.win;
  w.WindowTitle(kTopCentre, colour::kBright, " RESULTS ");
  OpenCurveWindow(ui);
  w.PrintAt(1, 3, "                                             DISCHARGE PRESSURE");
  w.PrintAt(2, 3, "                          FLOW RATE               [psia]");
  w.PrintAt(3, 3, "                            [ICFM]         DESIGN         ACTUAL");
  for (int i = 1; i <= PointsShown(rec); ++i) {
    const auto& point = rec.designCurve[static_cast<std::size_t>(i)];
    const int row = kFirstPointRow - 1 + i;
    w.PrintAt(i + 3, 10, PointLabel(i));
    PrintResultAt(ui, row, 30, FormatMask(point[kFlow], "#######"));
    PrintResultAt(ui, row, 45, FormatMask(point[kPressure], "#####.##"));
    PrintResultAt(ui, row, 60, FormatMask(point[kConverted], "#####.##"));
  }
  ui.WaitKey();
  frame.End();
}

void MoveTestPressures(CaseRecord& rec) {
  const int count = PointsShown(rec);
  for (int i = 1; i <= count; ++i) {
    auto& point = rec.designCurve[static_cast<std::size_t>(i)];
    point[kPressure] = point[kConverted];
    point[kConverted] = 0;
  }
}

void TestResultsScreen(Ui& ui, CaseRecord& rec) {
  ResultFrame frame(ui, rec, HelpTopic::kTestResults);
  MoveTestPressures(rec);
  const int count = PointsShown(rec);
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
    PrintResultAt(ui, row, 27, FormatMask(test[CaseRecord::kTestFlow], "#######"));
    PrintResultAt(ui, row, 39, FormatMask(point[kFlow], "#######"));
    PrintResultAt(ui, row, 51, FormatMask(test[CaseRecord::kTestPressure], "#####.##"));
    PrintResultAt(ui, row, 65, FormatMask(point[kPressure], "#####.##"));
  }
  ui.WaitKey();
  frame.End();
}

}  // namespace velox
