#include "cli/Interrupt.h"

namespace velox::cli {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

namespace {

extern "C" void OnInterrupt(int) {
  interrupted.store(true);
}

}  // namespace

InterruptHandler::InterruptHandler() {
  interrupted.store(false);
  struct sigaction act {};
  act.sa_handler = OnInterrupt;
  sigemptyset(&act.sa_mask);
  installed_ = ::sigaction(SIGINT, nullptr, &old_) == 0 && old_.sa_handler != SIG_IGN &&
               ::sigaction(SIGINT, &act, nullptr) == 0;
}

InterruptHandler::~InterruptHandler() {
  if (installed_) ::sigaction(SIGINT, &old_, nullptr);
}

}  // namespace velox::cli
