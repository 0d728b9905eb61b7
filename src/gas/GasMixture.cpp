// The gas mixture composition screen, the mixture properties window and the typed gas
// properties screen.
#include <algorithm>
#include <array>
#include <string>

#include "format/NumberFormat.h"
#include "model/Checked.h"
#include "model/RunTimeError.h"
#include "model/Units.h"
#include "calc/GasMixing.h"
#include "engine/GasFile.h"
#include "engine/InputRules.h"
#include "files/Files.h"
#include "gas/GasScreenParts.h"
#include "gas/GasScreens.h"
#include "input/Form.h"
#include "input/LineInput.h"

namespace velox {
namespace {

using gasparts::FormExitKeys;

constexpr int kPrintKey = 7;

// Records 1 to 15 are listed in the left column, 16 and up in the right one.
constexpr int kLeftColumnGases = 15;
constexpr int kPercentFieldWidth = 6;  // the width of the percentage fields


int PercentRow(int i) {
  return i <= kLeftColumnGases ? 7 + i : i - 8;
}
int PercentCol(int i) {
  return i <= kLeftColumnGases ? 29 : 67;
}

// The cells a percentage owns on its row: from its column to the blank before the names of
// the right column, or to the frame.
int PercentCells(int i) {
  return i <= kLeftColumnGases ? 44 - 29 + 1 : 79 - 67 + 1;
}

// Blanks the cells of percentage i that lie beyond its input field, so that nothing of a
// wider list text (a "%" value) is left beside the field.
void ClearBesideField(Ui& ui, int i, int fieldWidth) {
  PrintScreenAt(ui, PercentRow(i), PercentCol(i) + fieldWidth,
                std::string(static_cast<std::size_t>(PercentCells(i) - fieldWidth), ' '));
}

// Every percentage in the list format at its list position. Each is drawn over all the cells
// it owns, so no character of an earlier, wider text (a value too wide for "###.#" shows as
// "%" and the number, and a visited field shows "###.##") is left beside it, and a text
// wider than those cells is cut at their end.
void ShowPercentages(Ui& ui, const GasTable& gas, const CaseRecord& rec) {
  for (int i = 1; i <= gas.gasCount; ++i) {
    std::string text = FormatMask(rec.volPercent[static_cast<std::size_t>(i)], "###.#");
    text.resize(static_cast<std::size_t>(PercentCells(i)), ' ');
    PrintScreenAt(ui, PercentRow(i), PercentCol(i), text);
  }
}

// The question of a sum that is not 100; true when the user wants to edit.
bool AskEdit(Ui& ui) {
  WindowStack& w = ui.win;
  w.OpenWindow({.row = 5, .col = 15, .height = 10, .width = 50, .text = colour::kCyan,
                .border = colour::kCyan, .shadowType = kShadowLeft, .explode = true});
  w.WindowTitle(kTopCentre, colour::kCyan, " GAS MIXTURE INPUT ");
  w.PrintLines(1, 2, {"The sum of the volume percentages does not",
                      "equal 100%.  Do you want to edit your input",
                      "or have VELOX normalize your input?",
                      "",
                      "Enter 'N' for Normalize, or",
                      "Enter 'E' for Edit"});
  w.LocateInWindow(5, 40);
  const std::string answer = LineInput(ui.keys, w);
  w.CloseWindow();
  return answer == "E" || answer == "e";
}

// A message over the composition window, for a table that cannot make a mixture.
void CompositionMessage(Ui& ui, std::string_view line1, std::string_view line2) {
  gasparts::GasMessage(ui, " GAS MIXTURE INPUT ", line1, line2);
}

// F7 prints the report while the properties window of the Gas Mixture Properties routine
// is shown; the key is withdrawn when the window is left, by whatever way it is left.
class PrintKeyWhileShown {
 public:
  explicit PrintKeyWhileShown(Ui& ui) : ui_(ui), on_(ui.activeRoutine == Routine::kGasMixture) {
    if (!on_) return;
    ui_.SetNormalColour();
    ui_.keys.Define(kPrintKey, "PRINT", ui_.printKey);
  }
  ~PrintKeyWhileShown() { Withdraw(); }
  PrintKeyWhileShown(const PrintKeyWhileShown&) = delete;
  PrintKeyWhileShown& operator=(const PrintKeyWhileShown&) = delete;
  void Withdraw() {
    if (!on_) return;
    on_ = false;
    ui_.SetNormalColour();
    ui_.keys.Withdraw(kPrintKey);
  }

 private:
  Ui& ui_;
  bool on_;
};

// The typical values of the help window, one column per field.
constexpr std::array<std::array<const char*, 8>, 4> kTypicalValues = {{
    {"Methane:   16.04", "Ethane:    30.07", "Propane:   44.10", "I-Butane:  58.12",
     "n-Butane:  58.12", "I-Pentane: 72.15", "n-Pentane: 72.15", "Hexane:    86.18"},
    {"Methane:   343", "Ethane:    550", "Propane:   666", "I-Butane:  735", "n-Butane:  766",
     "I-Pentane: 829", "n-Pentane: 846", "Hexane:    914"},
    {"Methane:   668", "Ethane:    708", "Propane:   616", "I-Butane:  529", "n-Butane:  551",
     "I-Pentane: 490", "n-Pentane: 489", "Hexane:    467"},
    {"Methane:   1.31", "Ethane:    1.19", "Propane:   1.13", "I-Butane:  1.10", "n-Butane:  1.09",
     "I-Pentane: 1.08", "n-Pentane: 1.08", "Hexane:    1.06"},
}};

}  // namespace

void GasPropertiesWindow(Ui& ui, const CaseRecord& rec) {
  WindowStack& w = ui.win;
  PrintKeyWhileShown printKey(ui);
  w.OpenWindow({.row = 15, .col = 15, .height = 10, .width = 50, .text = colour::kNormal,
                .border = colour::kGreenFrame});
  w.WindowTitle(kTopCentre, colour::kGreenFrame, " GAS MIXTURE PROPERTIES ");
  w.WindowTitle(kBottomCentre, colour::kBlinkGreen, " Press Any Key to Continue ");
  w.PrintLines(2, 3, {"Molecular Weight = ",
                      "Critical Temperature [F] = ",
                      "Critical Pressure [psia] = ",
                      "Specific Heat Ratio, k = ",
                      "Gas Constant, R = "});
  PrintScreenAt(ui, 17, 50, FormatMask(rec.mixMolWeight, "####.##"));
  PrintScreenAt(ui, 18, 50, FormatMask(rec.mixCritTempR - kRankineOffsetShown, "####.##"));
  PrintScreenAt(ui, 19, 50, FormatMask(rec.mixCritPressure, "####.##"));
  PrintScreenAt(ui, 20, 50, FormatMask(rec.mixK, "####.###"));
  PrintScreenAt(ui, 21, 50, FormatMask(rec.mixGasConstant, "####.##"));
  ui.WaitKey();
  printKey.Withdraw();
  w.CloseWindow();
}

namespace {

// What the window of an empty table says to do about it, from window row 11: `velox init`
// where a delivered database can be copied (into a folder without one: a file here, empty or
// unreadable, is never replaced), else where a database comes from.
void NoGasesHint(WindowStack& w, const std::string& deliveredDatabase) {
  if (deliveredDatabase.empty()) {
    w.PrintCentred(11, "Copy a gas database (VELOX4.DTA) into this folder.");
  } else if (FindFileNoCase(kGasFileName).empty()) {
    w.PrintCentred(11, "Run velox init to copy the delivered gas database here.");
  } else {
    w.PrintCentred(11, "Move this VELOX4.DTA away, then run velox init");
    w.PrintCentred(12, "to copy the delivered gas database here.");
  }
}

}  // namespace

void GasCompositionScreen(Ui& ui, GasTable& gas, CaseRecord& rec,
                          const std::string& deliveredDatabase) {
  WindowStack& w = ui.win;
  ui.helpTopic = HelpTopic::kGasComposition;
  const int count = gas.gasCount;
  w.OpenWindow({.row = 5, .col = 1, .height = 20, .width = 80, .text = colour::kNormal,
                .border = colour::kNormal});
  w.WindowTitle(kTopCentre, colour::kBright, " GAS MIXTURE COMPOSITION ");
  if (count == 0) {
    // No gases, no fields: say so and leave the mixture as it is.
    w.WindowTitle(kBottomCentre, colour::kBlinkPrompt, " Press Any Key to Continue ");
    w.PrintCentred(8, "The gas database holds no gases.");
    w.PrintCentred(9, "The mixture properties are not changed.");
    NoGasesHint(w, deliveredDatabase);
    ui.WaitKey();
    w.CloseWindow();
    return;
  }
  w.WindowTitle(kBottomCentre, colour::kBlinkPrompt, " Press [ESC] to Continue ");
  w.PrintAt(1, 1, "  GAS COMPONENT             VOL %        GAS COMPONENT            VOL %");
  for (int i = 1; i <= count; ++i) {
    const auto r = static_cast<std::size_t>(i);
    const std::string text = gas.gases[r].name + ", " + gas.gases[r].formula;
    if (i <= kLeftColumnGases) {
      w.PrintAt(i + 2, 5, text);
    } else {
      w.PrintAt(i - 13, 44, text);
    }
  }
  ShowPercentages(ui, gas, rec);
  // Only a table that holds Air can fall back on it.
  if (count >= GasTable::kAirRecord) w.PrintCentred(18, "VELOX will default 100% Air");

  const std::string exitKeys = FormExitKeys(ui.ks);
  std::string key;
  int field = 1;
  for (;;) {
    FormLoop(ui.ks, count, field, key, [&](int i, std::string& k) {
      ClearBesideField(ui, i, kPercentFieldWidth);
      k = InputReal(ui, exitKeys, {.row = PercentRow(i), .col = PercentCol(i), .width = 6},
                    rec.volPercent[static_cast<std::size_t>(i)]);
    });
    double sum = 0;
    const CompositionSum check = CheckComposition(gas, rec, sum);
    if (check == CompositionSum::kNoAir) {
      CompositionMessage(ui, "The gas database holds no Air (record 15).",
                         "The mixture properties are not changed.");
      w.CloseWindow();
      return;
    }
    if (check != CompositionSum::kNotHundred) break;
    if (!AskEdit(ui)) {
      NormaliseComposition(gas, rec, sum);
      ShowPercentages(ui, gas, rec);
    }
    key.clear();
  }

  MixGasProperties(gas, rec);
  GasPropertiesWindow(ui, rec);
  w.CloseWindow();
}

void GasPropertiesScreen(Ui& ui, CaseRecord& rec) {
  WindowStack& w = ui.win;
  ui.helpTopic = HelpTopic::kGasProperties;
  w.OpenWindow({.row = 5, .col = 1, .height = 12, .width = 50, .text = colour::kNormal,
                .border = colour::kNormal});
  w.WindowTitle(kTopCentre, colour::kBright, " GAS MIXTURE INFORMATION ");
  w.WindowTitle(kBottomCentre, colour::kBlinkPrompt, " Press [ESC] to Continue ");
  w.PrintLines(2, 3, {"Molecular Weight",
                      "Critical Temperature [R]",
                      "Critical Pressure [psia]",
                      "Specific Heat Ratio, k"});
  double* const values[] = {&rec.mixMolWeight, &rec.mixCritTempR, &rec.mixCritPressure, &rec.mixK};
  for (int f = 1; f <= 4; ++f) PrintScreenAt(ui, 6 + f, 40, FormatMask(*values[f - 1], "####.##"));

  w.OpenWindow({.row = 5, .col = 51, .height = 12, .width = 30, .text = colour::kNormal,
                .border = colour::kNormal});
  w.WindowTitle(kTopCentre, colour::kBright, " Help Window ");
  const std::string exitKeys = FormExitKeys(ui.ks);
  std::string key;
  int field = 1;
  FormLoop(ui.ks, 4, field, key, [&](int f, std::string& k) {
    const auto column = static_cast<std::size_t>(f - 1);
    w.ClearWindow();
    w.PrintAt(1, 2, "Typical Values");
    for (std::size_t line = 0; line < 8; ++line) {
      w.PrintAt(static_cast<int>(line) + 2, 3, kTypicalValues[column][line]);
    }
    k = InputReal(ui, exitKeys, {.row = 6 + f, .col = 40, .width = 7}, *values[column]);
  });
  SetTypedGasConstant(rec);
  w.CloseWindow();
  w.CloseWindow();
}

}  // namespace velox
