#include "files/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "format/Letters.h"
#include "model/RunTimeError.h"

namespace velox {

std::string BaseName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FolderPrefix(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

namespace {

bool SameNoCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    if (b[i] == '\0' || UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return b[i] == '\0';
}

bool IsNonDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// "dir/" and "name" of "dir/name"; "" and the name itself without a directory part.
void SplitName(const std::string& path, std::string& dirPrefix, std::string& base) {
  dirPrefix = FolderPrefix(path);
  base = BaseName(path);
}

ErrorType ErrorTypeFor(int err, bool reading) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return reading ? kErrFileNotFound : kErrPathAccess;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // the file may grow no larger: no room, as a full disk
      return kErrDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrPermissionDenied;
    case ENAMETOOLONG:
      return kErrBadFileName;
    default:
      return kErrPathAccess;
  }
}

std::string Reason(int err) {
  switch (err) {
    case ENOENT:
      return "file not found";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "disk full";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EROFS:
      return "write-protected disk";
    case EISDIR:
      return "is a directory";
    default:
      return std::strerror(err);
  }
}

[[noreturn]] void Fail(int err, bool reading, const std::string& name, std::uint32_t place,
                       const std::string& what) {
  throw RunTimeError(ErrorTypeFor(err, reading), place, what + " " + name + ": " + Reason(err));
}

void CheckName(const std::string& name, std::uint32_t place, const char* what) {
  if (name.empty() || name.find('\0') != std::string::npos || name.back() == '/') {
    throw RunTimeError(kErrBadFileName, place, std::string(what) + ": bad file name");
  }
}

// What a file that is not a regular one is, for the error detail (kept short: the error
// window has one row of 38 characters for most details).
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

[[noreturn]] void NotRegular(mode_t mode, const std::string& name, std::uint32_t place,
                             const std::string& what) {
  throw RunTimeError(kErrPathAccess, place, what + " " + name + ": " + KindOf(mode));
}

[[noreturn]] void TooLarge(const std::string& name, std::uint32_t place) {
  throw RunTimeError(kErrDamagedDataFile, place, "Cannot read " + name + ": over 1 MB");
}

// True when the permission bits let this process write the file. The superuser may write
// any file, so for it a file counts as read-only when no write bit is set at all.
bool WritableByMode(const std::string& path, const struct stat& st, int& err) {
  if (::geteuid() == 0) {
    err = EACCES;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  }
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return true;
  err = errno;
  return err != EACCES && err != EPERM && err != EROFS;  // other failures come up later
}

// Temporary names: ".velox-<pid>-<hex>-<attempt>.tmp", unique to this process and moment.
// They never end in a case file's or the database's extension.
constexpr char kTempPrefix[] = ".velox-";
constexpr char kTempSuffix[] = ".tmp";

std::string TemporaryNameIn(const std::string& dirPrefix, int attempt) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  char name[96];
  std::snprintf(name, sizeof name, "%s%ld-%lx-%d%s", kTempPrefix, static_cast<long>(::getpid()),
                static_cast<unsigned long>(now.tv_nsec) ^ static_cast<unsigned long>(now.tv_sec),
                attempt, kTempSuffix);
  return dirPrefix + name;
}

// The process number in a temporary name, or 0 when `name` is no temporary name.
long TemporaryOwner(const char* name) {
  const std::size_t prefix = sizeof kTempPrefix - 1, suffix = sizeof kTempSuffix - 1;
  const std::string s = name;
  if (s.size() <= prefix + suffix || s.compare(0, prefix, kTempPrefix) != 0 ||
      s.compare(s.size() - suffix, suffix, kTempSuffix) != 0) {
    return 0;
  }
  const std::string middle = s.substr(prefix, s.size() - prefix - suffix);  // pid-hex-attempt
  const std::size_t dash1 = middle.find('-');
  const std::size_t dash2 = dash1 == std::string::npos ? dash1 : middle.find('-', dash1 + 1);
  if (dash1 == 0 || dash2 == std::string::npos || dash2 == dash1 + 1 ||
      dash2 + 1 >= middle.size()) {
    return 0;
  }
  auto all = [&](std::size_t from, std::size_t to, const char* set) {
    for (std::size_t i = from; i < to; ++i) {
      if (std::strchr(set, middle[i]) == nullptr) return false;
    }
    return true;
  };
  if (!all(0, dash1, "0123456789") || !all(dash1 + 1, dash2, "0123456789abcdef") ||
      !all(dash2 + 1, middle.size(), "0123456789") || dash1 > 9) {
    return 0;
  }
  return std::stol(middle.substr(0, dash1));
}

// Gives the unnamed file open on fd the temporary name `path`; 0 or the errno.
int LinkUnnamed(int fd, const std::string& path, const FileCalls& calls) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (calls.linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
    return 0;
  if (errno != ENOENT) return errno;
  // No /proc: the file itself, which some systems allow only to privileged processes.
  if (calls.linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return errno;
}

// The new file as an unnamed file of the directory, named only once it is complete. False
// when the file system has no unnamed files (nothing is left behind then).
template <class FailFn>
bool WriteUnnamed(const std::string& dirPrefix, const std::string& bytes, const struct stat* old,
                  const FileCalls& calls, TemporaryFile& temp, FailFn fail) {
  const std::string dir = dirPrefix.empty() ? "." : dirPrefix;
  const int fd = calls.open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
    fail(errno);
  }
  temp.fd = fd;
  if (old != nullptr) ::fchmod(fd, old->st_mode & 07777);  // best effort
  if (const int err = WriteAllAndFlush(fd, bytes, calls, EIO)) fail(err);
  for (int attempt = 0;; ++attempt) {
    const std::string path = TemporaryNameIn(dirPrefix, attempt);
    const int err = LinkUnnamed(fd, path, calls);
    if (err == 0) {
      temp.path = path;
      return true;
    }
    if (err == EEXIST && attempt < 100) continue;
    if (err == ENOENT) {  // cannot be named here: the named way instead
      ::close(fd);
      temp.fd = -1;
      return false;
    }
    fail(err);
  }
}

// The new file under a unique temporary name, created exclusively.
template <class FailFn>
void WriteNamed(const std::string& dirPrefix, const std::string& bytes, const struct stat* old,
                const FileCalls& calls, TemporaryFile& temp, FailFn fail) {
  if (const int err = CreateTemporary(dirPrefix, calls, temp)) fail(err);
  if (old != nullptr) ::fchmod(temp.fd, old->st_mode & 07777);  // best effort
  if (const int err = WriteAllAndFlush(temp.fd, bytes, calls, EIO)) fail(err);
}

}  // namespace

namespace {

const FileCalls*& ActiveCalls() {
  static const FileCalls system;
  static const FileCalls* active = &system;
  return active;
}

}  // namespace

const FileCalls& ActiveFileCalls() { return *ActiveCalls(); }

ScopedFileCalls::ScopedFileCalls(FileCalls calls)
    : calls_(std::move(calls)), previous_(ActiveCalls()) {
  ActiveCalls() = &calls_;
}

ScopedFileCalls::~ScopedFileCalls() { ActiveCalls() = previous_; }

std::string FindFileNoCase(const std::string& name) {
  if (name.empty() || name.back() == '/') return {};
  if (IsNonDirectory(name)) return name;
  std::string dirPrefix, base;
  SplitName(name, dirPrefix, base);
  DIR* dir = ::opendir(dirPrefix.empty() ? "." : dirPrefix.c_str());
  if (dir == nullptr) return {};
  std::string best;
  while (const dirent* entry = ::readdir(dir)) {
    if (!SameNoCase(base, entry->d_name)) continue;
    const std::string candidate = entry->d_name;
    if (!best.empty() && candidate >= best) continue;
    if (IsNonDirectory(dirPrefix + candidate)) best = candidate;
  }
  ::closedir(dir);
  return best.empty() ? std::string() : dirPrefix + best;
}

std::string ReadWholeFile(const std::string& name, std::uint32_t place) {
  CheckName(name, place, "Cannot read");
  std::string path = FindFileNoCase(name);
  if (path.empty()) path = name;
  // A named pipe or a device is not even opened: opening one may wait or have effects.
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) NotRegular(st.st_mode, path, place, "Cannot read");
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxDataFileBytes) TooLarge(path, place);
  }
  // Without waiting, and checked again on what was opened: the name may have changed.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) Fail(errno, true, path, place, "Cannot read");
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (::fstat(fd, &st) != 0) Fail(errno, true, path, place, "Cannot read");
  if (!S_ISREG(st.st_mode)) NotRegular(st.st_mode, path, place, "Cannot read");
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxDataFileBytes) TooLarge(path, place);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(errno, true, path, place, "Cannot read");
    if (got == 0) break;
    bytes.append(buf, static_cast<std::size_t>(got));
    if (bytes.size() > kMaxDataFileBytes) TooLarge(path, place);  // grew while read
  }
  return bytes;
}

std::string TemporaryName(const std::string& directory, int attempt) {
  std::string dirPrefix = directory;
  if (!dirPrefix.empty() && dirPrefix.back() != '/') dirPrefix += '/';
  return TemporaryNameIn(dirPrefix, attempt);
}

TemporaryFile::~TemporaryFile() {
  const int saved = errno;
  if (fd >= 0) ::close(fd);
  if (!path.empty()) ::unlink(path.c_str());
  errno = saved;
}

int TemporaryFile::CloseComplete(const FileCalls& calls) {
  const int complete = fd;
  fd = -1;
  return calls.close(complete) == 0 ? 0 : errno;
}

int CreateTemporary(const std::string& directory, const FileCalls& calls, TemporaryFile& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = TemporaryName(directory, attempt);
    const int fd = calls.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temp.fd = fd;
      temp.path = std::move(path);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int WriteAllAndFlush(int fd, std::string_view bytes, const FileCalls& calls, int noProgress) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = calls.write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    if (put == 0) return noProgress;  // give up rather than spin
    done += static_cast<std::size_t>(put);
  }
  return calls.fsync(fd) == 0 ? 0 : errno;
}

void RemoveStaleTemporaries(const std::string& directory) {
  std::string dirPrefix = directory;
  if (!dirPrefix.empty() && dirPrefix.back() != '/') dirPrefix += '/';
  DIR* dir = ::opendir(dirPrefix.empty() ? "." : dirPrefix.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const long owner = TemporaryOwner(entry->d_name);
    if (owner <= 0 || owner == static_cast<long>(::getpid())) continue;
    // Only when the process is gone: a running one may be in the middle of its save.
    if (::kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH) continue;
    const std::string path = dirPrefix + entry->d_name;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

void ReplaceFileSafely(const std::string& name, const std::string& bytes, std::uint32_t place,
                       const FileCalls& calls) {
  CheckName(name, place, "Cannot write");
  std::string shown = FindFileNoCase(name);  // the name the errors give
  if (shown.empty()) shown = name;
  auto fail = [&](int err) { Fail(err, false, shown, place, "Cannot write"); };
  auto refuse = [&](ErrorType type, const char* why) {
    throw RunTimeError(type, place, "Cannot write " + shown + ": " + why);
  };

  // A symbolic link stays: the file it leads to is the one replaced.
  std::string target = shown;
  struct stat st;
  if (::lstat(shown.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char* real = ::realpath(shown.c_str(), nullptr);
    if (real == nullptr) {
      if (errno == ENOENT) refuse(kErrPathAccess, "broken link");
      fail(errno);
    }
    target = real;
    std::free(real);
  }
  std::string dirPrefix, base;
  SplitName(target, dirPrefix, base);

  struct stat old;
  const bool oldExists = ::stat(target.c_str(), &old) == 0;
  if (oldExists) {
    if (S_ISDIR(old.st_mode)) fail(EISDIR);
    if (!S_ISREG(old.st_mode)) refuse(kErrPathAccess, KindOf(old.st_mode));
    int err = 0;
    if (!WritableByMode(target, old, err)) {
      if (err == EROFS) fail(err);
      refuse(kErrPermissionDenied, "read-only");
    }
  }
  RemoveStaleTemporaries(dirPrefix);

  TemporaryFile temp;
  const struct stat* mode = oldExists ? &old : nullptr;
  if (!WriteUnnamed(dirPrefix, bytes, mode, calls, temp, fail)) {
    WriteNamed(dirPrefix, bytes, mode, calls, temp, fail);
  }
  if (const int err = temp.CloseComplete(calls)) fail(err);
  if (calls.rename(temp.path.c_str(), target.c_str()) != 0) fail(errno);
  temp.path.clear();

  // Makes the rename itself durable. File systems that cannot flush a directory say so with
  // EINVAL; that is no failure.
  const int dirFd =
      ::open(dirPrefix.empty() ? "." : dirPrefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    const int rc = calls.fsync(dirFd);
    const int err = errno;
    ::close(dirFd);
    if (rc != 0 && err != EINVAL && err != ENOTSUP) {
      throw SavedNotFlushed(ErrorTypeFor(err, false), place,
                            "Saved " + shown + ", but it may not be kept on disk: " + Reason(err));
    }
  }
}

std::string ReplacedFile(const std::string& name) {
  std::string path = FindFileNoCase(name);
  if (path.empty()) path = name;
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      path = real;
      std::free(real);
    }
  }
  return path;
}

namespace {

// The folder of the file ReplaceFileSafely(name) replaces, as a directory prefix ("" for the
// current directory).
std::string ReplacedFolder(const std::string& name) { return FolderPrefix(ReplacedFile(name)); }

long MonotonicMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

FolderLock::FolderLock(const std::string& name, std::uint32_t place, int waitMs) {
  CheckName(name, place, "Cannot write");
  const std::string dirPrefix = ReplacedFolder(name);
  const std::string folder = dirPrefix.empty() ? "." : dirPrefix;
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) Fail(errno, false, name, place, "Cannot write");
  const long until = MonotonicMs() + waitMs;
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    const int err = errno;
    if (err == EINTR) continue;
    if (err != EWOULDBLOCK) return;  // no locks here (ENOLCK, EOPNOTSUPP, EINVAL, ...)
    if (MonotonicMs() >= until) {
      ::close(fd_);
      fd_ = -1;
      throw RunTimeError(kErrPermissionDenied, place, name + ": locked by another program");
    }
    const timespec pause{0, 10 * 1000 * 1000};  // the holder is in the middle of a save
    ::nanosleep(&pause, nullptr);
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor of the open folder unlocks it
}

std::string DateText(int year, int month, int day) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", month, day, year);
  return buf;
}

std::string SystemDateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return DateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace velox
