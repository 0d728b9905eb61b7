// The print window: the prompt, the job the port gets, the PDF report on the paper of the
// locale, and the screen as it was after a job or a printer fault.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "output/PrintWindow.h"
#include "model/RunTimeError.h"
#include "engine/Report.h"
#include "printer/Printer.h"
#include "terminal/VirtualConsole.h"
#include "support/ReportCases.h"
#include "support/VeloxTest.h"

namespace velox {
namespace {

using namespace testkit;

// A port that keeps the job and what the screen showed meanwhile.
class RecordingPort : public PrinterPort {
 public:
  explicit RecordingPort(VirtualConsole& con, int fail = 0, JobForm form = JobForm::kPrinterBytes)
      : con_(con), fail_(fail), form_(form) {}
  JobForm Form() const override { return form_; }
  std::string Destination() const override { return "Report goes to file REPORT07.TXT"; }
  void Begin() override {
    job.clear();
    ++begun;
  }
  void Put(std::string_view bytes) override { job += bytes; }
  std::string End() override {
    whileSending = con_.screen();
    if (fail_) throw RunTimeError(static_cast<ErrorType>(fail_), kPlacePrinter);
    return "REPORT07.TXT";
  }
  std::string job;
  int begun = 0;
  CellScreen whileSending;

 private:
  VirtualConsole& con_;
  int fail_;
  JobForm form_;
};

class PrintReportTest : public ::testing::Test {
 protected:
  PrintReportTest() : con("{Snap:prompt}x"), ui(con) {
    for (int i = 0; i < CellScreen::kCells; ++i)
      con.screen().PutIndex(i, Cell{static_cast<std::uint8_t>('a' + i % 26), 23});
    ui.win.Setup();
    ui.activeRoutine = Routine::kGasMixture;
    before = con.screen();
  }
  // The characters of a screen row (code page 437), column c at index c - 1.
  static std::string Row(const CellScreen& s, int row) { return s.RowText(row); }
  VirtualConsole con;
  Ui ui;
  CellScreen before;
  CaseRecord rec = GasCase();
  GasTable gas = ThreeGases();
};

TEST_F(PrintReportTest, AsksThenSendsOneJob) {
  RecordingPort port(con);
  PrintReport(ui, rec, gas, port);
  const CellScreen& prompt = con.snap("prompt").screen;
  EXPECT_NE(Row(prompt, 5).find(" PRINT WINDOW "), std::string::npos);
  EXPECT_EQ(Row(prompt, 7).substr(4, 32), "PRESS ANY KEY WHEN PRINTER IS ON");
  EXPECT_EQ(Row(prompt, 8).substr(4, 31), "LINE AND HAS BEEN SET TO TOP OF");
  EXPECT_EQ(Row(prompt, 9).substr(4, 6), "FORM. ");
  EXPECT_EQ(Row(prompt, 11).substr(4, 33), "Report goes to file REPORT07.TXT ");
  EXPECT_EQ(prompt.Get(7, 5).attr, ColourAttr(15, 1));
  // While the job goes out the window says so.
  EXPECT_NE(Row(port.whileSending, 7).find("PLEASE WAIT"), std::string::npos);
  EXPECT_NE(Row(port.whileSending, 9).find("PRINTING..."), std::string::npos);
  EXPECT_EQ(Row(port.whileSending, 7).find("PRESS ANY KEY"), std::string::npos);
  EXPECT_EQ(port.begun, 1);
  EXPECT_EQ(port.job, BuildReport(rec, gas, static_cast<Routine>(3)));
  // The screen comes back unchanged.
  EXPECT_EQ(ui.win.WinLevel(), 0);
  EXPECT_TRUE(con.screen() == before);
}

TEST_F(PrintReportTest, APortOfPdfFilesGetsThePdfReportOnThePaperOfTheLocale) {
  struct Case {
    const char* locale;
    const char* mediaBox;
  } cases[] = {{"en_US.UTF-8", "/MediaBox [ 0 0 612 792 ]"},
               {"de_DE.UTF-8", "/MediaBox [ 0 0 595.2756 841.8898 ]"}};
  const char* lcAll = std::getenv("LC_ALL");
  const std::string saved = lcAll != nullptr ? lcAll : "";
  for (const Case& c : cases) {
    ::setenv("LC_ALL", c.locale, 1);
    con.AddScript("x");
    RecordingPort port(con, 0, JobForm::kPdf);
    PrintReport(ui, rec, gas, port);
    EXPECT_EQ(port.job.substr(0, 5), "%PDF-") << c.locale;
    EXPECT_NE(port.job.find(c.mediaBox), std::string::npos) << c.locale;
    EXPECT_EQ(port.begun, 1);
    EXPECT_TRUE(con.screen() == before);
  }
  if (lcAll != nullptr) {
    ::setenv("LC_ALL", saved.c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
}

TEST_F(PrintReportTest, PrinterFaultLeavesTheWindowToTheErrorWindow) {
  for (int type : {kErrDeviceIO, kErrDeviceTimeout}) {
    con.AddScript("x");
    RecordingPort port(con, type);
    ExpectRunTimeError(type, [&] { PrintReport(ui, rec, gas, port); });
    EXPECT_EQ(ui.win.WinLevel(), 1);
    ui.win.CloseWindow();
    EXPECT_TRUE(con.screen() == before);
  }
}

}  // namespace
}  // namespace velox
