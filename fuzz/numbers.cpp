// Fuzz target: the number formats over any double (NaN, infinities, subnormals and -0
// included) and any text.
// - ToDecimalDigits and ShortestDigits against the C library's correctly rounded printf.
// - NumberText laid out as the data files want it, read back by ParseNumber to the same
//   text (and to the same double when its shortest digits are 16 or fewer).
// - GeneralFormat and NumberToText as the signed forms of the same digits.
// - FormatMask as wide as its mask and within half a last place of the value, or "%" and
//   the general format when the value does not fit.
// - ParseNumber against strtod for texts of the number grammar, false for any other text.
//
// Input: eight bytes of the double, a byte of significant digits, a byte of mask options,
// then bytes for the mask and for the texts to parse.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "format/NumberFormat.h"

namespace {

using velox::DecimalDigits;
using velox::fuzz::Show;

std::string Hex(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

// The digits of printf's "%.{n-1}e" (correctly rounded), trailing zeros removed.
DecimalDigits PrintfDigits(double v, int n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", n - 1, std::fabs(v));
  DecimalDigits d;
  d.negative = v < 0;
  const char* e = std::strchr(buf, 'e');
  for (const char* p = buf; p < e; ++p) {
    if (*p != '.') d.digits += *p;
  }
  d.exponent = std::atoi(e + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits == "0") d.exponent = 0;
  return d;
}

bool Same(const DecimalDigits& a, const DecimalDigits& b) {
  return a.negative == b.negative && a.digits == b.digits && a.exponent == b.exponent;
}

std::string ShowDigits(const DecimalDigits& d) {
  return std::string(d.negative ? "-" : "+") + d.digits + "e" + std::to_string(d.exponent);
}

// Adds `delta` (+1 or -1) to the last of the digits "d1d2..." (no carry beyond the first).
std::string Step(std::string digits, int delta) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (delta > 0 && digits[i] != '9') return ++digits[i], digits;
    if (delta < 0 && digits[i] != '0') return --digits[i], digits;
    digits[i] = delta > 0 ? '0' : '9';
  }
  return {};
}

// The shortest digits that read back as v (found with printf and strtod), when there are
// 16 or fewer of them: the correctly rounded digits of that length when they read back,
// otherwise their neighbour in the last place that does. Digits "" when 17 are needed.
DecimalDigits Shortest(double v) {
  if (v == 0) return DecimalDigits{false, "0", 0};
  for (int n = 1; n <= 16; ++n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", n - 1, std::fabs(v));
    std::string digits;
    const char* e = std::strchr(buf, 'e');
    for (const char* p = buf; p < e; ++p) {
      if (*p != '.') digits += *p;
    }
    const int exponent = std::atoi(e + 1);
    for (int delta : {0, 1, -1}) {
      const std::string d = delta == 0 ? digits : Step(digits, delta);
      if (d.empty() || d[0] == '0') continue;
      const std::string text = d.substr(0, 1) + "." + d.substr(1) + "e" + std::to_string(exponent);
      if (std::strtod(text.c_str(), nullptr) != std::fabs(v)) continue;
      DecimalDigits out;
      out.negative = v < 0;
      out.digits = d;
      while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
      out.exponent = exponent;
      return out;
    }
  }
  return {};
}

int ShortestCount(double v) {
  const DecimalDigits d = Shortest(v);
  return d.digits.empty() ? 17 : static_cast<int>(d.digits.size());
}

// The number text of the data files, laid out from decimal digits as the file format says.
std::string Layout(const DecimalDigits& d) {
  std::string out = d.negative ? "-" : "";
  const std::string& s = d.digits;
  const int n = static_cast<int>(s.size());
  const int e = d.exponent;
  if (s == "0") return "0";
  if (e >= 0 && e < 16 && n <= e + 1)
    return out + s + std::string(static_cast<std::size_t>(e + 1 - n), '0');
  if (e >= -1 && e < 16) {
    if (e == -1) return out + "." + s;
    return out + s.substr(0, static_cast<std::size_t>(e + 1)) + "." +
           s.substr(static_cast<std::size_t>(e + 1));
  }
  out += s.substr(0, 1);
  if (n > 1) out += "." + s.substr(1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%03d", e < 0 ? '-' : '+', e < 0 ? -e : e);
  return out + exp;
}

void Digits(double v, int significant) {
  if (!std::isfinite(v)) return;
  const DecimalDigits got = velox::ToDecimalDigits(v, significant);
  const DecimalDigits want = PrintfDigits(v, significant);
  FUZZ_CHECK(Same(got, want), Hex(v) + " to " + std::to_string(significant) +
                                  " digits: " + ShowDigits(got) + " not " + ShowDigits(want));

  const DecimalDigits sd = velox::ShortestDigits(v);
  DecimalDigits sdWant = Shortest(v);
  if (sdWant.digits.empty()) sdWant = PrintfDigits(v, 16);
  FUZZ_CHECK(Same(sd, sdWant),
             Hex(v) + ": shortest " + ShowDigits(sd) + " not " + ShowDigits(sdWant));
}

void Texts(double v) {
  const std::string text = velox::NumberText(v);
  const std::string general = velox::GeneralFormat(v);
  const std::string plain = velox::NumberToText(v);
  FUZZ_CHECK(general == plain + " ", Show(general) + " " + Show(plain));
  if (std::isnan(v)) {
    FUZZ_CHECK(text == "NAN" && plain == " NAN", Show(text) + " " + Show(plain));
    return;
  }
  if (std::isinf(v)) {
    FUZZ_CHECK(text == (v < 0 ? "-INF" : "INF"), Show(text));
    FUZZ_CHECK(plain == (v < 0 ? "-INF" : " INF"), Show(plain));
    return;
  }
  const bool largest = std::fabs(v) > 1.797693134862315e308;  // written as that, to read back
  if (!largest) {
    FUZZ_CHECK(text == Layout(velox::ShortestDigits(v)), Hex(v) + ": " + text);
    FUZZ_CHECK(plain == (v < 0 ? "" : " ") + text, Hex(v) + ": " + Show(plain) + " " + text);
  }
  // Read back: the same double when 16 digits are enough, otherwise one within their
  // rounding, whose own text then reads back to it.
  double back = 0;
  FUZZ_CHECK(velox::ParseNumber(text, back), Hex(v) + ": " + text + " does not read back");
  if (ShortestCount(v) <= 16 && !largest) {
    FUZZ_CHECK(back == v, Hex(v) + ": " + text + " reads back as " + Hex(back));
  } else {
    FUZZ_CHECK(std::fabs(back - v) <= 1e-15 * std::fabs(v), Hex(v) + ": " + text);
    double again = 0;
    FUZZ_CHECK(velox::ParseNumber(velox::NumberText(back), again) && again == back,
               Hex(v) + ": " + text + " then " + velox::NumberText(back));
  }
}

void Mask(double v, const std::string& mask) {
  const std::string out = velox::FormatMask(v, mask);
  if (!std::isfinite(v)) {
    FUZZ_CHECK(out == (std::isnan(v) ? "%NAN" : v < 0 ? "%-INF" : "%INF"), Show(out));
    return;
  }
  const std::size_t point = mask.find('.');
  const bool onePoint =
      point == std::string::npos || mask.find('.', point + 1) == std::string::npos;
  if (!out.empty() && out[0] == '%') {
    FUZZ_CHECK(out == "%" + velox::GeneralFormat(v), Show(out));
    if (!onePoint) return;
    // Too wide: the rounded value (a sign and at least one digit) needs more positions
    // than the mask has before its point.
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(mask.size() - point - 1);
    const double upper = std::fabs(v) * (1 + 1e-12) + 0.5 * std::pow(10.0, -decimals);
    const int digits = !std::isfinite(upper) ? 310
                       : upper < 1           ? 1
                                             : static_cast<int>(std::floor(std::log10(upper))) + 1;
    const int before = static_cast<int>(point == std::string::npos ? mask.size() : point);
    FUZZ_CHECK((v < 0 ? 1 : 0) + digits > before, Show(mask) + " " + Hex(v) + " " + Show(out));
    return;
  }
  FUZZ_CHECK(out.size() == mask.size(), Show(mask) + " " + Hex(v) + " " + Show(out));
  if (!onePoint || mask == "." || mask.empty()) return;  // no digit positions to read
  // Blanks, an optional minus, digits, and the point where the mask has it.
  std::size_t i = 0;
  while (i < out.size() && out[i] == ' ') ++i;
  if (point != std::string::npos) FUZZ_CHECK(out[point] == '.', Show(mask) + " " + Show(out));
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(mask.size() - point - 1);
  const double half = 0.5 * std::pow(10.0, -decimals);
  if (out.find_first_of("0123456789") == std::string::npos) {
    // "#." of a value that rounds to zero has no digit to show ("-." or " .").
    FUZZ_CHECK(decimals == 0 && std::fabs(v) <= half, Show(mask) + " " + Hex(v) + " " + Show(out));
    return;
  }
  double shown = 0;
  FUZZ_CHECK(velox::ParseNumber(out.substr(i), shown), Show(mask) + " " + Hex(v) + " " + Show(out));
  FUZZ_CHECK(std::fabs(shown - v) <= half * (1 + 1e-9) + 1e-15 * std::fabs(v),
             Show(mask) + " " + Hex(v) + " shows " + Show(out));
}

// The number grammar: optional sign, digits with an optional point (at least one digit),
// optional exponent letter E or D (either case), optional sign and at least one digit.
bool Grammar(const std::string& t) {
  std::size_t i = 0, n = t.size(), digits = 0;
  auto isDigit = [&](std::size_t at) { return at < n && t[at] >= '0' && t[at] <= '9'; };
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  while (isDigit(i)) ++i, ++digits;
  if (i < n && t[i] == '.') {
    ++i;
    while (isDigit(i)) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    if (!isDigit(i)) return false;
    while (isDigit(i)) ++i;
  }
  return i == n;
}

void Parse(const std::string& t) {
  double got = 12345;
  const bool ok = velox::ParseNumber(t, got);
  if (!Grammar(t)) {
    FUZZ_CHECK(!ok, Show(t) + " read as " + Hex(got));
    return;
  }
  std::string c = t;
  for (char& ch : c) {
    if (ch == 'D' || ch == 'd') ch = 'E';
  }
  errno = 0;
  const double want = std::strtod(c.c_str(), nullptr);
  if (std::isinf(want)) {
    FUZZ_CHECK(!ok, Show(t) + " is too large but read as " + Hex(got));
    return;
  }
  FUZZ_CHECK(ok, Show(t) + " not read");
  FUZZ_CHECK(got == want && std::signbit(got) == std::signbit(want),
             Show(t) + " read as " + Hex(got) + " not " + Hex(want));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velox::fuzz::Input in(data, size);
  const std::uint64_t bits = in.Word();
  double v;
  std::memcpy(&v, &bits, sizeof v);
  const int significant = 1 + in.Byte() % 17;
  const std::uint8_t options = in.Byte();

  Digits(v, significant);
  Texts(v);

  // A mask of '#' with a point at a place the input chooses (or arbitrary bytes).
  std::string mask;
  if (options & 0x80) {
    mask = in.Bytes(options & 0x1f);
  } else {
    const int width = 1 + (options & 0x1f);
    mask.assign(static_cast<std::size_t>(width), '#');
    const int at = in.Byte() % (width + 1);
    if (at < width && (options & 0x40)) mask[static_cast<std::size_t>(at)] = '.';
  }
  Mask(v, mask);
  // And the double next to it towards zero, which often needs all 17 digits.
  Mask(std::nextafter(v, 0.0), mask);

  // Texts to parse: as they are, and mapped onto the characters of numbers.
  const std::string rest = in.Rest();
  Parse(rest.substr(0, 64));
  static const char alphabet[] = "0123456789012345.+-EeDd.0099";
  std::string mapped;
  for (unsigned char c : rest.substr(0, 64)) mapped += alphabet[c % (sizeof alphabet - 1)];
  Parse(mapped);
  Parse(velox::NumberText(v));
  return 0;
}
