#include "input/LineInput.h"

namespace velox {
namespace {

// True when one more typed character fits at the cursor: inside the frame of the window the
// line is typed in, so that nothing is written outside the windows that are restored. With
// no window open the line may run on over the screen.
bool RoomAtCursor(WindowStack& win) {
  if (win.WinLevel() == 0) return true;
  const Console& con = win.console();
  const int row = con.cursorRow(), col = con.cursorCol();
  return row > win.row() && row < win.row() + win.height() - 1 && col > win.col() &&
         col < win.col() + win.width() - 1;
}

}  // namespace

std::string ReadLine(Keyboard& keys, WindowStack& win) {
  Console& con = win.console();
  std::string line;
  for (;;) {
    std::string k = keys.ReadKey();
    if (k.size() != 1) continue;  // extended keys do nothing here
    const char c = k[0];
    if (c == '\r' || c == '\n') break;
    if (c == '\b' || c == 127) {
      if (!line.empty()) {
        line.pop_back();
        // One cell back, to the end of the row above when the text has wrapped.
        const int back = CellScreen::Index(con.cursorRow(), con.cursorCol()) - 1;
        const int row = back / kScreenCols + 1, col = back % kScreenCols + 1;
        con.SetCursor(row, col);
        win.PrintAtCursor(" ");
        con.SetCursor(row, col);
      }
      continue;
    }
    if (c == 27) continue;
    if (line.size() >= 255 || !RoomAtCursor(win)) {
      con.Beep();
      continue;
    }
    line += c;
    win.PrintAtCursor(c == '\t' ? std::string(" ") : k);
  }
  con.SetCursor(con.cursorRow() < kScreenRows ? con.cursorRow() + 1 : kScreenRows, 1);
  return line;
}

std::string LineAnswer(const std::string& line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i < line.size() && line[i] == '"') {
    std::size_t close = line.find('"', i + 1);
    return line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
  }
  std::size_t comma = line.find(',', i);
  return line.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
}

std::string LineInput(Keyboard& keys, WindowStack& win) {
  win.PrintAtCursor("? ");
  return LineAnswer(ReadLine(keys, win));
}

}  // namespace velox
