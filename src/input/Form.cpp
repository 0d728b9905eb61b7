#include "input/Form.h"

#include "input/FieldEditor.h"

namespace velox {

void InputField(Ui& ui, const std::string& exitKeys, int width, int col, int row, FieldType type,
                std::string& text, double& value, std::string& key, std::string_view refused) {
  ui.SetFieldColour();
  if (type == FieldType::kReal) {
    FixedPointField field = ShowFixedPoint(ui, width, value, row, col);
    key = EditFixedPoint(ui, exitKeys, field, value);
    RedrawFixedPointField(ui, row, col, width, value);
  } else {
    TextField field = ShowTextField(ui, text, width, row, col);
    key = EditTextField(ui, exitKeys, field, text, refused);
    RedrawTextField(ui, row, col, text, width);
  }
}

void InputReal(Ui& ui, const std::string& exitKeys, int width, int col, int row, double& value,
               std::string& key) {
  std::string unused;
  InputField(ui, exitKeys, width, col, row, FieldType::kReal, unused, value, key);
}

void InputText(Ui& ui, const std::string& exitKeys, int width, int col, int row, std::string& text,
               std::string& key, std::string_view refused) {
  double unused = 0;
  InputField(ui, exitKeys, width, col, row, FieldType::kText, text, unused, key, refused);
}

void InputChoice(Ui& ui, const std::string& exitKeys, int col, int row, std::string& text,
                 std::string& key, const std::string& allowed) {
  double unused = 0;
  auto valid = [&] { return text.empty() || InSet(text.substr(0, 1), allowed) == 1; };
  for (;;) {
    try {
      InputField(ui, exitKeys, 1, col, row, FieldType::kText, text, unused, key);
    } catch (...) {
      // A function key left the screen (a transfer or an error) while a character stood
      // in the field: one outside the set is not kept, as the record is saved later.
      if (!valid()) text.clear();
      throw;
    }
    if (valid()) return;
    // Refused: the field is entered again empty and the exit key is forgotten.
    text.clear();
    ui.Beep();
  }
}

void FormLoop(const KeyStrings& ks, int fieldCount, int& field, std::string& key,
              const std::function<void(int field, std::string& key)>& inputField,
              const std::function<void(int& field, const std::string& key)>& otherKey) {
  while (key != ks.KeyESC) {
    inputField(field, key);
    if (key == ks.KeyUp) {
      field = field <= 1 ? fieldCount : field - 1;
    } else if (key == ks.KeyDown || key == ks.KeyCR) {
      field = field >= fieldCount ? 1 : field + 1;
    } else if (key != ks.KeyESC && otherKey) {
      otherKey(field, key);
    }
  }
}

}  // namespace velox
