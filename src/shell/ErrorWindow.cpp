// The run-time error window.
#include "format/NumberFormat.h"
#include "shell/Shell.h"

namespace velox {
namespace {

// A short name for the error types the program raises, shown under the standard text.
const char* ErrorName(int type) {
  switch (type) {
    case kErrIllegalFunctionCall: return "ILLEGAL FUNCTION CALL";
    case kErrOverflow: return "OVERFLOW";
    case kErrOutOfMemory: return "OUT OF MEMORY";
    case kErrDivisionByZero: return "DIVISION BY ZERO";
    case kErrDeviceTimeout: return "DEVICE TIMEOUT";
    case kErrOutOfPaper: return "OUT OF PAPER";
    case kErrBadFileName: return "BAD FILE NAME";
    case kErrDeviceIO: return "DEVICE I/O ERROR";
    case kErrDiskFull: return "DISK FULL";
    case kErrPermissionDenied: return "PERMISSION DENIED";
    case kErrPathAccess: return "PATH/FILE ACCESS ERROR";
    case kErrDamagedDataFile: return "DAMAGED DATA FILE";
    case kErrTooManyStages: return "MORE THAN FIVE STAGES NEEDED";
    case kErrWindowLimit: return "TOO MANY WINDOWS";
    default: return "";
  }
}

}  // namespace

bool RunTimeErrorWindow(Program& p, const RunTimeError& e) {
  WindowStack& w = p.win;
  // The error window needs room on the stack; an abandoned screen may have filled it.
  if (w.WinLevel() >= WindowStack::kMaxOpen) w.CloseAllWindows();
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
    if (!e.detail().empty()) w.PrintCentred(7, e.detail().substr(0, 38));
    p.WaitKey();
    w.CloseWindow();
    return true;
  }
  w.PrintCentred(4, "Please tell the VELOX maintainers");
  w.PrintCentred(5, "to report this error.");
  w.PrintCentred(6, "(Press [F4] for address/phone).");
  w.PrintCentred(8, ErrorName(e.type()));
  if (!e.detail().empty()) w.PrintCentred(9, e.detail().substr(0, 38));
  p.WaitKey();
  w.CloseWindow();
  return false;
}

}  // namespace velox
