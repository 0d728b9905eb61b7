// File services of the current directory: names without regard to case, whole-file reads,
// and the safe replacement of a file, with its failure paths.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "model/RunTimeError.h"
#include "platform/Files.h"
#include "support/VeloxTest.h"

namespace velox {
namespace {

using namespace testkit;

namespace fs = std::filesystem;

// Each test runs in a fresh temporary directory as the current directory.
class FilesTest : public TempFolderTest {
 protected:
  static void Put(const std::string& name, const std::string& bytes) { WriteFile(name, bytes); }
  static std::string Get(const std::string& name) { return ReadFile(name); }
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
    return names;
  }
};

TEST_F(FilesTest, FindsNamesWithoutRegardToCase) {
  Put("COMPR.VX", "1");
  Put("a.vx", "2");
  Put("A.VX", "3");
  fs::create_directory("DIR.VX");
  fs::create_directory("sub");
  Put("sub/Gas.Dta", "4");
  EXPECT_EQ(FindFileNoCase("compr.vx"), "COMPR.VX");
  EXPECT_EQ(FindFileNoCase("Compr.Vx"), "COMPR.VX");
  EXPECT_EQ(FindFileNoCase("a.vx"), "a.vx");  // the exact name first
  EXPECT_EQ(FindFileNoCase("A.VX"), "A.VX");
  EXPECT_EQ(FindFileNoCase("a.Vx"), "A.VX");  // otherwise the first in name order
  EXPECT_EQ(FindFileNoCase("compr"), "");
  EXPECT_EQ(FindFileNoCase("compr.vx2"), "");
  EXPECT_EQ(FindFileNoCase("dir.vx"), "");  // directories are not files
  EXPECT_EQ(FindFileNoCase("DIR.VX"), "");
  EXPECT_EQ(FindFileNoCase("sub/GAS.DTA"), "sub/Gas.Dta");
  EXPECT_EQ(FindFileNoCase(""), "");
}

TEST_F(FilesTest, ReadsWholeFilesByteForByte) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  bytes += std::string(200000, 'x') + "\r\n";
  Put("VELOX4.DTA", bytes);
  EXPECT_EQ(ReadWholeFile("VELOX4.DTA", 1), bytes);
  EXPECT_EQ(ReadWholeFile("velox4.dta", 1), bytes);
  Put("EMPTY.VX", "");
  EXPECT_EQ(ReadWholeFile("empty.vx", 1), "");
}

TEST_F(FilesTest, ReadErrors) {
  if (auto e = ExpectRunTimeError(kErrFileNotFound, [] { ReadWholeFile("MISSING.VX", 4200); })) {
    EXPECT_EQ(e->place(), 4200u);
    EXPECT_NE(e->detail().find("MISSING.VX"), std::string::npos) << e->detail();
  }
  fs::create_directory("DIR.VX");
  ExpectRunTimeError(kErrPathAccess, [] { ReadWholeFile("DIR.VX", 1); });
  ExpectRunTimeError(kErrFileNotFound, [] { ReadWholeFile("nodir/X.VX", 1); });
  ExpectRunTimeError(kErrBadFileName, [] { ReadWholeFile("", 1); });
}

TEST_F(FilesTest, ReplaceCreatesAndReplaces) {
  ReplaceFileSafely("NEW.VX", "first\r\n", 1);
  EXPECT_EQ(Get("NEW.VX"), "first\r\n");
  ReplaceFileSafely("NEW.VX", "second, longer\r\n", 1);
  EXPECT_EQ(Get("NEW.VX"), "second, longer\r\n");
  ReplaceFileSafely("NEW.VX", "", 1);
  EXPECT_EQ(Get("NEW.VX"), "");
  EXPECT_EQ(Entries(), std::set<std::string>{"NEW.VX"});
}

// compr.vx and COMPR.VX are one file: the existing one is replaced, under its own name.
TEST_F(FilesTest, ReplaceKeepsTheExistingNameAndMode) {
  Put("COMPR.VX", "old");
  ASSERT_EQ(::chmod("COMPR.VX", 0640), 0);
  ReplaceFileSafely("compr.vx", "new", 1);
  EXPECT_EQ(Entries(), std::set<std::string>{"COMPR.VX"});
  EXPECT_EQ(Get("COMPR.VX"), "new");
  EXPECT_EQ(fs::status("COMPR.VX").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FilesTest, ShortWritesAndInterruptionsAreContinued) {
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += static_cast<char>('A' + i % 26);
  FileCalls calls;
  int n = 0;
  calls.write = [&n](int fd, const void* data, std::size_t count) -> ssize_t {
    if (++n % 5 == 0) {
      errno = EINTR;
      return -1;
    }
    return ::write(fd, data, count < 7 ? count : 7);
  };
  ReplaceFileSafely("BIG.VX", bytes, 1, calls);
  EXPECT_EQ(Get("BIG.VX"), bytes);
  EXPECT_GT(n, 10000);
  EXPECT_EQ(Entries(), std::set<std::string>{"BIG.VX"});
}

// Each failure leaves the old file byte for byte and no temporary file behind.
struct FailureCase {
  const char* what;
  int failingWrite;  // 1-based write call that fails, 0 none
  int writeErrno;    // errno of that write, 0: it writes nothing and returns 0
  int fsyncErrno;    // errno of the file's fsync, 0 none
  int renameErrno;   // errno of the rename, 0 none
  int expectedType;
};

class ReplaceFailureTest : public FilesTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ReplaceFailureTest, OldFileStays) {
  const FailureCase& c = GetParam();
  const std::string old = "3\r\n\"METHANE\"\r\n16.04\r\n";
  Put("VELOX4.DTA", old);
  FileCalls calls;
  int writes = 0;
  calls.write = [&](int fd, const void* data, std::size_t count) -> ssize_t {
    if (++writes == c.failingWrite) {
      if (c.writeErrno == 0) return 0;
      errno = c.writeErrno;
      return -1;
    }
    return ::write(fd, data, count < 4 ? count : 4);  // short writes before the failure
  };
  calls.fsync = [&](int fd) {
    if (c.fsyncErrno != 0) {
      errno = c.fsyncErrno;
      return -1;
    }
    return ::fsync(fd);
  };
  calls.rename = [&](const char* from, const char* to) {
    if (c.renameErrno != 0) {
      errno = c.renameErrno;
      return -1;
    }
    return ::rename(from, to);
  };
  SCOPED_TRACE(c.what);
  if (auto e = ExpectRunTimeError(c.expectedType, [&] {
        ReplaceFileSafely("velox4.dta", std::string(1000, 'z'), 4300, calls);
      })) {
    EXPECT_EQ(e->place(), 4300u);
    EXPECT_NE(e->detail().find("VELOX4.DTA"), std::string::npos) << e->detail();
  }
  EXPECT_EQ(Get("VELOX4.DTA"), old) << c.what;
  EXPECT_EQ(Entries(), std::set<std::string>{"VELOX4.DTA"}) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ReplaceFailureTest,
    ::testing::Values(FailureCase{"disk full on the first write", 1, ENOSPC, 0, 0, kErrDiskFull},
                      FailureCase{"disk full half-way", 30, ENOSPC, 0, 0, kErrDiskFull},
                      FailureCase{"quota", 2, EDQUOT, 0, 0, kErrDiskFull},
                      FailureCase{"I/O error", 3, EIO, 0, 0, kErrPathAccess},
                      FailureCase{"no progress", 3, 0, 0, 0, kErrPathAccess},
                      FailureCase{"flush fails", 0, 0, EIO, 0, kErrPathAccess},
                      FailureCase{"flush finds the disk full", 0, 0, ENOSPC, 0, kErrDiskFull},
                      FailureCase{"rename refused", 0, 0, 0, EACCES, kErrPermissionDenied},
                      FailureCase{"rename not permitted", 0, 0, 0, EPERM, kErrPermissionDenied},
                      FailureCase{"write-protected", 0, 0, 0, EROFS, kErrPermissionDenied},
                      FailureCase{"rename fails", 0, 0, 0, EXDEV, kErrPathAccess}));

TEST_F(FilesTest, FailedFirstSaveLeavesNoFile) {
  FileCalls calls;
  calls.write = [](int, const void*, std::size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  ExpectRunTimeError(kErrDiskFull, [&] { ReplaceFileSafely("COMPR.VX", "data", 1, calls); });
  EXPECT_TRUE(Entries().empty());
}

TEST_F(FilesTest, ReplacingADirectoryFails) {
  fs::create_directory("COMPR.VX");
  ExpectRunTimeError(kErrPathAccess, [] { ReplaceFileSafely("COMPR.VX", "data", 1); });
  EXPECT_TRUE(fs::is_directory("COMPR.VX"));
  EXPECT_EQ(Entries(), std::set<std::string>{"COMPR.VX"});
  ExpectRunTimeError(kErrBadFileName, [] { ReplaceFileSafely("", "data", 1); });
  ExpectRunTimeError(kErrPathAccess, [] { ReplaceFileSafely("nodir/X.VX", "data", 1); });
}

// The rename has happened when the directory cannot be flushed: the new contents are in
// place, and the failure is still reported.
TEST_F(FilesTest, DirectoryFlushFailureIsReported) {
  Put("COMPR.VX", "old");
  FileCalls calls;
  int syncs = 0;
  calls.fsync = [&syncs](int fd) {
    if (++syncs == 2) {
      errno = EIO;
      return -1;
    }
    return ::fsync(fd);
  };
  ExpectRunTimeError(kErrPathAccess, [&] { ReplaceFileSafely("COMPR.VX", "new", 1, calls); });
  EXPECT_EQ(Get("COMPR.VX"), "new");
  EXPECT_EQ(Entries(), std::set<std::string>{"COMPR.VX"});
}

TEST(DateTextTest, MonthDayYear) {
  EXPECT_EQ(DateText(1990, 3, 15), "03-15-1990");
  EXPECT_EQ(DateText(2024, 12, 1), "12-01-2024");
  const std::string today = SystemDateText();
  ASSERT_EQ(today.size(), 10u) << today;
  const int month = std::stoi(today.substr(0, 2));
  const int day = std::stoi(today.substr(3, 2));
  const int year = std::stoi(today.substr(6));
  EXPECT_TRUE(month >= 1 && month <= 12) << today;
  EXPECT_TRUE(day >= 1 && day <= 31) << today;
  EXPECT_GE(year, 2024) << today;
  EXPECT_EQ(today[2], '-');
  EXPECT_EQ(today[5], '-');
}

}  // namespace
}  // namespace velox
