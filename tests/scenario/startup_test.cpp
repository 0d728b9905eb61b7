// The start-up, the main menu and its keys, the exit confirmation, help and the maker's
// window, driven through the whole program.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "model/ErrorNames.h"
#include "model/RunTimeError.h"
#include "printer/Printer.h"
#include "scenario/Harness.h"

namespace velox::testing {
namespace {

using StartUpTest = ScenarioTest;

TEST_F(StartUpTest, PleaseWaitTitleScreenThenMainScreen) {
  con_.RecordPresents(true);
  EXPECT_EQ(Run("{Snap:title}k{Snap:menu}q"), 0);
  const auto& frames = con_.presented();
  auto wait = std::find_if(frames.begin(), frames.end(), [](const CellScreen& s) {
    return Has(s, "PLEASE WAIT") && Has(s, "Initializing Database");
  });
  ASSERT_NE(wait, frames.end());
  EXPECT_EQ(wait->Get(12, 35).ch, 'P');  // centred in the window at column 20
  EXPECT_EQ(wait->Get(10, 20), (Cell{201, 71}));
  EXPECT_EQ(wait->Get(1, 1), (Cell{0, 23}));

  const CellScreen& title = Snap("title");
  EXPECT_EQ(title.Get(1, 1), (Cell{201, 71}));
  for (int r = 3; r <= 9; ++r) EXPECT_NE(Row(title, r).find("█"), std::string::npos) << r;
  EXPECT_NE(Row(title, 11).find("Centrifugal Compressor Calculations"), std::string::npos);
  EXPECT_NE(Row(title, 12).find(" by "), std::string::npos);
  EXPECT_NE(Row(title, 24).find(" Press Any Key to Continue "), std::string::npos);
  EXPECT_EQ(title.Get(24, 28), (Cell{' ', 151}));

  const CellScreen& menu = Snap("menu");
  EXPECT_NE(Row(menu, 3).find("VELOX:  Centrifugal Compressor Calculations"), std::string::npos);
  EXPECT_EQ(menu.Get(1, 1), (Cell{213, 71}));
  EXPECT_NE(Row(menu, 5).find(" [ MAIN MENU ] "), std::string::npos);
  EXPECT_NE(Row(menu, 5).find(" Menu Help Screen "), std::string::npos);
  EXPECT_NE(Row(menu, 7).find("Compressor Design"), std::string::npos);
  EXPECT_EQ(menu.Get(7, 10), (Cell{'C', 241}));
  EXPECT_EQ(menu.Get(8, 10), (Cell{'P', 95}));
  EXPECT_EQ(menu.Get(11, 10), (Cell{'Q', 95}));
  EXPECT_EQ(menu.Get(6, 41), (Cell{186, 32}));
  EXPECT_NE(Row(menu, 13).find("Press [F1] for additional help."), std::string::npos);
  EXPECT_EQ(menu.RowText(25).substr(0, 32), "1 HELP  2AddGas 3DelGas 4VELOX  ");
  EXPECT_EQ(menu.Get(20, 40), (Cell{' ', 23}));  // blank work area
  // "q" ended the program at once, with the screen cleared.
  EXPECT_EQ(con_.screen().Get(3, 20).ch, ' ');
  EXPECT_TRUE(con_.ScriptDone());
}

TEST_F(StartUpTest, MenuBarKeys) {
  Run("k{Snap:0}{Up}{Snap:1}{Down}{Snap:2}{End}{Snap:3}{Home}{Snap:4}{Down}{Down}{Snap:5}"
      "{Left}{F5}z{Snap:6}");
  struct Case {
    const char* snap;
    int row;
  } cases[] = {{"0", 7}, {"1", 11}, {"2", 7}, {"3", 11}, {"4", 7}, {"5", 9}, {"6", 9}};
  for (const Case& c : cases) EXPECT_EQ(BarRow(Snap(c.snap)), c.row) << "snapshot " << c.snap;
}

TEST_F(StartUpTest, FirstLetterRunsTheRoutineAndTheBarStaysOnIt) {
  // The Gas Mixture Properties routine: composition screen, Escape gives 100 % Air.
  Run("kg{Snap:composition}{Esc}{Snap:properties}k{Snap:menu}");
  EXPECT_TRUE(Has(Snap("composition"), " GAS MIXTURE COMPOSITION "));
  EXPECT_TRUE(Has(Snap("properties"), " GAS MIXTURE PROPERTIES "));
  EXPECT_EQ(BarRow(Snap("menu")), 9);
  EXPECT_EQ(Snap("menu").RowText(25).substr(8, 16), "2AddGas 3DelGas ");
}

TEST_F(StartUpTest, EscapeClosesTheMenuAndAsksToExit) {
  EXPECT_EQ(Run("k{Esc}{Snap:quit} x{Snap:typed}{Enter}"), 0);
  const CellScreen& q = Snap("quit");
  EXPECT_EQ(q.Get(18, 15), (Cell{213, 71}));
  EXPECT_NE(Row(q, 19).find("Enter 'X' to EXIT program, or "), std::string::npos);
  EXPECT_NE(Row(q, 20).find("anything else to continue."), std::string::npos);
  EXPECT_EQ(q.Get(20, 55), (Cell{'?', 31}));
  EXPECT_FALSE(Has(q, "[ MAIN MENU ]"));            // menu, help and title bar are closed
  EXPECT_FALSE(Has(q, "VELOX:  Centrifugal"));
  EXPECT_EQ(Snap("typed").Get(20, 58).ch, 'x');
}

TEST_F(StartUpTest, ExitAnswers) {
  struct Case {
    const char* answer;
    bool ends;
  } cases[] = {{" x", true}, {"X", true}, {"x,more", true}, {"\"x\"", true},
               {"X ", false}, {"exit", false}, {"n", false}, {"", false}};
  for (const Case& c : cases) {
    VirtualConsole con;
    con.RecordPresents(true);
    con.AddScript(std::string("k{F10}") + c.answer + "{Enter}{Snap:after}");
    Program p(con);
    const int status = RunProgram(p);
    EXPECT_EQ(status, c.ends ? 0 : 2) << "[" << c.answer << "]";
    if (!c.ends) {
      // A restart: "PLEASE WAIT" again, then the title screen waits for a key.
      const CellScreen& after = con.snap("after").screen;
      EXPECT_TRUE(VirtualConsole::ScreenContains(after, "Centrifugal Compressor Calculations"));
      EXPECT_NE(VirtualConsole::RowUtf8(after, 3).find("█"), std::string::npos) << c.answer;
      const auto waits = std::count_if(con.presented().begin(), con.presented().end(),
                                       [](const CellScreen& s) {
                                         return VirtualConsole::ScreenContains(s, "PLEASE WAIT");
                                       });
      EXPECT_GE(waits, 2) << c.answer;
      EXPECT_EQ(p.win.WinLevel(), 1) << "only the title screen is open";
    }
  }
}

TEST_F(StartUpTest, HelpPagesOfTheMenu) {
  Run("k{Snap:menu}{F1}{Snap:p1}a{Snap:p2}b{Snap:p3}c{Snap:back}");
  const CellScreen& p1 = Snap("p1");
  EXPECT_EQ(p1.Get(5, 1), (Cell{201, 48}));
  EXPECT_NE(Row(p1, 5).find(" HELP SCREEN "), std::string::npos);
  EXPECT_EQ(p1.RowText(6).substr(3, 30), "VELOX, Centrifugal Compressor ");
  EXPECT_NE(Row(Snap("p2"), 7).find("Gas Mixture Properties will calculate"), std::string::npos);
  EXPECT_NE(Row(Snap("p3"), 14).find("Function Keys:"), std::string::npos);
  EXPECT_EQ(Snap("back"), Snap("menu"));
}

TEST_F(StartUpTest, HeldHelpKeyShowsHelpAgainAfterTheFirstCloses) {
  Run("k{Snap:menu}{F1}{Snap:p1}{F1}ab{Snap:p3}c{Snap:again}de{Snap:last}f{Snap:back}");
  EXPECT_EQ(Snap("again"), Snap("p1"));  // not nested: the same first page, same screen
  EXPECT_NE(Row(Snap("last"), 14).find("Function Keys:"), std::string::npos);
  EXPECT_EQ(Snap("back"), Snap("menu"));
  EXPECT_EQ(program_->win.WinLevel(), 3);
}

TEST_F(StartUpTest, MakerWindowOverHelpReturnsToTheSamePage) {
  Run("k{F1}a{Snap:p2}{F4}{Snap:maker}z{Snap:p2again}");
  const CellScreen& m = Snap("maker");
  EXPECT_NE(Row(m, 5).find(" The VELOX Project "), std::string::npos);
  EXPECT_NE(Row(m, 21).find(" Press Any Key to Continue "), std::string::npos);
  EXPECT_EQ(m.Get(6, 8).attr, 8);  // the left shadow
  EXPECT_EQ(Snap("p2again"), Snap("p2"));
}

// The title screen and the maker's window name the README: the installed copy when the
// program has one, the end of its path when it is too long for the line.
TEST_F(StartUpTest, TitleAndMakerWindowNameTheInstalledReadme) {
  const std::string longPath =
      "/home/engineer/programs/compressor-tools/velox-4.0/share/doc/velox/README.md";
  const struct {
    std::string readme;
    std::string title;  // screen row 15, trimmed
    std::string maker;  // screen row 11, trimmed
  } cases[] = {
      {"", "Documentation: README.md in the VELOX source folder",
       "README.md in the VELOX source folder"},
      {"/usr/share/doc/velox/README.md", "Documentation: /usr/share/doc/velox/README.md",
       "/usr/share/doc/velox/README.md"},
      {longPath, "Documentation: ..." + longPath.substr(longPath.size() - 57),
       "..." + longPath.substr(longPath.size() - 53)},
  };
  auto trimmed = [](std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.readme);
    const std::string n = std::to_string(++run);
    Run("{Snap:title" + n + "}k{F4}{Snap:maker" + n + "}z",
        [&](Program& p) { p.installedReadme = c.readme; });
    EXPECT_EQ(trimmed(Snap("title" + n).RowText(15).substr(1, 78)), c.title);
    EXPECT_EQ(trimmed(Snap("maker" + n).RowText(11).substr(10, 58)), c.maker);
  }
}

TEST_F(StartUpTest, ExitConfirmationOverHelp) {
  EXPECT_EQ(Run("k{F1}{F10}{Snap:q}x{Enter}"), 0);
  EXPECT_TRUE(Has(Snap("q"), "Enter 'X' to EXIT program"));
  EXPECT_TRUE(Has(Snap("q"), " HELP SCREEN "));
}

TEST_F(StartUpTest, MissingDatabaseShowsFileNotFoundAndSkipsTheTitle) {
  std::filesystem::remove(dir_ / "VELOX4.DTA");
  Run("{Snap:err}k{Snap:main}");
  const CellScreen& e = Snap("err");
  EXPECT_EQ(e.RowText(6).substr(42, 20), "An Error of Type  53");
  EXPECT_NE(Row(e, 7).find("has occurred at address "), std::string::npos);
  EXPECT_NE(Row(e, 9).find("FILE NOT FOUND"), std::string::npos);
  EXPECT_NE(Row(e, 10).find("Please reenter file name."), std::string::npos);
  EXPECT_NE(Row(e, 5).find("Program Error Window"), std::string::npos);
  EXPECT_EQ(e.Get(10, 20), (Cell{201, 71}));  // the error window lies on the start-up window
  const CellScreen& m = Snap("main");
  EXPECT_TRUE(Has(m, "[ MAIN MENU ]"));
  EXPECT_TRUE(Has(m, "VELOX:  Centrifugal Compressor Calculations"));
  EXPECT_FALSE(Has(m, "PLEASE WAIT"));
  EXPECT_EQ(program_->gas.gasCount, 0);
  EXPECT_EQ(program_->win.WinLevel(), 3);
}

TEST_F(StartUpTest, MissingDatabaseNamesTheDeliveredOneAndHowToCopyIt) {
  std::filesystem::remove(dir_ / "VELOX4.DTA");
  const struct {
    std::string delivered;
    std::vector<std::string> rows;  // window rows 6 to 9, trimmed
  } cases[] = {
      // Not installed: nothing to name.
      {"", {"", "Cannot read VELOX4.DTA: file not", "found", ""}},
      {"/usr/share/velox/VELOX4.DTA",
       {"Cannot read VELOX4.DTA: file not", "found", "Run velox init or copy it here:",
        "cp /usr/share/velox/VELOX4.DTA ."}},
      // The command does not fit within the margins: the path it copies.
      {"/usr/local/share/velox/VELOX4.DTA",
       {"Cannot read VELOX4.DTA: file not", "found", "Run velox init or copy it from:",
        "/usr/local/share/velox/VELOX4.DTA"}},
      // Nor the path: its end, 36 wide.
      {"/home/engineer/opt/velox/share/velox/VELOX4.DTA",
       {"Cannot read VELOX4.DTA: file not", "found", "Run velox init or copy it from:",
        ".../opt/velox/share/velox/VELOX4.DTA"}},
  };
  int run = 0;
  for (const auto& c : cases) {
    const std::string n = std::to_string(++run);
    Run("{Snap:err" + n + "}k{Snap:main" + n + "}",
        [&](Program& p) { p.deliveredDatabase = c.delivered; });
    const CellScreen& e = Snap("err" + n);
    auto inside = [&](int row) {
      std::string text = e.RowText(row).substr(41, 38);
      const std::size_t first = text.find_first_not_of(' ');
      return first == std::string::npos ? std::string()
                                        : text.substr(first, text.find_last_not_of(' ') - first + 1);
    };
    EXPECT_EQ(inside(9), "FILE NOT FOUND") << c.delivered;
    for (int row = 11; row <= 14; ++row) {
      EXPECT_EQ(inside(row), c.rows[static_cast<std::size_t>(row - 11)])
          << c.delivered << ", row " << row;
      // A blank column inside the frame on either side.
      EXPECT_EQ(e.RowText(row).substr(41, 1) + e.RowText(row).substr(78, 1), "  ")
          << c.delivered << ", row " << row;
    }
    EXPECT_TRUE(Has(Snap("main" + n), "[ MAIN MENU ]"));
  }
}

TEST_F(StartUpTest, DamagedDatabaseIsReportedAndNeverOverwritten) {
  const std::string damaged = "3\r\n\"METHANE\"\r\n\"CH4\"\r\n16.04\r\n";
  WriteFile(dir_ / "VELOX4.DTA", damaged);
  // A restart reloads it and reports it again; each report waits for a key, so there is
  // no loop of error windows.
  Run("{Snap:err}k{Snap:main}{F10}n{Enter}{Snap:again}k{Snap:main2}");
  const CellScreen& e = Snap("err");
  EXPECT_NE(Row(e, 6).find("An Error of Type  90"), std::string::npos);
  EXPECT_TRUE(Has(e, "DAMAGED DATA FILE"));
  EXPECT_TRUE(Has(Snap("main"), "[ MAIN MENU ]"));
  EXPECT_NE(Row(Snap("again"), 6).find("An Error of Type  90"), std::string::npos);
  EXPECT_TRUE(Has(Snap("main2"), "[ MAIN MENU ]"));
  EXPECT_EQ(ReadFile(dir_ / "VELOX4.DTA"), damaged);
}

// A port whose job ends with the given run-time error.
class FailingPort : public PrinterPort {
 public:
  FailingPort(ErrorType type, std::string detail, FaultPlace place = kPlacePrinter)
      : type_(type), detail_(std::move(detail)), place_(place) {}
  std::string Destination() const override { return "nowhere"; }
  std::string End() override { throw RunTimeError(type_, place_, detail_); }

 private:
  ErrorType type_;
  std::string detail_;
  FaultPlace place_;
};

// The error window's detail is broken at blanks over the rows it has below the other texts,
// 36 columns wide, a blank column kept on each side inside the frame: rows 7 to 9 of a
// file-not-found window, row 9 of the others, where what does not fit ends in "..." after
// its last whole word.
TEST_F(StartUpTest, ErrorDetailIsBrokenAtBlanks) {
  struct Case {
    const char* what;
    ErrorType type;
    std::string detail;
    std::vector<std::string> rows;  // screen rows 12 to 14, columns 42 to 79, trimmed
  } cases[] = {
      {"file not found, three rows",
       kErrFileNotFound,
       "Cannot read /srv/velox/shared/cases/2024/COMPRESSOR-A.VX: file not found",
       {"Cannot read", "/srv/velox/shared/cases/2024/COMPRES", "SOR-A.VX: file not found"}},
      {"file not found, words",
       kErrFileNotFound,
       "Cannot read PROJECTS.VX in the folder of the current project: file not found",
       {"Cannot read PROJECTS.VX in the", "folder of the current project: file", "not found"}},
      {"damaged data file, two rows under the name moved up",
       kErrDamagedDataFile,
       "VELOX4.DTA: line 5: the file ends before a number",
       {"DAMAGED DATA FILE", "VELOX4.DTA: line 5: the file ends", "before a number"}},
      {"damaged data file, longer than two rows",
       kErrDamagedDataFile,
       "/srv/velox/shared/cases/VELOX4.DTA: line 5: the file ends before a number of gases",
       {"DAMAGED DATA FILE", "/srv/velox/shared/cases/VELOX4.DTA:", "line 5: the file ends before a..."}},
      {"short detail",
       kErrDeviceIO,
       "printer off line",
       {"", "DEVICE I/O ERROR", "printer off line"}},
  };
  auto trimmed = [](std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    con_ = VirtualConsole();
    Run("kg{Esc}{F7}p{Snap:error}",
        [&c](Program& p) { p.printer = std::make_unique<FailingPort>(c.type, c.detail); });
    const CellScreen& e = Snap("error");
    EXPECT_NE(e.RowText(9).find(c.type == kErrFileNotFound ? "FILE NOT FOUND" : "no need"),
              std::string::npos);
    for (int row = 12; row <= 14; ++row) {
      EXPECT_EQ(trimmed(e.RowText(row).substr(41, 38)), c.rows[static_cast<std::size_t>(row - 12)])
          << "row " << row;
      EXPECT_EQ(e.RowText(row).substr(41, 1) + e.RowText(row).substr(78, 1), "  ") << "row " << row;
    }
  }
}

// Rows 4 to 6 of the error window: a fault of the program asks for a report and says how
// to reach the maintainers; a value the user gave says so, even when it made an arithmetic
// fault (the place tells); any other error of the system says it needs no report. Only a
// report asks for the address, so the other two leave row 6 blank.
TEST_F(StartUpTest, ErrorWindowAsksForAReportOnlyForProgramFaults) {
  const std::vector<std::string> kFault = {"Please tell the VELOX maintainers",
                                           "to report this error.",
                                           "(Press [F4] for address/phone)."};
  const std::vector<std::string> kNotAFault = {"Not a program fault, so no need",
                                               "to report this error.", ""};
  const std::vector<std::string> kInput = {"Not a program fault: an input value",
                                           "cannot be taken. Please correct it.", ""};
  const struct {
    ErrorType type;
    FaultPlace place;
    const char* detail;
    const std::vector<std::string>& rows;
  } cases[] = {
      {kErrOverflow, kPlaceDesign + 19, "", kFault},
      {kErrDivisionByZero, kPlacePerformance + 2, "", kFault},
      {kErrIllegalFunctionCall, kPlaceCompressibility + 3, "", kFault},
      {kErrOutOfMemory, kPlaceMainLine, "out of memory", kFault},
      {kErrWindowLimit, kPlaceOpenWindow, "too many windows are open", kFault},
      {kErrBadFileName, kPlaceCaseSave, "COMPR/X.VX: bad file name", kNotAFault},
      {kErrDamagedDataFile, kPlaceCaseLoad, "COMPR.VX: line 3: not a number", kNotAFault},
      {kErrPermissionDenied, kPlaceCaseSave, "Cannot write COMPR.VX: read-only", kNotAFault},
      {kErrDiskFull, kPlaceCaseSave, "Cannot write COMPR.VX: disk full", kNotAFault},
      {kErrPathAccess, kPlacePlot, "font Lat15-VGA8.psf.gz not found: install console-setup-linux",
       kNotAFault},
      {kErrDeviceIO, kPlacePrinter, "printer off line", kNotAFault},
      {kErrOutOfPaper, kPlacePrinter, "printer out of paper", kNotAFault},
      {kErrTooManyStages, kPlaceDesign + 11, "", kNotAFault},
      {kErrDivisionByZero, kPlaceGasProperties, "molecular weight 0: no gas constant", kInput},
      {kErrIllegalFunctionCall, kPlaceInputCurvePoint, "point 2 has a flow", kInput},
      {kErrInputOutOfRange, kPlaceInputMixK, "k must be above 1", kInput},
  };
  auto trimmed = [](std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.place));
    con_ = VirtualConsole();
    Run("kg{Esc}{F7}p{Snap:error}", [&c](Program& p) {
      p.printer = std::make_unique<FailingPort>(c.type, c.detail, c.place);
    });
    const CellScreen& e = Snap("error");
    for (int row = 9; row <= 11; ++row) {
      EXPECT_EQ(trimmed(e.RowText(row).substr(41, 38)), c.rows[static_cast<std::size_t>(row - 9)])
          << "row " << row;
    }
    EXPECT_TRUE(Has(e, ErrorName(c.type)));
  }
}

// The start-up removes the temporary files that killed saves of ended processes left.
TEST_F(StartUpTest, StartUpRemovesTemporariesOfEndedSaves) {
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  const std::string stale = ".velox-" + std::to_string(ended) + "-6a2f-0.tmp";
  const std::string running = ".velox-" + std::to_string(::getppid()) + "-6a2f-0.tmp";
  for (const std::string& name : {stale, running}) std::ofstream(dir_ / name) << "half";
  Run("{Snap:title}");
  EXPECT_TRUE(con_.HasSnap("title"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / stale));
  EXPECT_TRUE(std::filesystem::exists(dir_ / running));
}

TEST_F(StartUpTest, RepeatedErrorsNeverOverflowTheWindowStack) {
  std::filesystem::remove(dir_ / "VELOX4.DTA");
  std::string script;
  for (int i = 0; i < 40; ++i) script += "k{F10}n{Enter}";
  Run(script + "{Snap:end}");
  EXPECT_TRUE(Has(Snap("end"), "An Error of Type  53"));
  EXPECT_LE(program_->win.WinLevel(), 5);
}

}  // namespace
}  // namespace velox::testing
