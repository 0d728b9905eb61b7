// VELOX: with arguments the command line over case files; without, the full-screen program:
// makes the terminal console and runs the main line.
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>

#include "cli/CommandLine.h"
#include "cli/Init.h"
#include "engine/GasFile.h"
#include "files/Install.h"
#include "terminal/TerminalConsole.h"
#include "shell/Program.h"

namespace {

int CommandLine(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  try {
    const int status = velox::cli::RunCommandLine(argc, argv, std::cout, std::cerr);
    if (status == velox::cli::kExitInterrupted) {
      // Stopped by Ctrl-C: the rows written so far are whole; end by the signal itself.
      std::cout.flush();
      std::signal(SIGINT, SIG_DFL);
      std::raise(SIGINT);
    }
    return status;
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "velox: " << e.what() << '\n';
    return velox::cli::kExitCaseFailed;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return CommandLine(argc, argv);
  int status = 0;
  int endSignal = 0;
  std::string message;
  std::unique_ptr<velox::TerminalConsole> console;
  try {
    console = velox::TerminalConsole::Open();
    velox::Program program(*console);
    // The installed database, or the source tree's for the program of the build tree: the
    // one `velox init` copies.
    program.deliveredDatabase = velox::cli::DeliveredGasDatabase();
    program.installedReadme = velox::InstalledDocument("README.md");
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
  // Ended by a signal: end by that signal, so that the parent sees it, and soon, even when
  // the terminal does not read.
  if (endSignal != 0) {
    if (!message.empty()) velox::SayBeforeEnding("velox: " + message + "\n");
    velox::EndBySignal(endSignal);
  }
  if (!message.empty()) std::fprintf(stderr, "velox: %s\n", message.c_str());
  return status;
}
