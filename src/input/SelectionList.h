#pragma once
// The light-bar selection list of the main menu: items centred in the current window, one
// per window row, a bar that the arrows, Home and End move over the enabled items, first
// letters that choose at once, Enter to choose and Escape to leave.
#include <array>
#include <string>
#include <vector>

#include "input/Ui.h"

namespace velox {

// items[1..count] (items[0] unused). Returns with choice set (1 to count, 0 after Escape).
void MenuSelect(Ui& ui, const std::vector<std::string>& items, const std::string& enable,
                int count, std::int16_t& choice, std::int16_t& last, int disabledAttr,
                int letterAttr, int barAttr, int barStyle, bool letters);

}  // namespace velox
