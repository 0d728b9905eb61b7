#pragma once
// The short names of the run-time errors the program raises, as the error window shows them
// under its standard text and the command line prints them.
#include "model/RunTimeError.h"

namespace velox {

// The name of error type `type`; empty for a type without a name of its own.
inline const char* ErrorName(int type) {
  switch (type) {
    case kErrIllegalFunctionCall:
      return "ILLEGAL FUNCTION CALL";
    case kErrOverflow:
      return "OVERFLOW";
    case kErrOutOfMemory:
      return "OUT OF MEMORY";
    case kErrDivisionByZero:
      return "DIVISION BY ZERO";
    case kErrDeviceTimeout:
      return "DEVICE TIMEOUT";
    case kErrOutOfPaper:
      return "OUT OF PAPER";
    case kErrBadFileName:
      return "BAD FILE NAME";
    case kErrFileNotFound:
      return "FILE NOT FOUND";
    case kErrDeviceIO:
      return "DEVICE I/O ERROR";
    case kErrDiskFull:
      return "DISK FULL";
    case kErrPermissionDenied:
      return "PERMISSION DENIED";
    case kErrPathAccess:
      return "PATH/FILE ACCESS ERROR";
    case kErrDamagedDataFile:
      return "DAMAGED DATA FILE";
    case kErrTooManyStages:
      return "MORE THAN FIVE STAGES NEEDED";
    case kErrWindowLimit:
      return "TOO MANY WINDOWS";
    default:
      return "";
  }
}

}  // namespace velox
