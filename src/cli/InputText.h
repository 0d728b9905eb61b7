#pragma once
// The inputs of the command line as text: --set NAME=VALUE and --vary NAME=FROM:TO:STEP
// parsed into the engine's typed inputs (CaseSettings.h, SweepPoints.h), and the engine's
// refusals of them worded with the option that gave them.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CaseSettings.h"
#include "engine/SweepPoints.h"
#include "engine/UnitSystem.h"

namespace velox::cli {

// A wrong option or argument of the command line: shown with the usage hint, and the exit
// status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "NAME=VALUE", the value in the units `u`: a number for a numeric input (one too large for
// a double is refused as outside the field's range), a character for a code. The inlet flow
// may name a standard flow unit after its number ("inletFlow=25MMSCFD", "inletFlow=700000
// Sm3/d", "inletFlow=700000Sm3/d-ISO"; StdFlowUnit). Throws
// UsageError naming the option: "--set outletPressure=-1: outletPressure takes 0 to 9999.99
// psia".
CaseSetting ParseCaseSetting(std::string_view arg, UnitSystem u = UnitSystem::kUs);

// "NAME=FROM:TO:STEP": three numbers, rounded to the most decimals of the three as typed
// (0:0.3:0.1 ends at 0.3 as typed; none when one is written with an exponent). Throws
// UsageError.
SweepRange ParseSweepRange(std::string_view vary);

// The axis of one --vary in the units `u`, checked as a sweep checks it before its case is
// read (SweepAxisOf). Throws UsageError.
SweepAxis ParseSweepAxis(std::string_view vary, UnitSystem u = UnitSystem::kUs);

// The refusal `e` of the engine with the option it is about: "--set TEXT: ..." for a setting
// of `set`, "--vary TEXT: ..." for an axis of `vary`, "--vary: ..." for the sweep as a whole.
std::string InputErrorText(const InputError& e, const std::vector<std::string>& set,
                           const std::vector<std::string>& vary);

}  // namespace velox::cli
