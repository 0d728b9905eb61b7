#pragma once
// The line-input service: the prompt "? " at the cursor, typed characters echoed in the
// current text colour, backspace, ENTER ends and the cursor moves to the next row. A line
// typed in a window stops at the window's frame: a character that does not fit beeps and is
// neither written nor kept.
#include <string>

#include "input/Keyboard.h"

namespace velox {

// The typed line exactly as typed.
std::string ReadLine(Keyboard& keys, WindowStack& win);
// The answer the line gives: leading blanks and tabs removed, text up to the first comma
// (trailing blanks kept); a line that starts with a double quote gives the text up to the
// next double quote.
std::string LineAnswer(const std::string& line);
// "? ", ReadLine, LineAnswer.
std::string LineInput(Keyboard& keys, WindowStack& win);

}  // namespace velox
