#include "platform/TerminalConsole.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/Keys.h"

namespace velox {
namespace {

// What the signal handlers need, set up before they are installed. Handlers of ordinary
// signals only write the signal number into the self-pipe; the crash handler writes the
// prepared restore string and puts the saved terminal modes back, both async-signal-safe.
// A second ending signal while the first one waits to be acted on does the same as a
// crash, so that a stalled write or a long computation can still be ended.
struct SignalSlot {
  TerminalConsole* owner = nullptr;
  int pipeRead = -1;
  volatile sig_atomic_t pipeWrite = -1;
  volatile sig_atomic_t ttyFd = -1;
  volatile sig_atomic_t active = 0;  // the terminal is in our modes and needs restoring
  volatile sig_atomic_t endSignal = 0;
  termios saved{};
  char restore[1024] = {};
  volatile sig_atomic_t restoreLen = 0;
  struct sigaction previous[NSIG] = {};
  stack_t previousStack{};
  bool atexitDone = false;
};

// The crash handler runs on a stack of its own, so that a stack overflow can restore too.
alignas(16) char g_crashStack[64 * 1024];

SignalSlot g;

constexpr int kEventSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH};
// SIGQUIT is among them: with ISIG off it only comes from kill, and its default dumps core.
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,  SIGILL,
                                 SIGTRAP, SIGSYS,  SIGXCPU, SIGXFSZ, SIGQUIT};

void RestoreFromHandler() {
  if (!g.active) return;
  g.active = 0;
  const int fd = g.ttyFd;
  const char* p = g.restore;
  long left = g.restoreLen;
  while (left > 0) {
    ssize_t n = write(fd, p, static_cast<std::size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    p += n;
    left -= n;
  }
  tcsetattr(fd, TCSANOW, &g.saved);
}

// Restores the terminal and lets `sig` take its default action at once.
void EndNow(int sig) {
  RestoreFromHandler();
  struct sigaction dfl {};
  sigemptyset(&dfl.sa_mask);
  dfl.sa_handler = SIG_DFL;
  sigaction(sig, &dfl, nullptr);
  raise(sig);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);  // blocked while its handler runs
}

extern "C" void OnEventSignal(int sig) {
  const int savedErrno = errno;
  if (sig == SIGINT || sig == SIGTERM || sig == SIGHUP) {
    if (g.endSignal != 0) EndNow(sig);  // the first one has not been acted on yet
    g.endSignal = sig;
  }
  if (g.pipeWrite >= 0) {
    const unsigned char b = static_cast<unsigned char>(sig);
    [[maybe_unused]] ssize_t n = write(g.pipeWrite, &b, 1);
  }
  errno = savedErrno;
}

extern "C" void OnCrashSignal(int sig) {
  RestoreFromHandler();
  // SA_RESETHAND has put back the default action; SA_NODEFER lets it act at once.
  raise(sig);
}

extern "C" void RestoreAtExit() {
  RestoreFromHandler();
}

void InstallHandlers() {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnEventSignal;
  sa.sa_flags = SA_RESTART;
  for (int sig : kEventSignals) sigaction(sig, &sa, &g.previous[sig]);
  struct sigaction crash {};
  sigemptyset(&crash.sa_mask);
  crash.sa_handler = OnCrashSignal;
  crash.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
  stack_t stack{};
  stack.ss_sp = g_crashStack;
  stack.ss_size = sizeof g_crashStack;
  sigaltstack(&stack, &g.previousStack);
  for (int sig : kCrashSignals) sigaction(sig, &crash, &g.previous[sig]);
}

void RemoveHandlers() {
  for (int sig : kEventSignals) sigaction(sig, &g.previous[sig], nullptr);
  for (int sig : kCrashSignals) sigaction(sig, &g.previous[sig], nullptr);
  sigaltstack(&g.previousStack, nullptr);
}

// A terminfo string capability with its padding ($<5>) taken out; empty when absent.
std::string Capability(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  std::string out;
  for (const char* p = s; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = std::strchr(p, '>');
      if (close != nullptr) {
        p = close;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

std::string SignalName(int sig) {
  switch (sig) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "signal " + std::to_string(sig);
  }
}

// One line, cut to the width of the terminal it is shown on.
std::string SizeMessage(int rows, int cols) {
  const std::string text = "VELOX needs at least 80 x 25; this terminal is " +
                           std::to_string(cols) + " x " + std::to_string(rows) +
                           ". Please enlarge it.";
  return text.substr(0, static_cast<std::size_t>(std::max(cols, 0)));
}

// Whole-screen scroll region and origin mode off, which an earlier program may have left
// set: sent before every full redraw.
constexpr char kResetRegion[] = "\x1b[r\x1b[?6l";

int MillisecondsUntil(KeyDecoder::TimePoint t) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(t - KeyDecoder::Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

std::unique_ptr<TerminalConsole> TerminalConsole::Open() {
  return Open(Options{});
}

std::unique_ptr<TerminalConsole> TerminalConsole::Open(const Options& options) {
  if (g.owner != nullptr) throw std::logic_error("a terminal console is already open");
  std::unique_ptr<TerminalConsole> console(new TerminalConsole());
  console->Start(options);
  return console;
}

void TerminalConsole::Start(const Options& options) {
  fd_ = open(options.ttyPath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0)
    throw std::runtime_error("VELOX needs a terminal: cannot open " + options.ttyPath + " (" +
                             std::strerror(errno) + ")");
  if (!isatty(fd_) || tcgetattr(fd_, &saved_) != 0) {
    close(fd_);
    fd_ = -1;
    throw std::runtime_error("VELOX needs a terminal: " + options.ttyPath + " is not one");
  }
  std::string term = options.term;
  if (term.empty()) {
    const char* env = std::getenv("TERM");
    term = env != nullptr ? env : "";
  }
  try {
    LoadTerminfo(term);
  } catch (...) {
    close(fd_);
    fd_ = -1;
    throw;
  }

  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    close(fd_);
    fd_ = -1;
    throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
  }
  g.owner = this;
  g.pipeRead = fds[0];
  g.pipeWrite = fds[1];
  g.ttyFd = fd_;
  g.saved = saved_;
  g.endSignal = 0;
  SetRestoreString();
  if (!g.atexitDone) {
    std::atexit(RestoreAtExit);
    g.atexitDone = true;
  }
  InstallHandlers();
  EnterRawMode(TCSAFLUSH);
  ReadSize();
  startRows_ = rows_;
  startCols_ = cols_;
  if (options.askResize) AskForSize();
}

void TerminalConsole::LoadTerminfo(const std::string& term) {
  // An unknown terminal type gets the ANSI sequences and the eight colours; one known to
  // be unable to address the cursor cannot show the screen at all.
  int colours = 8;
  std::string smcup = "\x1b[?1049h", rmcup = "\x1b[?1049l", smkx, rmkx;
  int err = 0;
  if (!term.empty() && setupterm(term.c_str(), fd_, &err) == 0) {
    const bool canMove = !Capability("cup").empty();
    colours = tigetnum("colors");
    smcup = Capability("smcup");
    rmcup = Capability("rmcup");
    smkx = Capability("smkx");
    rmkx = Capability("rmkx");
    if (std::string bel = Capability("bel"); !bel.empty()) bell_ = bel;
    struct KeyCap {
      const char* name;
      std::string key;
    };
    const KeyCap caps[] = {
        {"kcuu1", keys::kUp},    {"kcud1", keys::kDown}, {"kcub1", keys::kLeft},
        {"kcuf1", keys::kRight}, {"khome", keys::kHome}, {"kend", keys::kEnd},
        {"kpp", keys::kPgUp},    {"knp", keys::kPgDn},   {"kich1", keys::kIns},
        {"kdch1", keys::kDel},   {"kf1", keys::F(1)},    {"kf2", keys::F(2)},
        {"kf3", keys::F(3)},     {"kf4", keys::F(4)},    {"kf5", keys::F(5)},
        {"kf6", keys::F(6)},     {"kf7", keys::F(7)},    {"kf8", keys::F(8)},
        {"kf9", keys::F(9)},     {"kf10", keys::F(10)},
    };
    for (const KeyCap& cap : caps) decoder_.AddSequence(Capability(cap.name), cap.key);
    del_curterm(cur_term);
    if (!canMove)
      throw std::runtime_error("VELOX needs a terminal that can position the cursor; TERM=" + term +
                               " cannot");
  }
  writer_ = TermWriter(ColourDepthFor(colours));
  videoMode_ = colours < 8 ? 7 : 3;
  enter_ = smcup + smkx + "\x1b[?7l\x1b[?25l";
  // Without an alternate screen the drawn screen is cleared away at the end.
  leave_ = "\x1b[0m\x1b[?25h\x1b[?7h" + rmkx + (rmcup.empty() ? "\x1b[H\x1b[2J" : rmcup);
}

void TerminalConsole::SetRestoreString() {
  std::string s = leave_;
  if (sizeAsked_)
    s += "\x1b[8;" + std::to_string(startRows_) + ";" + std::to_string(startCols_) + "t";
  const std::size_t n = std::min(s.size(), sizeof g.restore);
  g.restoreLen = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(g.restore, s.data(), n);
  std::atomic_signal_fence(std::memory_order_seq_cst);  // the bytes are in before the length
  g.restoreLen = static_cast<sig_atomic_t>(n);
}

TerminalConsole::~TerminalConsole() {
  Restore();
  if (g.owner == this) {
    close(g.pipeRead);
    close(g.pipeWrite);
    g.pipeRead = -1;
    g.pipeWrite = -1;
    g.ttyFd = -1;
    g.owner = nullptr;
  }
  if (fd_ >= 0) close(fd_);
}

void TerminalConsole::EnterRawMode(int when) {
  termios raw = saved_;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd_, when, &raw);
  tcgetattr(fd_, &raw_);  // as the driver took them
  active_ = true;
  g.active = 1;
  WriteAll(enter_);
  writer_.Invalidate();
  messageShown_ = false;
}

void TerminalConsole::LeaveRawMode(bool final) {
  if (!active_) return;
  g.active = 0;
  active_ = false;
  // At the end the terminal also gets its old size back; a suspend keeps the size.
  WriteAll(final ? std::string(g.restore, static_cast<std::size_t>(g.restoreLen)) : leave_);
  tcsetattr(fd_, TCSADRAIN, &saved_);
}

void TerminalConsole::Restore() {
  if (restored_ || fd_ < 0) return;
  restored_ = true;
  LeaveRawMode(true);
  if (g.owner == this) RemoveHandlers();
}

bool TerminalConsole::ReadSize() {
  winsize ws{};
  const int oldRows = rows_, oldCols = cols_;
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows_ = ws.ws_row;
    cols_ = ws.ws_col;
  } else {
    rows_ = kScreenRows;  // a terminal that does not tell is taken to fit
    cols_ = kScreenCols;
  }
  return rows_ != oldRows || cols_ != oldCols;
}

void TerminalConsole::AskForSize() {
  if (rows_ >= kScreenRows && cols_ >= kScreenCols) return;
  const int wantRows = std::max(rows_, kScreenRows), wantCols = std::max(cols_, kScreenCols);
  WriteAll("\x1b[8;" + std::to_string(wantRows) + ";" + std::to_string(wantCols) + "t");
  // The terminal may obey late, or only in part: the old size is asked back at the end
  // whatever it does now.
  sizeAsked_ = true;
  SetRestoreString();
  // A terminal that obeys answers with SIGWINCH soon; give it half a second.
  const auto until = KeyDecoder::Clock::now() + std::chrono::milliseconds(500);
  while (rows_ < kScreenRows || cols_ < kScreenCols) {
    const int wait = MillisecondsUntil(until);
    if (wait <= 0) break;
    pollfd p{g.pipeRead, POLLIN, 0};
    if (poll(&p, 1, wait) > 0) HandleEvents();
    ReadSize();
  }
  writer_.Invalidate();
}

void TerminalConsole::End(const std::string& message) {
  endMessage_ = message;
  Restore();
  throw InputClosed(message);
}

void TerminalConsole::HandleEvents() {
  unsigned char buf[64];
  for (;;) {
    ssize_t n = read(g.pipeRead, buf, sizeof buf);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      switch (buf[i]) {
        case SIGTSTP:
          Suspend();
          break;
        case SIGCONT:
          Resume();
          break;
        case SIGWINCH:
          if (ReadSize()) {
            writer_.Invalidate();
            messageShown_ = false;
          }
          break;
        default:
          break;
      }
    }
  }
  if (g.endSignal != 0) {
    endSignal_ = g.endSignal;
    End("VELOX was ended by " + SignalName(endSignal_));
  }
}

void TerminalConsole::Suspend() {
  if (!active_) return;
  LeaveRawMode(false);
  // Stop with the default action; execution goes on here after SIGCONT.
  struct sigaction dfl {
  }, ours{};
  sigemptyset(&dfl.sa_mask);
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &dfl, &ours);
  sigset_t set, old;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, &old);
  raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  Resume();
}

void TerminalConsole::Resume() {
  if (restored_) return;
  // After our own suspend this runs once when the stop ends and again for the SIGCONT that
  // ended it; the second time there is nothing to do. After a stop we did not see
  // (SIGSTOP), the shell may have changed the modes: set ours again and redraw.
  if (active_ && InOurModes()) return;
  active_ = false;
  g.active = 0;
  EnterRawMode(TCSADRAIN);  // keys typed meanwhile are kept
  ReadSize();
}

bool TerminalConsole::InOurModes() const {
  termios now{};
  if (tcgetattr(fd_, &now) != 0) return false;
  return now.c_iflag == raw_.c_iflag && now.c_oflag == raw_.c_oflag &&
         now.c_lflag == raw_.c_lflag && now.c_cflag == raw_.c_cflag;
}

void TerminalConsole::WriteAll(const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0 && !lost_) {
    ssize_t n = write(fd_, p, left);
    if (n > 0) {
      p += n;
      left -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd w{fd_, POLLOUT, 0};
      poll(&w, 1, 100);
    } else {
      lost_ = true;  // the next read reports it
    }
  }
}

void TerminalConsole::ReadInput() {
  char buf[4096];
  ssize_t n = read(fd_, buf, sizeof buf);
  if (n > 0) {
    decoder_.Feed(buf, static_cast<std::size_t>(n), KeyDecoder::Clock::now());
    return;
  }
  if (n == 0) End("end of input on the terminal");
  if (errno == EINTR || errno == EAGAIN) return;
  if (errno == EIO) End("the terminal was lost");
  End(std::string("cannot read the terminal: ") + std::strerror(errno));
}

// Reads what the terminal has already sent and gives the time up to which it was seen to
// send nothing more: held bytes (an Escape that may start a sequence) time out by that
// time, so that a key split across writes is not cut apart while the program was busy.
KeyDecoder::TimePoint TerminalConsole::ReadWaiting() {
  const KeyDecoder::TimePoint now = KeyDecoder::Clock::now();
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) ReadInput();
  return now;
}

void TerminalConsole::WaitForSize() {
  while (rows_ < kScreenRows || cols_ < kScreenCols) {
    if (!messageShown_) {
      WriteAll(std::string(kResetRegion) + "\x1b[0m\x1b[?25l\x1b[?7l\x1b[H\x1b[2J" +
               SizeMessage(rows_, cols_));
      messageShown_ = true;
      writer_.Invalidate();
    }
    pollfd p[2] = {{fd_, POLLIN, 0}, {g.pipeRead, POLLIN, 0}};
    if (poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      End(std::string("cannot wait for the terminal: ") + std::strerror(errno));
    }
    if (p[1].revents & POLLIN) HandleEvents();
    if (p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
      ReadInput();
      // Keys typed at a screen that cannot be seen are dropped; Ctrl-C or F10 ends.
      while (auto key = decoder_.Next(KeyDecoder::Clock::now()))
        if (*key == keys::F(10)) End("ended by the user while the terminal was too small");
    }
  }
}

void TerminalConsole::Show() {
  HandleEvents();
  if (lost_) End("the terminal was lost");
  WaitForSize();
  std::string out = writer_.valid() ? std::string() : std::string(kResetRegion);
  out += writer_.Update(screen(), cursorRow(), cursorCol());
  WriteAll(out);
}

void TerminalConsole::Present() {
  if (restored_) return;
  Show();
}

std::string TerminalConsole::ReadKey() {
  if (restored_)
    throw InputClosed(endMessage_.empty() ? "the terminal was given back" : endMessage_);
  for (;;) {
    Show();
    const auto now = decoder_.Deadline() ? ReadWaiting() : KeyDecoder::Clock::now();
    if (auto key = decoder_.Next(now)) return *key;
    const auto deadline = decoder_.Deadline();
    const int timeout = deadline ? MillisecondsUntil(*deadline) : -1;
    pollfd p[2] = {{fd_, POLLIN, 0}, {g.pipeRead, POLLIN, 0}};
    const int ready = poll(p, 2, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      End(std::string("cannot wait for the terminal: ") + std::strerror(errno));
    }
    if (p[1].revents & POLLIN) HandleEvents();
    if (p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) ReadInput();
  }
}

bool TerminalConsole::KeyAvailable() {
  if (restored_)
    throw InputClosed(endMessage_.empty() ? "the terminal was given back" : endMessage_);
  HandleEvents();
  return decoder_.HasKey(ReadWaiting());
}

void TerminalConsole::Beep() {
  if (restored_) return;
  WriteAll(bell_);
}

void TerminalConsole::Pause(int ms) {
  if (restored_) return;
  Show();
  const auto until = KeyDecoder::Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const int wait = MillisecondsUntil(until);
    if (wait <= 0) return;
    pollfd p{g.pipeRead, POLLIN, 0};
    if (poll(&p, 1, wait) > 0) HandleEvents();
  }
}

}  // namespace velox
