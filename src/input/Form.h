#pragma once
// Field editing and the three input operations every form is built on. Rows and columns
// are absolute screen positions. The exit-key set is a string of key-code strings
// (KeyStrings): Enter and Escape end a field when typed, every character of the set ends
// it when it is the scan code of an extended key; `key` receives the exit key.
#include <string>
#include <string_view>

#include "input/Ui.h"

namespace velox {

// A fixed-point field of the given width with two decimals ("####.##" for width 7).
// The value changes only when the user typed in the field.
void InputReal(Ui& ui, const std::string& exitKeys, int width, int col, int row, double& value,
               std::string& key);
// A free-text field of at most `width` characters. Characters in `refused` are refused
// with a beep when typed (for example a double quote, which a data file cannot hold).
void InputText(Ui& ui, const std::string& exitKeys, int width, int col, int row,
               std::string& text, std::string& key, std::string_view refused = {});
// A one-character field whose character must be one of `allowed`, or empty.
void InputChoice(Ui& ui, const std::string& exitKeys, int col, int row, std::string& text,
                 std::string& key, const std::string& allowed);
// The common routine: type "R" edits value, type "C" edits text.
void InputField(Ui& ui, const std::string& exitKeys, int width, int col, int row,
                const std::string& type, std::string& text, double& value, std::string& key,
                std::string_view refused = {});

}  // namespace velox
