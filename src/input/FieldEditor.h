#pragma once
// The field editor: one input field edited in place at absolute screen rows and columns,
// in the current text colour. Text fields fill from left to right with backspace as the only
// correction; fixed-point fields are edited calculator-style around a decimal point that
// never moves, with exactly two decimals. The input operations of Form.h own the calling
// order; screens call those, not these.
//
// Every piece of a field is written at the cursor and leaves the cursor just after it, unless
// a routine says where the cursor goes next.
#include <string>
#include <string_view>

#include "input/Ui.h"

namespace velox {

enum class FieldType {
  kReal,  // a fixed-point number with two decimals
  kText,  // free text
};

// Replaces s by its first pos - 1 characters, then c, then the characters after position pos
// (1-based); when pos is past the end of s, c is appended.
void PutCharAt(const std::string& c, std::string& s, int pos);

// A key that reached a field: the key itself, or an exit key that ends the field.
struct FieldKey {
  std::string key;  // the character, or for an extended exit key its scan-code character
  bool isExit = false;
};

// Waits for a key that suits a field of the given type, or for an exit key. A plain Enter or
// Escape that is in exitKeys, or an extended key whose scan code is in exitKeys, is an exit
// key. A real field accepts digits, backspace and (when pointAllowed) "."; a text field
// accepts every plain key. Everything else is dropped without a sound. Function keys with
// handlers are serviced by the keyboard meanwhile; the field's cursor and colours are put
// back after a handler.
FieldKey GetFieldKey(Ui& ui, const std::string& exitKeys, FieldType type,
                     bool pointAllowed = true);

// A text field while it is edited.
struct TextField {
  int row = 0;
  int col = 0;    // the column where the next character goes
  int width = 0;  // the field's columns
  int len = 0;    // the length of the text
};
// Draws text (at most width characters) and blanks up to width columns from (row, col) and
// puts the cursor just after the text. The field's col is col + the length of the text.
TextField ShowTextField(Ui& ui, const std::string& text, int width, int row, int col);
// The typing loop: characters are appended at the field's col, backspace deletes the last
// one, a character that would make the text longer than the width beeps and is ignored, and
// so does a character of `refused`. Ends on an exit key, which it returns, with the normal
// colours set.
std::string EditTextField(Ui& ui, const std::string& exitKeys, TextField& field,
                          std::string& text, std::string_view refused = {});
// Redraws a text field that has been left, from the column it started at.
void RedrawTextField(Ui& ui, int row, int col, const std::string& text, int width);

// The mask of a fixed-point field of width w: w - 3 '#' characters and ".##".
std::string FixedPointMask(int w);

// The digits of a value's decimal text without sign.
struct FixedPointDigits {
  std::string intDigits;
  std::string fracDigits;  // at most two, truncated
};
// Splits a value: 0 gives "" and ""; 1.239 gives "1", "23"; 0.5 gives "", "5"; 60 gives
// "60", "00". The decimal text is the shortest one of at most 16 significant digits that
// reads back as the value, always laid out without an exponent: values below 0.01 give ""
// and "00", values of 10^16 and more give all their integer digits ("1" and 20 zeros for
// 1E+20) and "00". Infinities and NaN split like 0.
FixedPointDigits SplitFixedPoint(double value);
// Draws a fixed-point field of width w at (row, col): 0 as w - 3 blanks and ".00", any other
// value with FixedPointMask(w). Returns the column of the point, col + w - 3, where the cursor
// ends. A value too wide for the field shows the mask's "%" text cut to the field's width.
int ShowFixedPointField(Ui& ui, int w, double value, int row, int col);

// A fixed-point field while it is edited.
struct FixedPointField {
  int row = 0;
  int col = 0;       // the field's first column
  int width = 0;     // the field's columns, point and two decimals included
  int pointCol = 0;  // the column of the decimal point
  // The column of the leftmost integer digit while the integer part is edited, of the next
  // fraction digit while the fraction is edited.
  int cursorCol = 0;
  FixedPointDigits digits;
  int intLen() const { return static_cast<int>(digits.intDigits.size()); }
};
// Splits the value and draws the field; the cursor stands on the point.
FixedPointField ShowFixedPoint(Ui& ui, int w, double value, int row, int col);
// The calculator-style loop over a field from ShowFixedPoint. Digits are appended left of
// the point (at most w - 3), backspace drops the last integer digit, "." goes to the
// fraction, where digits replace the two decimals from the left and backspace goes back (or,
// before any digit, back to the integer part). When anything was typed the value becomes
// that of intDigits + "." + fracDigits; otherwise it stays exactly as it was. Ends on an exit
// key, which it returns, with the normal colours set.
std::string EditFixedPoint(Ui& ui, const std::string& exitKeys, FixedPointField& field,
                           double& value);
// Redraws a fixed-point field that has been left: w blanks, then any value but 0 in the mask.
void RedrawFixedPointField(Ui& ui, int row, int col, int w, double value);

}  // namespace velox
