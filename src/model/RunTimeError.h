#pragma once
// Run-time errors of the program. Whatever fails (a file, the printer, an arithmetic fault)
// throws RunTimeError; only the main line's error trap catches it and shows the error window.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "model/FaultPlace.h"

namespace velox {

// Error types. The numbers are the ones the error window shows and the help explains:
// 5 to 75 for faults of arithmetic, files and devices, 90 and up for the faults of the
// program's own data.
enum ErrorType : std::int16_t {
  kErrIllegalFunctionCall = 5,  // invalid argument, e.g. a real power of a negative number
  kErrOverflow = 6,
  kErrOutOfMemory = 7,
  kErrDivisionByZero = 11,
  kErrTypeMismatch = 13,
  kErrStringTooLong = 15,
  kErrDeviceTimeout = 24,
  kErrOutOfPaper = 27,
  kErrBadFileName = 52,
  kErrFileNotFound = 53,
  kErrBadFileMode = 54,
  kErrFileAlreadyOpen = 55,
  kErrDeviceIO = 57,
  kErrDiskFull = 61,
  kErrPastEndOfFile = 62,
  kErrPermissionDenied = 70,
  kErrPathAccess = 75,
  kErrDamagedDataFile = 90,   // a data file that cannot be read whole
  kErrTooManyStages = 91,     // the automatic stage rule needs more than five stages
  kErrWindowLimit = 92,       // the window stack or its save pool is full
  kErrInputOutOfRange = 93,   // an input outside what the calculations take (a k at or below 1)
};

// Whether an error of `type` is a fault of the program itself (arithmetic, memory, its own
// limits), which its maintainers need to hear of. The others come from what the user typed
// or from the system: a bad name, a missing, damaged or read-only file, a full disk, the
// printer, a case that needs more stages than the program designs.
inline bool IsProgramFault(int type) {
  switch (type) {
    case kErrDeviceTimeout:
    case kErrOutOfPaper:
    case kErrBadFileName:
    case kErrFileNotFound:
    case kErrDeviceIO:
    case kErrDiskFull:
    case kErrPastEndOfFile:
    case kErrPermissionDenied:
    case kErrPathAccess:
    case kErrDamagedDataFile:
    case kErrTooManyStages:
    case kErrInputOutOfRange:
      return false;
    default:
      return true;
  }
}

class RunTimeError : public std::runtime_error {
 public:
  RunTimeError(ErrorType type, FaultPlace place, const std::string& detail = {})
      : std::runtime_error(detail.empty() ? "run-time error " + std::to_string(type) : detail),
        type_(type),
        place_(place),
        detail_(detail) {}
  ErrorType type() const { return type_; }
  FaultPlace place() const { return place_; }
  // A short explanation for the user (for example the file name); may be empty. UTF-8, as
  // the system's file names are: text of a file or a screen (code page 437) quoted in it is
  // turned into UTF-8 first.
  const std::string& detail() const { return detail_; }

 private:
  ErrorType type_;
  FaultPlace place_;
  std::string detail_;
};

// Whether `e` comes from a value the user gave: an input out of range, or any fault at a
// place of the user's input.
inline bool IsInputError(const RunTimeError& e) {
  return e.type() == kErrInputOutOfRange || IsInputPlace(e.place());
}

// Whether the error `e` is a fault of the program: one of a type IsProgramFault names, raised
// anywhere but at a place of the user's input (IsInputPlace), where even an arithmetic fault
// is the input's.
inline bool IsProgramFault(const RunTimeError& e) {
  return IsProgramFault(e.type()) && !IsInputError(e);
}

}  // namespace velox
