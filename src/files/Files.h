#pragma once
// File services of the current directory: names matched without regard to case
// (COMPR.VX and compr.vx are one file), whole files read, and files replaced so that a
// failed write never leaves them half written.
//
// Errors are RunTimeError of these types: 53 file not found, 61 disk full (ENOSPC, EDQUOT,
// EFBIG), 70 permission denied (EACCES, EPERM, EROFS, a read-only file), 52 bad file name
// (an empty name or one the system refuses as too long), 90 damaged data file (too large to
// be one), 75 path/file access error for everything else (a directory, a named pipe, an I/O
// error). The detail names the file.
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/RunTimeError.h"

namespace velox {

// The parts of a path: "NAME.VX" and "dir/" of "dir/NAME.VX"; the name itself and "" for a
// name without a folder.
std::string BaseName(std::string_view path);
std::string FolderPrefix(std::string_view path);

// The name of an existing file (anything but a directory) that matches `name` without
// regard to case (ASCII letters): `name` itself when it exists, otherwise the first match
// in name order, or an empty text. Names here are the system's, in UTF-8 (the screens'
// code page 437 names are turned into it first: CaseFilePath); the bytes of other
// characters match only themselves. A name with a directory part is looked up in that
// directory, the directory part taken as it is.
std::string FindFileNoCase(const std::string& name);

// The largest data file that is read: the gas database and the case files are a few
// kilobytes, so anything larger is not one of them.
inline constexpr std::size_t kMaxDataFileBytes = 1024 * 1024;

// The whole contents of the file FindFileNoCase finds for `name`. Only a regular file is
// read: anything else (a directory, a named pipe, a device, also through a symbolic link) is
// refused with 75 path/file access error before it is opened, and a file is opened without
// waiting, so that nothing can block the read. A file larger than kMaxDataFileBytes is
// refused with 90 damaged data file before anything is read.
std::string ReadWholeFile(const std::string& name, std::uint32_t place);

// The system calls the services that write files make (ReplaceFileSafely, WriteNumberedFile,
// the report files of the printer port), so that a test can make them fail.
struct FileCalls {
  std::function<int(const char*, int, mode_t)> open = [](const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
  };
  std::function<ssize_t(int, const void*, std::size_t)> write = ::write;
  std::function<int(int)> fsync = ::fsync;
  std::function<int(int)> close = ::close;  // the close of a complete new file
  std::function<int(int, const char*, int, const char*, int)> linkat = ::linkat;
  std::function<int(const char*, const char*)> link = ::link;
  std::function<int(const char*, const char*)> rename = ::rename;
};

// The calls the file services make when given none: the system's own, or those a test has
// put in place with ScopedFileCalls.
const FileCalls& ActiveFileCalls();

// Puts `calls` in place of the active file calls while it lives, so that a test can make
// every save of a whole program run fail (the program is single-threaded).
class ScopedFileCalls {
 public:
  explicit ScopedFileCalls(FileCalls calls);
  ~ScopedFileCalls();
  ScopedFileCalls(const ScopedFileCalls&) = delete;
  ScopedFileCalls& operator=(const ScopedFileCalls&) = delete;

 private:
  FileCalls calls_;
  const FileCalls* previous_;
};

// What ReplaceFileSafely throws when the new file is already in place and only the flush of
// the folder that makes the rename durable failed: the file holds the new bytes, but a crash
// could still bring back the old ones. A caller that keeps memory in step with the file
// keeps the new state, and the error is shown as any other.
class SavedNotFlushed : public RunTimeError {
 public:
  using RunTimeError::RunTimeError;
};

// Replaces the file FindFileNoCase finds for `name` (or creates `name`) with `bytes`. The
// bytes go to a new file beside it, every write checked, the file flushed to disk, then
// renamed over the old file and the directory flushed. The new file is an unnamed one
// (O_TMPFILE) that gets a temporary name only once it is complete; where the file system
// has no unnamed files it is created exclusively under a unique temporary name. The old
// file's permission bits are kept. On a failure before the rename the new file is removed
// and the old file stays as it was, byte for byte; a failed flush of the directory after the
// rename throws SavedNotFlushed.
//
// A symbolic link stays as it is: the file it names is replaced (the new file beside that
// one), and a link to a missing file is refused (75). A file whose permission bits do not
// let this user write it (for the superuser: no write bit at all, as a read-only
// attribute) is refused with 70 permission denied, and so is anything that is not a
// regular file (75); nothing is changed then. Temporary files that processes no longer
// running left beside the file are removed first.
void ReplaceFileSafely(const std::string& name, const std::string& bytes, std::uint32_t place,
                       const FileCalls& calls = ActiveFileCalls());

// The file ReplaceFileSafely(name) replaces: the one FindFileNoCase finds (or `name`), and
// for a symbolic link the file at the end of its chain (its real path), when there is one.
std::string ReplacedFile(const std::string& name);

// How long a FolderLock waits while another process holds the lock.
inline constexpr int kFolderLockWaitMs = 5000;

// An advisory lock (flock) on the folder that holds the file ReplaceFileSafely(name) replaces
// (the folder of the file a symbolic link leads to), held while the object lives: a process
// that reads a file, changes what it read and replaces the file holds it throughout, so that
// no two such changes interleave. The folder is locked, not the file: the replace renames a
// new file over the old one, and a lock on the old file would not be seen by a process that
// opens the name after the rename. Two locks of one folder exclude each other also within one
// process. Waits up to `waitMs` while another holder has it, then throws RunTimeError 70
// permission denied ("locked by another program"); a folder that cannot be opened throws as
// a failed write. On a file system that has no such locks the folder is not locked (held()
// is false) and the change goes on.
class FolderLock {
 public:
  FolderLock(const std::string& name, std::uint32_t place, int waitMs = kFolderLockWaitMs);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// A fresh name for a temporary file in `directory` (empty: the current directory), unique to
// this process and moment: ".velox-<pid>-<hex>-<attempt>.tmp". Every file the program
// writes is first written under such a name, so RemoveStaleTemporaries finds what a killed
// save left, whichever file it was writing.
std::string TemporaryName(const std::string& directory, int attempt);

// A new file under a temporary name while it is written: the descriptor is closed and the
// name removed when it goes out of scope (errno kept as a failure left it), unless the file
// was closed with CloseComplete and its name cleared once given to the file for good.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Closes the complete file with `calls.close`; 0 or the errno.
  int CloseComplete(const FileCalls& calls);

  int fd = -1;
  std::string path;  // the temporary name; empty while the file has none and once renamed
};

// Creates `temp` exclusively under a fresh TemporaryName in `directory`, so that no existing
// file is ever reused; 0 or the errno (EEXIST once 100 names were all taken).
int CreateTemporary(const std::string& directory, const FileCalls& calls, TemporaryFile& temp);

// Writes all of `bytes` to `fd` (every write checked, interrupted ones repeated) and flushes
// the file to disk; 0 or the errno, `noProgress` for a write that wrote nothing.
int WriteAllAndFlush(int fd, std::string_view bytes, const FileCalls& calls, int noProgress);

// Removes the temporary files that processes no longer running left in
// `directory` (empty: the current directory); a kill during a save leaves one. Best effort:
// failures are ignored.
void RemoveStaleTemporaries(const std::string& directory = {});

// A date as mm-dd-yyyy: DateText(1990, 3, 15) is "03-15-1990".
std::string DateText(int year, int month, int day);

// Today's date, local time, as mm-dd-yyyy.
std::string SystemDateText();

}  // namespace velox
