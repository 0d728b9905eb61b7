#pragma once
// The frame every main-menu routine runs in. While a routine runs, F2 and F3 (add and
// delete a gas) are off and activeRoutine names it. A normal return turns the gas keys on
// again and points help back at the overview. A transfer out of the routine (an exception)
// restores nothing: the gas keys stay off through the error window and the title screen
// until the main menu sets them up.
#include <exception>

#include "shell/Shell.h"

namespace velox {

class RoutineFrame {
 public:
  RoutineFrame(Program& p, Routine routine)
      : p_(p), exceptionsAtEntry_(std::uncaught_exceptions()) {
    DisableGasKeys(p_);
    p_.activeRoutine = routine;
  }
  // May throw (a failed allocation while the key line is redrawn), so that the main line
  // handles it as it handles any other.
  ~RoutineFrame() noexcept(false) {
    if (std::uncaught_exceptions() > exceptionsAtEntry_) return;
    EnableGasKeys(p_);
    p_.helpTopic = HelpTopic::kOverview;
  }
  RoutineFrame(const RoutineFrame&) = delete;
  RoutineFrame& operator=(const RoutineFrame&) = delete;

 private:
  Program& p_;
  int exceptionsAtEntry_;
};

}  // namespace velox
