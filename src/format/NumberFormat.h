#pragma once
// Number output: the masks of screens and reports ("####.##"), the general number format of
// plain output (" 5 ", "-.25 "), and the number text of the data files ("14.69", "5E-002").
// Every conversion is independent of the C locale.
#include <string>
#include <string_view>

namespace velox {

// The value as a decimal text of `significant` significant digits (1 to 17, correctly
// rounded from the binary value): digits (no leading zeros, trailing zeros removed; "0" for
// zero) and the decimal exponent of the first digit, so value = d1.d2d3... x 10^exponent.
// `negative` is set for values below zero (not for -0). Not for infinities or NaN.
struct DecimalDigits {
  bool negative = false;
  std::string digits;  // "0" for zero
  int exponent = 0;    // power of ten of the first digit
};
DecimalDigits ToDecimalDigits(double value, int significant = 16);

// The decimal text of at most 16 significant digits that the masks, the general format and
// the number text start from: the shortest digits that read back as the same double when
// there are at most 16 of them (519.69 stays 519.69, where its correctly rounded 16-digit
// text would be 519.6900000000001), otherwise the 16-digit rounding (0.1 + 0.2 gives .3).
DecimalDigits ShortestDigits(double value);

// A mask of '#' characters with an optional '.', e.g. "###.##": the value right-aligned in
// a field as wide as the mask, rounded to the mask's decimals from ShortestDigits (a first
// dropped digit of 5 or more rounds the magnitude up: "#.##" of 2.675 is "2.68"). A minus sign
// takes one digit position; a value below 1 gets a "0" before the point when there is room for it
// (" 0.50"). A mask without a point rounds to whole numbers. Any character other than '.' counts as
// a digit position. A value too wide for the field gives "%" followed by the general format
// ("###.#" of 12345.6 is "% 12345.6 ", "#.##" of -12.5 is "%-12.5 ").
// Infinities and NaN give "%INF", "%-INF" and "%NAN".
std::string FormatMask(double value, std::string_view mask);

// The general number format of printed output: ShortestDigits laid out as NumberText lays out its
// digits, with a leading blank when not negative (a minus sign otherwise) and a trailing
// blank: " 2 ", "-.25 ", " 5E-002 ".
std::string GeneralFormat(double value);

// The standard number-to-text conversion: the general format without its trailing blank
// (" 53", "-2").
std::string NumberToText(double value);

// The number text of the data files, ShortestDigits (at most 16 significant digits, read
// back as the same double) laid out without blanks: "0",
// "60", "14.69", ".5", "-.25", "5E-002", "1E+016". Meant for finite values; infinities and
// NaN give "INF", "-INF" and "NAN", which do not read back as numbers.
std::string NumberText(double value);

// The number a data file gives back for `value`: NumberText read again, which is `value`
// itself when its shortest digits are at most 16, else its 16-digit rounding (0.1 + 0.2 gives
// 0.3). Infinities and NaN are returned as they are.
double FileNumber(double value);

// Converts decimal text (optional sign, digits with an optional point, optional exponent
// introduced by E or D, either case, with an optional sign and at least one digit). Nothing
// else is allowed, not even blanks. Returns false when the text is not a number or its value
// is too large for a double; a value too small for a double gives zero.
bool ParseNumber(std::string_view text, double& value);

}  // namespace velox
