#include "engine/GasSource.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "engine/GasFile.h"
#include "files/Files.h"
#include "model/FaultPlace.h"

namespace velox {
namespace {

std::string RealPath(const std::string& path) {
  char buf[PATH_MAX];
  if (::realpath(path.c_str(), buf) == nullptr) return {};
  return buf;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// What a file service's detail says of `path` ("Cannot read PATH: file not found"): the
// reason alone.
std::string Reason(const RunTimeError& e, const std::string& path) {
  const std::string named = path + ": ";
  const std::size_t at = e.detail().find(named);
  return at == std::string::npos ? e.detail() : e.detail().substr(at + named.size());
}

}  // namespace

FoundGasDatabase FindGasDatabase(const std::string& explicitPath, const char* environment,
                                 const std::string& delivered, const std::string& explicitName) {
  const std::string here = FindFileNoCase(kGasFileName);
  if (!here.empty()) return {here, ""};
  if (!explicitPath.empty()) return {explicitPath, explicitName};
  if (environment != nullptr && *environment != '\0') return {environment, "VELOX_GAS_DATABASE"};
  if (!delivered.empty()) return {delivered, "delivered"};
  return {};
}

std::string DeliveredFileOf(const std::string& program, const std::string& name,
                            const std::string& sourceRelative) {
  const std::string folder = FolderPrefix(program);
  if (folder.empty()) return {};
  for (const char* up : {"../", "../../../"}) {  // PREFIX/bin, PREFIX/lib/python3/dist-packages
    const std::string installed = RealPath(folder + up + "share/velox/" + name);
    if (!installed.empty() && IsRegularFile(installed)) return installed;
  }
  const std::string here = RealPath(folder);
  const std::string build = RealPath(VELOX_BUILD_DIR);
  if (!build.empty() && (here == build || here == RealPath(build + "/python"))) {
    const std::string source = std::string(VELOX_SOURCE_DIR) + "/" + sourceRelative;
    if (IsRegularFile(source)) return source;
  }
  return {};
}

std::string DeliveredGasDatabaseFor(const std::string& program) {
  return DeliveredFileOf(program, kGasFileName, std::string("data/") + kGasFileName);
}

GasSource::GasSource(GasLookup lookup) : lookup_(std::move(lookup)) {}

std::shared_ptr<const GasDatabaseRead> GasSource::Read(const FoundGasDatabase& found) const {
  auto read = std::make_shared<GasDatabaseRead>();
  read->found = found;
  if (found.path.empty()) {
    read->error = RunTimeError(kErrFileNotFound, kPlaceGasLoad,
                               std::string("no ") + kGasFileName +
                                   " here and none installed ('velox init' copies one here, " +
                                   lookup_.howToName + ")");
    return read;
  }
  try {
    GasTable table;
    ReadGasDatabase(table, ReadWholeFile(found.path, kPlaceGasLoad));
    read->table = table;
  } catch (const RunTimeError& e) {
    // A database other than the current folder's is named with what named it.
    read->error = found.namedBy.empty()
                      ? e
                      : RunTimeError(e.type(), e.place(),
                                     "gas database " + found.path + " (" + found.namedBy +
                                         "): " + Reason(e, found.path));
  }
  return read;
}

std::shared_ptr<const GasDatabaseRead> GasSource::Current() {
  const FoundGasDatabase found =
      lookup_.explicitOnly
          ? FoundGasDatabase{lookup_.explicitPath, lookup_.explicitName}
          : FindGasDatabase(lookup_.explicitPath, std::getenv("VELOX_GAS_DATABASE"),
                            lookup_.delivered, lookup_.explicitName);
  std::optional<Stamp> stamp;
  struct stat st {};
  if (!found.path.empty() && ::stat(found.path.c_str(), &st) == 0) {
    stamp = Stamp{found.path,
                  st.st_dev,
                  st.st_ino,
                  st.st_size,
                  static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                  static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec};
  }
  const std::lock_guard<std::mutex> hold(mutex_);
  // Only a file that was there is kept: a missing one is looked for again each time.
  if (last_ && stamp && stamp_ == stamp) return last_;
  last_ = Read(found);
  stamp_ = stamp;
  return last_;
}

RunDatabase::RunDatabase(std::shared_ptr<GasSource> source,
                         std::function<void(const FoundGasDatabase&)> onRead)
    : source_(std::move(source)), onRead_(std::move(onRead)) {}

const GasDatabaseRead& RunDatabase::Take() {
  if (!read_) {
    read_ = source_->Current();
    if (onRead_ && !read_->error && !read_->found.namedBy.empty()) onRead_(read_->found);
  }
  return *read_;
}

const GasTable& RunDatabase::Require() {
  const GasDatabaseRead& r = Take();
  if (r.error) throw *r.error;
  return r.table;
}

bool RunDatabase::Available() { return !Take().error; }

int RunDatabase::CountForCases() {
  const GasDatabaseRead& r = Take();
  return r.error ? GasTable::kCapacity : r.table.gasCount;
}

const GasTable& RunDatabase::TableOrEmpty() {
  static const GasTable empty;
  const GasDatabaseRead& r = Take();
  return r.error ? empty : r.table;
}

}  // namespace velox
