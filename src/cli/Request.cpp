#include "cli/Request.h"

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

#include "cli/Errors.h"
#include "cli/InputText.h"
#include "engine/FileNames.h"
#include "engine/GasFile.h"
#include "engine/TestSimilarity.h"
#include "files/Files.h"
#include "format/Letters.h"

namespace velox::cli {
namespace {

// Whether a file's name (without its folder) is a case file's or the gas database's.
bool HasCaseFileExt(const std::string& name) {
  const std::string base = UpperAscii(BaseName(name));
  const std::string ext = kCaseFileExt;
  return base.size() >= ext.size() && base.compare(base.size() - ext.size(), ext.size(), ext) == 0;
}
bool IsGasDatabaseName(const std::string& name) {
  return UpperAscii(BaseName(name)) == kGasFileName;
}

// The file `name` finds (in any letter case), followed through symbolic links: its path and
// identity. False when there is none.
bool ExistingFile(const std::string& name, std::string& real, struct stat& st) {
  const std::string found = FindFileNoCase(name);
  if (found.empty() || ::stat(found.c_str(), &st) != 0) return false;
  char* resolved = ::realpath(found.c_str(), nullptr);
  real = resolved != nullptr ? resolved : found;
  std::free(resolved);
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

UnitSystem UnitsOf(const Request& r) {
  std::string name = r.units;
  if (name.empty()) {
    const char* env = std::getenv("VELOX_UNITS");
    if (env == nullptr || *env == '\0') return UnitSystem::kUs;
    name = env;
    if (!UnitSystemNamed(name)) {
      throw UsageError("VELOX_UNITS=" + name + ": expected us or si");
    }
  }
  return UnitSystemNamed(name).value_or(UnitSystem::kUs);
}

Format FormatOf(const Request& r) {
  if (r.csv) return Format::kCsv;
  if (r.json) return Format::kJson;
  return Format::kTable;
}

Routine RoutineNamed(const std::string& name) {
  if (name == "design") return Routine::kCompressorDesign;
  if (name == "performance") return Routine::kPerformanceAnalysis;
  if (name == "test") return Routine::kTestingPerformance;
  return Routine::kGasMixture;
}

void Messages::CaseFailed(const std::string& file, const RunTimeError& e) {
  err_ << "velox: " << VisibleText(ErrorLine(file, e)) << '\n';
  failed_ = true;
}

void Messages::Failed(const std::string& text) {
  err_ << "velox: " << VisibleText(text) << '\n';
  failed_ = true;
}

void Messages::Notices(const std::string& file, const std::string& lines) {
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);)
    err_ << "velox: " << VisibleText(file) << ": " << line << '\n';
}

void ForEachCaseFile(const Request& r, Messages& msg,
                     const std::function<void(const std::string& file)>& each) {
  for (const std::string& file : r.files) {
    try {
      each(file);
    } catch (const RunTimeError& e) {
      msg.CaseFailed(file, e);
    } catch (const SimilarityError& e) {
      msg.Failed(file + ": " + e.what());
    } catch (const InputError& e) {
      // A setting this case's flow units cannot hold.
      msg.Failed(file + ": " + InputErrorText(e, r.set, r.vary));
    }
  }
}

void RefuseDataFileAsOutput(const std::string& output, const std::vector<std::string>& cases) {
  std::string real;
  struct stat outSt {};
  const bool exists = ExistingFile(output, real, outSt);
  auto isFile = [&](const std::string& name) {
    std::string r;
    struct stat st {};
    return exists && ExistingFile(name, r, st) && SameFile(st, outSt);
  };
  if (IsGasDatabaseName(output) || (exists && IsGasDatabaseName(real)) || isFile(kGasFileName)) {
    throw UsageError("-o " + output + " names the gas database");
  }
  bool isCase = HasCaseFileExt(output) || (exists && HasCaseFileExt(real));
  for (const std::string& c : cases) isCase = isCase || isFile(c);
  if (isCase) {
    throw UsageError("-o " + output + " names a case file; a case file is written only by --save");
  }
}

bool NamesTheGasDatabase(const std::string& name) {
  std::string real;
  struct stat st {};
  if (!ExistingFile(name, real, st)) return false;
  std::string dbReal;
  struct stat dbSt {};
  return IsGasDatabaseName(real) ||
         (ExistingFile(kGasFileName, dbReal, dbSt) && SameFile(st, dbSt));
}

}  // namespace velox::cli
