// VELOX: makes the terminal console and runs the main line.
#include <cstdio>
#include <exception>
#include <memory>

#include "gas/GasFile.h"
#include "platform/Install.h"
#include "platform/TerminalConsole.h"
#include "shell/Program.h"

int main() {
  int status = 0;
  int endSignal = 0;
  std::string message;
  std::unique_ptr<velox::TerminalConsole> console;
  try {
    console = velox::TerminalConsole::Open();
    velox::Program program(*console);
    program.deliveredDatabase = velox::DeliveredFile(velox::kGasFileName);
    status = velox::RunProgram(program);
    message = program.endMessage;
  } catch (const std::exception& e) {
    message = e.what();
    status = 1;
  }
  if (console) {
    endSignal = console->endSignal();
    console.reset();  // the terminal is given back before the message
  }
  if (!message.empty()) std::fprintf(stderr, "velox: %s\n", message.c_str());
  // Ended by a signal: end by that signal, so that the parent sees it.
  if (endSignal != 0) velox::EndBySignal(endSignal);
  return status;
}
