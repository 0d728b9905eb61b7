#include "input/MessageWindow.h"

namespace velox {

void MessageWindow(Ui& ui, const WindowSpec& window, const std::vector<FrameTitle>& titles,
                   const std::vector<MessageLine>& lines) {
  WindowStack& w = ui.win;
  w.OpenWindow(window);
  for (const FrameTitle& t : titles) w.WindowTitle(t.place, t.attr, t.text);
  for (const MessageLine& line : lines) {
    if (line.col == kCentred)
      w.PrintCentred(line.row, line.text);
    else
      w.PrintAt(line.row, line.col, line.text);
  }
  ui.WaitKey();
  w.CloseWindow();
}

}  // namespace velox
