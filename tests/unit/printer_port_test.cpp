#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#include "files/Files.h"
#include "model/RunTimeError.h"
#include "printer/Printer.h"
#include "support/VeloxTest.h"

namespace velox {
namespace {

using namespace testkit;

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using namespace std::string_literals;

// A printer stream as the report makes it: set-up commands, box characters, CR LF, FF.
const std::string kJob =
    "\x1b@\r\n\x1bt\x01\r\n"
    "  \xda\xc4\xbf\r\n"
    "  \xb3x\xb3\r\n"
    "  \xc0\xc4\xd9\r\n"
    "\f\r\n";
const std::string kJobText =
    "\r\n\r\n"
    "  \u250c\u2500\u2510\r\n"
    "  \u2502x\u2502\r\n"
    "  \u2514\u2500\u2518\r\n"
    "\f\r\n";

// Each test runs in a fresh temporary directory.
class PrinterTest : public TempFolderTest {
 protected:
  // The names in the directory, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST(RenderTextTest, PrinterStreamBecomesReadableText) {
  struct Case {
    std::string raw, text;
  } cases[] = {
      {kJob, kJobText},
      {"\x1b@"s, ""s},  // initialise, nothing printed
      {"\x1bt\x01"
       "A"s,
       "A"s},                                  // the table number is no character
      {"\x1bt\x01\x1bt\x00\xb3"s, "\u2502"s},  // table 0 too
      {"a\x07\x08"
       "b\tc\x00"s,
       "ab\tc"s},  // bell, backspace, NUL print nothing
      {"\xe0\xf8 \xf1\xb1"s, "\u03b1\u00b0 \u00b1\u2592"s},
      {"end\x1b"s, "end"s},  // a command cut off at the end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReportFilePrinter::RenderText(c.raw), c.text) << ::testing::PrintToString(c.raw);
  }
}

TEST(FitDestinationTest, FitsThePrintWindow) {
  EXPECT_EQ(FitDestination("Report goes to ", "/dev/lp0", true), "Report goes to /dev/lp0");
  std::string path = FitDestination("Report goes to ", "/home/engineer/printouts/lp.prn", true);
  EXPECT_EQ(path, "Report goes to ...printouts/lp.prn");
  EXPECT_EQ(path.size(), 34u);
  std::string cmd = FitDestination("Report goes to command: ", "lp -d office -o raw -n 2", false);
  EXPECT_EQ(cmd, "Report goes to command: lp -d o...");
  EXPECT_EQ(cmd.size(), 34u);
  // Multi-byte characters count as one and are never cut in half.
  std::string e20, e16;
  for (int i = 0; i < 20; ++i) e20 += "\u00e9";
  for (int i = 0; i < 16; ++i) e16 += "\u00e9";
  EXPECT_EQ(FitDestination("Report goes to ", "/tmp/" + e20, true), "Report goes to ..." + e16);
}

TEST(MakePrinterPortTest, ChoosesThePortFromTheSetting) {
  struct Case {
    const char* setting;
    std::string destination;
  } cases[] = {
      {nullptr, "Report goes to file REPORT"},
      {"", "Report goes to file REPORT"},
      {"   ", "Report goes to file REPORT"},
      {"/dev/lp0", "Report goes to /dev/lp0"},
      {" |lp -o raw", "Report goes to command: lp -o raw"},
      {"|  lpr ", "Report goes to command: lpr"},
      {"pdf", "Report goes to file REPORT01.PDF"},
      {" PDF ", "Report goes to file REPORT01.PDF"},
      {"./pdf", "Report goes to ./pdf"},
  };
  for (const Case& c : cases) {
    auto port = MakePrinterPort(c.setting);
    std::string d = port->Destination();
    EXPECT_EQ(d.substr(0, c.destination.size()), c.destination) << (c.setting ? c.setting : "");
    EXPECT_LE(d.size(), static_cast<std::size_t>(PrinterPort::kDestinationWidth));
  }
  EXPECT_NE(dynamic_cast<ReportFilePrinter*>(MakePrinterPort(nullptr).get()), nullptr);
  EXPECT_NE(dynamic_cast<CommandPrinter*>(MakePrinterPort("|lp").get()), nullptr);
  EXPECT_NE(dynamic_cast<DevicePrinter*>(MakePrinterPort("/dev/lp0").get()), nullptr);
  EXPECT_NE(dynamic_cast<PdfFilePrinter*>(MakePrinterPort("Pdf").get()), nullptr);
  // Only the PDF files take a PDF document as their job.
  for (const char* setting : {"", "|lp", "/dev/lp0", "pdf"}) {
    EXPECT_EQ(MakePrinterPort(setting)->Form(),
              std::string(setting) == "pdf" ? JobForm::kPdf : JobForm::kPrinterBytes)
        << setting;
  }
}

TEST_F(PrinterTest, EachJobIsANewReportFile) {
  ReportFilePrinter port;
  EXPECT_EQ(port.Destination(), "Report goes to file REPORT01.TXT");
  EXPECT_EQ(port.PrintJob(kJob), "REPORT01.TXT");
  EXPECT_EQ(port.Destination(), "Report goes to file REPORT02.TXT");
  port.Begin();
  port.Put("second");
  port.Put(" job\r\n");
  EXPECT_EQ(port.End(), "REPORT02.TXT");
  EXPECT_EQ(ReadFile("REPORT01.TXT"), kJobText);
  EXPECT_EQ(ReadFile("REPORT02.TXT"), "second job\r\n");
  // No temporary file stays behind.
  EXPECT_EQ(Names(), (std::vector<std::string>{"REPORT01.TXT", "REPORT02.TXT"}));
}

TEST_F(PrinterTest, BeginDropsAnUnfinishedJob) {
  ReportFilePrinter port;
  port.Begin();
  port.Put("abandoned");
  port.Begin();
  port.Put("kept");
  port.End();
  EXPECT_EQ(ReadFile("REPORT01.TXT"), "kept");
}

TEST_F(PrinterTest, ExistingFilesAreNeverReplaced) {
  WriteFile("REPORT01.TXT", "mine");
  WriteFile("report03.txt", "mine too");  // the same name to the program
  ReportFilePrinter port;
  EXPECT_EQ(port.NextName(), "REPORT02.TXT");
  EXPECT_EQ(port.PrintJob("a"), "REPORT02.TXT");
  EXPECT_EQ(port.PrintJob("b"), "REPORT04.TXT");
  EXPECT_EQ(ReadFile("REPORT01.TXT"), "mine");
  EXPECT_EQ(ReadFile("report03.txt"), "mine too");
  EXPECT_EQ(ReadFile("REPORT02.TXT"), "a");
  EXPECT_EQ(ReadFile("REPORT04.TXT"), "b");
}

TEST_F(PrinterTest, FirstFreeNumberFillsAGap) {
  WriteFile("REPORT02.TXT", "old");
  ReportFilePrinter port;
  EXPECT_EQ(port.PrintJob("a"), "REPORT01.TXT");
  EXPECT_EQ(port.PrintJob("b"), "REPORT03.TXT");
  EXPECT_EQ(ReadFile("REPORT02.TXT"), "old");
}

TEST_F(PrinterTest, ReportFilesInAnotherDirectory) {
  fs::create_directory("out");
  ReportFilePrinter port("out");
  EXPECT_EQ(port.PrintJob("a"), "out/REPORT01.TXT");
  EXPECT_EQ(ReadFile("out/REPORT01.TXT"), "a");
  ReportFilePrinter missing("no-such-directory");
  ExpectRunTimeError(kErrDeviceIO, [&] { missing.PrintJob("a"); });
}

TEST_F(PrinterTest, FailedReportLeavesNoFileAndLosesNone) {
  ReportFilePrinter port;
  port.PrintJob(kJob);
  {
    FileSizeLimit limit(1000);
    ExpectRunTimeError(kErrDeviceIO, [&] { port.PrintJob(std::string(5000, 'x')); });
  }
  EXPECT_EQ(ReadFile("REPORT01.TXT"), kJobText);
  EXPECT_EQ(Names(), std::vector<std::string>{"REPORT01.TXT"});
  // The port works again once the fault is gone.
  EXPECT_EQ(port.PrintJob("y"), "REPORT02.TXT");
}

TEST_F(PrinterTest, EachPdfJobIsANewPdfFileOfItsOwnNumbers) {
  // The job is the document as it is; text reports and other files keep their names.
  const std::string pdf = "%PDF-1.5\n\x1b\xb3\r\n%%EOF\n";
  WriteFile("REPORT01.TXT", "a text report");
  WriteFile("report02.pdf", "mine");
  PdfFilePrinter port;
  EXPECT_EQ(port.Destination(), "Report goes to file REPORT01.PDF");
  EXPECT_EQ(port.PrintJob(pdf), "REPORT01.PDF");
  EXPECT_EQ(port.Destination(), "Report goes to file REPORT03.PDF");
  EXPECT_EQ(port.PrintJob(pdf + "second"), "REPORT03.PDF");
  EXPECT_EQ(ReadFile("REPORT01.PDF"), pdf);
  EXPECT_EQ(ReadFile("REPORT03.PDF"), pdf + "second");
  EXPECT_EQ(ReadFile("report02.pdf"), "mine");
  EXPECT_EQ(Names(), (std::vector<std::string>{"REPORT01.PDF", "REPORT01.TXT", "REPORT03.PDF",
                                               "report02.pdf"}));
  // The text reports go on from their own numbers.
  EXPECT_EQ(ReportFilePrinter().NextName(), "REPORT02.TXT");
}

TEST_F(PrinterTest, FailedPdfJobLeavesNoFile) {
  PdfFilePrinter port;
  {
    FileSizeLimit limit(1000);
    ExpectRunTimeError(kErrDeviceIO, [&] { port.PrintJob(std::string(5000, 'x')); });
  }
  EXPECT_TRUE(Names().empty());
  ExpectRunTimeError(kErrDeviceIO, [] { PdfFilePrinter("no-such-directory").PrintJob("x"); });
}

// A folder that takes no new file refuses a report file as it refuses every save (70
// permission denied); every other failure of the file is the printer's (57).
TEST_F(PrinterTest, ReportFileRefusedByItsFolderIsPermissionDenied) {
  struct Case {
    int err;
    int type;
  } cases[] = {{EACCES, kErrPermissionDenied},
               {EROFS, kErrPermissionDenied},
               {EPERM, kErrPermissionDenied},
               {EIO, kErrDeviceIO},
               {ENOSPC, kErrDeviceIO}};
  for (const Case& c : cases) {
    for (bool pdf : {false, true}) {
      SCOPED_TRACE(std::string(pdf ? "PDF" : "text") + " report, errno " + std::to_string(c.err));
      FileCalls calls;
      const int err = c.err;
      calls.open = [err](const char*, int, mode_t) {
        errno = err;
        return -1;
      };
      ScopedFileCalls refused(calls);
      std::unique_ptr<PrinterPort> port;
      if (pdf) {
        port = std::make_unique<PdfFilePrinter>();
      } else {
        port = std::make_unique<ReportFilePrinter>();
      }
      ExpectRunTimeError(c.type, [&] { port->PrintJob(kJob); });
      EXPECT_TRUE(Names().empty());
    }
  }
}

TEST_F(PrinterTest, FileGetsTheRawBytesAppended) {
  WriteFile("printer.prn", "earlier job\r\n");
  DevicePrinter port("printer.prn");
  EXPECT_EQ(port.Destination(), "Report goes to printer.prn");
  EXPECT_EQ(port.PrintJob(kJob), "printer.prn");
  EXPECT_EQ(ReadFile("printer.prn"), "earlier job\r\n" + kJob);
  DevicePrinter fresh("new.prn");
  fresh.PrintJob(kJob);
  EXPECT_EQ(ReadFile("new.prn"), kJob);
}

TEST_F(PrinterTest, FailedJobIsCutOffAFile) {
  WriteFile("printer.prn", "earlier job\r\n");
  DevicePrinter port("printer.prn");
  {
    FileSizeLimit limit(1000);
    ExpectRunTimeError(kErrDeviceIO, [&] { port.PrintJob(std::string(5000, 'x')); });
  }
  EXPECT_EQ(ReadFile("printer.prn"), "earlier job\r\n");
}

TEST_F(PrinterTest, DeviceFaults) {
  ExpectRunTimeError(kErrDeviceIO, [] { DevicePrinter("no-such-dir/lp").PrintJob(kJob); });
  // A device that refuses for want of space: a parallel printer out of paper.
  if (fs::exists("/dev/full")) {
    ExpectRunTimeError(kErrOutOfPaper, [] { DevicePrinter("/dev/full").PrintJob(kJob); });
  }
  ASSERT_EQ(::mkfifo("lp", 0600), 0);
  // Nobody takes the bytes: a device that is not there.
  ExpectRunTimeError(kErrDeviceIO, [] { DevicePrinter("lp", milliseconds(200)).PrintJob(kJob); });
  // A reader that takes nothing: the device is not ready, and the job times out.
  int reader = ::open("lp", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ExpectRunTimeError(kErrDeviceTimeout, [] {
    DevicePrinter("lp", milliseconds(200)).PrintJob(std::string(1 << 20, 'x'));
  });
  ::close(reader);
}

TEST_F(PrinterTest, CommandGetsTheRawBytes) {
  CommandPrinter port("cat > out.prn");
  EXPECT_EQ(port.Destination(), "Report goes to command: cat > o...");
  EXPECT_EQ(port.PrintJob(kJob), "command: cat > out.prn");
  EXPECT_EQ(ReadFile("out.prn"), kJob);
  // More than a pipe holds, and a command that talks meanwhile.
  std::string big;
  for (int i = 0; i < 300000; ++i) big += static_cast<char>(i * 7 % 256);
  CommandPrinter tee("tee out2.prn; echo done >&2");
  tee.PrintJob(big);
  EXPECT_EQ(ReadFile("out2.prn"), big);
}

TEST_F(PrinterTest, CommandFaults) {
  struct Case {
    const char* command;
    bool bigJob;  // more than a pipe holds
    int error;
    const char* said;  // in the error text
  } cases[] = {
      {"false", false, kErrDeviceIO, "status 1"},
      {"false", true, kErrDeviceIO, "status 1"},
      {"echo paper jam >&2; exit 3", false, kErrDeviceIO, "status 3: paper jam"},
      {"no-such-printer-command-here", false, kErrDeviceIO, "status 127"},
      {"kill -9 $$", true, kErrDeviceIO, "signal 9"},
      {"head -c 10 > /dev/null", true, kErrDeviceIO, "stopped reading"},
      {"", false, kErrDeviceIO, "no printer command"},
      {"sleep 5", false, kErrDeviceTimeout, "did not finish"},
      {"sleep 5", true, kErrDeviceTimeout, "did not finish"},
  };
  const std::string big(1 << 20, 'x');
  for (const Case& c : cases) {
    // Only the commands meant to time out get the short limit, so that a slow start of
    // the shell on a busy machine cannot turn an I/O error into a time-out.
    const bool timesOut = c.error == kErrDeviceTimeout;
    CommandPrinter port(c.command, timesOut ? std::chrono::seconds(1) : std::chrono::seconds(30));
    SCOPED_TRACE(c.command);
    if (auto e = ExpectRunTimeError(c.error, [&] { port.PrintJob(c.bigJob ? big : kJob); })) {
      EXPECT_NE(e->detail().find(c.said), std::string::npos) << c.command << ": " << e->detail();
    }
  }
}

// True when process `pid` has ended (gone, or a zombie waiting to be reaped), waiting up
// to `seconds` for it.
bool Ended(pid_t pid, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    std::size_t paren = stat.rfind(')');
    if (stat.empty() || (paren != std::string::npos && stat.substr(paren + 2, 1) == "Z"))
      return true;
    ::usleep(50000);
  }
  return false;
}

TEST_F(PrinterTest, TimeOutEndsEverythingTheCommandStarted) {
  CommandPrinter port("sleep 60 & echo $! > pid.txt; wait", std::chrono::seconds(2));
  ExpectRunTimeError(kErrDeviceTimeout, [&] { port.PrintJob(kJob); });
  const std::string pid = ReadFile("pid.txt");
  ASSERT_FALSE(pid.empty()) << "the command did not start its background child in time";
  pid_t background = std::stoi(pid);
  EXPECT_TRUE(Ended(background, 10));
}

}  // namespace
}  // namespace velox
