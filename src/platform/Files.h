#pragma once
// DOS-style file services of the current directory: names matched without regard to case
// (COMPR.VX and compr.vx are one file), whole files read, and files replaced so that a
// failed write never leaves them half written.
//
// Errors are RunTimeError with the types of the PC run-time series: 53 file not found,
// 61 disk full (ENOSPC, EDQUOT), 70 permission denied (EACCES, EPERM, EROFS), 52 bad file
// name (an empty name or one the system refuses as too long), 75 path/file access error for
// everything else (a directory, an I/O error). The detail names the file.
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace velox {

// The name of an existing file (anything but a directory) that matches `name` without
// regard to case (ASCII letters): `name` itself when it exists, otherwise the first match
// in name order, or an empty text. A name with a directory part is looked up in that
// directory, the directory part taken as it is.
std::string FindFileNoCase(const std::string& name);

// The whole contents of the file FindFileNoCase finds for `name`.
std::string ReadWholeFile(const std::string& name, std::uint32_t place);

// The system calls ReplaceFileSafely makes, so that a test can make them fail.
struct FileCalls {
  std::function<ssize_t(int, const void*, std::size_t)> write = ::write;
  std::function<int(int)> fsync = ::fsync;
  std::function<int(const char*, const char*)> rename = ::rename;
};

// Replaces the file FindFileNoCase finds for `name` (or creates `name`) with `bytes`: the
// bytes go to a new temporary file beside it (created exclusively under a unique name),
// every write checked, the file flushed to disk, then renamed over the old file and the
// directory flushed. The old file's permission bits are kept. On a failure before the
// rename the temporary file is removed and the old file stays as it was, byte for byte.
void ReplaceFileSafely(const std::string& name, const std::string& bytes, std::uint32_t place,
                       const FileCalls& calls = FileCalls{});

// A date as mm-dd-yyyy: DateText(1990, 3, 15) is "03-15-1990".
std::string DateText(int year, int month, int day);

// Today's date, local time, as mm-dd-yyyy.
std::string SystemDateText();

}  // namespace velox
