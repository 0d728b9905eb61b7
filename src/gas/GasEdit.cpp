// The new-gas and delete-gas screens (F2 and F3) and the core-gas message.
#include <string>

#include "format/Letters.h"
#include "engine/GasEdits.h"
#include "engine/GasFile.h"
#include "gas/GasScreenParts.h"
#include "gas/GasScreens.h"
#include "input/Form.h"
#include "input/MessageWindow.h"
#include "model/RunTimeError.h"

namespace velox {
namespace {

using gasparts::FormExitKeys;
using gasparts::GasMessage;

// A double quote would end the text in the database file and shift every later value.
constexpr std::string_view kRefusedInNames = "\"";

// A file that could not be read is not written over: the user may want to repair it.
void RefuseWhileDamaged(const GasTable& gas) {
  if (gas.fileUnreadable) {
    throw RunTimeError(kErrDamagedDataFile, kPlaceGasScreens,
                       std::string(kGasFileName) + " unreadable; not written");
  }
}

// The message after an add or a delete that found the file changed by another program: the
// table in memory now holds what the file holds, and `outcome` says what became of the
// change.
void FileChangedMessage(Ui& ui, std::string_view title, const std::string& outcome) {
  MessageWindow(ui,
                {.row = 10, .col = 15, .height = 7, .width = 50, .text = colour::kNormal,
                 .border = colour::kRedFrame},
                {{kTopCentre, colour::kBright, std::string(title)},
                 {kBottomCentre, colour::kBlinkPrompt, " Press Any Key to Continue "}},
                {{2, 5, "VELOX4.DTA was changed by another program;"},
                 {3, 5, "the gas list now holds what the file holds."},
                 {4, 5, outcome}});
}

void FullTableMessage(Ui& ui) {
  GasMessage(ui, " INPUT NEW GAS ", "Maximum Number of Gases in Database.",
             "You must first delete an unused gas.");
}

}  // namespace

void AddGasScreen(Ui& ui, GasTable& gas, CaseRecord& rec) {
  WindowStack& w = ui.win;
  ui.helpTopic = HelpTopic::kOverview;
  RefuseWhileDamaged(gas);
  // Whether the file has room, as it holds it now: another program may have added or deleted
  // a gas since this table was read.
  const GasEdit room = RoomForGas(gas, rec);
  if (room.outcome == GasEdit::Outcome::kFull) {
    FullTableMessage(ui);
    return;
  }

  w.OpenWindow({.row = 5, .col = 1, .height = 10, .width = 50, .text = colour::kNormal,
                .border = colour::kGreenFrame});
  w.WindowTitle(kTopCentre, colour::kBright, " INPUT NEW GAS ");
  w.WindowTitle(kBottomCentre, colour::kBlinkPrompt, " Press [ESC] to Continue ");
  w.PrintLines(2, 5, {"Name of Gas",
                      "Chem. Formula",
                      "Molecular Weight",
                      "Critical Press [psia]",
                      "Critical Temp [R]",
                      "Specific Heat Ratio, k"});

  w.OpenWindow({.row = 5, .col = 51, .height = 10, .width = 30, .text = colour::kNormal,
                .border = colour::kRedFrame});
  w.WindowTitle(kTopCentre, colour::kBright, " HELP WINDOW ");
  w.PrintLines(2, 3, {"Enter the name, formula",
                      "and properties of the new",
                      "gas that you want to add",
                      "to the gas properties",
                      "database.  Leave the name",
                      "input field blank if you",
                      "don't want to add a gas."});

  w.OpenWindow({.row = 15, .col = 1, .height = 10, .width = 80, .text = colour::kNormal,
                .border = colour::kGreenFrame});
  w.WindowTitle(kTopCentre, colour::kBright, " GASES IN DATABASE ");
  for (int i = 1; i <= gas.gasCount; ++i) {
    const int column = (i - 1) / 8;  // 0 to 3
    w.PrintAt(i - 8 * column, 3 + 20 * column, gas.gases[static_cast<std::size_t>(i)].name);
  }

  // The new record, kept apart while the screen is open; the add puts it at the end of the
  // table as the file holds it then.
  GasRecord added;
  double* const numbers[] = {&added.molWeight, &added.critPressure, &added.critTempR, &added.k};

  const std::string exitKeys = FormExitKeys(ui.ks);
  std::string key;
  int field = 1;
  FormLoop(ui.ks, 6, field, key, [&](int f, std::string& k) {
    if (f == 1) {
      k = InputText(ui, exitKeys, {.row = 7, .col = 34, .width = 15}, added.name,
                    kRefusedInNames);
    } else if (f == 2) {
      k = InputText(ui, exitKeys, {.row = 8, .col = 34, .width = 8}, added.formula,
                    kRefusedInNames);
    } else {
      k = InputReal(ui, exitKeys, {.row = 6 + f, .col = 34, .width = 7}, *numbers[f - 3]);
    }
  });
  w.CloseWindow();
  w.CloseWindow();
  w.CloseWindow();

  if (added.name.empty()) return;  // nothing added
  added.name = UpperAscii(added.name);
  added.formula = UpperAscii(added.formula);
  const GasEdit edit = AddGasToDatabase(gas, rec, added);  // a failed save throws
  if (!edit.fileChanged && !room.fileChanged) return;
  FileChangedMessage(ui, " INPUT NEW GAS ",
                     edit.outcome == GasEdit::Outcome::kFull
                         ? "It holds 30 gases: no gas was added."
                         : added.name + " is added as gas " + std::to_string(edit.record) + ".");
}

void DeleteGasScreen(Ui& ui, GasTable& gas, CaseRecord& rec) {
  WindowStack& w = ui.win;
  ui.helpTopic = HelpTopic::kOverview;
  RefuseWhileDamaged(gas);

  w.OpenWindow({.row = 5, .col = 51, .height = 20, .width = 30, .text = colour::kNormal,
                .border = colour::kRedFrame});
  w.WindowTitle(kTopCentre, colour::kBright, " USER DEFINED GASES ");
  for (int i = GasTable::kCoreGases + 1; i <= gas.gasCount; ++i) {
    w.PrintAt(i - 20, 3, gas.gases[static_cast<std::size_t>(i)].name);
  }

  w.OpenWindow({.row = 5, .col = 1, .height = 20, .width = 50, .text = colour::kNormal,
                .border = colour::kRedFrame});
  w.WindowTitle(kTopCentre, colour::kBright, " DELETE GAS FROM DATABASE ");
  w.WindowTitle(kBottomCentre, colour::kBlinkPrompt, " Press [ESC] to Continue ");
  w.PrintAt(2, 5, "Name of Gas to Delete");
  w.PrintLines(5, 5, {"Enter the name of the gas that you want",
                      "to have removed from the gas properties",
                      "database.  The gas name must be included",
                      "in the help window to the right.  You",
                      "are not allowed to delete any of the",
                      "gases in the 'Core' of the database, that",
                      "is the first 21 gases."});

  const std::string exitKeys = ui.ks.KeyESC + ui.ks.KeyCR;
  std::string name, key;
  do {
    key = InputText(ui, exitKeys, {.row = 7, .col = 34, .width = 15}, name);
  } while (key != ui.ks.KeyESC);

  name = UpperAscii(name);
  // The record the list shows: a user gas with a core gas's name is deleted all the same.
  const int found = FindUserGas(gas, name);
  if (found == 0 && FindGas(gas, name) != 0) CoreGasHelp(ui);
  GasEdit edit;
  if (found != 0) {
    // By its name, from the table the file holds by then; a failed save throws.
    edit = DeleteGasFromDatabase(gas, rec, name);
  }
  w.CloseWindow();
  w.CloseWindow();
  if (!edit.fileChanged) return;
  std::string outcome = name + " is not there: not deleted.";
  if (edit.outcome == GasEdit::Outcome::kDeleted) {
    outcome = name + " (gas " + std::to_string(edit.record) + ") is deleted.";
  } else if (edit.outcome == GasEdit::Outcome::kCoreGas) {
    outcome = name + " is a core gas: not deleted.";
  }
  FileChangedMessage(ui, " DELETE GAS FROM DATABASE ", outcome);
}

void CoreGasHelp(Ui& ui) {
  GasMessage(ui, " HELP WINDOW ", "You can't delete gases from the",
             "core database; the first 21 gases.");
}

}  // namespace velox
