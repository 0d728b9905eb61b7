#pragma once
// The terminal's size and the asking for room for the 80 x 25 screen: a terminal found
// smaller is asked to grow (the window-size request ESC [ 8 ; rows ; cols t), and once it
// has been asked, the same request at the end gives it back the size it had at the start.
#include <chrono>
#include <string>

namespace velox {

class TerminalSize {
 public:
  // How long a terminal asked to grow is given to do it.
  static constexpr std::chrono::milliseconds kGrowWait{500};

  TerminalSize() = default;
  // Reads the size of the terminal `fd` and keeps it as the size to give back.
  explicit TerminalSize(int fd);

  // Reads the size again; true when it changed. A terminal that does not tell its size is
  // taken to fit.
  bool Read();
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  bool fits() const;

  // The request to grow to at least 80 x 25; empty when the terminal fits. From then on
  // ShrinkBack asks for the start size, whether the terminal obeys now, late or never.
  std::string GrowRequest();
  std::string ShrinkBack() const;
  // The message for a terminal that is too small, from its top-left corner: broken over
  // rows to its width (at the ends of its sentences where it can, else between words), rows
  // after each other with CR LF. Where the full wording needs more rows than the terminal
  // has, or a word wider than it, a shorter one is taken, down to the size alone ("12 x 4:
  // enlarge to 80 x 25.", "4x6"), so that the terminal's size always shows; what even that
  // cannot fit is cut. The terminal is expected to have auto-wrap off.
  std::string TooSmallMessage() const;

 private:
  int fd_ = -1;
  int rows_ = 0;
  int cols_ = 0;
  int startRows_ = 0;
  int startCols_ = 0;
  bool asked_ = false;
};

}  // namespace velox
