#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "model/RunTimeError.h"

namespace velox {

namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameNoCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    if (b[i] == '\0' || Upper(a[i]) != Upper(b[i])) return false;
  }
  return b[i] == '\0';
}

bool IsNonDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// "dir/" and "name" of "dir/name"; "" and the name itself without a directory part.
void SplitName(const std::string& path, std::string& dirPrefix, std::string& base) {
  const std::size_t slash = path.rfind('/');
  dirPrefix = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  base = slash == std::string::npos ? path : path.substr(slash + 1);
}

int ErrorTypeFor(int err, bool reading) {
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

// Closes the temporary file and removes it, keeping errno as the failure left it.
class TemporaryFile {
 public:
  ~TemporaryFile() {
    const int saved = errno;
    if (fd >= 0) ::close(fd);
    if (!path.empty()) ::unlink(path.c_str());
    errno = saved;
  }
  int fd = -1;
  std::string path;  // empty once renamed
};

}  // namespace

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
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(errno, true, path, place, "Cannot read");
  std::string bytes;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    Fail(EISDIR, true, path, place, "Cannot read");
  }
  char buf[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int err = errno;
      ::close(fd);
      Fail(err, true, path, place, "Cannot read");
    }
    if (got == 0) break;
    bytes.append(buf, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

void ReplaceFileSafely(const std::string& name, const std::string& bytes, std::uint32_t place,
                       const FileCalls& calls) {
  CheckName(name, place, "Cannot write");
  std::string target = FindFileNoCase(name);
  if (target.empty()) target = name;
  std::string dirPrefix, base;
  SplitName(target, dirPrefix, base);
  auto fail = [&](int err) { Fail(err, false, target, place, "Cannot write"); };

  struct stat old;
  const bool oldExists = ::stat(target.c_str(), &old) == 0;
  if (oldExists && S_ISDIR(old.st_mode)) fail(EISDIR);

  // The temporary name is unique to this process and moment; O_EXCL makes sure no existing
  // file is ever reused. It never ends in a case file's or the database's extension.
  TemporaryFile temp;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  for (int attempt = 0; temp.fd < 0; ++attempt) {
    char suffix[80];
    std::snprintf(suffix, sizeof suffix, ".velox-%ld-%lx-%d.tmp", static_cast<long>(::getpid()),
                  static_cast<unsigned long>(now.tv_nsec) ^ static_cast<unsigned long>(now.tv_sec),
                  attempt);
    const std::string path = dirPrefix + suffix;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temp.fd = fd;
      temp.path = path;
    } else if (errno != EEXIST || attempt >= 100) {
      fail(errno);
    }
  }
  if (oldExists) ::fchmod(temp.fd, old.st_mode & 07777);  // best effort

  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = calls.write(temp.fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) fail(errno);
    if (put == 0) fail(EIO);  // no progress: give up rather than spin
    done += static_cast<std::size_t>(put);
  }
  if (calls.fsync(temp.fd) != 0) fail(errno);
  const int fd = temp.fd;
  temp.fd = -1;
  if (::close(fd) != 0) fail(errno);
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
    if (rc != 0 && err != EINVAL && err != ENOTSUP) fail(err);
  }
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
