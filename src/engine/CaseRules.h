#pragma once
// What a case may hold, value by value: the one check of every way a case comes in (the
// case-file loader, `velox import`, the Python module's velox.Case). An input takes what its
// screen's field can hold: no negative value (the fields take no minus sign) and no more
// integer digits than the field has (all of them take two decimals). A text takes the
// characters of code page 437 that a text of the file can hold, no more than its field's
// width. Results (the stage tables, the totals, the converted curve columns) take any finite
// number.
#include <limits>
#include <string>
#include <string_view>

#include "model/Units.h"

namespace velox {

// The characters no text of a case holds: the control characters (0 to 31 and 127), which
// would break the file's lines and the report's box, and the double quote, which ends a text
// of the file. The project screen refuses them as they are typed.
const std::string& CaseTextRefusedChars();

// Why a case cannot hold the code page 437 text `cp437` in a field of `width` characters
// ("a text longer than 25 characters", "a control character (byte 9)"); empty when it can.
std::string TextRefusal(std::string_view cp437, std::size_t width);

// `utf8` as code page 437 into `cp437`, or why a case cannot hold it: bytes that are no
// UTF-8, the first character it cannot hold by its code point ("U+20AC (€) is not a
// character of code page 437", "U+0009 is a control character"), or a text longer than the
// field. `cp437` is set only when the text is taken.
std::string Utf8TextRefusal(std::string_view utf8, std::size_t width, std::string& cp437);

// The values a number of a case takes: `lowest` (0 unless said) to `largest`, or any finite
// number when `negativeAllowed`. `what` names the value in a refusal ("a negative curve
// flow").
struct NumberRange {
  double largest = std::numeric_limits<double>::infinity();
  bool negativeAllowed = false;
  const char* what = "input";
  double lowest = 0;
};

// Why a case cannot hold `value` in a field of `range` ("a negative input (0 to 9999.99)",
// "1E+308 is more than its field holds (0 to 9999.99)", "too large a number" for an infinite
// one, "not a number (NaN)"); empty when
// it can.
std::string NumberRefusal(double value, const NumberRange& range);
// "0 to 9999.99", "0 or more", "any number".
std::string RangeText(const NumberRange& range);

// The ranges of the fields, by the screen that types them.
namespace case_range {
// The composition screen: three integer digits.
inline constexpr NumberRange kPercent{999.99};
// The gas properties screen: four.
inline constexpr NumberRange kGasProperty{9999.99};
// The process screen: four, the inlet flow six; the temperatures are typed in F and held in
// R (0 for not entered).
inline constexpr NumberRange kProcess{9999.99};
inline constexpr NumberRange kInletFlow{999999.99};
inline constexpr NumberRange kProcessTempR{9999.99 + kRankineOffsetTyped};
// The same temperatures in F, down to the 0 R that a held temperature may be.
inline constexpr NumberRange kProcessTempF{9999.99, false, "input", -kRankineOffsetTyped};
// The operating conditions screen: five.
inline constexpr NumberRange kCondition{99999.99};
// The curve screens: a flow of seven, a pressure of five. The test curve holds what was
// typed; the design curve holds the converted test points after a test conversion, so its
// flows and pressures are never negative but may be larger.
inline constexpr NumberRange kCurveFlow{9999999.99, false, "curve flow"};
inline constexpr NumberRange kCurvePressure{99999.99, false, "curve pressure"};
inline constexpr NumberRange kDesignCurveFlow{std::numeric_limits<double>::infinity(), false,
                                              "curve flow"};
inline constexpr NumberRange kDesignCurvePressure{std::numeric_limits<double>::infinity(), false,
                                                  "curve pressure"};
// Results: the gas constant is never negative.
inline constexpr NumberRange kNotNegative{};
inline constexpr NumberRange kAny{std::numeric_limits<double>::infinity(), true, "result"};
}  // namespace case_range

}  // namespace velox
