#include "help/Help.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace velox {
namespace {

// One line of a help page, at window row and column.
struct HelpLine {
  int row;
  int col;
  std::string_view text;
};

using HelpPage = std::vector<HelpLine>;

struct HelpText {
  std::vector<HelpTopic> topics;  // the helpTopic values that show this text
  std::vector<HelpPage> pages;
};

// The help texts as the screens show them, letter for letter: trailing blanks and the
// spelling stay as they are.
const std::vector<HelpText>& HelpTable() {
  static const std::vector<HelpText> kTable = {
      // Main menu, the add-gas and delete-gas screens: the program overview.
      {{HelpTopic::kOverview},
       {
           {
               {1, 3, "VELOX, Centrifugal Compressor Calculations, consists of four routines,"},
               {2, 3, "Compressor Design, Compressor Performance, Gas Mixture Properties, and."},
               {4, 3, "Test Performance.  "},
               {6, 3, "Compressor Design calculates the Polytropic Head, Hp; the Shaft"},
               {7, 3, "Horsepower, SHP; the Discharge Temperature, Td; and the Discharge Flow"},
               {8, 3, "Rate [ICFM]; Qd, for a hypothetical centrifugal compressor and a given"},
               {9, 3, "gas mixture."},
               {10, 3, "Compressor Performance will calculate new operating conditions for an"},
               {11, 3, "existing compressor running at off-design conditions.  Based on the"},
               {12, 3, "design operating conditions,  VELOX will calculate actual operating"},
               {13, 3, "conditions for changes in molecular weight, inlet pressure, or compressor"},
               {14, 3, "speed.  VELOX will tabulate the results and plot the design and actual"},
               {15, 3, "performance curves on the screen."},
           },
           {
               {2, 3, "Gas Mixture Properties will calculate the properties of a gas mixture"},
               {3, 3, "based on the composition of the mixture.  VELOX has a database that"},
               {4, 3, "includes 21 constituent gases, and can be expanded by the user."},
           },
           {
               {1, 3, "Use the [UP-ARROW], [DOWN-ARROW] and the [CR] keys to move between the"},
               {2, 3, "menu choices.  Press [ENTER] to select an option.  You and also select"},
               {3, 3, "a menu choice by pressing the first letter of the title."},
               {9, 3, "Function Keys:"},
               {10, 3, "  [F1]  - Invoke online context-sensitive help."},
               {11, 3, "  [F2]  - To add a gas to the gas properties database."},
               {12, 3, "  [F3]  - To delete a user-defined gas from the database."},
               {13, 3, "  [F4]  - Information about VELOX and its documentation."},
               {14, 3, "  [F10] - To exit program."},
           },
       }},
      // The case file name field of the project screen: saving and loading case files.
      {{HelpTopic::kCaseFile},
       {
           {
               {2, 3, "SAVE DATA TO FILE:"},
               {3, 3, "To store your input information and results in a file for later use, "},
               {4, 3, "enter any valid file name up to 8 characters in length.  Do not include"},
               {5, 3, "a file extension and avoid using punctuation symbols.  The actual file"},
               {6, 3, "names will have the extension *.VX.  VELOX will save the file in the"},
               {7, 3, "default drive."},
               {9, 3, "LOAD DATA FROM FILE:"},
               {10, 3, "To load a data file from a previously stored run, leave the project "},
               {11, 3, "identifying fields blank and enter a file name in file name field.  A"},
               {12, 3, "window will appear when the cursor is in the file name input field that"},
               {13, 3, "will list the available data files.  Data files must be in the defualt"},
               {14, 3, "drive.  After entering a valid file name, press [ESC] and VELOX will"},
               {15, 3, "load the data from the file into the program."},
               {17, 3, "The Default file name is 'COMPR', with the extension '.VX'"},
           },
       }},
      // The project and process screens: entry fields.
      {{HelpTopic::kEntryFields, HelpTopic::kEntryFieldsToo},
       {
           {
               {1, 3, "Use the [UP-ARROW], [DOWN-ARROW] and the [CR] keys to move between entry"},
               {2, 3, "fields.  After all entries are complete and correct, press the escape"},
               {3, 3, "key, [ESC], to continue to next Input Screen or on to the Results Screen."},
               {4, 3, "Most entry fields have default values."},
               {9, 10, "'*' denotes Default value or entry."},
               {10, 10, "Press [F1] for additional help."},
               {11, 10, "Press [F4] for information about VELOX."},
               {12, 10, "Press [F10] to exit program."},
           },
       }},
      // The gas properties screen: a blank page.
      {{HelpTopic::kGasProperties}, {{}}},
      // The gas composition screen.
      {{HelpTopic::kGasComposition},
       {
           {
               {2, 3, "Use the [UP-ARROW], [DOWN-ARROW] and the [CR] keys to move between entry"},
               {3, 3, "fields.  Enter the percent volume of each of the constituent gases."},
               {4, 3, "After all entries are complete and correct, press [ESC] to continue on"},
               {5, 3, "to the Results Screens.  If the total of the input percentages does"},
               {6, 3, "not equal 100%, VELOX will display this, and will allow you to reenter"},
               {7, 3, "your composition, or it can normalize the percentages for you."},
           },
       }},
      // The design result screens.
      {{HelpTopic::kDesignResults},
       {
           {
               {2, 3, "The Results Screens first display the inlet and outlet properties and"},
               {3, 3, "the thermodynamic results, head and horsepower, for each stage of the"},
               {4, 3, "compressor.  A Summary Results Screen displays the cummulative"},
               {5, 3, "thermodynamic results."},
               {7, 3, "Refer to the User's Manual for more information on how these results"},
               {8, 3, "were calculated."},
           },
       }},
      // The operating conditions screen: its defaults.
      {{HelpTopic::kOperatingConditions},
       {
           {
               {2, 3, "Use the arrow keys and the [CR] keys to move between the entry fields."},
               {3, 3, "Enter all of the information that is known.  The follwoing is a list of"},
               {4, 3, "the default values."},
               {6, 3, "Inlet Pressure [psia]          14.7"},
               {7, 3, "Inlet Temperature [F]          60.0"},
               {8, 3, "Molecular Weight               17.34"},
               {9, 3, "Specific Heat Ratio, k          1.31"},
               {10, 3, "Average Compressibility, Z      1.00"},
               {11, 3, "Speed [rpm]                  6000"},
               {13, 3, "When entering information for Testing Performance, enter the values for"},
               {14, 3, "pressure and temperature for the units in which the flow rate is"},
               {15, 3, "given.  For flow in [SCFM], enter standard conditions; 14.7 psia, 60F."},
           },
       }},
      // The design performance curve data screen.
      {{HelpTopic::kDesignCurve},
       {
           {
               {2, 3, "Use the arrow keys and the [CR] keys to move between the entry fields."},
               {3, 3, "Enter as many operating points as you want.  You do not have to have ten"},
               {4, 3, "data points.  The data must be in consecutive order, either from lowest"},
               {5, 3, "to highest flow rate or reversed."},
           },
       }},
  };
  return kTable;
}

const HelpText* FindHelpText(HelpTopic topic) {
  for (const HelpText& t : HelpTable())
    for (HelpTopic n : t.topics)
      if (n == topic) return &t;
  return nullptr;
}

}  // namespace

void HelpKey(Ui& ui) {
  WindowStack& w = ui.win;
  // The topic is read once: a handler run from inside the help does not change its pages.
  const HelpText* text = FindHelpText(ui.helpTopic);

  w.OpenWindow({.row = 5, .col = 1, .height = 20, .width = 80, .text = colour::kCyan,
                .border = colour::kCyan});
  w.WindowTitle(kTopCentre, colour::kCyan, " HELP SCREEN ");
  w.WindowTitle(kBottomCentre, colour::kBlinkCyan, " Press Any Key to Continue ");
  if (text == nullptr) {
    w.ClearWindow();
    w.PrintCentred(1, "No furthur help is available.");
    ui.WaitKey();
  } else {
    for (const HelpPage& page : text->pages) {
      w.ClearWindow();
      for (const HelpLine& line : page) w.PrintAt(line.row, line.col, line.text);
      ui.WaitKey();
    }
  }
  w.CloseWindow();
}

}  // namespace velox
