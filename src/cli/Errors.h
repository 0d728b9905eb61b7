#pragma once
// How the command line names what went wrong: one line to standard error for each case that
// could not be read or computed, naming the file, the line of the file where it went wrong
// (when a file was being read) and the run-time error.
#include <string>
#include <string_view>

#include "model/RunTimeError.h"

namespace velox::cli {

// The error's name ("DAMAGED DATA FILE"), or "RUN-TIME ERROR n" for a type without one.
std::string ErrorText(const RunTimeError& e);

// "A.VX: line 12: \"x\" is not a number: damaged data file (error 90)": the file, the
// error's detail without the file name it already holds, the error's name in lower case
// (unless the detail ends with it: "A.VX: file not found (error 53)") and its type; the
// place in the program only for a fault of the program itself (IsProgramFault), where it
// helps a bug report. An error of the user's input names the input first, as --set and the
// case's JSON name it: "A.VX: designK: the design conditions' k is 1; k must be above 1:
// input out of range (error 93)".
std::string ErrorLine(const std::string& file, const RunTimeError& e);

// `text` with its control characters (a line end or an escape sequence in a file name from
// the shell) written out as \n, \r, \t or \xHH, so that a message stays one line and shows
// on a terminal as it is. UTF-8 characters stay as they are ("üé.VX"); the bytes of a name
// that are no UTF-8, and the control characters U+0080 to U+009F, are written out as \xHH.
std::string VisibleText(std::string_view text);

}  // namespace velox::cli
