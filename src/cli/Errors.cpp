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

}  // namespace velox::cli
