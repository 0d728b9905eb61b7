// Every save of the program, reached by keys through the screens, under a table of failing
// system calls: the Nth write, fsync, rename, link or close failing once, or failing from
// then on, for N = 1 until the save succeeds, with ENOSPC, EACCES, EROFS and EIO. Each
// failure must show the error window with its type, leave the previous file byte for byte
// and no temporary file, and leave the table or record in memory agreeing with the file;
// the save that finally succeeds must write what a save without faults writes.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/CaseFile.h"
#include "format/NumberFormat.h"
#include "engine/GasFile.h"
#include "files/Files.h"
#include "files/Host.h"
#include "files/NumberedFile.h"
#include "terminal/VirtualConsole.h"
#include "shell/Program.h"
#include "support/VeloxTest.h"

namespace velox::testing {
namespace {

using namespace velox::testkit;
namespace fs = std::filesystem;

enum class Call { kWrite, kFsync, kRename, kLink, kClose };
const char* Name(Call c) {
  switch (c) {
    case Call::kWrite:
      return "write";
    case Call::kFsync:
      return "fsync";
    case Call::kRename:
      return "rename";
    case Call::kLink:
      return "link";
    case Call::kClose:
      return "close";
  }
  return "";
}

struct Fault {
  Call call;
  int n;      // the Nth call of its kind fails
  bool once;  // only that one, or every one from then on
  int err;
};

// File calls that fail as the fault says, and tell whether the new file had been given its
// final name (a rename or link that succeeded) when the fault struck.
class FaultyCalls {
 public:
  explicit FaultyCalls(Fault f) : fault_(f) {
    const FileCalls real;
    calls_.open = real.open;
    calls_.write = [this, real](int fd, const void* data, std::size_t n) -> ssize_t {
      return Strike(Call::kWrite) ? -1 : real.write(fd, data, n);
    };
    calls_.fsync = [this, real](int fd) { return Strike(Call::kFsync) ? -1 : real.fsync(fd); };
    calls_.close = [this, real](int fd) {
      if (!Strike(Call::kClose)) return real.close(fd);
      real.close(fd);  // the descriptor is gone whatever close says
      errno = fault_.err;
      return -1;
    };
    calls_.linkat = [this, real](int a, const char* from, int b, const char* to, int flags) {
      return Strike(Call::kLink) ? -1 : real.linkat(a, from, b, to, flags);
    };
    calls_.link = [this, real](const char* from, const char* to) {
      if (Strike(Call::kLink)) return -1;
      const int rc = real.link(from, to);
      if (rc == 0) named_ = true;
      return rc;
    };
    calls_.rename = [this, real](const char* from, const char* to) {
      if (Strike(Call::kRename)) return -1;
      const int rc = real.rename(from, to);
      if (rc == 0) named_ = true;
      return rc;
    };
  }
  const FileCalls& calls() const { return calls_; }
  bool struck() const { return struck_; }
  bool struckAfterNaming() const { return struckAfterNaming_; }

 private:
  bool Strike(Call c) {
    if (c != fault_.call) return false;
    ++count_;
    if (count_ < fault_.n || (fault_.once && count_ > fault_.n)) return false;
    if (!struck_) struckAfterNaming_ = named_;
    struck_ = true;
    errno = fault_.err;
    return true;
  }
  Fault fault_;
  FileCalls calls_;
  int count_ = 0;
  bool struck_ = false, named_ = false, struckAfterNaming_ = false;
};

// The test console: before each key it is asked for, it notes the first error window on
// the screen, and what `onError` wants to keep of that moment.
class WatchedConsole : public VirtualConsole {
 public:
  std::string ReadKey() override {
    if (!error && ScreenContains(screen(), "Program Error Window")) {
      error = screen();
      if (onError) onError();
    }
    return VirtualConsole::ReadKey();
  }
  std::optional<CellScreen> error;
  std::function<void()> onError;
};

class DatedHost : public LinuxHost {
 public:
  std::string Today() override { return "03-15-1990"; }
};

using Files = std::map<std::string, std::string>;

// What is in the folder: every entry, name and bytes.
Files FolderFiles(const fs::path& dir) {
  Files files;
  for (const auto& e : fs::directory_iterator(dir))
    files[e.path().filename().string()] = ReadFile(e.path());
  return files;
}

std::string Names(const Files& files) {
  std::string out;
  for (const auto& [name, bytes] : files) out += name + " ";
  return out;
}

// A save path: the files before, the keys that reach the save and go on to the main menu,
// the file the save writes and the error type of each errno.
struct SavePath {
  const char* what = "";
  std::function<Files()> before{};
  std::string keys{};
  std::function<int(int)> errorType{};
  // What the program holds of the saved data (empty: nothing).
  std::function<std::string(const Program&)> memory{};
  // What that memory must be for the folder's files; empty when it must stay as a save
  // without faults leaves it, whatever the file holds.
  std::function<std::string(const Files&)> memoryFor{};
  bool endsAtTheMenu = true;
  // F7 prints to PDF report files (VELOX_PRINTER=pdf) instead of text report files.
  bool pdfReports = false;
};

int FileErrorType(int err) {
  switch (err) {
    case ENOSPC:
      return kErrDiskFull;
    case EACCES:
    case EROFS:
      return kErrPermissionDenied;
    default:
      return kErrPathAccess;
  }
}

// The text of the error window's lower rows (screen rows 12 to 14, inside its frame), its
// words joined by single blanks.
std::string ErrorDetail(const CellScreen& screen) {
  std::string out;
  for (int row = 12; row <= 14; ++row) {
    for (int col = 42; col <= 79; ++col) {
      const char c = static_cast<char>(screen.Get(row, col).ch);
      if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    }
    if (!out.empty() && out.back() != ' ') out += ' ';
  }
  return out;
}

// The gas table as a database file's bytes.
std::string TableBytes(const GasTable& gas) {
  return GasDatabaseBytes(gas);
}

std::string TableOfFile(const Files& files) {
  GasTable t;
  ReadGasDatabase(t, files.at(kGasFileName));
  return GasDatabaseBytes(t);
}

class SaveFaultsTest : public TempFolderTest {
 protected:
  struct Outcome {
    Files files;
    std::optional<CellScreen> error;
    std::string memoryAtError, memoryAtEnd;
    CellScreen end;
    bool struck = false, struckAfterNaming = false;
  };

  // One run of the program in a folder holding just `before`.
  Outcome RunOnce(const SavePath& path, const Files& before, const std::optional<Fault>& fault) {
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    for (const auto& [name, bytes] : before) WriteFile(dir_ / name, bytes);
    WatchedConsole con;
    con.AddScript(path.keys);
    Program p(con);
    if (path.pdfReports) {
      p.printer = std::make_unique<PdfFilePrinter>();
    } else {
      p.printer = std::make_unique<ReportFilePrinter>();
    }
    p.host = std::make_unique<DatedHost>();
    Outcome out;
    con.onError = [&] {
      if (path.memory) out.memoryAtError = path.memory(p);
    };
    std::optional<FaultyCalls> faulty;
    if (fault) faulty.emplace(*fault);
    {
      std::optional<ScopedFileCalls> scoped;
      if (faulty) scoped.emplace(faulty->calls());
      RunProgram(p);
    }
    out.files = FolderFiles(dir_);
    out.error = con.error;
    if (path.memory) out.memoryAtEnd = path.memory(p);
    out.end = con.screen();
    if (faulty) {
      out.struck = faulty->struck();
      out.struckAfterNaming = faulty->struckAfterNaming();
    }
    return out;
  }

  // Runs the whole table over one save path.
  void RunTable(const SavePath& path) {
    SCOPED_TRACE(path.what);
    const Files before = path.before();
    const Outcome clean = RunOnce(path, before, std::nullopt);
    ASSERT_FALSE(clean.error) << "the save fails without a fault";
    ASSERT_NE(clean.files, before) << "the keys reach no save";
    if (path.endsAtTheMenu) {
      ASSERT_TRUE(VirtualConsole::ScreenContains(clean.end, "[ MAIN MENU ]"));
    }
    auto memoryFor = [&](const Files& files) {
      return path.memoryFor ? path.memoryFor(files) : clean.memoryAtEnd;
    };
    if (path.memory) {
      EXPECT_EQ(clean.memoryAtEnd, memoryFor(clean.files));
    }

    int runs = 0, failures = 0;
    for (Call call : {Call::kWrite, Call::kFsync, Call::kRename, Call::kLink, Call::kClose}) {
      for (bool once : {true, false}) {
        for (int err : {ENOSPC, EACCES, EROFS, EIO}) {
          bool saved = false;
          for (int n = 1; n <= 10 && !saved; ++n) {
            const Fault fault{call, n, once, err};
            SCOPED_TRACE(std::string(Name(call)) + " #" + std::to_string(n) +
                         (once ? " once" : " from then on") + ", errno " + std::to_string(err));
            const Outcome o = RunOnce(path, before, fault);
            ++runs;
            if (path.endsAtTheMenu) {
              EXPECT_TRUE(VirtualConsole::ScreenContains(o.end, "[ MAIN MENU ]"));
            }
            if (!o.error) {
              // The fault never came, or came where it changes nothing: saved as without one.
              saved = true;
              EXPECT_EQ(o.files, clean.files);
              if (path.memory) {
                EXPECT_EQ(o.memoryAtEnd, clean.memoryAtEnd);
              }
              continue;
            }
            ++failures;
            EXPECT_TRUE(o.struck) << "an error window without a failing call";
            const std::string type = NumberToText(path.errorType(err));
            EXPECT_TRUE(VirtualConsole::ScreenContains(*o.error, "An Error of Type " + type))
                << VirtualConsole::RowUtf8(*o.error, 6);
            // The previous files byte for byte and nothing else; only a failure after the
            // new file has its name (flushing the folder) leaves the new file, and says that
            // it is saved but may not last. Memory agrees with the file either way, already
            // while the error window is shown.
            const Files& expected = o.struckAfterNaming ? clean.files : before;
            EXPECT_EQ(o.files, expected) << Names(o.files);
            EXPECT_EQ(ErrorDetail(*o.error).find("may not be kept on disk") != std::string::npos,
                      o.struckAfterNaming)
                << ErrorDetail(*o.error);
            if (path.memory) {
              EXPECT_EQ(o.memoryAtError, memoryFor(o.files)) << "at the error window";
              EXPECT_EQ(o.memoryAtEnd, memoryFor(o.files)) << "at the end";
            }
          }
          EXPECT_TRUE(saved) << Name(call) << (once ? " once" : " from then on") << " errno " << err
                             << ": never saved";
        }
      }
    }
    EXPECT_GT(failures, 0);
    RecordProperty("runs", runs);
  }

  static std::string Delivered() { return ReadFile(DeliveredDatabase()); }
};

TEST_F(SaveFaultsTest, GasDatabaseAfterF2) {
  RunTable({.what = "F2 adds a gas",
            .before =
                [] {
                  return Files{{kGasFileName, Delivered()}};
                },
            .keys = "k{F2}my gas{Enter}mg{Enter}20{Enter}500{Enter}300{Enter}1.3{Esc}kkkk",
            .errorType = FileErrorType,
            .memory = [](const Program& p) { return TableBytes(p.gas); },
            .memoryFor = TableOfFile});
}

TEST_F(SaveFaultsTest, GasDatabaseAfterF3) {
  GasTable withMine;
  ReadGasDatabase(withMine, Delivered());
  withMine.gasCount = 22;
  withMine.gases[22] = {"MY GAS", "MG", 20, 500, 300, 1.3};
  const std::string file = GasDatabaseBytes(withMine);
  RunTable({.what = "F3 deletes a gas",
            .before =
                [file] {
                  return Files{{kGasFileName, file}};
                },
            .keys = "k{F3}My Gas{Enter}{Esc}kkkk",
            .errorType = FileErrorType,
            .memory = [](const Program& p) { return TableBytes(p.gas); },
            .memoryFor = TableOfFile});
}

// A report file is the printer: a refused permission is 70 as for every save, whatever else
// fails is a device fault.
int ReportFileErrorType(int err) {
  return err == EACCES || err == EROFS ? kErrPermissionDenied : kErrDeviceIO;
}

TEST_F(SaveFaultsTest, ReportFileAfterF7) {
  RunTable({.what = "F7 prints the mixture report",
            .before =
                [] {
                  return Files{{kGasFileName, Delivered()}, {"REPORT01.TXT", "earlier"}};
                },
            .keys = "kg{Esc}{F7}pkkkk",
            .errorType = ReportFileErrorType,
            // The printer names the next free report file.
            .memory = [](const Program& p) { return p.printer->Destination(); },
            .memoryFor =
                [](const Files& files) {
                  int n = 1;
                  while (files.count(NumberedName("REPORT", n, ".TXT"))) ++n;
                  return "Report goes to file " + NumberedName("REPORT", n, ".TXT");
                }});
}

TEST_F(SaveFaultsTest, PdfReportFileAfterF7) {
  // The same for a PDF report: its file is new or not there, never half written.
  RunTable({.what = "F7 prints the mixture report as a PDF file",
            .before =
                [] {
                  return Files{{kGasFileName, Delivered()}, {"REPORT01.PDF", "earlier"}};
                },
            .keys = "kg{Esc}{F7}pkkkk",
            .errorType = ReportFileErrorType,
            .memory = [](const Program& p) { return p.printer->Destination(); },
            .memoryFor =
                [](const Files& files) {
                  int n = 1;
                  while (files.count(NumberedName("REPORT", n, ".PDF"))) ++n;
                  return "Report goes to file " + NumberedName("REPORT", n, ".PDF");
                },
            .pdfReports = true});
}

TEST_F(SaveFaultsTest, CaseFileAfterTheDesign) {
  // A company name, then Esc on every screen and Enter on the properties window and both
  // result pages: the worked design, saved as COMPR.VX.
  const std::string keys = "{Esc}{Esc}{Esc}{Enter}{Enter}{Enter}";
  // The previous case: the same design under another company name.
  RunOnce({.what = "the previous case", .keys = "kcY" + keys}, Files{{kGasFileName, Delivered()}},
          std::nullopt);
  const Files previous = FolderFiles(dir_);
  ASSERT_EQ(previous.count("COMPR.VX"), 1u);
  RunTable({.what = "the design's automatic save",
            .before = [previous] { return previous; },
            .keys = "kcX" + keys + "kkkk",
            .errorType = FileErrorType,
            // The record, as a save of it would write it: the failed save leaves it as the
            // routine made it, to be saved by the next run.
            .memory = [](const Program& p) { return CaseFileBytes(p.rec, p.gas.gasCount); }});
}

TEST_F(SaveFaultsTest, PlotPictureAfterF7) {
  // Performance Analysis on its defaults; F7 on the plot saves the picture. The run ends
  // on the plot, before the case is saved.
  RunTable({.what = "F7 saves the plot",
            .before =
                [] {
                  return Files{{kGasFileName, Delivered()}, {"PLOT01.PNG", "earlier"}};
                },
            .keys = "kp{Esc}{Esc}{Esc}x{F7}k",
            .errorType = FileErrorType,
            .endsAtTheMenu = false});
}

}  // namespace
}  // namespace velox::testing
