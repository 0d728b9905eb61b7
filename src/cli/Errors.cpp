#include "cli/Errors.h"

#include <algorithm>

#include "format/Cp437.h"
#include "model/ErrorNames.h"

namespace velox::cli {

std::string ErrorText(const RunTimeError& e) {
  const std::string name = ErrorName(e.type());
  return name.empty() ? "RUN-TIME ERROR " + std::to_string(e.type()) : name;
}

namespace {

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string ErrorLine(const std::string& file, const RunTimeError& e) {
  std::string line = file + ": ";
  std::string detail = e.detail();
  // A damaged file's detail starts with the file's name, which the line has already.
  const std::string prefix = file + ": ";
  if (detail.compare(0, prefix.size(), prefix) == 0) detail.erase(0, prefix.size());
  // A file service's detail ("Cannot read A.VX: why") names it too.
  const std::size_t named = detail.find(" " + file + ":");
  if (named != std::string::npos) detail.erase(named, file.size() + 1);
  // Reading is what every command does with its files: the reason alone says what failed.
  const std::string reading = "Cannot read: ";
  if (detail.compare(0, reading.size(), reading) == 0) detail.erase(0, reading.size());
  if (!detail.empty() && detail[0] >= 'A' && detail[0] <= 'Z' && detail.size() > 1 &&
      detail[1] >= 'a' && detail[1] <= 'z') {
    detail[0] = static_cast<char>(detail[0] - 'A' + 'a');
  }
  // A value of the user's input that cannot be taken is named as --set and the case's JSON
  // name it.
  const std::string input = IsInputError(e) ? InputNameAt(e.place()) : "";
  if (!input.empty()) detail = input + ": " + detail;
  // The error's name, unless the detail has just said it.
  const std::string name = LowerAscii(ErrorText(e));
  if (detail.empty()) {
    line += name;
  } else if (EndsWith(LowerAscii(detail), name)) {
    line += detail;
  } else {
    line += detail + ": " + name;
  }
  line += " (error " + std::to_string(e.type());
  // Where in the program it happened helps only a report of a fault of the program itself.
  if (IsProgramFault(e)) line += " at " + std::to_string(e.place());
  return line + ")";
}

std::string VisibleText(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    const Utf8Sequence seq = DecodeUtf8At(text, i);
    const bool valid = seq.kind == Utf8Sequence::Kind::kValid;
    const std::size_t len = valid ? seq.length : 0;
    const char32_t cp = seq.cp;
    if (byte >= 0x20 && byte < 0x7f) {
      shown += c;
    } else if (len > 1 && cp >= 0xA0) {  // any other character, as it is
      shown.append(text.substr(i, len));
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\t') {
      shown += "\\t";
    } else {
      // A control character, also one of U+0080 to U+009F, or a byte that is no UTF-8:
      // each of its bytes written out.
      for (std::size_t k = 0; k < std::max<std::size_t>(len, 1); ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        shown += "\\x";
        shown += kHex[b >> 4];
        shown += kHex[b & 0xf];
      }
    }
    i += std::max<std::size_t>(len, 1);
  }
  return shown;
}

}  // namespace velox::cli
