#pragma once
// The field editor: one input field edited in place at absolute screen rows and columns,
// in the current text colour. Text fields (type "C") fill from left to right with backspace
// as the only correction; fixed-point fields (type "R") are edited calculator-style around a
// decimal point that never moves, with exactly two decimals. The input operations of Form.h
// own the calling order; screens call those, not these.
//
// Everything printed here goes through the cursor, as a PRINT would: after printing, the
// cursor stands just after the printed text unless a routine says where it goes next.
#include <string>
#include <string_view>

#include "input/Ui.h"

namespace velox {

// Field colours: blue on white (COLOR 1, 7, 1); normal colours: white on blue (COLOR 7, 1, 1).
void SetFieldColours(Ui& ui);
void SetNormalColours(Ui& ui);

// Replaces s by its first pos - 1 characters, then c, then the characters after position pos
// (1-based); when pos is past the end of s, c is appended.
void PutCharAt(const std::string& c, std::string& s, int pos);

// Waits for a key that suits a field of the given type, or for an exit key. A plain Enter or
// Escape that is in exitKeys, or an extended key whose scan code is in exitKeys, sets isExit
// to 1 and exitKey and key to its code (the scan-code character for an extended key). Type
// "R" accepts digits, backspace and (when noPoint is 0) "."; type "C" accepts every plain
// key. Everything else is dropped without a sound. Function keys with handlers are serviced
// by the keyboard meanwhile; the field's cursor and colours are put back after a handler.
void GetFieldKey(Ui& ui, std::string& exitKey, std::string& key, int& isExit,
                 const std::string& exitKeys, const std::string& type, int noPoint);

// Text field. ShowTextField draws text (at most width characters) and blanks up to width
// columns from (row, col), sets len to the length of text and col to col + len, and puts the
// cursor there, just after the text.
void ShowTextField(Ui& ui, const std::string& text, int width, int row, int& col, int& len);
// The typing loop: characters are appended at col, backspace deletes the last one, a
// character that would make the text longer than width beeps and is ignored, and so does a
// character of `refused`. Ends on an exit key (in key) with the normal colours set.
void EditTextField(Ui& ui, const std::string& exitKeys, int width, int row, int& col, int& len,
                   std::string& text, std::string& key, std::string_view refused = {});
// Redraws a text field that has been left, from the column it started at.
void RedrawTextField(Ui& ui, int row, int col, const std::string& text, int width);

// The mask of a fixed-point field of width w: w - 3 '#' characters and ".##".
std::string FixedPointMask(int w);

// Splits a value into the integer digits and the (at most two, truncated) fraction digits
// of its decimal text without sign: 0 gives "", "" and 0; 1.239 gives "1", "23"; 0.5 gives
// "", "5"; 60 gives "60", "00". The decimal text is the shortest one of at most 16
// significant digits that reads back as the value, always laid out without an exponent:
// values below 0.01 give "" and "00", values of 10^16 and more give all their integer
// digits ("1" and 20 zeros for 1E+20) and "00". Infinities and NaN split like 0.
void SplitFixedPoint(double value, std::string& intDigits, std::string& fracDigits, int& intLen);
// Draws a fixed-point field of width w at (row, col): 0 as w - 3 blanks and ".00", any other
// value with FixedPointMask(w). The point stands at pointCol = col + w - 3, where the cursor
// ends. A value too wide for the field shows the mask's "%" text cut to the field's width.
void ShowFixedPointField(Ui& ui, int w, double value, int row, int col, int& pointCol);
// The calculator-style loop. fixedCursorCol must hold the point column on entry (as
// ShowFixedPointField leaves it in pointCol); it then holds the column of the leftmost
// integer digit while the integer part is edited and that of the next fraction digit while
// the fraction is edited. Digits are appended left of the point (at most w - 3), backspace
// drops the last integer digit, "." goes to the fraction, where digits replace the two
// decimals from the left and backspace goes back (or, before any digit, back to the integer
// part). When anything was typed the value becomes that of intDigits + "." + fracDigits;
// otherwise it stays exactly as it was. Ends on an exit key with the normal colours set.
void EditFixedPoint(Ui& ui, const std::string& exitKeys, const std::string& type, int& intLen,
                    double& value, std::string& intDigits, std::string& fracDigits, int w, int row,
                    int col, int& fixedCursorCol, std::string& key);
// Redraws a fixed-point field that has been left: w blanks, then any value but 0 in the mask.
void RedrawFixedPointField(Ui& ui, int row, int col, int w, double value);

}  // namespace velox
