#include "cli/Init.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/GasFile.h"
#include "engine/GasSource.h"
#include "model/FaultPlace.h"
#include "model/RunTimeError.h"
#include "files/Files.h"

namespace velox::cli {
namespace {

[[noreturn]] void WriteFailed(const std::string& name, int err, std::uint32_t place) {
  const ErrorType type = (err == ENOSPC || err == EDQUOT)                  ? kErrDiskFull
                   : (err == EACCES || err == EPERM || err == EROFS) ? kErrPermissionDenied
                                                                     : kErrPathAccess;
  throw RunTimeError(type, place, "Cannot write " + name + ": " + std::strerror(err));
}

// What a name that FindFileNoCase does not take as a file stands for.
const char* KindOfEntry(const std::string& path, mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  struct stat st {};
  if (S_ISLNK(mode))
    return ::stat(path.c_str(), &st) == 0 ? "a link to a folder" : "a link to nothing";
  return "not a file";
}

}  // namespace

namespace {

// The running program's file (through /proc/self/exe), empty when it cannot be read.
std::string RunningProgram() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace

std::string DeliveredGasDatabase() {
  return DeliveredGasDatabaseFor(RunningProgram());
}

std::string DeliveredExample(const std::string& name) {
  // The examples are the command tests' cases of those names.
  return DeliveredFileOf(RunningProgram(), "examples/" + name, "tests/cli/cases/" + name);
}

InitOutcome InitGasDatabase(const std::string& from, const std::string& directory) {
  return CopyNewFile(from, directory, kGasFileName, kPlaceGasSave);
}

InitOutcome CopyNewFile(const std::string& from, const std::string& directory,
                        const std::string& name, std::uint32_t place) {
  const std::string target = directory == "." ? name : directory + "/" + name;
  const std::string existing = FindFileNoCase(target);
  if (!existing.empty()) {
    return {false, existing + " is here already; nothing was copied"};
  }
  // The name taken by what is no file (a folder, a link to nothing) is taken all the same.
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0) {
    return {false, target + " is here already (" + KindOfEntry(target, st.st_mode) +
                       "); nothing was copied"};
  }
  const std::string bytes = ReadWholeFile(from, place);

  const FileCalls& calls = ActiveFileCalls();
  TemporaryFile temp;  // its name is removed at the end: the file then has its own
  if (const int err = CreateTemporary(directory, calls, temp); err != 0)
    WriteFailed(target, err, place);
  if (const int err = WriteAllAndFlush(temp.fd, bytes, calls, EIO); err != 0)
    WriteFailed(target, err, place);
  if (const int err = temp.CloseComplete(calls); err != 0) WriteFailed(target, err, place);
  // The name is taken only now, and only when no file has it.
  if (calls.link(temp.path.c_str(), target.c_str()) != 0) {
    if (errno == EEXIST) return {false, target + " appeared meanwhile; nothing was copied"};
    WriteFailed(target, errno, place);
  }
  // The new name reaches the disk too.
  if (const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {true, "copied " + from + " to " + target};
}

}  // namespace velox::cli
