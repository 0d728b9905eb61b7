// The command line's error lines: each thing said once, the place only for a program fault.
#include <gtest/gtest.h>

#include <string>

#include "cli/Errors.h"
#include "model/FaultPlace.h"
#include "model/RunTimeError.h"

namespace velox::cli {
namespace {

TEST(ErrorLineTest, SaysEachThingOnce) {
  struct Case {
    ErrorType type;
    std::uint32_t place;
    const char* detail;
    const char* line;
  } cases[] = {
      // The reason is the error's name: it is said once.
      {kErrFileNotFound, kPlaceCaseLoad, "Cannot read NOSUCH.VX: file not found",
       "NOSUCH.VX: file not found (error 53)"},
      // The file's name and the line, the reason, the name of the error.
      {kErrDamagedDataFile, kPlaceCaseLoad, "A.VX: line 26: \"5x9.69\" is not a number",
       "A.VX: line 26: \"5x9.69\" is not a number: damaged data file (error 90)"},
      {kErrTooManyStages, kPlaceCaseLoad, "", "A.VX: more than five stages needed (error 91)"},
      {kErrDiskFull, kPlaceCaseSave, "Cannot write A.VX: disk full",
       "A.VX: cannot write: disk full (error 61)"},
      {kErrPermissionDenied, kPlaceCaseSave, "Cannot write A.VX: permission denied",
       "A.VX: cannot write: permission denied (error 70)"},
      // A fault of the program keeps where it happened, for the bug report.
      {kErrDivisionByZero, kPlaceCaseLoad, "", "A.VX: division by zero (error 11 at 5601)"},
      // The user's input is no program fault, even when it made an arithmetic one: it is
      // named, and where it happened is left out.
      {kErrInputOutOfRange, kPlaceInputDesignK, "the design conditions' k is 1; k must be above 1",
       "A.VX: designK: the design conditions' k is 1; k must be above 1: input out of range "
       "(error 93)"},
      {kErrInputOutOfRange, kPlaceInputMixK, "the gas's specific heat ratio k is 0.9; k must be "
       "above 1", "A.VX: mixK: the gas's specific heat ratio k is 0.9; k must be above 1: input "
       "out of range (error 93)"},
      {kErrDivisionByZero, kPlaceGasProperties, "molecular weight 0: no gas constant",
       "A.VX: mixMolWeight: molecular weight 0: no gas constant: division by zero (error 11)"},
      {kErrIllegalFunctionCall, kPlaceInputCurvePoint,
       "point 2 has a flow but no discharge pressure",
       "A.VX: point 2 has a flow but no discharge pressure: illegal function call (error 5)"},
  };
  for (const Case& c : cases) {
    const std::string line = c.line;
    const std::string file = line.substr(0, line.find(':'));
    EXPECT_EQ(ErrorLine(file, RunTimeError(c.type, FaultPlace(c.place), c.detail)), line);
  }
}

}  // namespace
}  // namespace velox::cli
