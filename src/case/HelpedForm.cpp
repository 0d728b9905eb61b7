#include "case/HelpedForm.h"

#include "input/Form.h"

namespace velox {

void HelpedForm(Ui& ui, int height, std::span<const FieldHelp> help,
                const std::function<void(int field, const std::string& exitKeys,
                                         std::string& key)>& inputField) {
  WindowStack& w = ui.win;
  const std::string exitKeys = ui.ks.KeyUp + ui.ks.KeyDown + ui.ks.KeyCR + ui.ks.KeyESC;
  std::string key;
  int field = 1;
  w.OpenWindow({.row = 5, .col = 51, .height = height, .width = 30});
  w.WindowTitle(kTopCentre, colour::kBright, " Help Window ");
  FormLoop(ui.ks, static_cast<int>(help.size()), field, key, [&](int n, std::string& k) {
    w.ClearWindow();
    for (const HelpLine& h : help[static_cast<std::size_t>(n - 1)]) w.PrintAt(h.row, 2, h.text);
    inputField(n, exitKeys, k);
  });
}

}  // namespace velox
