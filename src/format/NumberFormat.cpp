#include "format/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace velox {

namespace {

// Splits the scientific text of std::to_chars ("-1.604000000000000e+01") into digits and
// exponent; trailing zeros are removed.
DecimalDigits FromScientific(const char* begin, const char* end) {
  DecimalDigits d;
  const char* p = begin;
  if (p < end && *p == '-') {
    d.negative = true;
    ++p;
  }
  while (p < end && *p != 'e') {
    if (*p != '.') d.digits += *p;
    ++p;
  }
  if (p < end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, d.exponent);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits == "0") {
    d.negative = false;
    d.exponent = 0;
  }
  return d;
}

std::string Zeros(int n) {
  return std::string(static_cast<std::size_t>(std::max(n, 0)), '0');
}

// The layout of number text, without sign: "60", "14.69", ".5", "5E-002".
std::string LayOut(const DecimalDigits& d) {
  const std::string& s = d.digits;
  const int count = static_cast<int>(s.size());
  const int e = d.exponent;
  if (s == "0") return "0";
  if (e >= 0 && e < 16 && e >= count - 1) return s + Zeros(e - (count - 1));
  if (e >= -1 && e < 16) {
    if (e == -1) return "." + s;
    return s.substr(0, static_cast<std::size_t>(e + 1)) + "." +
           s.substr(static_cast<std::size_t>(e + 1));
  }
  std::string out(1, s[0]);
  if (count > 1) out += "." + s.substr(1);
  const int magnitude = e < 0 ? -e : e;
  out += e < 0 ? "E-" : "E+";
  std::string exp = std::to_string(magnitude);
  out += Zeros(3 - static_cast<int>(exp.size())) + exp;
  return out;
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

DecimalDigits ToDecimalDigits(double value, int significant) {
  significant = std::clamp(significant, 1, 17);
  char buf[64];
  auto r =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1);
  DecimalDigits d = FromScientific(buf, r.ptr);
  d.negative = value < 0;
  return d;
}

DecimalDigits ShortestDigits(double value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  DecimalDigits d = FromScientific(buf, r.ptr);
  if (d.digits.size() > 16) d = ToDecimalDigits(value, 16);
  d.negative = value < 0;
  return d;
}

std::string FormatMask(double value, std::string_view mask) {
  if (!std::isfinite(value)) return "%" + NonFinite(value);
  const std::size_t point = mask.find('.');
  const bool hasPoint = point != std::string_view::npos;
  const int intPositions = static_cast<int>(hasPoint ? point : mask.size());
  const int decimals = hasPoint ? static_cast<int>(mask.size() - point - 1) : 0;

  // The magnitude times 10^decimals, rounded half up from the decimal text.
  const DecimalDigits d = ShortestDigits(value);
  const int kept = d.exponent + decimals + 1;
  std::string scaled;
  if (d.digits == "0" || kept < 0) {
    scaled = "0";
  } else if (kept == 0) {
    scaled = d.digits[0] >= '5' ? "1" : "0";
  } else {
    const std::size_t k = static_cast<std::size_t>(kept);
    scaled = d.digits.substr(0, k);
    scaled += Zeros(kept - static_cast<int>(scaled.size()));
    if (k < d.digits.size() && d.digits[k] >= '5') Increment(scaled);
  }
  if (scaled.size() < static_cast<std::size_t>(decimals) + 1) {
    scaled.insert(0, Zeros(decimals + 1 - static_cast<int>(scaled.size())));
  }
  const std::size_t split = scaled.size() - static_cast<std::size_t>(decimals);
  const std::string whole = scaled.substr(0, split);
  const std::string fraction = hasPoint ? "." + scaled.substr(split) : std::string();
  const std::string sign = d.negative ? "-" : "";

  // The "0" before the point of a value below 1 is dropped when the field has no room for
  // it; without a point it is the whole number and has to be there.
  std::string wholeText = whole;
  const int signWidth = d.negative ? 1 : 0;
  if (whole == "0" && hasPoint && intPositions < signWidth + 1) wholeText.clear();
  const int width = signWidth + static_cast<int>(wholeText.size());
  if (width > intPositions) return "%" + GeneralFormat(value);
  return std::string(static_cast<std::size_t>(intPositions - width), ' ') + sign + wholeText +
         fraction;
}

std::string NumberToText(double value) {
  if (!std::isfinite(value)) return (value < 0 ? "" : " ") + NonFinite(value);
  const DecimalDigits d = ShortestDigits(value);
  return (d.negative ? "-" : " ") + LayOut(d);
}

std::string GeneralFormat(double value) {
  return NumberToText(value) + " ";
}

std::string NumberText(double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  DecimalDigits d = ShortestDigits(value);
  // The 16-digit rounding of the largest doubles lies beyond the largest double and would
  // not read back; they are written as the largest 16-digit text that does.
  if (d.exponent == 308 && d.digits > "1797693134862315") d.digits = "1797693134862315";
  return (d.negative ? "-" : "") + LayOut(d);
}

double FileNumber(double value) {
  if (!std::isfinite(value)) return value;
  double back = value;
  ParseNumber(NumberText(value), back);
  return back;
}

bool ParseNumber(std::string_view text, double& value) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto isDigit = [&](std::size_t at) { return at < n && text[at] >= '0' && text[at] <= '9'; };

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string mantissa;  // digits and point, for the converter
  int intDigits = 0;
  int fracDigits = 0;
  // Decimal exponent of the first non-zero mantissa digit, relative to the point.
  long firstNonZero = 0;
  bool seenNonZero = false;
  while (isDigit(i)) {
    if (text[i] != '0' && !seenNonZero) {
      seenNonZero = true;
      firstNonZero = intDigits;  // counted from the left, fixed up below
    }
    mantissa += text[i++];
    ++intDigits;
  }
  if (seenNonZero) firstNonZero = intDigits - 1 - firstNonZero;
  if (i < n && text[i] == '.') {
    mantissa += text[i++];
    while (isDigit(i)) {
      ++fracDigits;
      if (text[i] != '0' && !seenNonZero) {
        seenNonZero = true;
        firstNonZero = -fracDigits;
      }
      mantissa += text[i++];
    }
  }
  if (intDigits + fracDigits == 0) return false;

  long exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    bool expNegative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
    if (!isDigit(i)) return false;
    while (isDigit(i)) {
      // Saturates far beyond the range of a double.
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (expNegative) exponent = -exponent;
  }
  if (i != n) return false;

  if (!seenNonZero) {
    value = negative ? -0.0 : 0.0;
    return true;
  }
  std::string normal = (negative ? "-" : "") + mantissa + "e" + std::to_string(exponent);
  double result = 0;
  auto r = std::from_chars(normal.data(), normal.data() + normal.size(), result,
                           std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    if (firstNonZero + exponent > 0) return false;  // too large
    value = negative ? -0.0 : 0.0;                  // too small: zero
    return true;
  }
  if (r.ec != std::errc() || r.ptr != normal.data() + normal.size()) return false;
  value = result;
  return true;
}

}  // namespace velox
