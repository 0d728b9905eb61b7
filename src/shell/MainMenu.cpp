// The main menu: two windows on the work area and the selection list of the routines.
#include "input/SelectionList.h"
#include "shell/Shell.h"

namespace velox {

void InitMainMenu(Program& p) {
  MenuState& m = p.menu;
  m.MenuItems = {"",
                 "",
                 "Compressor Design     ",
                 "Performance Analysis  ",
                 "Gas Mixture Properties",
                 "Testing Performance   ",
                 "Quit Program          "};
  m.MenuEnable = "011111";
  m.MenuCount = 6;
  m.MenuChoice = 0;
  m.MenuLast = 1;
  m.barAttr = ColourAttr(1, 15);
  m.letterAttr = ColourAttr(15, 5);
  m.disabledAttr = p.console.VideoMode() == 7 ? ColourAttr(0, 0) : ColourAttr(8, 1);
  m.barStyle = 1;
  m.letters = true;
  m.MenuDone = false;
}

void MainMenu(Program& p) {
  WindowStack& w = p.win;
  MenuState& m = p.menu;
  p.helpTopic = HelpTopic::kOverview;
  p.SetNormalColour();
  EnableGasKeys(p);
  w.OpenWindow({.row = 5, .col = 41, .height = 11, .width = 40, .text = colour::kGreen,
                .border = colour::kGreen});
  w.WindowTitle(kTopCentre, colour::kGreen, " Menu Help Screen ");
  w.PrintLines(1, 2, {"Enter the first letter of the menu",
                      "item or use the [UP-ARROW] or",
                      "[DOWN-ARROW] keys to position the",
                      "highlight bar over the desired item",
                      "and hit [ENTER] to execute the",
                      "desired function.",
                      "",
                      "Press [F1] for additional help."});
  w.OpenWindow({.row = 5, .col = 1, .height = 11, .width = 40, .text = colour::kBright,
                .border = colour::kYellowOnGreen});
  w.WindowTitle(kTopCentre, colour::kYellowOnBlue, " [ MAIN MENU ] ");
  m.MenuDone = false;
  while (!m.MenuDone) {
    MenuSelect(p, m.MenuItems, m.MenuEnable, m.MenuCount, m.MenuChoice, m.MenuLast,
               m.disabledAttr, m.letterAttr, m.barAttr, m.barStyle, m.letters);
    switch (m.MenuChoice) {
      case 1:
        break;
      case 2:
        CompressorDesignRoutine(p);
        break;
      case 3:
        PerformanceAnalysisRoutine(p);
        break;
      case 4:
        GasMixtureRoutine(p);
        break;
      case 5:
        TestingPerformanceRoutine(p);
        break;
      case 6:
        p.SetNormalColour();
        p.win.ClearScreen();
        w.CloseWindow();
        w.CloseWindow();
        w.CloseWindow();
        p.win.ClearScreen();
        throw EndProgram{};
      default:
        w.CloseWindow();
        w.CloseWindow();
        w.CloseWindow();
        m.MenuDone = true;
        break;
    }
  }
}

}  // namespace velox
