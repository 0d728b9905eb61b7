// The run-time error window.
#include <algorithm>
#include <string>
#include <vector>

#include "format/Cp437.h"
#include "format/NumberFormat.h"
#include "model/ErrorNames.h"
#include "files/Install.h"
#include "shell/Shell.h"

namespace velox {
namespace {

// The rows of the window's text: 38 columns inside the frame, rows 1 to 9. The detail
// keeps a blank column on each side, next to the frame.
constexpr std::size_t kTextWidth = 38;
constexpr std::size_t kDetailWidth = kTextWidth - 2;
constexpr int kLastRow = 9;

// `text` in lines of at most `width` characters, broken at blanks; a word longer than a line
// is broken where the line ends. When more than `rows` lines are needed the last one ends
// with "..." after its last whole word.
std::vector<std::string> WrapWords(const std::string& text, std::size_t width, int rows) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    i = end;
    while (!word.empty()) {
      const std::size_t room = line.empty() ? width : width - std::min(width, line.size() + 1);
      if (word.size() <= room) {
        line += (line.empty() ? "" : " ") + word;
        word.clear();
      } else if (line.empty()) {  // longer than a whole line
        lines.push_back(word.substr(0, width));
        word.erase(0, width);
      } else {
        lines.push_back(line);
        line.clear();
      }
    }
  }
  if (!line.empty()) lines.push_back(line);
  if (lines.size() > static_cast<std::size_t>(rows)) {
    lines.resize(static_cast<std::size_t>(rows));
    std::string& last = lines.back();
    while (last.size() + 3 > width) {
      const std::size_t blank = last.rfind(' ');
      last.erase(blank == std::string::npos ? width - 3 : blank);
    }
    last += "...";
  }
  return lines;
}

// The detail from window row `row` down to `lastRow`, centred line by line.
void PrintDetail(WindowStack& w, int row, const std::string& detail, int lastRow = kLastRow) {
  for (const std::string& line : WrapWords(detail, kDetailWidth, lastRow - row + 1)) {
    w.PrintCentred(row++, line);
  }
}

}  // namespace

bool RunTimeErrorWindow(Program& p, const RunTimeError& e) {
  WindowStack& w = p.win;
  // The error window needs room on the stack; an abandoned screen may have filled it.
  if (w.WinLevel() >= WindowStack::kMaxOpen) w.CloseAllWindows();
  // The detail names files as the system does, in UTF-8; the window shows code page 437.
  const std::string detail = Utf8ToCp437(e.detail());
  const std::string typeText = NumberToText(e.type());
  const std::string placeText = NumberToText(static_cast<double>(e.place()));
  w.OpenWindow({.row = 5, .col = 41, .height = 11, .width = 40, .text = colour::kRedFrame,
                .border = colour::kCyan});
  w.WindowTitle(kTopCentre, colour::kRedFrame, "Program Error Window");
  w.WindowTitle(kBottomCentre, colour::kCyan, " Press Any Key to Continue ");
  w.PrintAt(1, 2, "An Error of Type " + typeText);
  w.PrintAt(2, 2, "has occurred at address " + placeText);
  if (e.type() == kErrFileNotFound) {
    w.PrintCentred(4, "FILE NOT FOUND");
    w.PrintCentred(5, "Please reenter file name.");
    if (e.place() == kPlaceGasLoad && !p.deliveredDatabase.empty()) {
      // No database in this folder, but the installed program has its delivered one: the
      // detail ends on row 7 (from row 6 when it needs two), rows 8 and 9 say how to copy
      // it here. A copy command too wide for the window gives way to the path it copies,
      // or to the end of that path.
      const int detailRows = static_cast<int>(WrapWords(detail, kDetailWidth, 2).size());
      PrintDetail(w, 8 - std::max(detailRows, 1), detail, 7);
      const std::string path = Utf8ToCp437(p.deliveredDatabase);
      const std::string copy = CopyHereCommand(path);
      const bool commandFits = copy.size() <= kDetailWidth;
      w.PrintCentred(8, commandFits ? "Run velox init or copy it here:"
                                    : "Run velox init or copy it from:");
      constexpr std::size_t kPathEnd = kDetailWidth - 3;  // after "..."
      std::string shown = copy;
      if (!commandFits) {
        shown = path.size() <= kDetailWidth ? path : "..." + path.substr(path.size() - kPathEnd);
      }
      w.PrintCentred(9, shown);
    } else {
      PrintDetail(w, 7, detail);
    }
    p.WaitKey();
    w.CloseWindow();
    return true;
  }
  // A fault of the program asks for a report, with the way to the maintainers' address. A
  // value the user gave that cannot be taken says so; any other error of the system says it
  // needs no report. Their name and detail below say what to put right.
  if (IsProgramFault(e)) {
    w.PrintCentred(4, "Please tell the VELOX maintainers");
    w.PrintCentred(5, "to report this error.");
    w.PrintCentred(6, "(Press [F4] for address/phone).");
  } else if (IsInputError(e)) {
    w.PrintCentred(4, "Not a program fault: an input value");
    w.PrintCentred(5, "cannot be taken. Please correct it.");
  } else {
    w.PrintCentred(4, "Not a program fault, so no need");
    w.PrintCentred(5, "to report this error.");
  }
  // The error's name stands on row 8 and its detail on row 9; a detail that needs two rows
  // moves the name up into the blank row above it.
  const bool longDetail = WrapWords(detail, kDetailWidth, 2).size() > 1;
  w.PrintCentred(longDetail ? 7 : 8, ErrorName(e.type()));
  PrintDetail(w, longDetail ? 8 : 9, detail);
  p.WaitKey();
  w.CloseWindow();
  return false;
}

}  // namespace velox
