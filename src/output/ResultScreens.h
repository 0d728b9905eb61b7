#pragma once
// The result screens: the project header over every result screen, the common frame of
// the result screens with F7 printing, and the design results (detail and summary pages).
#include <string_view>

#include "input/Ui.h"
#include "model/CaseRecord.h"
#include "model/Routine.h"

namespace velox {

// The header window, rows 5 to 9 across the screen, with the six project texts; left open
// for the calling screen to close.
void ResultsHeader(Ui& ui, const CaseRecord& rec);

// The inner right edge of the result windows: nothing is written past it.
inline constexpr int kResultRightCol = 79;

// Writes text at an absolute screen position in the current text colour, cut at column 79
// (a value too wide for its mask never runs over the frame), and ends the line: the cursor
// goes to the start of the next row.
void PrintResultAt(Ui& ui, int row, int col, std::string_view text);

// The common frame of the result screens. Made when the screen opens: colours 7 on 1 with
// border 1, F7 labelled "PRINT", switched on and given ui.printKey, the header, helpTopic.
// End() is the screen's normal end: the results window and the header closed, colours 7
// on 1 again, F7 off and unlabelled. Destroyed without End() (the screen is left by a
// transfer: an exit confirmation not answered X, a printer or other run-time error), F7 is
// still switched off and unlabelled, and the windows are left to whoever took over.
class ResultFrame {
 public:
  ResultFrame(Ui& ui, const CaseRecord& rec, HelpTopic topic);
  ~ResultFrame();
  ResultFrame(const ResultFrame&) = delete;
  ResultFrame& operator=(const ResultFrame&) = delete;
  void End();

 private:
  void WithdrawPrintKey();
  Ui& ui_;
  bool printKeyOn_ = false;
};

// The design results: the detail page (one column per stage; a fifth stage on a second
// detail page of the same layout), then the summary page, each waiting for a key; F7 prints
// the design report meanwhile.
void DesignResultsScreen(Ui& ui, const CaseRecord& rec);

}  // namespace velox
