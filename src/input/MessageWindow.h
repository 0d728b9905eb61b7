#pragma once
// A message window: opened, titled on its frame, filled with lines, shown until a key is
// pressed (function keys with handlers run meanwhile and do not end it), then closed so
// that the screen under it is back as it was.
#include <string>
#include <vector>

#include "input/Ui.h"

namespace velox {

// A title on the window's frame.
struct FrameTitle {
  int place;  // a TitlePlace
  int attr;
  std::string text;
};

// A line of the message at a window row; col kCentred centres it in the window.
inline constexpr int kCentred = -1;
struct MessageLine {
  int row;
  int col;
  std::string text;
};

void MessageWindow(Ui& ui, const WindowSpec& window, const std::vector<FrameTitle>& titles,
                   const std::vector<MessageLine>& lines);

}  // namespace velox
