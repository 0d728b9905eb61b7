// VELOX: makes the terminal console and runs the main line.
#include <cstdio>
#include <exception>
#include <memory>

#include "platform/TerminalConsole.h"
#include "shell/Program.h"

int main() {
  int status = 0;
  std::string message;
  try {
    auto console = velox::TerminalConsole::Open();
    velox::Program program(*console);
    status = velox::RunProgram(program);
    message = program.endMessage;
  } catch (const std::exception& e) {
    message = e.what();
    status = 1;
  }
  if (!message.empty()) std::fprintf(stderr, "velox: %s\n", message.c_str());
  return status;
}
