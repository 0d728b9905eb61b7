#pragma once
// The host in place of the PC screen and keyboard: an 80 x 25 cell screen (a code page 437
// character and a PC attribute byte per cell, like video memory), PC key strings in, a beep,
// a cursor and a video mode, and a 640 x 200 graphics screen it can show in place of the
// cells. TerminalConsole drives a real terminal, VirtualConsole runs tests.
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/GraphicsScreen.h"

namespace velox {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

struct Cell {
  std::uint8_t ch = 32;
  std::uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

// In graphics mode a cell of the cell screen that holds this lets the picture show through.
inline constexpr Cell kSeeThrough{0, 0};

// The cell screen. Rows and columns are 1-based; cells are stored row by row, so a write
// that runs past column 80 continues on the next row. Writes outside the screen are dropped.
// Both are counted as stray writes (no screen of the program makes one; tests check).
class CellScreen {
 public:
  static constexpr int kCells = kScreenRows * kScreenCols;
  static int Index(int row, int col) { return (row - 1) * kScreenCols + (col - 1); }
  static bool Valid(int index) { return index >= 0 && index < kCells; }

  Cell Get(int row, int col) const {
    int i = Index(row, col);
    return Valid(i) ? cells_[i] : Cell{};
  }
  void Put(int row, int col, Cell c) {
    const int i = Index(row, col);
    if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) {
      ++strayWrites_;
      if (Valid(i)) cells_[i] = c;
      return;
    }
    cells_[i] = c;
  }
  void PutIndex(int i, Cell c) {
    if (Valid(i))
      cells_[i] = c;
    else
      ++strayWrites_;
  }
  // Writes of a text from cell index `from` (that of its first character) to `i`: one that
  // has run past the end of its row counts as a stray write.
  void NoteTextEnd(int from, int i) {
    if (Valid(from) && i > (from / kScreenCols + 1) * kScreenCols) ++strayWrites_;
  }
  // Writes outside the screen, or running past column 80, since the screen was made.
  long strayWrites() const { return strayWrites_; }
  Cell GetIndex(int i) const { return Valid(i) ? cells_[i] : Cell{}; }
  const std::array<Cell, kCells>& cells() const { return cells_; }
  std::array<Cell, kCells>& cells() { return cells_; }
  // The characters of one row as code page 437 bytes (for tests and snapshots).
  std::string RowText(int row) const {
    std::string s;
    for (int c = 1; c <= kScreenCols; ++c) s += static_cast<char>(Get(row, c).ch);
    return s;
  }
  // Screens are equal when their cells are.
  bool operator==(const CellScreen& o) const { return cells_ == o.cells_; }

 private:
  std::array<Cell, kCells> cells_{};
  long strayWrites_ = 0;
};

// Thrown by a console whose input has ended: the test script ran out, the terminal was
// lost or closed. The main line ends the program with the message.
class InputClosed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Console {
 public:
  Console() = default;
  Console(Console&&) = default;
  Console& operator=(Console&&) = default;
  virtual ~Console() = default;

  CellScreen& screen() { return screen_; }
  const CellScreen& screen() const { return screen_; }

  // Cursor position, 1-based, where the terminal shows the cursor.
  void SetCursor(int row, int col) {
    cursorRow_ = row;
    cursorCol_ = col;
  }
  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }

  // The graphics screen. In graphics mode the console shows its picture in place of the
  // text screen, and the cell screen lies over the picture as a layer: a cell that holds
  // kSeeThrough shows the picture, any other cell (a window opened over the plot, the
  // function-key line) shows itself. A window closed again puts back the see-through
  // cells it saved, so the picture is whole again.
  GraphicsScreen& graphics() { return *graphics_; }
  const GraphicsScreen& graphics() const { return *graphics_; }
  bool graphicsMode() const { return graphicsMode_; }
  // Graphics mode on: the picture cleared, the text screen put aside and every cell of
  // the cell screen see-through. Nothing happens when graphics mode is on already.
  void EnterGraphicsMode() {
    if (graphicsMode_) return;
    graphics_->Clear();
    textScreen_ = screen_;
    screen_.cells().fill(kSeeThrough);
    graphicsMode_ = true;
  }
  // Text mode again: the text screen put aside comes back under whatever cells the layer
  // still shows (windows left open over the picture stay on the screen).
  void LeaveGraphicsMode() {
    if (!graphicsMode_) return;
    for (int i = 0; i < CellScreen::kCells; ++i)
      if (screen_.GetIndex(i) == kSeeThrough) screen_.PutIndex(i, textScreen_.GetIndex(i));
    graphicsMode_ = false;
  }

  // The screen border (overscan) colour; kept for completeness, a terminal has none.
  void SetBorderColour(int colour) { borderColour_ = colour; }
  int borderColour() const { return borderColour_; }

  // Shows the cell screen as it is now.
  virtual void Present() = 0;
  // Presents the screen, then blocks until a key arrives and returns it as a PC key string:
  // one character, or NUL and the scan code for an extended key. Throws InputClosed.
  virtual std::string ReadKey() = 0;
  // True when a key is waiting (typed ahead); never blocks.
  virtual bool KeyAvailable() = 0;
  // The short beep of the input fields.
  virtual void Beep() = 0;
  // The video mode: 3 for colour text, 7 for monochrome.
  virtual int VideoMode() const = 0;
  // One step of the explode effect: present the screen, then pause about `ms` milliseconds.
  virtual void Pause(int ms) = 0;

 private:
  CellScreen screen_;
  CellScreen textScreen_;  // the text screen while graphics mode is on
  std::unique_ptr<GraphicsScreen> graphics_ = std::make_unique<GraphicsScreen>();
  bool graphicsMode_ = false;
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  int borderColour_ = 0;
};

}  // namespace velox
