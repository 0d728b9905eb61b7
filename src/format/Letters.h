#pragma once
// Letter case of names: file names, gas names and formulas, turtle commands. Only the ASCII
// letters a to z change, whatever the locale; every other byte stays as it is.
#include <string>
#include <string_view>

namespace velox {

inline char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

}  // namespace velox
