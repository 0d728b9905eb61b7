// The title screen and the title bar.
#include <array>

#include "shell/Shell.h"

namespace velox {
namespace {

// "VELOX" in block letters: seven rows of full blocks (code 219), letters ten columns wide
// with three blank columns between them. '#' stands for a block.
constexpr std::array<const char*, 7> kBlockLetters = {
    "##      ##   ##########   ##            ########    ##      ##",
    "##      ##   ##           ##           ##      ##    ##    ## ",
    "##      ##   ##           ##           ##      ##     ##  ##  ",
    " ##    ##    ########     ##           ##      ##      ####   ",
    "  ##  ##     ##           ##           ##      ##     ##  ##  ",
    "   ####      ##           ##           ##      ##    ##    ## ",
    "    ##       ##########   ##########    ########    ##      ##",
};

}  // namespace

void TitleScreen(Program& p) {
  WindowStack& w = p.win;
  w.OpenWindow({.row = 1, .col = 1, .height = 24, .width = 80, .text = colour::kNormal, .border = colour::kRedFrame});
  w.WindowTitle(kBottomCentre, colour::kBlinkWhite, " Press Any Key to Continue ");
  for (std::size_t i = 0; i < kBlockLetters.size(); ++i) {
    std::string row = kBlockLetters[i];
    for (char& c : row)
      if (c == '#') c = static_cast<char>(219);
    w.PrintCentred(static_cast<int>(i) + 2, row);
  }
  w.PrintCentred(10, "Centrifugal Compressor Calculations");
  w.PrintCentred(11, "by");
  w.PrintCentred(12, maker::kName);
  w.PrintCentred(13, "free engineering software for gas compressors");
  w.PrintCentred(14, "Documentation: README.md in the VELOX source folder");
  w.PrintCentred(15, "and the help pages of every screen (F1)");
  p.WaitKey();
  w.CloseWindow();
}

void TitleBar(Program& p) {
  WindowStack& w = p.win;
  w.OpenWindow({.row = 1, .col = 1, .height = 4, .width = 80, .text = colour::kBright, .border = colour::kRedFrame, .style = kDoubleTop});
  w.PrintCentred(1, maker::kName);
  w.PrintCentred(2, p.ProgName + ":  " + p.ProgTitle);
}

}  // namespace velox
