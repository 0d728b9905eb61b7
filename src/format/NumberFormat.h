#pragma once
// Number output: the masks of screens and reports ("####.##"), the general number format of
// plain output (" 5 ", "-.25 "), and the number text of the data files ("14.69", "5E-002").
#include <string>
#include <string_view>

namespace velox {

// The value as the decimal text of 16 significant digits that every conversion starts from:
// digits (no leading zeros, at most 16, trailing zeros removed; "0" for zero) and the
// decimal exponent of the first digit, so value = 0.d1d2d3... x 10^(exponent + 1).
struct DecimalDigits {
  bool negative = false;
  std::string digits;  // "0" for zero
  int exponent = 0;    // power of ten of the first digit
};
DecimalDigits ToDecimalDigits(double value, int significant = 16);

// A mask of '#' characters with an optional '.', e.g. "###.##": the value right-aligned in
// a field as wide as the mask, rounded to the mask's decimals; a minus sign takes one digit
// position; a value too wide for the field gives "%" followed by the general format.
std::string FormatMask(double value, std::string_view mask);

// The general number format: the shortest decimal form (at most 16 significant digits for
// doubles), a leading blank when not negative, a minus sign otherwise, and a trailing blank.
std::string GeneralFormat(double value);

// The number text of the data files: no blanks, "0", "60", "14.69", ".5", "-.25", "5E-002",
// "1E+016".
std::string NumberText(double value);

// Converts decimal text (optional sign, digits with an optional point, optional exponent
// introduced by E or D with an optional sign). Returns false when the text is not a number.
bool ParseNumber(std::string_view text, double& value);

}  // namespace velox
