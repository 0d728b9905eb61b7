// The new-gas and delete-gas screens: table and database file after every change.
#include <gtest/gtest.h>

#include <string>

#include "model/RunTimeError.h"
#include "engine/GasFile.h"
#include "gas/GasScreens.h"
#include "gas_test_support.h"
#include "input/Ui.h"
#include "terminal/Console.h"
#include "terminal/VirtualConsole.h"

namespace velox {
namespace {

using namespace testkit;

using gastest::ExpectSameTable;

class GasEditTest : public gastest::GasScreenTest {
 protected:
  CaseRecord rec;  // its percentages follow the records
  // Adds user gases U1, U2, ... until the table holds `count`, and saves it.
  void FillTo(int count) {
    while (gas.gasCount < count) {
      const auto i = static_cast<std::size_t>(++gas.gasCount);
      gas.gases[i].name = "U" + std::to_string(i - 21);
      gas.gases[i].formula = "F" + std::to_string(i);
      gas.gases[i].molWeight = 10.25 + static_cast<double>(i);
      gas.gases[i].critPressure = 500;
      gas.gases[i].critTempR = 300.5;
      gas.gases[i].k = 1.3;
    }
    SaveGasDatabase(gas);
  }
  void Add(const std::string& script) {
    con.AddScript(script);
    AddGasScreen(ui, gas, rec);
    EXPECT_TRUE(con.ScriptDone());
    EXPECT_EQ(ui.win.WinLevel(), 0);
  }
  void Delete(const std::string& script) {
    con.AddScript(script);
    DeleteGasScreen(ui, gas, rec);
    EXPECT_TRUE(con.ScriptDone());
    EXPECT_EQ(ui.win.WinLevel(), 0);
  }
  // The table in memory is what the file holds.
  void ExpectTableIsFile() {
    GasTable file;
    LoadGasDatabase(file);
    ExpectSameTable(file, gas);
  }
};

TEST_F(GasEditTest, AddedGasGoesToTheEndInCapitals) {
  Add("{Snap:form}neon, pure{Down}ne{Down}20.18{Down}400{Down}80.5{Down}1.67{Esc}");
  ASSERT_EQ(gas.gasCount, 22);
  EXPECT_EQ(gas.gases[22].name, "NEON, PURE");
  EXPECT_EQ(gas.gases[22].formula, "NE");
  EXPECT_EQ(gas.gases[22].molWeight, 20.18);
  EXPECT_EQ(gas.gases[22].critPressure, 400);
  EXPECT_EQ(gas.gases[22].critTempR, 80.5);
  EXPECT_EQ(gas.gases[22].k, 1.67);
  ExpectTableIsFile();
  EXPECT_EQ(ui.helpTopic, HelpTopic::kOverview);

  const CellScreen& s = Snap("form");
  // Four columns of eight names: records 1 to 8, 9 to 16, 17 to 21.
  ExpectWindowText(
      s, {5, 1, 20, 80},
      "╔═════════════════ INPUT NEW GAS ════════════════╗╔════════ HELP WINDOW ═══════╗\n"
      "║                                                ║║                            ║\n"
      "║    Name of Gas                                 ║║  Enter the name, formula   ║\n"
      "║    Chem. Formula                               ║║  and properties of the new ║\n"
      "║    Molecular Weight                            ║║  gas that you want to add  ║\n"
      "║    Critical Press [psia]                       ║║  to the gas properties     ║\n"
      "║    Critical Temp [R]                           ║║  database.  Leave the name ║\n"
      "║    Specific Heat Ratio, k                      ║║  input field blank if you  ║\n"
      "║                                                ║║  don't want to add a gas.  ║\n"
      "╚════════════ Press [ESC] to Continue ═══════════╝╚════════════════════════════╝\n"
      "╔══════════════════════════════ GASES IN DATABASE ═════════════════════════════╗\n"
      "║  METHANE             N-HEPTANE           HYDROGEN                            ║\n"
      "║  ETHANE              ETHYLENE            CARBON MONOXIDE                     ║\n"
      "║  PROPANE             PROPYLENE           WATER VAPOR                         ║\n"
      "║  I-BUTANE            NITROGEN            HELIUM                              ║\n"
      "║  N-BUTANE            OXYGEN              ARGON                               ║\n"
      "║  I-PENTANE           CARBON DIOXIDE                                          ║\n"
      "║  N-PENTANE           AIR                                                     ║\n"
      "║  N-HEXANE            H2 SULFIDE                                              ║\n"
      "╚══════════════════════════════════════════════════════════════════════════════╝\n");
}

TEST_F(GasEditTest, TwentyNinthGasFillsTheTableAndThenItIsFull) {
  FillTo(29);
  Add("x{Esc}");
  EXPECT_EQ(gas.gasCount, 30);
  EXPECT_EQ(gas.gases[30].name, "X");
  ExpectTableIsFile();
  const std::string file = ReadFile("VELOX4.DTA");
  Add("{Snap:full}x");
  const CellScreen& s = Snap("full");
  EXPECT_EQ(Cells(s, 12, 20, 36), "Maximum Number of Gases in Database.");
  EXPECT_EQ(Cells(s, 13, 20, 36), "You must first delete an unused gas.");
  EXPECT_TRUE(VirtualConsole::ScreenContains(s, " Press Any Key to Continue "));
  EXPECT_EQ(gas.gasCount, 30);
  EXPECT_EQ(ReadFile("VELOX4.DTA"), file);
}

// Two programs on one 29-gas file: whether there is room is what the file holds when F2 is
// pressed, not what either table held.
TEST_F(GasEditTest, RoomForAGasIsWhatTheFileHoldsNow) {
  FillTo(29);
  GasTable other;  // the second program, which read the file at 29 gases
  LoadGasDatabase(other);
  CaseRecord otherRec;
  auto addInOther = [&](const std::string& script) {
    con.AddScript(script);
    AddGasScreen(ui, other, otherRec);
    EXPECT_TRUE(con.ScriptDone());
  };
  Add("a{Esc}");  // the first program fills the file
  ASSERT_EQ(gas.gasCount, 30);
  addInOther("{Snap:full}x");
  EXPECT_EQ(Cells(Snap("full"), 12, 20, 36), "Maximum Number of Gases in Database.");
  Delete("a{Esc}");  // and makes room again
  ASSERT_EQ(gas.gasCount, 29);
  addInOther("b{Esc}{Snap:told}x");
  EXPECT_TRUE(VirtualConsole::ScreenContains(Snap("told"), "B is added as gas 30."));
  ASSERT_EQ(other.gasCount, 30);
  EXPECT_EQ(other.gases[30].name, "B");
  GasTable file;
  LoadGasDatabase(file);
  ExpectSameTable(file, other);
}

TEST_F(GasEditTest, EmptyNameAddsNothing) {
  const GasTable before = gas;
  const std::string file = ReadFile("VELOX4.DTA");
  Add("{Down}co2{Down}44{Down}{Down}{Down}1.3{Esc}");
  ExpectSameTable(gas, before);
  EXPECT_EQ(gas.gases[22].molWeight, 0);  // the reserved record is dropped whole
  EXPECT_EQ(gas.gases[22].formula, "");
  EXPECT_EQ(ReadFile("VELOX4.DTA"), file);
}

TEST_F(GasEditTest, DoubleQuoteIsRefusedWithABeep) {
  Add("a\"b{Down}c\"2{Esc}");
  EXPECT_EQ(con.beeps(), 2);
  EXPECT_EQ(gas.gases[22].name, "AB");
  EXPECT_EQ(gas.gases[22].formula, "C2");
  ExpectTableIsFile();
}

TEST_F(GasEditTest, DeleteCases) {
  struct Case {
    const char* what;
    std::string script;
    bool coreMessage;
  } cases[] = {
      {"core gas", "methane{Esc}{Snap:msg}x", true},
      {"core gas, last core record", "Argon{Esc}{Snap:msg}x", true},
      {"unknown name", "krypton{Esc}", false},
      {"empty name", "{Esc}", false},
      {"name with a blank after it", "u1 {Esc}", false},
  };
  FillTo(23);
  const GasTable before = gas;
  const std::string file = ReadFile("VELOX4.DTA");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int beeps = con.beeps();
    Delete(c.script);
    EXPECT_EQ(con.beeps(), beeps);
    if (c.coreMessage) {
      const CellScreen& s = Snap("msg");
      EXPECT_EQ(Cells(s, 12, 20, 31), "You can't delete gases from the");
      EXPECT_EQ(Cells(s, 13, 20, 34), "core database; the first 21 gases.");
      EXPECT_TRUE(VirtualConsole::ScreenContains(s, " HELP WINDOW "));
    }
    ExpectSameTable(gas, before);
    EXPECT_EQ(ReadFile("VELOX4.DTA"), file);
  }
}

TEST_F(GasEditTest, LowerCaseCoreNameIsNeverMatched) {
  gas.gases[1].name = "Methane";
  SaveGasDatabase(gas);
  const GasTable before = gas;
  Delete("Methane{Esc}");  // silently: no message waits for a key
  ExpectSameTable(gas, before);
}

// A database may hold a user gas with a core gas's name: the delete screen lists it, and it
// is that record, not the core gas, that its name deletes.
TEST_F(GasEditTest, AUserGasWithACoreGasNameIsDeleted) {
  const GasTable core = gas;
  FillTo(23);
  gas.gases[22].name = "METHANE";
  SaveGasDatabase(gas);
  const GasRecord kept = gas.gases[23];
  Delete("methane{Esc}");
  ASSERT_EQ(gas.gasCount, 22);
  for (std::size_t i = 1; i <= 21; ++i) EXPECT_EQ(gas.gases[i], core.gases[i]) << i;
  EXPECT_EQ(gas.gases[22], kept);
  ExpectTableIsFile();
  Delete("{Snap:msg}methane{Esc}{Snap:msg}x");  // only the core gas is left with the name
  EXPECT_EQ(Cells(Snap("msg"), 12, 20, 31), "You can't delete gases from the");
  EXPECT_EQ(gas.gasCount, 22);
}

TEST_F(GasEditTest, DeletingRecord23Of25MovesTheLaterGasesDown) {
  FillTo(25);
  const GasTable before = gas;
  Delete("{Snap:form}u2{Enter}{Esc}");
  ASSERT_EQ(gas.gasCount, 24);
  for (std::size_t i : {23u, 24u}) {
    EXPECT_EQ(gas.gases[i].name, before.gases[i + 1].name);
    EXPECT_EQ(gas.gases[i].formula, before.gases[i + 1].formula);
    EXPECT_EQ(gas.gases[i].molWeight, before.gases[i + 1].molWeight);
  }
  EXPECT_EQ(gas.gases[22].name, "U1");
  ExpectTableIsFile();

  const CellScreen& s = Snap("form");
  EXPECT_TRUE(VirtualConsole::ScreenContains(s, " DELETE GAS FROM DATABASE "));
  EXPECT_TRUE(VirtualConsole::ScreenContains(s, " USER DEFINED GASES "));
  EXPECT_EQ(Cells(s, 7, 6, 21), "Name of Gas to Delete");
  EXPECT_EQ(Cells(s, 16, 6, 22), "is the first 21 gases.");
  EXPECT_EQ(Cells(s, 7, 54, 2), "U1");   // record 22 on window row 2
  EXPECT_EQ(Cells(s, 10, 54, 2), "U4");  // record 25
}

TEST_F(GasEditTest, EnterKeepsTheDeleteFieldOpen) {
  FillTo(23);
  Delete("u{Enter}2{Esc}");
  EXPECT_EQ(gas.gasCount, 22);
  EXPECT_EQ(gas.gases[22].name, "U1");
}

TEST_F(GasEditTest, AddThenDeleteLeavesTheFileAsItWas) {
  FillTo(22);
  const std::string file = ReadFile("VELOX4.DTA");
  Add("argon 36{Down}ar36{Down}35.97{Down}705{Down}271{Down}1.67{Esc}");
  EXPECT_NE(ReadFile("VELOX4.DTA"), file);
  Delete("Argon 36{Esc}");
  EXPECT_EQ(ReadFile("VELOX4.DTA"), file);
}

TEST_F(GasEditTest, FailedSaveLeavesTableAndFileAgreeing) {
  FillTo(23);
  const GasTable before = gas;
  const std::string file = ReadFile("VELOX4.DTA");
  {
    FileSizeLimit limit(64);
    con.AddScript("helium 3{Down}he3{Esc}");
    // A write past the limit fails with EFBIG, reported as a path/file access error.
    ExpectRunTimeError(kErrDiskFull, [&] { AddGasScreen(ui, gas, rec); });
    con.AddScript("u2{Esc}");
    ExpectRunTimeError(kErrDiskFull, [&] { DeleteGasScreen(ui, gas, rec); });
  }
  EXPECT_TRUE(con.ScriptDone());
  ExpectSameTable(gas, before);
  EXPECT_EQ(ReadFile("VELOX4.DTA"), file);
  ExpectTableIsFile();
}

TEST_F(GasEditTest, AbandonedScreenDropsTheReservedRecord) {
  con.AddScript("neon");  // the script runs out while the name is typed
  EXPECT_THROW(AddGasScreen(ui, gas, rec), InputClosed);
  EXPECT_EQ(gas.gasCount, 21);
}

TEST_F(GasEditTest, DamagedFileIsNotWrittenOver) {
  gas.fileUnreadable = true;
  ExpectRunTimeError(kErrDamagedDataFile, [&] { AddGasScreen(ui, gas, rec); });
  ExpectRunTimeError(kErrDamagedDataFile, [&] { DeleteGasScreen(ui, gas, rec); });
  EXPECT_EQ(ui.win.WinLevel(), 0);
  EXPECT_EQ(con.keysRead(), 0);
}

}  // namespace
}  // namespace velox
