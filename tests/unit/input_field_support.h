#pragma once
// What the field and form tests share: the kit's Ui fixture with the ordinary exit keys, the
// two colours of a field, and a finder of a cell in another colour.
#include <gtest/gtest.h>

#include <string>

#include "support/VeloxTest.h"

namespace velox::fieldtest {

inline constexpr int kFieldAttr = 113;  // 1 on 7
inline constexpr int kNormalAttr = 23;  // 7 on 1

using testkit::Cells;

struct UiFixture : testkit::UiTest {
  std::string Ordinary() const { return ui.ks.KeyUp + ui.ks.KeyDown + ui.ks.KeyCR + ui.ks.KeyESC; }
};

// The first cell from (row, col) whose attribute is not attr, or -1.
inline int OtherAttrAt(const CellScreen& s, int row, int col, int width, int attr) {
  for (int i = 0; i < width; ++i)
    if (s.Get(row, col + i).attr != attr) return i;
  return -1;
}

}  // namespace velox::fieldtest
