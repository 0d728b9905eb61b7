#pragma once
// F1: the context help. Every screen sets ui.helpTopic when it opens; HelpKey shows the
// help text of that topic in a window over the work area, one page per key press, and
// closes it again, leaving the screen beneath exactly as it was.
#include "input/Ui.h"

namespace velox {

// The F1 handler: reads ui.helpTopic, shows its pages (each waits for a key), then closes
// the help window. A topic without help text shows "No furthur help is available.".
void HelpKey(Ui& ui);

}  // namespace velox
