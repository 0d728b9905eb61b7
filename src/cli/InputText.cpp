#include "cli/InputText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "format/NumberFormat.h"

namespace velox::cli {
namespace {

// A number as typed; a number too large for a double is an infinity of its sign, which no
// field holds. False for a text that is no number.
bool NumberOf(const std::string& text, double& value) {
  if (ParseNumber(text, value)) return true;
  // What ParseNumber refuses as too large: digits, a point and an exponent in the forms it
  // takes, whose value is beyond the doubles.
  if (text.find_first_not_of("+-.0123456789eEdD") != std::string::npos) return false;
  std::string c = text;
  for (char& ch : c) {
    if (ch == 'd' || ch == 'D') ch = 'e';
  }
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(c.c_str(), &end);
  if (end != c.c_str() + c.size() || errno != ERANGE || std::isfinite(v)) return false;
  value = v;
  return true;
}

// The decimals of a number as typed; -1 for one with an exponent.
int DecimalsOf(std::string_view text) {
  if (text.find_first_of("eEdD") != std::string_view::npos) return -1;
  const std::size_t point = text.find('.');
  return point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

}  // namespace

CaseSetting ParseCaseSetting(std::string_view arg, UnitSystem u) {
  const std::string text(arg);
  const std::size_t eq = arg.find('=');
  if (eq == std::string_view::npos) throw UsageError("--set " + text + ": expected NAME=VALUE");
  const std::string name(arg.substr(0, eq));
  const std::string value(arg.substr(eq + 1));
  try {
    const SettableInput* input = SettableInputNamed(name);
    if (input != nullptr && input->code != nullptr) return CodeSetting(name, value);
    double number = 0;
    // The inlet flow in a standard flow unit: "25MMSCFD", "700000 Sm3/d".
    if (input != nullptr && input->number == &CaseRecord::inletFlow) {
      for (StdFlowUnit unit :
           {StdFlowUnit::kMmscfd, StdFlowUnit::kSm3PerDayIso, StdFlowUnit::kSm3PerDay}) {
        const std::string suffix = StdFlowUnitText(unit);
        if (value.size() <= suffix.size() ||
            !StdFlowUnitNamed(value.substr(value.size() - suffix.size())).has_value() ||
            *StdFlowUnitNamed(value.substr(value.size() - suffix.size())) != unit) {
          continue;
        }
        std::string digits = value.substr(0, value.size() - suffix.size());
        while (!digits.empty() && digits.back() == ' ') digits.pop_back();
        if (!NumberOf(digits, number)) {
          throw UsageError("--set " + text + ": \"" + digits + "\" is not a number");
        }
        return StdFlowSetting(number, unit);
      }
    }
    if (input != nullptr && !NumberOf(value, number)) {
      throw UsageError("--set " + text + ": \"" + value + "\" is not a number");
    }
    return NumberSetting(name, number, u);
  } catch (const InputError& e) {
    throw UsageError("--set " + text + ": " + e.what());
  }
}

SweepRange ParseSweepRange(std::string_view vary) {
  const std::string text(vary);
  const std::size_t eq = vary.find('=');
  if (eq == std::string_view::npos) {
    throw UsageError("--vary " + text + ": expected NAME=FROM:TO:STEP");
  }
  SweepRange range;
  range.name = std::string(vary.substr(0, eq));
  std::string_view rest = vary.substr(eq + 1);
  double parts[3];
  for (int i = 0; i < 3; ++i) {
    const std::size_t colon = rest.find(':');
    const std::string part(i < 2 ? rest.substr(0, colon) : rest);
    if ((i < 2 && colon == std::string_view::npos) ||
        (i == 2 && part.find(':') != std::string::npos) || !NumberOf(part, parts[i])) {
      throw UsageError("--vary " + text + ": expected NAME=FROM:TO:STEP with three numbers");
    }
    // The most decimals of the three; none when one has an exponent.
    const int d = DecimalsOf(part);
    if (i == 0) {
      range.decimals = d;
    } else if (d < 0 || range.decimals < 0) {
      range.decimals = -1;
    } else {
      range.decimals = std::max(range.decimals, d);
    }
    if (i < 2) rest.remove_prefix(colon + 1);
  }
  range.from = parts[0];
  range.to = parts[1];
  range.step = parts[2];
  return range;
}

SweepAxis ParseSweepAxis(std::string_view vary, UnitSystem u) {
  const SweepRange range = ParseSweepRange(vary);
  try {
    return SweepAxisOf(range, u);
  } catch (const InputError& e) {
    throw UsageError("--vary " + std::string(vary) + ": " + e.what());
  }
}

std::string InputErrorText(const InputError& e, const std::vector<std::string>& set,
                           const std::vector<std::string>& vary) {
  if (e.setting >= 0 && static_cast<std::size_t>(e.setting) < set.size()) {
    return "--set " + set[static_cast<std::size_t>(e.setting)] + ": " + e.what();
  }
  if (e.input == "method" || e.input == "path") return "--" + e.input + ": " + e.what();
  if (e.axis >= 0 && static_cast<std::size_t>(e.axis) < vary.size()) {
    return "--vary " + vary[static_cast<std::size_t>(e.axis)] + ": " + e.what();
  }
  return std::string(vary.empty() ? "--set: " : "--vary: ") + e.what();
}

}  // namespace velox::cli
