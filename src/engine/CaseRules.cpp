#include "engine/CaseRules.h"

#include <cmath>
#include <cstdio>

#include "format/Cp437.h"
#include "format/NumberFormat.h"

namespace velox {
namespace {

bool IsRefused(unsigned char c) { return c < 32 || c == 127 || c == '"'; }

// "U+20AC" of a code point.
std::string CodePoint(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

std::string LongerThan(std::size_t width) {
  return "a text longer than " + std::to_string(width) + " characters";
}

}  // namespace

const std::string& CaseTextRefusedChars() {
  static const std::string refused = [] {
    std::string s;
    for (int c = 0; c < 32; ++c) s += static_cast<char>(c);
    s += '"';
    s += static_cast<char>(127);
    return s;
  }();
  return refused;
}

std::string TextRefusal(std::string_view cp437, std::size_t width) {
  if (cp437.size() > width) return LongerThan(width);
  for (const char ch : cp437) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"') return "a double quote, which a text of a case file cannot hold";
    if (IsRefused(c)) return "a control character (byte " + std::to_string(c) + ")";
  }
  return {};
}

std::string Utf8TextRefusal(std::string_view utf8, std::size_t width, std::string& cp437) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Sequence seq = DecodeUtf8At(utf8, i);
    if (seq.kind != Utf8Sequence::Kind::kValid) return "bytes that are no UTF-8";
    std::string one;
    if (!Utf8ToCp437Exact(utf8.substr(i, seq.length), one)) {
      return CodePoint(seq.cp) + " (" + std::string(utf8.substr(i, seq.length)) +
             ") is not a character of code page 437";
    }
    const auto c = static_cast<unsigned char>(one[0]);
    if (c == '"') return CodePoint(seq.cp) + " (\") is a double quote, which a case file cannot hold";
    if (IsRefused(c)) {
      // A character that the code page puts on a control byte (U+263A is byte 1) is named as
      // typed; a control character itself has no glyph to show.
      const bool control = seq.cp < 32 || seq.cp == 127;
      return CodePoint(seq.cp) +
             (control ? std::string(" is a control character")
                      : " (" + std::string(utf8.substr(i, seq.length)) +
                            ") is a control character of code page 437") +
             ", which a case file cannot hold";
    }
    out += one;
    i += seq.length;
  }
  if (out.size() > width) return LongerThan(width);
  cp437 = std::move(out);
  return {};
}

std::string RangeText(const NumberRange& range) {
  if (range.negativeAllowed) return "any number";
  const std::string lowest = NumberText(range.lowest);
  if (std::isinf(range.largest)) return lowest + " or more";
  return lowest + " to " + NumberText(range.largest);
}

std::string NumberRefusal(double value, const NumberRange& range) {
  const bool bounded = !std::isinf(range.largest);
  if (std::isnan(value)) return "not a number (NaN)";
  if (std::isinf(value) && (value > 0 || range.negativeAllowed)) {
    return std::string("too large a number") + (bounded ? " (" + RangeText(range) + ")" : "");
  }
  if (!range.negativeAllowed && value < range.lowest) {
    if (range.lowest != 0) {
      return NumberText(value) + " is less than its field holds (" + RangeText(range) + ")";
    }
    return std::string("a negative ") + range.what + (bounded ? " (" + RangeText(range) + ")" : "");
  }
  if (!range.negativeAllowed && value > range.largest) {
    return NumberText(value) + " is more than its field holds (" + RangeText(range) + ")";
  }
  return {};
}

}  // namespace velox
