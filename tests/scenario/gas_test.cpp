// The gas keys of the main menu and the Gas Mixture Properties routine with its report,
// through the whole program.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/GasFile.h"
#include "scenario/Harness.h"

namespace velox::testing {
namespace {

using GasScenarioTest = ScenarioTest;

TEST_F(GasScenarioTest, AddThenDeleteFromTheMenuLeavesTheFileAsItWas) {
  const std::string delivered = ReadFile(dir_ / "VELOX4.DTA");
  Run("k{F2}{Snap:add}my gas{Enter}mg{Enter}20{Enter}500{Enter}300{Enter}1.3{Esc}{Snap:added}"
      "{F3}{Snap:del}My Gas{Enter}{Esc}{Snap:deleted}");
  EXPECT_TRUE(Has(Snap("add"), " INPUT NEW GAS "));
  EXPECT_TRUE(Has(Snap("add"), " GASES IN DATABASE "));
  EXPECT_TRUE(Has(Snap("added"), "[ MAIN MENU ]"));
  EXPECT_TRUE(Has(Snap("del"), " USER DEFINED GASES "));
  EXPECT_TRUE(Has(Snap("del"), "MY GAS"));  // stored in capitals, listed as the user gas
  EXPECT_TRUE(Has(Snap("deleted"), "[ MAIN MENU ]"));
  EXPECT_EQ(ReadFile(dir_ / "VELOX4.DTA"), delivered);
  EXPECT_EQ(program_->gas.gasCount, 21);
}

// Gas Mixture Properties with no gases says how to get a database: `velox init` where the
// delivered one is known, which copies it into a folder without one; a file here, empty or
// not, it never replaces.
TEST_F(GasScenarioTest, NoGasesNameVeloxInitWhereTheDeliveredDatabaseIsKnown) {
  const struct {
    bool missing;  // no database here, else one with no gases
    std::string delivered;
    std::vector<std::string> hint;  // window rows 11 and 12, trimmed
  } cases[] = {
      {true, "/usr/share/velox/VELOX4.DTA",
       {"Run velox init to copy the delivered gas database here.", ""}},
      {false, "/usr/share/velox/VELOX4.DTA",
       {"Move this VELOX4.DTA away, then run velox init",
        "to copy the delivered gas database here."}},
      {true, "", {"Copy a gas database (VELOX4.DTA) into this folder.", ""}},
      {false, "", {"Copy a gas database (VELOX4.DTA) into this folder.", ""}},
  };
  auto trimmed = [](std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.missing ? "missing" : "empty") + ", delivered " + c.delivered);
    con_ = VirtualConsole();
    if (c.missing) {
      std::filesystem::remove(dir_ / "VELOX4.DTA");
    } else {
      WriteFile(dir_ / "VELOX4.DTA", "0\r\n");
    }
    Run("kg{Snap:none}x", [&](Program& p) { p.deliveredDatabase = c.delivered; });
    const CellScreen& s = Snap("none");
    EXPECT_TRUE(Has(s, "The gas database holds no gases."));
    for (int row = 16; row <= 17; ++row) {
      EXPECT_EQ(trimmed(Row(s, row).substr(3, 74)), c.hint[static_cast<std::size_t>(row - 16)])
          << "row " << row;
    }
  }
}

TEST_F(GasScenarioTest, AddedGasIsInTheFileAtOnce) {
  Run("k{F2}n2 mix{Enter}x{Enter}20{Esc}{Snap:menu}");
  const std::string file = ReadFile(dir_ / "VELOX4.DTA");
  EXPECT_EQ(file.substr(0, 4), "22\r\n");
  EXPECT_NE(file.find("\"N2 MIX\"\r\n\"X\"\r\n20\r\n0\r\n0\r\n0\r\n"), std::string::npos);
}

// While the add or delete screen is shown F2 and F3 are off: neither screen opens over the
// other, and memory and file agree whatever the keys do.
TEST_F(GasScenarioTest, GasKeysDoNotNest) {
  struct Case {
    const char* what;
    const char* script;
    const char* otherScreen;  // must not appear in the "nested" snapshot
    int gasCount;
  } cases[] = {
      {"F3 in the add screen, the add then finished",
       "k{F2}bee{Esc}{F2}{F3}{Snap:nested}bee{Enter}{Esc}owl{Esc}{Snap:end}",
       " DELETE GAS FROM DATABASE ", 23},
      {"F3 in the add screen, the add then abandoned",
       "k{F2}bee{Esc}{F2}{F3}{Snap:nested}bee{Enter}{Esc}{Esc}{Snap:end}",
       " DELETE GAS FROM DATABASE ", 23},
      {"F2 in the delete screen", "k{F2}bee{Esc}{F3}{F2}{Snap:nested}owl{Esc}{Snap:end}",
       " INPUT NEW GAS ", 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::copy_file(std::filesystem::path(VELOX_SOURCE_DIR) / "data" / "VELOX4.DTA",
                               dir_ / "VELOX4.DTA",
                               std::filesystem::copy_options::overwrite_existing);
    con_ = VirtualConsole();
    Run(c.script);
    const CellScreen& nested = Snap("nested");
    EXPECT_FALSE(Has(nested, c.otherScreen));
    EXPECT_EQ(nested.RowText(25).substr(8, 16), "2       3       ");  // both keys off
    EXPECT_EQ(Snap("end").RowText(25).substr(8, 16), "2AddGas 3DelGas ");
    const GasTable& gas = program_->gas;
    EXPECT_EQ(gas.gasCount, c.gasCount);
    EXPECT_EQ(ReadFile(dir_ / "VELOX4.DTA"), GasDatabaseBytes(gas));
    for (int i = 1; i <= gas.gasCount; ++i) {
      EXPECT_FALSE(gas.gases[static_cast<std::size_t>(i)].name.empty()) << "record " << i;
    }
    EXPECT_EQ(gas.gases[22].name, "BEE");
  }
}

// The percentages belong to the records: a deleted gas takes its own along, the later gases
// keep theirs, and a gas added afterwards starts at 0.
TEST_F(GasScenarioTest, DeletedGasTakesItsPercentageAlong) {
  Run("k{F2}xgas{Esc}{F2}ygas{Esc}g50{Up}20{Up}30{Esc}x{F3}xgas{Esc}{F2}zgas{Esc}g{Snap:after}");
  const CellScreen& after = Snap("after");
  EXPECT_NE(Row(after, 14).find("YGAS"), std::string::npos);
  ExpectCells(after, 14, 67, " 20.0");
  EXPECT_NE(Row(after, 15).find("ZGAS"), std::string::npos);
  EXPECT_EQ(Cells(after, 15, 67, 5), Cells(after, 9, 29, 5));  // 0, as ethane shows it
  const CaseRecord& rec = program_->rec;
  EXPECT_EQ(rec.volPercent[1], 50);
  EXPECT_EQ(rec.volPercent[22], 20);
  EXPECT_EQ(rec.volPercent[23], 0);
}

// A console that runs `meanwhile` once the snapshot "meanwhile" has been taken, before the
// program gets the key after it.
class MeanwhileConsole : public VirtualConsole {
 public:
  std::string ReadKey() override {
    std::string key = VirtualConsole::ReadKey();
    if (meanwhile && HasSnap("meanwhile")) std::exchange(meanwhile, nullptr)();
    return key;
  }
  std::function<void()> meanwhile;
};

// Another program in the current folder, run with `script` to its end.
void OtherProgram(const std::string& script) {
  VirtualConsole con(script);
  Program other(con);
  other.printer = std::make_unique<ReportFilePrinter>();
  RunProgram(other);
}

// Two programs in one folder, each started before the other changed the database: every add
// and delete is made to the file as the other left it, the gas list then holds what the file
// holds and a window says so, and the composition stays with its gases.
TEST_F(GasScenarioTest, TwoProgramsInOneFolderKeepEachOthersChanges) {
  struct Case {
    const char* what;
    const char* other;  // the keys of the other program
    const char* keys;   // then those of this one
    std::vector<std::string> names;
    std::vector<double> percents;
    const char* told;
  } cases[] = {
      {"both add", "k{F2}gasa{Esc}", "{F2}gasb{Esc}", {"U1", "U2", "GASA", "GASB"},
       {30, 20, 0, 0}, "GASB is added as gas 25."},
      {"the other deleted, this one adds", "k{F3}u1{Esc}", "{F2}gasb{Esc}", {"U2", "GASB"},
       {20, 0}, "GASB is added as gas 23."},
      {"the other deleted an earlier gas", "k{F3}u1{Esc}", "{F3}u2{Esc}", {}, {},
       "U2 (gas 22) is deleted."},
      {"both delete the same gas", "k{F3}u2{Esc}", "{F3}u2{Esc}", {"U1"}, {30},
       "U2 is not there: not deleted."},
  };
  GasTable start;
  ReadGasDatabase(start, ReadFile(DeliveredDatabase()));
  start.gasCount = 23;
  start.gases[22] = {"U1", "F1", 20, 500, 300, 1.3};
  start.gases[23] = {"U2", "F2", 30, 600, 400, 1.2};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(dir_ / "VELOX4.DTA", GasDatabaseBytes(start));
    MeanwhileConsole con;
    // Methane 50, U1 30, U2 20; then the other program changes the file.
    con.AddScript(std::string("kg50{Up}20{Up}30{Esc}x{Snap:meanwhile}") + c.keys +
                  "{Snap:told}x{Snap:menu}");
    con.meanwhile = [&] { OtherProgram(c.other); };
    Program p(con);
    p.printer = std::make_unique<ReportFilePrinter>();
    RunProgram(p);

    const CellScreen& told = con.snap("told").screen;
    EXPECT_TRUE(Has(told, "VELOX4.DTA was changed by another program;"));
    EXPECT_TRUE(Has(told, "the gas list now holds what the file holds."));
    EXPECT_TRUE(Has(told, c.told));
    EXPECT_TRUE(Has(con.snap("menu").screen, "[ MAIN MENU ]"));
    EXPECT_FALSE(Has(con.snap("menu").screen, c.told));
    EXPECT_EQ(con.screen().strayWrites(), 0);
    if (c.names.empty()) {  // the window once, whole
      ExpectWindowText(told, {10, 15, 7, 50},
                       "╔═══════════ DELETE GAS FROM DATABASE ═══════════╗\n"
                       "║                                                ║\n"
                       "║    VELOX4.DTA was changed by another program;  ║\n"
                       "║    the gas list now holds what the file holds. ║\n"
                       "║    U2 (gas 22) is deleted.                     ║\n"
                       "║                                                ║\n"
                       "╚═══════════ Press Any Key to Continue ══════════╝\n");
    }

    const std::string file = ReadFile(dir_ / "VELOX4.DTA");
    GasTable held;
    ReadGasDatabase(held, file);
    std::vector<std::string> names;
    for (int i = 22; i <= held.gasCount; ++i) names.push_back(held.gases[std::size_t(i)].name);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(GasDatabaseBytes(p.gas), file);
    std::vector<double> percents;
    for (int i = 22; i <= p.gas.gasCount; ++i) percents.push_back(p.rec.volPercent[std::size_t(i)]);
    EXPECT_EQ(percents, c.percents);
    EXPECT_EQ(p.rec.volPercent[1], 50);
  }
}

TEST_F(GasScenarioTest, MixtureReportPrintsToANewFileWithF7) {
  Run("kg60{Enter}40{Esc}{Snap:props}{F7}{Snap:print}p{Snap:printed}x{Snap:menu}"
      "g{Esc}{F7}pq");
  const CellScreen& props = Snap("props");
  EXPECT_NE(Row(props, 17).find("21.65"), std::string::npos);
  EXPECT_NE(Row(props, 21).find("71.36"), std::string::npos);
  EXPECT_EQ(props.RowText(25).substr(48, 8), "7PRINT  ");
  const CellScreen& print = Snap("print");
  EXPECT_TRUE(Has(print, " PRINT WINDOW "));
  EXPECT_TRUE(Has(print, "PRESS ANY KEY WHEN PRINTER IS ON"));
  EXPECT_TRUE(Has(print, "REPORT01.TXT"));
  EXPECT_EQ(Snap("printed"), props);  // the print window is gone, the properties remain
  EXPECT_EQ(Snap("menu").RowText(25).substr(48, 8), "7       ");
  const std::string report = ReadFile(dir_ / "REPORT01.TXT");
  EXPECT_NE(report.find("VELOX:  Centrifugal Compressor Calculations"), std::string::npos);
  EXPECT_NE(report.find("METHANE, CH4"), std::string::npos);
  EXPECT_NE(report.find("ETHANE, C2H6"), std::string::npos);
  EXPECT_EQ(report.find("PROPANE"), std::string::npos);  // 0 % is left out
  EXPECT_NE(report.find("┌"), std::string::npos);
  EXPECT_EQ(report.back(), '\n');
  // The second print made a second file and left the first as it was.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "REPORT02.TXT"));
  EXPECT_EQ(ReadFile(dir_ / "REPORT01.TXT"), report);
}

TEST_F(GasScenarioTest, FailingPrinterShowsTheErrorWindowAndRestarts) {
  WriteFile(dir_ / "REPORT01.TXT", "an earlier report");
  Run("kg{Esc}{F7}p{Snap:error}k{Snap:after}", [](Program& p) {
    p.printer = std::make_unique<CommandPrinter>("exit 3");
  });
  const CellScreen& e = Snap("error");
  EXPECT_NE(e.RowText(6).find("An Error of Type  57"), std::string::npos);
  EXPECT_TRUE(Has(e, "DEVICE I/O ERROR"));
  // A printer that failed is no fault of the program: no report, so no address to ask for.
  EXPECT_TRUE(Has(e, "Not a program fault, so no need"));
  EXPECT_FALSE(Has(e, "(Press [F4] for address/phone)."));
  // Any error but file-not-found restarts the program: the title screen comes again.
  EXPECT_TRUE(Has(Snap("after"), "Press Any Key to Continue"));
  EXPECT_NE(Row(Snap("after"), 3).find("█"), std::string::npos);
  EXPECT_EQ(ReadFile(dir_ / "REPORT01.TXT"), "an earlier report");
}

TEST_F(GasScenarioTest, HelpWhileAFieldWaitsShowsTheCompositionHelpAndReturnsToTheField) {
  Run("kg5{Snap:field}{F1}{Snap:help}x{Snap:back}0{Esc}{Snap:question}");
  EXPECT_NE(Row(Snap("help"), 8).find("fields.  Enter the percent volume of each of the constituent"),
            std::string::npos);
  EXPECT_EQ(Snap("back"), Snap("field"));
  // The field went on: 5 then 0 is 50, a sum that asks whether to normalise.
  EXPECT_TRUE(Has(Snap("question"), " GAS MIXTURE INPUT "));
  EXPECT_DOUBLE_EQ(program_->rec.volPercent[1], 50);
}

// A long answer to the normalise question stops at the question's frame: once the question
// is gone, the composition screen is as it was but for the normalised percentage.
TEST_F(GasScenarioTest, LongAnswerToTheNormaliseQuestionLeavesNoDebris) {
  const std::string answer = "normalize my input, please, and do not ask me!";
  ASSERT_EQ(answer.size(), 46u);
  Run("kg5{Snap:field}{Esc}" + answer + "{Enter}{Snap:back}{Esc}");
  const CellScreen& field = Snap("field");
  const CellScreen& back = Snap("back");
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row == 8) continue;  // methane: 5 became 100
    EXPECT_EQ(Row(back, row), Row(field, row)) << "row " << row;
  }
  EXPECT_DOUBLE_EQ(program_->rec.volPercent[1], 100);
}

// Each failing print restarts the program with the routine's windows left on the stack; the
// rebuild point keeps that from ever filling the stack.
TEST_F(GasScenarioTest, RepeatedErrorsInARoutineNeverFillTheWindowStack) {
  std::string script;
  for (int i = 0; i < 12; ++i) script += "kg{Esc}{F7}p{Snap:error" + std::to_string(i) + "}k";
  Run(script + "k{Snap:end}", [](Program& p) {
    p.printer = std::make_unique<CommandPrinter>("exit 3");
  });
  for (int i = 0; i < 12; ++i) {
    const CellScreen& e = Snap("error" + std::to_string(i));
    EXPECT_NE(e.RowText(6).find("An Error of Type  57"), std::string::npos) << "cycle " << i;
  }
  EXPECT_TRUE(Has(Snap("end"), "[ MAIN MENU ]"));
  EXPECT_LE(program_->win.WinLevel(), 12);
}

// A port that runs out of memory: the error trap reports it as error 7.
class ExhaustedPort : public PrinterPort {
 public:
  std::string Destination() const override { return "nowhere"; }
  std::string End() override { throw std::bad_alloc(); }
};

TEST_F(GasScenarioTest, OutOfMemoryIsARunTimeError) {
  Run("kg{Esc}{F7}p{Snap:error}", [](Program& p) { p.printer = std::make_unique<ExhaustedPort>(); });
  const CellScreen& e = Snap("error");
  EXPECT_NE(e.RowText(6).find("An Error of Type  7"), std::string::npos);
  EXPECT_TRUE(Has(e, "OUT OF MEMORY"));
}

}  // namespace
}  // namespace velox::testing
