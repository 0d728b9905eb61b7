#pragma once
// Ctrl-C during a long run of the command line (a sweep): while an InterruptHandler lives,
// SIGINT sets a flag the run asks between chunks, so that it ends after the rows written so
// far; the command then returns kExitInterrupted and the program ends by the signal itself.
#include <signal.h>

#include <atomic>

namespace velox::cli {

// Set by SIGINT while an InterruptHandler lives; cleared when one is made.
extern std::atomic<bool> interrupted;

// SIGINT sets `interrupted` while the object lives, unless the signal was ignored when the
// program started (a background job of a shell without job control stays deaf to it). The
// handler that was there before is put back when the object ends.
class InterruptHandler {
 public:
  InterruptHandler();
  ~InterruptHandler();
  InterruptHandler(const InterruptHandler&) = delete;
  InterruptHandler& operator=(const InterruptHandler&) = delete;

 private:
  struct sigaction old_ {};
  bool installed_ = false;
};

}  // namespace velox::cli
