// The terminal writer checked by a terminal emulator: after every update the emulated
// terminal must show the cell screen, characters and colours, with the cursor in place.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/Console.h"
#include "platform/Cp437.h"
#include "platform/TermWriter.h"

#if VELOX_HAVE_VTERM
#include "unit/platform_vterm.h"

namespace velox {
namespace {

using testing::Emulator;

// The terminal's colour number of each PC colour: red and blue trade places, and so do
// cyan and brown.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

const char* DepthName(ColourDepth d) {
  return d == ColourDepth::kSixteen ? "16 colours"
         : d == ColourDepth::kEight ? "8 colours"
                                    : "mono";
}

// Number of cells where the emulator does not show the cell screen; describes the first.
int Mismatches(const Emulator& emu, const CellScreen& s, const TermWriter& w, std::string& first) {
  int bad = 0;
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenCols; ++c) {
      const Cell cell = s.Get(r, c);
      const testing::EmuCell e = emu.Cell(r, c);
      const int fg = cell.attr & 15, bg = (cell.attr >> 4) & 7;
      const bool blink = (cell.attr & 128) != 0;
      bool ok;
      switch (w.depth()) {
        case ColourDepth::kSixteen:
          ok = e.ch == Cp437ToUnicode(cell.ch) && e.fg == kAnsiOf[fg & 7] + (fg & 8) &&
               e.bg == kAnsiOf[bg] && e.blink == blink && !e.bold && !e.reverse;
          break;
        case ColourDepth::kEight:
          ok = e.ch == Cp437ToUnicode(cell.ch) && e.fg == kAnsiOf[fg & 7] && e.bg == kAnsiOf[bg] &&
               e.bold == ((fg & 8) != 0) && e.blink == blink && !e.reverse;
          break;
        default: {
          const TermStyle st = w.StyleOf(cell.attr);
          ok = e.ch == Cp437ToUnicode(w.GlyphOf(cell)) && e.fg == -1 && e.bg == -1 &&
               e.bold == st.bold && e.underline == st.underline && e.blink == st.blink &&
               e.reverse == st.reverse;
        }
      }
      if (!ok && bad++ == 0)
        first = "row " + std::to_string(r) + " col " + std::to_string(c) + ": cell " +
                std::to_string(cell.ch) + "/" + std::to_string(cell.attr) + ", shown U+" +
                std::to_string(static_cast<unsigned>(e.ch)) + " fg " + std::to_string(e.fg) +
                " bg " + std::to_string(e.bg) + (e.bold ? " bold" : "") +
                (e.blink ? " blink" : "") + (e.reverse ? " reverse" : "");
    }
  }
  return bad;
}

void ExpectShown(const Emulator& emu, const CellScreen& s, const TermWriter& w, int curRow,
                 int curCol, const std::string& where) {
  std::string first;
  EXPECT_EQ(Mismatches(emu, s, w, first), 0) << where << ": " << first;
  const bool onScreen = curRow >= 1 && curRow <= 25 && curCol >= 1 && curCol <= 80;
  EXPECT_EQ(emu.cursorVisible(), onScreen) << where;
  if (onScreen) {
    EXPECT_EQ(emu.cursorRow(), curRow) << where;
    EXPECT_EQ(emu.cursorCol(), curCol) << where;
  }
}

// Random drawing of the kinds the window kit does: filled windows with frames, text runs
// that wrap to the next row, attribute changes, single cells (often the bottom-right one).
void RandomStep(std::mt19937& rng, CellScreen& s) {
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int op = pick(0, 4);
  const int r = pick(1, 25), c = pick(1, 80);
  const int h = pick(1, 26 - r), w = pick(1, 81 - c);
  const auto attr = static_cast<std::uint8_t>(pick(0, 255));
  switch (op) {
    case 0: {  // a framed window
      for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
          std::uint8_t ch = 32;
          if (i == 0 || i == h - 1) ch = 205;
          if (j == 0 || j == w - 1) ch = 186;
          if (i == 0 && j == 0) ch = 201;
          if (i == 0 && j == w - 1) ch = 187;
          if (i == h - 1 && j == 0) ch = 200;
          if (i == h - 1 && j == w - 1) ch = 188;
          s.Put(r + i, c + j, Cell{ch, attr});
        }
      break;
    }
    case 1: {  // text, running on past the row end
      const int len = pick(1, 120);
      int idx = CellScreen::Index(r, c);
      for (int k = 0; k < len; ++k)
        s.PutIndex(idx++, Cell{static_cast<std::uint8_t>(pick(0, 255)), attr});
      break;
    }
    case 2:  // attributes of a rectangle
      for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
          Cell cell = s.Get(r + i, c + j);
          cell.attr = attr;
          s.Put(r + i, c + j, cell);
        }
      break;
    case 3: {  // a few single cells
      const int n = pick(1, 6);
      for (int k = 0; k < n; ++k)
        s.Put(
            pick(1, 25), pick(1, 80),
            Cell{static_cast<std::uint8_t>(pick(0, 255)), static_cast<std::uint8_t>(pick(0, 255))});
      if (pick(0, 1)) s.Put(25, 80, Cell{static_cast<std::uint8_t>(pick(0, 255)), attr});
      break;
    }
    default:  // the whole bottom row, as the function-key line
      for (int j = 1; j <= 80; ++j)
        s.Put(25, j, Cell{static_cast<std::uint8_t>(pick(32, 126)), attr});
      break;
  }
}

struct RunCase {
  ColourDepth depth;
  int rows, cols;  // the emulated terminal: exactly 80 x 25, or larger
  unsigned seed;
};

TEST(TermWriter, RandomPartialUpdatesShowTheCellScreen) {
  const RunCase runs[] = {
      {ColourDepth::kSixteen, 25, 80, 1}, {ColourDepth::kSixteen, 30, 100, 2},
      {ColourDepth::kEight, 25, 80, 3},   {ColourDepth::kEight, 27, 81, 4},
      {ColourDepth::kMono, 25, 80, 5},    {ColourDepth::kMono, 40, 132, 6},
  };
  for (const RunCase& run : runs) {
    std::mt19937 rng(run.seed);
    Emulator emu(run.rows, run.cols);
    TermWriter w(run.depth);
    CellScreen s;
    for (int step = 0; step < 400; ++step) {
      RandomStep(rng, s);
      const int curRow = std::uniform_int_distribution<int>(0, 26)(rng);
      const int curCol = std::uniform_int_distribution<int>(0, 81)(rng);
      if (step == 200) w.Invalidate();  // a redraw request halfway
      emu.Feed(w.Update(s, curRow, curCol));
      ExpectShown(emu, s, w, curRow, curCol,
                  std::string(DepthName(run.depth)) + " " + std::to_string(run.rows) + "x" +
                      std::to_string(run.cols) + " step " + std::to_string(step));
      if (::testing::Test::HasFailure()) return;
    }
    // Nothing drawn outside the 80 x 25 corner of a larger terminal.
    for (int r = 1; r <= run.rows; ++r) {
      for (int c = 1; c <= run.cols; ++c) {
        if (r > 25 || c > 80) {
          ASSERT_EQ(emu.Cell(r, c).ch, U' ') << r << "," << c;
        }
      }
    }
  }
}

TEST(TermWriter, FirstUpdateDrawsAllOverWhateverWasThere) {
  for (ColourDepth depth : {ColourDepth::kSixteen, ColourDepth::kEight, ColourDepth::kMono}) {
    Emulator emu(25, 80);
    emu.Feed("\x1b[1;31;44mleft over \x1b[5;7m\x1b[10;10Hjunk\x1b[25;1Hmore\x1b[4m");
    TermWriter w(depth);
    CellScreen s;
    for (int i = 0; i < CellScreen::kCells; ++i)
      s.PutIndex(i,
                 Cell{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i / 7 % 256)});
    emu.Feed(w.Update(s, 12, 40));
    ExpectShown(emu, s, w, 12, 40, DepthName(depth));
    // The bottom-right cell was written last and nothing scrolled.
    EXPECT_EQ(emu.Cell(1, 1).ch, Cp437ToUnicode(w.GlyphOf(s.Get(1, 1))));
  }
}

TEST(TermWriter, UnchangedScreenSendsNothingAndACursorMoveLittle) {
  TermWriter w;
  CellScreen s;
  const std::string first = w.Update(s, 5, 5);
  EXPECT_GT(first.size(), 2000u);
  EXPECT_EQ(w.Update(s, 5, 5), "");
  const std::string move = w.Update(s, 6, 10);
  EXPECT_LE(move.size(), 8u) << move;
  Emulator emu(25, 80);
  emu.Feed(first + move);
  ExpectShown(emu, s, w, 6, 10, "after the move");
}

// A typical small change: the light bar of a menu moves one row down, which changes the
// attribute of 30 cells in each of two rows.
TEST(TermWriter, MenuBarMoveIsSmall) {
  TermWriter w;
  CellScreen s;
  auto text = [&s](int row, int col, const std::string& t, std::uint8_t attr) {
    for (std::size_t k = 0; k < t.size(); ++k)
      s.Put(row, col + static_cast<int>(k), Cell{static_cast<std::uint8_t>(t[k]), attr});
  };
  for (int i = 0; i < CellScreen::kCells; ++i) s.PutIndex(i, Cell{32, 0x17});
  const char* items[] = {"  Compressor Design            ", "  Performance Analysis         ",
                         "  Gas Mixture Properties       ", "  Testing Performance          "};
  for (int k = 0; k < 4; ++k) text(10 + k, 25, items[k], k == 0 ? 0x71 : 0x1F);
  Emulator emu(25, 80);
  emu.Feed(w.Update(s, 10, 25));
  text(10, 25, items[0], 0x1F);
  text(11, 25, items[1], 0x71);
  const std::string bytes = w.Update(s, 11, 25);
  emu.Feed(bytes);
  ExpectShown(emu, s, w, 11, 25, "menu");
  ::testing::Test::RecordProperty("menu_bar_move_bytes", static_cast<int>(bytes.size()));
  std::printf("menu bar move: %zu bytes for 62 changed cells\n", bytes.size());
  // The changed cells themselves are 62 bytes of text; moves and colours add a little.
  EXPECT_LT(bytes.size(), 62u + 40u);
}

// Monochrome: the usual attributes come out as plain, inverse, bold, underline, blink.
TEST(TermWriter, MonochromeRendering) {
  struct Case {
    std::uint8_t attr;
    bool reverse, bold, underline, blink, blank;
  };
  const Case cases[] = {
      {0x07, false, false, false, false, false},  // white on black
      {0x17, false, false, false, false, false},  // white on blue, the base colour
      {0x71, true, false, false, false, false},   // blue on white, a field being edited
      {0x70, true, false, false, false, false},   // black on white
      {0x0F, false, true, false, false, false},   // bright white
      {0x1E, false, true, false, false, false},   // yellow on blue
      {0x01, false, false, true, false, false},   // blue on black underlines
      {0x87, false, false, false, true, false},   // blinking
      {0x30, true, false, false, false, false},   // black on cyan
      {0x77, true, false, false, false, true},    // white on white: a light bar
      {0x11, false, false, false, false, true},   // blue on blue: nothing shows
  };
  for (const Case& c : cases) {
    TermWriter w(ColourDepth::kMono);
    CellScreen s;
    s.Put(3, 3, Cell{'A', c.attr});
    Emulator emu(25, 80);
    emu.Feed(w.Update(s, 1, 1));
    const testing::EmuCell e = emu.Cell(3, 3);
    EXPECT_EQ(e.reverse, c.reverse) << int(c.attr);
    EXPECT_EQ(e.bold, c.bold) << int(c.attr);
    EXPECT_EQ(e.underline, c.underline) << int(c.attr);
    EXPECT_EQ(e.blink, c.blink) << int(c.attr);
    EXPECT_EQ(e.ch, c.blank ? U' ' : U'A') << int(c.attr);
    EXPECT_EQ(e.fg, -1);
    EXPECT_EQ(e.bg, -1);
  }
}

}  // namespace
}  // namespace velox
#else
// Without libvterm the terminal writer cannot be checked against an emulated terminal; say so
// rather than let its tests vanish.
TEST(TermWriter, NeedsLibvterm) { GTEST_SKIP() << "libvterm is not installed"; }
#endif
