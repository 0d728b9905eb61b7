#pragma once
// Small pieces the gas screens share: the form loop, output at absolute screen positions,
// upper-casing, and the guard that puts the gas table back when a change is not kept.
#include <string>
#include <string_view>

#include "gas/GasTable.h"
#include "input/Ui.h"

namespace velox::gasparts {

// The ordinary exit-key set: up, down, Enter, Escape.
inline std::string FormExitKeys(const KeyStrings& ks) {
  return ks.KeyUp + ks.KeyDown + ks.KeyCR + ks.KeyESC;
}

// The form loop over fields 1 to count, starting at `field` with `key` as given: `input(n)`
// edits field n and sets `key`. The up arrow goes to the previous field (1 wraps to count),
// the down arrow and Enter to the next (count wraps to 1); Escape ends the loop and leaves
// `field` on the field where it was pressed.
template <typename Input>
void RunForm(const KeyStrings& ks, int count, int& field, std::string& key, Input&& input) {
  while (key != ks.KeyESC) {
    input(field);
    if (key == ks.KeyUp) {
      field = field == 1 ? count : field - 1;
    } else if (key == ks.KeyDown || key == ks.KeyCR) {
      field = field == count ? 1 : field + 1;
    }
  }
}

// Writes text at an absolute screen position in the current text colour.
inline void PrintScreenAt(Ui& ui, int row, int col, std::string_view text) {
  ui.console.SetCursor(row, col);
  ui.win.PrintAtCursor(text);
}

// ASCII letters to capitals; other characters as they are.
inline std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// Keeps a copy of the table and puts it back when destroyed, unless Keep() was called: a
// change that is abandoned (Escape with no name, a failed save, a control transfer out of
// the screen) never stays in memory without being in the file.
class TableGuard {
 public:
  explicit TableGuard(GasTable& gas) : gas_(gas), saved_(gas) {}
  ~TableGuard() {
    if (!keep_) gas_ = saved_;
  }
  TableGuard(const TableGuard&) = delete;
  TableGuard& operator=(const TableGuard&) = delete;
  void Keep() { keep_ = true; }

 private:
  GasTable& gas_;
  GasTable saved_;
  bool keep_ = false;
};

}  // namespace velox::gasparts
