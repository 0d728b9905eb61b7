#pragma once
// The console on a real terminal: the controlling terminal in raw mode on its alternate
// screen, the cell screen sent as differences (TermWriter), keys decoded from the
// terminal's bytes (KeyDecoder), what the terminal is taken from terminfo.
//
// The terminal is given back as it was on every way out: the destructor or Restore(), a
// run-time failure that unwinds through the owner, SIGINT, SIGTERM and SIGHUP (the next
// ReadKey, KeyAvailable, Present or Pause restores it and throws InputClosed; a second one
// before that restores it from the handler and ends with the signal), a crash (SIGSEGV,
// SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ, SIGQUIT: restored
// from the signal handler, on a stack of its own, then the signal's default action), and a
// suspend (SIGTSTP: restored, stopped; on SIGCONT raw mode again and
// the screen redrawn). Only one TerminalConsole may be open at a time.
#include <termios.h>

#include <memory>
#include <string>

#include "platform/Console.h"
#include "platform/KeyDecoder.h"
#include "platform/TermWriter.h"

namespace velox {

class TerminalConsole : public Console {
 public:
  struct Options {
    // The terminal to drive; the controlling terminal unless a test gives a pty.
    std::string ttyPath = "/dev/tty";
    // The terminal type for terminfo; empty means the TERM of the environment.
    std::string term;
    // Ask a terminal smaller than 80 x 25 to grow (xterm's window-size sequence).
    bool askResize = true;
  };

  // Opens the controlling terminal. Throws std::runtime_error when there is no terminal
  // (or one that cannot position the cursor), std::logic_error when one is already open.
  static std::unique_ptr<TerminalConsole> Open();
  static std::unique_ptr<TerminalConsole> Open(const Options& options);

  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // Presents the screen; while the terminal is smaller than 80 x 25 it shows a one-line
  // message instead and waits until the terminal is large enough.
  void Present() override;
  // Throws InputClosed at the end of input, when the terminal is lost and after SIGINT,
  // SIGTERM or SIGHUP; the terminal has been restored by then.
  std::string ReadKey() override;
  bool KeyAvailable() override;
  void Beep() override;
  int VideoMode() const override { return videoMode_; }
  void Pause(int ms) override;

  // Gives the terminal back now (the destructor does it too); afterwards nothing more is
  // shown and reading a key throws InputClosed.
  void Restore();
  // The signal (SIGINT, SIGTERM, SIGHUP) that ended the program, or 0; the owner may
  // re-raise it once everything is cleaned up.
  int endSignal() const { return endSignal_; }
  // Terminal size as last seen.
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  ColourDepth colourDepth() const { return writer_.depth(); }

 private:
  TerminalConsole() = default;
  void Start(const Options& options);
  void LoadTerminfo(const std::string& term);
  // Raw mode and the alternate screen; `when` is TCSAFLUSH at the start (keys typed before
  // the program ran are dropped), TCSADRAIN on resume.
  void EnterRawMode(int when);
  bool InOurModes() const;
  void LeaveRawMode(bool final);
  void AskForSize();
  bool ReadSize();
  void HandleEvents();
  void WaitForSize();
  void Show();
  void ReadInput();
  KeyDecoder::TimePoint ReadWaiting();
  void WriteAll(const std::string& bytes);
  void Suspend();
  void Resume();
  [[noreturn]] void End(const std::string& message);
  void SetRestoreString();

  int fd_ = -1;
  termios saved_{};
  termios raw_{};          // the modes we set
  bool active_ = false;    // raw mode and the alternate screen are on
  bool restored_ = false;  // given back for good
  bool lost_ = false;
  std::string endMessage_;
  int endSignal_ = 0;
  TermWriter writer_;
  KeyDecoder decoder_;
  int videoMode_ = 3;
  std::string enter_;  // raw mode entered: alternate screen, keypad keys, auto-wrap off
  std::string leave_;  // the reverse
  std::string bell_ = "\a";
  int rows_ = 0;
  int cols_ = 0;
  int startRows_ = 0;
  int startCols_ = 0;
  bool sizeAsked_ = false;  // asked to grow: its old size is asked back at exit
  bool messageShown_ = false;
};

}  // namespace velox
