#include "input/FieldEditor.h"

#include <algorithm>
#include <cmath>

#include "format/NumberFormat.h"
#include "platform/Keys.h"

namespace velox {
namespace {

// Prints text from (row, col) in the current text colour; the cursor ends just after it.
void PrintField(Ui& ui, int row, int col, std::string_view text) {
  ui.console.SetCursor(row, col);
  ui.win.PrintAtCursor(text);
}

// The mask text of a value, exactly as wide as the field: a value too wide for the field
// keeps its "%" mark but never writes over the cells beside the field ("%NAN" is padded).
std::string FieldText(double value, int w) {
  std::string s = FormatMask(value, FixedPointMask(w));
  s.resize(static_cast<std::size_t>(std::max(w, 0)), ' ');
  return s;
}

// The value of intDigits + "." + fracDigits; empty parts read as 0.
double DigitsValue(const std::string& intDigits, const std::string& fracDigits) {
  const std::string t =
      (intDigits.empty() ? "0" : intDigits) + "." + (fracDigits.empty() ? "0" : fracDigits);
  double v = 0;
  if (!ParseNumber(t, v)) v = 0;
  return v;
}

bool IsDigit(const std::string& k) {
  return k.size() == 1 && k[0] >= '0' && k[0] <= '9';
}

}  // namespace

void SetFieldColours(Ui& ui) {
  ui.win.SetColour(1, 7, 1);
}
void SetNormalColours(Ui& ui) {
  ui.win.SetColour(7, 1, 1);
}

void PutCharAt(const std::string& c, std::string& s, int pos) {
  if (pos < 1) pos = 1;
  const auto at = static_cast<std::size_t>(pos - 1);
  if (at >= s.size()) {
    s += c;
    return;
  }
  s = s.substr(0, at) + c + s.substr(at + 1);
}

void GetFieldKey(Ui& ui, std::string& exitKey, std::string& key, int& isExit,
                 const std::string& exitKeys, const std::string& type, int noPoint) {
  key.clear();
  exitKey.clear();
  isExit = 0;
  for (;;) {
    // A function-key handler may open and close windows while the field waits; the field
    // goes on in its own colours with the cursor where it was.
    const int attr = ui.win.textAttr();
    const int cursorRow = ui.console.cursorRow(), cursorCol = ui.console.cursorCol();
    std::string k = ui.keys.ReadKey();
    if (ui.win.textAttr() != attr) ui.win.SetTextAttr(attr);
    ui.console.SetCursor(cursorRow, cursorCol);

    if (k.size() == 1) {
      if ((k == keys::kEnter || k == keys::kEsc) && InSet(k, exitKeys) == 1) {
        isExit = 1;
        exitKey = k;
        key = k;
        return;
      }
      bool accepted = false;
      if (type == "R") {
        accepted = IsDigit(k) || k == keys::kBackspace || (noPoint == 0 && k == ".");
      } else if (type == "C") {
        accepted = true;
      }
      if (accepted) {
        key = k;
        return;
      }
    } else if (k.size() >= 2) {
      const std::string scan(1, k[1]);
      if (InSet(scan, exitKeys) == 1) {
        isExit = 1;
        exitKey = scan;
        key = scan;
        return;
      }
    }
  }
}

void ShowTextField(Ui& ui, const std::string& text, int width, int row, int& col, int& len) {
  const int start = col;
  len = static_cast<int>(text.size());
  const int shown = std::clamp(len, 0, std::max(width, 0));
  PrintField(ui, row, col,
             text.substr(0, static_cast<std::size_t>(shown)) +
                 std::string(static_cast<std::size_t>(std::max(width, 0) - shown), ' '));
  col = col + len;
  // A default longer than its field keeps all its characters; the cursor stays just after
  // the field.
  ui.console.SetCursor(row, std::min(col, start + width));
}

void EditTextField(Ui& ui, const std::string& exitKeys, int width, int row, int& col, int& len,
                   std::string& text, std::string& key, std::string_view refused) {
  const int fieldEnd = col - len + width;  // the column just after the field
  std::string exitKey, k;
  int isExit = 0;
  for (;;) {
    GetFieldKey(ui, exitKey, k, isExit, exitKeys, "C", 0);
    if (isExit == 1) break;
    if (k == keys::kBackspace) {
      if (len == 0) continue;
      --len;
      if (!text.empty()) text.pop_back();
      --col;
      if (col < fieldEnd) PrintField(ui, row, col, " ");
      ui.console.SetCursor(row, std::min(col, fieldEnd));
    } else if (refused.find(k[0]) != std::string_view::npos || len + 1 > width) {
      ui.Beep();
    } else {
      ++len;
      text += k;
      PrintField(ui, row, col, k);
      ++col;
      ui.console.SetCursor(row, col);
    }
  }
  key = exitKey;
  SetNormalColours(ui);
}

void RedrawTextField(Ui& ui, int row, int col, const std::string& text, int width) {
  const int w = std::max(width, 0);
  const int shown = std::min(static_cast<int>(text.size()), w);
  PrintField(ui, row, col,
             text.substr(0, static_cast<std::size_t>(shown)) +
                 std::string(static_cast<std::size_t>(w - shown), ' '));
}

std::string FixedPointMask(int w) {
  return std::string(static_cast<std::size_t>(std::max(w - 3, 0)), '#') + ".##";
}

void SplitFixedPoint(double value, std::string& intDigits, std::string& fracDigits, int& intLen) {
  intDigits.clear();
  fracDigits.clear();
  intLen = 0;
  if (value == 0 || !std::isfinite(value)) return;
  // value = 0.d1d2d3... x 10^(exponent + 1): the first exponent + 1 digits stand before the
  // point.
  const DecimalDigits d = ShortestDigits(value);
  const std::string& g = d.digits;
  const int before = d.exponent + 1;
  if (before > 0) {
    const auto n = static_cast<std::size_t>(before);
    intDigits = g.substr(0, std::min(n, g.size()));
    if (g.size() < n) intDigits.append(n - g.size(), '0');
    fracDigits = g.size() > n ? g.substr(n, 2) : "00";
  } else {
    fracDigits =
        (std::string(static_cast<std::size_t>(std::min(-before, 2)), '0') + g).substr(0, 2);
  }
  intLen = static_cast<int>(intDigits.size());
}

void ShowFixedPointField(Ui& ui, int w, double value, int row, int col, int& pointCol) {
  pointCol = col + w - 3;
  if (value == 0) {
    PrintField(ui, row, col, std::string(static_cast<std::size_t>(std::max(w - 3, 0)), ' '));
    PrintField(ui, row, pointCol, ".");
    PrintField(ui, row, pointCol + 1, "00");
  } else {
    PrintField(ui, row, col, FieldText(value, w));
  }
  ui.console.SetCursor(row, pointCol);
}

void EditFixedPoint(Ui& ui, const std::string& exitKeys, const std::string& type, int& intLen,
                    double& value, std::string& intDigits, std::string& fracDigits, int w, int row,
                    int col, int& fixedCursorCol, std::string& key) {
  const int pointCol = fixedCursorCol;
  const int positions = w - 3;
  fixedCursorCol = pointCol - intLen;
  bool changed = false;
  std::string exitKey, k;
  int isExit = 0;

  // The integer positions after a digit or backspace: the digits end just left of the point,
  // blanks before them. An integer part too wide for its positions (a value of 10^(w - 3) or
  // more that came in with the field) shows as the mask shows it, "%" first; once it fits,
  // the point and the fraction are drawn again as well.
  auto drawInteger = [&](bool wasTooWide) {
    if (intLen > positions) {
      PrintField(ui, row, col, FieldText(DigitsValue(intDigits, fracDigits), w));
    } else {
      PrintField(ui, row, col,
                 std::string(static_cast<std::size_t>(positions - intLen), ' ') + intDigits);
      if (wasTooWide) {
        std::string frac = fracDigits;
        frac.resize(2, '0');
        PrintField(ui, row, pointCol, "." + frac);
      }
    }
    ui.console.SetCursor(row, pointCol);
  };

  for (;;) {  // integer part
    GetFieldKey(ui, exitKey, k, isExit, exitKeys, type, 0);
    if (isExit == 1) break;
    changed = true;
    if (k == ".") {
      int fracTyped = 0;
      fixedCursorCol = pointCol + 1;
      ui.console.SetCursor(row, fixedCursorCol);
      bool backToInteger = false;
      for (;;) {  // fraction
        GetFieldKey(ui, exitKey, k, isExit, exitKeys, type, 1);
        if (isExit == 1) break;
        if (k == keys::kBackspace) {
          if (fracTyped == 0) {
            ui.console.SetCursor(row, pointCol);
            fixedCursorCol = pointCol - intLen;
            backToInteger = true;
            break;
          }
          --fixedCursorCol;
          --fracTyped;
          if (static_cast<int>(fracDigits.size()) > fracTyped)
            fracDigits.resize(static_cast<std::size_t>(fracTyped));
          PrintField(ui, row, fixedCursorCol, "0");
          ui.console.SetCursor(row, fixedCursorCol);
        } else if (fracTyped < 2) {
          ++fracTyped;
          PutCharAt(k, fracDigits, fracTyped);
          PrintField(ui, row, fixedCursorCol, k);
          if (fracTyped == 2) ui.console.SetCursor(row, fixedCursorCol);
          ++fixedCursorCol;
        }
      }
      if (!backToInteger) break;
    } else if (k == keys::kBackspace) {
      if (intLen > 0) {
        const bool wasTooWide = intLen > positions;
        ++fixedCursorCol;
        --intLen;
        if (!intDigits.empty()) intDigits.pop_back();
        drawInteger(wasTooWide);
      }
    } else if (intLen < positions) {
      intDigits += k;
      --fixedCursorCol;
      ++intLen;
      drawInteger(false);
    }
  }
  if (changed) value = DigitsValue(intDigits, fracDigits);
  key = exitKey;
  SetNormalColours(ui);
}

void RedrawFixedPointField(Ui& ui, int row, int col, int w, double value) {
  PrintField(ui, row, col, std::string(static_cast<std::size_t>(std::max(w, 0)), ' '));
  if (value != 0) PrintField(ui, row, col, FieldText(value, w));
}

}  // namespace velox
