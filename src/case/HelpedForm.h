#pragma once
// The form of the project and process screens: a help window beside the input window that
// shows the current field's help while the field is edited.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "input/Ui.h"

namespace velox {

// A line of a field's help at a row of the help window.
struct HelpLine {
  int row;
  const char* text;
};
using FieldHelp = std::vector<HelpLine>;

// Opens the help window (rows 5 on, `height` rows, columns 51 to 80, " Help Window ") and
// runs the form loop over fields 1 to help.size(), whose fields end on Up, Down, Enter and
// Escape: before field n is edited the window shows help[n - 1] alone, then
// inputField(n, exitKeys, key) edits it. Returns on Escape with the help window still open.
void HelpedForm(Ui& ui, int height, std::span<const FieldHelp> help,
                const std::function<void(int field, const std::string& exitKeys,
                                         std::string& key)>& inputField);

}  // namespace velox
