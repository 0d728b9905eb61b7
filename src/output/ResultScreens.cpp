#include "output/ResultScreens.h"

#include <algorithm>
#include <array>
#include <string>

#include "format/NumberFormat.h"
#include "model/Units.h"
#include "windows/Windows.h"

namespace velox {
namespace {

constexpr int kPrintKey = 7;
constexpr int kStagesPerPage = 4;

constexpr std::array<const char*, 12> kDetailLabels = {
    "Stage",
    "Suction Pressure [psia]    =",
    "Suction Temperature [F]    =",
    "Suct. Compressibility, Zi  =",
    "Suction Vol. Flow [ACFM]   =",
    "Discharge Pressure [psia]  =",
    "Discharge Temperature [F]  =",
    "Disch. Compressibility, Zo =",
    "Disch. Vol. Flow [ACFM]    =",
    "Avg. Compressibility, Zavg =",
    "Polytropic Head [ft]       =",
    "Gas Horsepower [HP]        =",
};

struct DetailRow {
  const CaseRecord::StageTable* stage;  // or
  const CaseRecord::FlowTable* flow;
  bool fahrenheit;
  const char* mask;
};

// Screen rows 12 to 22.
std::array<DetailRow, 11> DetailRows(const CaseRecord& rec) {
  return {{
      {&rec.stageSuctP, nullptr, false, "######.#"},
      {&rec.stageSuctTR, nullptr, true, "######.#"},
      {&rec.stageSuctZ, nullptr, false, "######.###"},
      {nullptr, &rec.stageSuctACFM, false, "######.#"},
      {&rec.stageDischP, nullptr, false, "######.#"},
      {&rec.stageDischTR, nullptr, true, "######.#"},
      {&rec.stageDischZ, nullptr, false, "######.###"},
      {nullptr, &rec.stageDischACFM, false, "######.#"},
      {&rec.stageAvgZ, nullptr, false, "######.###"},
      {&rec.stageHead, nullptr, false, "######.#"},
      {&rec.stageGasHP, nullptr, false, "######.#"},
  }};
}

// One detail page: the labels and the columns of stages first to last.
void DetailPage(Ui& ui, const CaseRecord& rec, int first, int last) {
  WindowStack& w = ui.win;
  w.ClearWindow();
  for (std::size_t r = 0; r < kDetailLabels.size(); ++r)
    w.PrintAt(static_cast<int>(r) + 1, 3, kDetailLabels[r]);
  const auto rows = DetailRows(rec);
  for (int s = first; s <= last; ++s) {
    const auto i = static_cast<std::size_t>(s);
    const int c = 33 + 12 * (s - first);
    PrintResultAt(ui, 11, c + 5, GeneralFormat(s));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const DetailRow& d = rows[r];
      double v = d.stage != nullptr ? (*d.stage)[i] : (*d.flow)[i];
      if (d.fahrenheit) v -= kRankineOffsetShown;
      PrintResultAt(ui, 12 + static_cast<int>(r), c, FormatMask(v, d.mask));
    }
  }
}

}  // namespace

void ResultsHeader(Ui& ui, const CaseRecord& rec) {
  WindowStack& w = ui.win;
  w.OpenWindow({.row = 5, .col = 1, .height = 5, .width = 80, .border = colour::kBright});
  // Each text stops at the window's inner edge.
  auto text = [&](int row, int col, const std::string& s) {
    w.PrintAt(row, col, s.substr(0, static_cast<std::size_t>(std::max(0, 79 - col))));
  };
  text(1, 2, "Comp:  " + rec.company);
  text(2, 2, "Engr:  " + rec.engineer);
  text(3, 2, "Proj:  " + rec.projectTitle);
  text(1, 42, "Cmpr:  " + rec.compressorTitle);
  text(2, 42, "Gas :  " + rec.gasMixtureTitle);
  text(3, 42, "Date:  " + rec.caseDate);
}

void PrintResultAt(Ui& ui, int row, int col, std::string_view text) {
  if (col <= kResultRightCol) {
    ui.console.SetCursor(row, col);
    ui.win.PrintAtCursor(text.substr(0, static_cast<std::size_t>(kResultRightCol - col + 1)));
  }
  ui.console.SetCursor(std::min(row + 1, kScreenRows), 1);
}

ResultFrame::ResultFrame(Ui& ui, const CaseRecord& rec, HelpTopic topic) : ui_(ui) {
  ui_.SetNormalColour();
  ui_.keys.Define(kPrintKey, "PRINT", ui_.printKey);
  printKeyOn_ = true;
  ResultsHeader(ui_, rec);
  ui_.helpTopic = topic;
}

ResultFrame::~ResultFrame() {
  WithdrawPrintKey();
}

void ResultFrame::WithdrawPrintKey() {
  if (!printKeyOn_) return;
  printKeyOn_ = false;
  ui_.SetNormalColour();
  ui_.keys.Withdraw(kPrintKey);
}

void ResultFrame::End() {
  ui_.win.CloseWindow();
  ui_.win.CloseWindow();
  WithdrawPrintKey();
}

void DesignResultsScreen(Ui& ui, const CaseRecord& rec) {
  WindowStack& w = ui.win;
  ResultFrame frame(ui, rec, HelpTopic::kDesignResults);
  w.OpenWindow({.row = 10, .col = 1, .height = 15, .width = 80, .border = colour::kBright});
  w.WindowTitle(kBottomCentre, colour::kBright, " Press Any Key to Continue ");
  w.WindowTitle(kTopCentre, colour::kBright, " RESULTS, Detail Report ");
  // Four stage columns fit the page; a fifth stage gets a page of its own.
  const int stages = std::clamp<int>(rec.stageCount, 0, CaseRecord::kStages);
  for (int first = 1; first == 1 || first <= stages; first += kStagesPerPage) {
    DetailPage(ui, rec, first, std::min(stages, first + kStagesPerPage - 1));
    ui.WaitKey();
  }

  w.ClearWindow();
  w.WindowTitle(kTopCentre, colour::kBright, " RESULTS, Summary Report ");
  w.PrintLines(2, 15, {"Flow Rate [SCFM]            =",
                       "Flow Rate [lb/min]          =",
                       "Number of Stages            =",
                       "Total Polytropic Head [ft]  =",
                       "Total Gas Horsepower [hp]   ="});
  PrintResultAt(ui, 12, 50, FormatMask(rec.flowSCFM, "######"));
  PrintResultAt(ui, 13, 50, FormatMask(rec.flowLbMin, "######"));
  PrintResultAt(ui, 14, 54, GeneralFormat(rec.stageCount));
  PrintResultAt(ui, 15, 50, FormatMask(rec.totalHead, "######"));
  PrintResultAt(ui, 16, 50, FormatMask(rec.totalGasHP, "######"));
  ui.WaitKey();
  frame.End();
}

}  // namespace velox
