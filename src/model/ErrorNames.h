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
    case kErrInputOutOfRange:
      return "INPUT OUT OF RANGE";
    default:
      return "";
  }
}

// The case record's name of the input a place of the user's input stands for ("designK"), as
// the command line's --set and the module's keywords name it; empty for a place without one.
inline const char* InputNameAt(FaultPlace place) {
  switch (place) {
    case kPlaceInputMixK:
      return "mixK";
    case kPlaceInputDesignK:
      return "designK";
    case kPlaceInputActualK:
      return "actualK";
    case kPlaceGasProperties:
      return "mixMolWeight";
    default:
      return "";
  }
}

}  // namespace velox
