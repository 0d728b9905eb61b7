#pragma once
// What the field and form tests share: a Ui on a virtual console with the key strings set
// and the normal colours, and readers of a field's cells.
#include <gtest/gtest.h>

#include <string>

#include "input/Ui.h"
#include "platform/VirtualConsole.h"

namespace velox::fieldtest {

inline constexpr int kFieldAttr = 113;  // 1 on 7
inline constexpr int kNormalAttr = 23;  // 7 on 1

struct UiFixture : ::testing::Test {
  VirtualConsole con;
  Ui ui{con};
  UiFixture() {
    ui.win.Setup();
    ui.ks.InitKeyStrings();
    ui.SetNormalColour();
  }
  std::string Ordinary() const { return ui.ks.KeyUp + ui.ks.KeyDown + ui.ks.KeyCR + ui.ks.KeyESC; }
};

// The characters of `width` cells from (row, col).
inline std::string Cells(const CellScreen& s, int row, int col, int width) {
  std::string t;
  for (int i = 0; i < width; ++i) t += static_cast<char>(s.Get(row, col + i).ch);
  return t;
}

// The first cell from (row, col) whose attribute is not attr, or -1.
inline int OtherAttrAt(const CellScreen& s, int row, int col, int width, int attr) {
  for (int i = 0; i < width; ++i)
    if (s.Get(row, col + i).attr != attr) return i;
  return -1;
}

}  // namespace velox::fieldtest
