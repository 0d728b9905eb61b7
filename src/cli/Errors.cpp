#include "cli/Errors.h"

#include "model/ErrorNames.h"

namespace velox::cli {

std::string ErrorText(const RunTimeError& e) {
  const std::string name = ErrorName(e.type());
  return name.empty() ? "RUN-TIME ERROR " + std::to_string(e.type()) : name;
}

std::string ErrorLine(const std::string& file, const RunTimeError& e) {
  std::string line = file + ": ";
  std::string detail = e.detail();
  // A damaged file's detail starts with the file's name, which the line has already.
  const std::string prefix = file + ": ";
  if (detail.compare(0, prefix.size(), prefix) == 0) detail.erase(0, prefix.size());
  // A file service's detail ("Cannot read A.VX: why") names it too.
  const std::size_t named = detail.find(" " + file + ":");
  if (named != std::string::npos) detail.erase(named, file.size() + 1);
  if (!detail.empty()) line += detail + ": ";
  line += ErrorText(e) + " (error " + std::to_string(e.type()) + " at " +
          std::to_string(e.place()) + ")";
  return line;
}

std::string VisibleText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      shown += c;
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\t') {
      shown += "\\t";
    } else {
      static const char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xf];
    }
  }
  return shown;
}

}  // namespace velox::cli
