// The terminal console on a pseudo-terminal: modes, drawing, keys and the ways out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "terminal/Keys.h"
#include "terminal/TerminalConsole.h"
#include "terminal/TerminalSignals.h"

#if VELOX_HAVE_VTERM
#include "unit/terminal_vterm.h"
#endif

namespace velox {
namespace {

// A pseudo-terminal whose output is collected by a reader thread.
class Pty {
 public:
  Pty(int rows, int cols) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) std::abort();
    path_ = ptsname(master_);
    slave_ = open(path_.c_str(), O_RDWR | O_NOCTTY);
    SetSize(rows, cols);
    reader_ = std::thread([this] { Read(); });
  }
  ~Pty() {
    CloseMaster();
    close(slave_);
  }
  const std::string& path() const { return path_; }
  // Bytes sent to the program and not yet read by it.
  int Unread() const {
    int n = 0;
    ioctl(slave_, FIONREAD, &n);
    return n;
  }
  void SetSize(int rows, int cols, int xpixel = 0, int ypixel = 0) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_xpixel = static_cast<unsigned short>(xpixel);
    ws.ws_ypixel = static_cast<unsigned short>(ypixel);
    ioctl(master_, TIOCSWINSZ, &ws);
  }
  void Send(const std::string& bytes) {
    [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size());
  }
  std::string output() {
    std::lock_guard<std::mutex> lock(mutex_);
    return out_;
  }
  // Waits (up to ten seconds) until the output contains `text`.
  bool WaitFor(const std::string& text) {
    return WaitUntil([&] { return output().find(text) != std::string::npos; });
  }
  static bool WaitUntil(const std::function<bool()>& ready) {
    for (int i = 0; i < 1000; ++i) {
      if (ready()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ready();
  }
  termios Modes() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }
  bool Raw() const { return (Modes().c_lflag & (ICANON | ECHO | ISIG)) == 0; }
  // fork() with the reader thread stopped, so that the child cannot inherit a lock the
  // thread held (a child that then allocates would hang); the parent reads on afterwards.
  pid_t Fork() {
    const bool reading = reader_.joinable();
    StopReading();
    const pid_t pid = fork();
    if (pid != 0 && reading) {
      stop_ = false;
      reader_ = std::thread([this] { Read(); });
    }
    return pid;
  }
  // Hangs up: the terminal goes away.
  void CloseMaster() {
    if (master_ < 0) return;
    StopReading();
    close(master_);
    master_ = -1;
  }
  // The terminal stops reading what the program writes.
  void StopReading() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
  }
  // Stops reading and fills what the terminal holds of the program's output, as a terminal
  // that stopped reading long ago would have: written on the program's side until no room
  // is left and none comes back (the kernel moves some of it on a little later). False
  // when it never filled.
  bool StopReadingAndFill() {
    StopReading();
    const int fd = open(path_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    const std::string block(4096, 'x');
    int full = 0;
    for (int i = 0; i < 1000 && full < 3; ++i) {
      if (write(fd, block.data(), block.size()) > 0) {
        full = 0;
        continue;
      }
      ++full;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    close(fd);
    return full >= 3;
  }

 private:
  void Read() {
    char buf[4096];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      out_.append(buf, static_cast<std::size_t>(n));
    }
  }
  int master_ = -1, slave_ = -1;
  std::string path_;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string out_;
};

TerminalConsole::Options On(const Pty& pty, const std::string& term = "xterm-256color") {
  TerminalConsole::Options o;
  o.ttyPath = pty.path();
  o.term = term;
  o.askResize = false;
  o.graphics = GraphicsChoice::kAuto;  // whatever VELOX_GRAPHICS says where the tests run
  o.utf8 = true;                       // whatever the locale is
  return o;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A terminal that answers every graphics query with `answer` (none when it is empty), in
// two writes 5 ms apart split inside a report, while it lives.
class Answering {
 public:
  Answering(Pty& pty, std::string answer) : pty_(pty), answer_(std::move(answer)) {
    thread_ = std::thread([this] {
      int answered = 0;
      while (!stop_) {
        const int asked = Count(pty_.output(), kGraphicsQuery);
        for (; answered < asked && !answer_.empty(); ++answered) {
          const std::size_t half = answer_.size() - 3;
          pty_.Send(answer_.substr(0, half));
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          pty_.Send(answer_.substr(half));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  ~Answering() {
    stop_ = true;
    thread_.join();
  }

 private:
  Pty& pty_;
  std::string answer_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A little plot shown once.
void ShowPlot(TerminalConsole& console) {
  console.EnterGraphicsMode();
  console.graphics().Line(0, 20, 639, 20);
  console.graphics().Text(5, 1, "Circle:");
  console.Present();
}

TEST(TerminalConsole, RawModeKeysAndRestore) {
  Pty pty(25, 80);
  const termios before = pty.Modes();
  {
    auto console = TerminalConsole::Open(On(pty));
    EXPECT_TRUE(pty.Raw());
    EXPECT_EQ(console->VideoMode(), 3);
    EXPECT_EQ(console->colourDepth(), ColourDepth::kSixteen);
    const std::string keysIn[] = {"\x1b[A", "\x1bOP", "\x03", "x", "\x7f", "\r", "\x1b[[B"};
    const std::string keysOut[] = {keys::kUp,        keys::F(1),   keys::F(10), "x",
                                   keys::kBackspace, keys::kEnter, keys::F(2)};
    for (int i = 0; i < 7; ++i) {
      pty.Send(keysIn[i]);
      EXPECT_EQ(console->ReadKey(), keysOut[i]) << i;
    }
    pty.Send("\x1b");  // Escape alone: a key once the short wait has passed
    EXPECT_EQ(console->ReadKey(), keys::kEsc);
    pty.Send("z");
    EXPECT_TRUE(Pty::WaitUntil([&] { return console->KeyAvailable(); }));
    EXPECT_EQ(console->ReadKey(), "z");
    EXPECT_FALSE(console->KeyAvailable());
  }
  const termios after = pty.Modes();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
}

// An arrow key split across two writes 5 ms apart, the first part read at once, the rest
// only after the program was busy for longer than the Escape wait: still the arrow key.
TEST(TerminalConsole, SplitKeyReadAfterABusySpell) {
  Pty pty(25, 80);
  auto console = TerminalConsole::Open(On(pty));
  pty.Send("\x1b");
  ASSERT_TRUE(Pty::WaitUntil([&] {
    EXPECT_FALSE(console->KeyAvailable());
    return pty.Unread() == 0;
  }));
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  pty.Send("[A");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // busy
  EXPECT_EQ(console->ReadKey(), keys::kUp);
  EXPECT_FALSE(console->KeyAvailable());
  // The same for KeyAvailable.
  pty.Send("\x1b");
  ASSERT_TRUE(Pty::WaitUntil([&] {
    EXPECT_FALSE(console->KeyAvailable());
    return pty.Unread() == 0;
  }));
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  pty.Send("OP");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(console->KeyAvailable());
  EXPECT_EQ(console->ReadKey(), keys::F(1));
}

#if VELOX_HAVE_VTERM
TEST(TerminalConsole, DrawsOnTheAlternateScreenAndGivesItBack) {
  Pty pty(25, 80);
  testing::Emulator emu(25, 80);
  {
    auto console = TerminalConsole::Open(On(pty));
    const std::string title = "VELOX \xcd\xcd";  // code page 437 double lines
    for (std::size_t k = 0; k < title.size(); ++k)
      console->screen().Put(1, 1 + static_cast<int>(k),
                            Cell{static_cast<std::uint8_t>(title[k]), 0x1E});
    console->screen().Put(25, 80, Cell{'Z', 0x4F});
    console->SetCursor(12, 34);
    console->Present();
    console->Beep();
    ASSERT_TRUE(pty.WaitFor("\a"));
    emu.Feed(pty.output());
    EXPECT_TRUE(emu.altScreen());
    EXPECT_EQ(emu.Cell(1, 1).ch, U'V');
    EXPECT_EQ(emu.Cell(1, 7).ch, U'\u2550');
    EXPECT_EQ(emu.Cell(1, 1).fg, 11);  // yellow: bright brown
    EXPECT_EQ(emu.Cell(1, 1).bg, 4);   // blue
    EXPECT_EQ(emu.Cell(25, 80).ch, U'Z');
    EXPECT_EQ(emu.Cell(25, 80).bg, 1);   // red
    EXPECT_EQ(emu.Cell(2, 1).ch, U' ');  // nothing scrolled
    EXPECT_EQ(emu.cursorRow(), 12);
    EXPECT_EQ(emu.cursorCol(), 34);
    EXPECT_TRUE(emu.cursorVisible());
    EXPECT_EQ(emu.bells(), 1);
  }
  ASSERT_TRUE(pty.WaitFor("\x1b[?1049l"));
  testing::Emulator after(25, 80);
  after.Feed(pty.output());
  EXPECT_FALSE(after.altScreen());
  EXPECT_TRUE(after.cursorVisible());
}

TEST(TerminalConsole, GraphicsModeShowsThePictureThenTheTextScreenAgain) {
  Pty pty(25, 80);
  auto console = TerminalConsole::Open(On(pty));
  console->screen().Put(3, 3, Cell{'T', 0x1E});
  console->EnterGraphicsMode();
  console->graphics().Line(0, 20, 639, 20);  // text row 3, the dots of its third row
  console->graphics().Text(5, 1, "Circle:");
  console->Present();
  console->Beep();
  ASSERT_TRUE(pty.WaitFor("\a"));
  testing::Emulator emu(25, 80);
  emu.Feed(pty.output());
  EXPECT_EQ(emu.Cell(3, 3).ch, U'\u2824');
  EXPECT_EQ(emu.Cell(5, 1).ch, U'C');
  EXPECT_FALSE(emu.cursorVisible());
  console->LeaveGraphicsMode();
  console->Present();
  console->Beep();
  ASSERT_TRUE(Pty::WaitUntil([&] {
    const std::string out = pty.output();
    return std::count(out.begin(), out.end(), '\a') == 2;
  }));
  testing::Emulator back(25, 80);
  back.Feed(pty.output());
  EXPECT_EQ(back.Cell(3, 3).ch, U'T');
  EXPECT_EQ(back.Cell(5, 1).ch, U' ');
}
#endif

TEST(TerminalConsole, SixelTerminalGetsTheImageAndItsAnswersAreNoKeys) {
  Pty pty(25, 80);
  Answering terminal(pty, "\x1b[6;20;10t\x1b[?62;4;22c");
  TerminalConsole::Options o = On(pty);
  o.graphicsWait = std::chrono::seconds(5);  // ended by the answer, however busy the machine
  auto console = TerminalConsole::Open(o);
  console->Present();
  ShowPlot(*console);
  ASSERT_EQ(console->sixelCell(), (CellPixels{10, 20}));
  pty.Send("x");
  EXPECT_EQ(console->ReadKey(), "x");
  EXPECT_FALSE(console->KeyAvailable());
  EXPECT_TRUE(pty.WaitFor("\x1bP0;1q\"1;1;800;480#"));
  // A resize asks again: the cell may have changed with it.
  kill(getpid(), SIGWINCH);
  console->Present();
  EXPECT_EQ(Count(pty.output(), kGraphicsQuery), 2);
  EXPECT_EQ(console->sixelCell(), (CellPixels{10, 20}));
  // Text mode again: the screen cleared after the last image.
  console->LeaveGraphicsMode();
  console->Present();
  console->Beep();
  ASSERT_TRUE(pty.WaitFor("\a"));
  const std::string out = pty.output();
  EXPECT_NE(out.find("\x1b[2J", out.rfind("\x1bP")), std::string::npos);
  EXPECT_FALSE(console->KeyAvailable());
}

// The terminal is asked when the console starts, without waiting, and its answer is taken
// out of the keys whenever it comes: before the first picture, split among keys (the
// picture then waits no more), or after it (braille until then, the image from the next
// picture on).
TEST(TerminalConsole, GraphicsAnswerIsTakenWheneverItComes) {
  const std::string answer = "\x1b[6;20;10t\x1b[?62;4;22c";
  for (bool late : {false, true}) {
    Pty pty(25, 80);
    TerminalConsole::Options o = On(pty);
    // In time: the answer is awaited far longer than this test takes. Late: the first
    // picture finds the time for the answer over.
    o.graphicsWait = late ? std::chrono::milliseconds(0) : std::chrono::milliseconds(10000);
    auto console = TerminalConsole::Open(o);
    ASSERT_TRUE(pty.WaitFor(kGraphicsQuery)) << late;
    if (late) {
      ShowPlot(*console);
      EXPECT_FALSE(console->sixelCell().has_value());
      console->LeaveGraphicsMode();
      pty.Send(answer + "b");
    } else {
      pty.Send("a" + answer.substr(0, 7));
      EXPECT_EQ(console->ReadKey(), "a");
      pty.Send(answer.substr(7) + "b");
    }
    EXPECT_EQ(console->ReadKey(), "b") << late;
    ShowPlot(*console);
    EXPECT_EQ(console->sixelCell(), (CellPixels{10, 20})) << late;
    EXPECT_EQ(Count(pty.output(), kGraphicsQuery), 1) << late;
    EXPECT_FALSE(console->KeyAvailable()) << late;
  }
}

TEST(TerminalConsole, SilentTerminalCostsOneWaitAndGetsBraille) {
  Pty pty(25, 80);
  auto console = TerminalConsole::Open(On(pty));
  pty.Send("q");  // typed ahead: kept through the wait
  ShowPlot(*console);
  EXPECT_FALSE(console->sixelCell().has_value());
  console->LeaveGraphicsMode();
  ShowPlot(*console);
  console->Beep();
  ASSERT_TRUE(pty.WaitFor("\a"));
  const std::string out = pty.output();
  EXPECT_EQ(Count(out, kGraphicsQuery), 1);
  EXPECT_NE(out.find("\xe2\xa0\xa4"), std::string::npos);  // the line's braille
  EXPECT_EQ(out.find("\x1bP"), std::string::npos);
  EXPECT_EQ(console->ReadKey(), "q");
}

TEST(TerminalConsole, GraphicsFromTheTerminalAndTheEnvironment) {
  struct Case {
    const char* env;  // VELOX_GRAPHICS, or none
    std::string answer;
    int xpixel, ypixel;  // the window's size in pixels
    std::optional<CellPixels> want;
    int queries;
  };
  const std::string sixel = "\x1b[6;20;10t\x1b[?62;4;22c";
  const Case cases[] = {
      {nullptr, sixel, 0, 0, CellPixels{10, 20}, 1},
      {nullptr, "\x1b[?62;4;22c", 880, 500, CellPixels{11, 20}, 1},  // no cell size answer
      {nullptr, "\x1b[?62;4;22c", 0, 0, std::nullopt, 1},            // no size at all
      {nullptr, "\x1b[6;20;10t\x1b[?1;2c", 0, 0, std::nullopt, 1},   // no sixel
      {"braille", sixel, 0, 0, std::nullopt, 0},
      {"sixel", "", 0, 0, kDefaultCell, 1},
      {"sixel", "", 880, 500, CellPixels{11, 20}, 1},
      {"sixel", "\x1b[?1;2c", 0, 0, kDefaultCell, 1},
      {"kitty", sixel, 0, 0, CellPixels{10, 20}, 1},  // an unknown value: as the terminal says
  };
  for (const Case& c : cases) {
    Pty pty(25, 80);
    pty.SetSize(25, 80, c.xpixel, c.ypixel);
    Answering terminal(pty, c.answer);
    if (c.env != nullptr)
      setenv("VELOX_GRAPHICS", c.env, 1);
    else
      unsetenv("VELOX_GRAPHICS");
    TerminalConsole::Options o = On(pty);
    o.graphics.reset();
    // An answering terminal ends the wait; on a busy machine its answer may take a while.
    if (!c.answer.empty()) o.graphicsWait = std::chrono::seconds(5);
    auto console = TerminalConsole::Open(o);
    unsetenv("VELOX_GRAPHICS");
    ShowPlot(*console);
    const std::string what = std::string(c.env ? c.env : "-") + " " + std::to_string(c.xpixel);
    EXPECT_EQ(console->sixelCell(), c.want) << what;
    EXPECT_EQ(Count(pty.output(), kGraphicsQuery), c.queries) << what;
    pty.Send("k");
    EXPECT_EQ(console->ReadKey(), "k") << what;
  }
}

TEST(TerminalConsole, TerminalTypes) {
  Pty pty(25, 80);
  {
    auto console = TerminalConsole::Open(On(pty, "xterm"));
    EXPECT_EQ(console->colourDepth(), ColourDepth::kEight);
    EXPECT_EQ(console->VideoMode(), 3);
  }
  {
    auto console = TerminalConsole::Open(On(pty, "vt100"));  // no colours
    EXPECT_EQ(console->colourDepth(), ColourDepth::kMono);
    EXPECT_EQ(console->VideoMode(), 7);
  }
  EXPECT_THROW(TerminalConsole::Open(On(pty, "dumb")), std::runtime_error);
  EXPECT_FALSE(pty.Raw());
}

TEST(TerminalConsole, NoTerminal) {
  TerminalConsole::Options o;
  o.ttyPath = "/dev/null";
  EXPECT_THROW(TerminalConsole::Open(o), std::runtime_error);
  o.ttyPath = "/nonexistent/tty";
  try {
    TerminalConsole::Open(o);
    FAIL() << "opened a terminal that does not exist";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("needs a terminal"), std::string::npos) << e.what();
  }
}

TEST(TerminalConsole, OnlyOneAtATime) {
  Pty pty(25, 80);
  auto console = TerminalConsole::Open(On(pty));
  EXPECT_THROW(TerminalConsole::Open(On(pty)), std::logic_error);
}

// Every signal whose default action ends the process without a core dump, by its name.
struct EndingSignal {
  int sig;
  std::string name;
};
std::vector<EndingSignal> EndingSignalTable() {
  std::vector<EndingSignal> table = {
      {SIGINT, "SIGINT"},       {SIGTERM, "SIGTERM"},         {SIGHUP, "SIGHUP"},
      {SIGUSR1, "SIGUSR1"},     {SIGUSR2, "SIGUSR2"},         {SIGPIPE, "SIGPIPE"},
      {SIGALRM, "SIGALRM"},     {SIGVTALRM, "SIGVTALRM"},     {SIGPROF, "SIGPROF"},
      {SIGSTKFLT, "SIGSTKFLT"}, {SIGPWR, "SIGPWR"},           {SIGIO, "SIGIO"},
      {SIGRTMIN, "SIGRTMIN"},   {SIGRTMIN + 1, "SIGRTMIN+1"}, {SIGRTMAX - 1, "SIGRTMAX-1"},
      {SIGRTMAX, "SIGRTMAX"},
  };
  for (int sig = SIGRTMIN + 2; sig < SIGRTMAX - 1; ++sig) table.push_back({sig, ""});
  return table;
}

TEST(TerminalConsole, EndingSignalsRestoreAndCloseInput) {
  for (const EndingSignal& e : EndingSignalTable()) {
    Pty pty(25, 80);
    auto console = TerminalConsole::Open(On(pty));
    ASSERT_TRUE(pty.Raw());
    raise(e.sig);
    try {
      console->ReadKey();
      ADD_FAILURE() << "a key after signal " << e.sig;
    } catch (const InputClosed& closed) {
      if (!e.name.empty()) {
        EXPECT_EQ(std::string(closed.what()), "VELOX was ended by " + e.name);
      }
    }
    EXPECT_EQ(console->endSignal(), e.sig);
    EXPECT_FALSE(pty.Raw()) << e.sig;
    EXPECT_THROW(console->ReadKey(), InputClosed);
    console->Present();  // shows nothing more, and does not fail
    EXPECT_TRUE(pty.WaitFor("\x1b[?1049l")) << e.sig;
  }
}

TEST(TerminalConsole, LostTerminalClosesInput) {
  Pty pty(25, 80);
  auto console = TerminalConsole::Open(On(pty));
  console->Present();
  pty.CloseMaster();
  EXPECT_THROW(console->ReadKey(), InputClosed);
}

TEST(TerminalConsole, TooSmallWaitsForAResize) {
  Pty pty(24, 80);
  auto console = TerminalConsole::Open(On(pty));
  console->screen().Put(25, 1, Cell{'Q', 0x17});
  bool messageShown = false;
  std::thread resizer([&pty, &messageShown] {
    messageShown = pty.WaitFor("this terminal is 80 x 24. Please enlarge it.");
    // Grown either way, so that a missing message fails the test instead of hanging it.
    pty.SetSize(25, 100);
    kill(getpid(), SIGWINCH);
  });
  console->Present();  // returns once the terminal is large enough
  resizer.join();
  EXPECT_TRUE(messageShown);
  EXPECT_EQ(console->rows(), 25);
  EXPECT_EQ(console->cols(), 100);
  // The screen is drawn in full after the message.
  const std::string message =
      "VELOX needs at least 80 x 25; this terminal is 80 x 24. Please enlarge it.";
  EXPECT_TRUE(Pty::WaitUntil([&] {
    const std::string out = pty.output();
    const std::size_t at = out.find(message);
    return at != std::string::npos && out.find("\x1b[2J", at) != std::string::npos &&
           out.find('Q', at + message.size()) != std::string::npos;
  }));
}

#if VELOX_HAVE_VTERM
// The row of an emulated screen as text, without the blanks at its end.
std::string RowText(const testing::Emulator& emu, int row) {
  std::string text;
  for (int col = 1; col <= emu.cols(); ++col) {
    const char32_t ch = emu.Cell(row, col).ch;
    text += ch < 128 ? static_cast<char>(ch) : '?';
  }
  return text.erase(text.find_last_not_of(' ') + 1);
}

// The message is broken over the rows of a small terminal, at the ends of its sentences
// where they fit, between words where they do not; no row runs past the width, and a
// terminal with too few rows or columns for it gets a shorter wording that keeps its size.
TEST(TerminalConsole, TooSmallMessageIsBrokenOverRows) {
  struct Case {
    int rows, cols;
    std::vector<std::string> shown;  // the rows from the top, the rest blank
  };
  const Case cases[] = {
      {10,
       40,
       {"VELOX needs at least 80 x 25;", "this terminal is 40 x 10.", "Please enlarge it."}},
      {20, 60, {"VELOX needs at least 80 x 25; this terminal is 60 x 20.", "Please enlarge it."}},
      {24, 79, {"VELOX needs at least 80 x 25; this terminal is 79 x 24. Please enlarge it."}},
      {8,
       20,
       {"VELOX needs at least", "80 x 25; this", "terminal is 20 x 8.", "Please enlarge it."}},
      // Too few rows or too narrow for the full wording: a shorter one, the size kept.
      {2, 40, {"VELOX needs 80 x 25; this is 40 x 2.", "Please enlarge it."}},
      {4, 12, {"12 x 4:", "enlarge to", "80 x 25."}},
      {1, 30, {"30 x 1: enlarge to 80 x 25."}},
      {3, 9, {"9x3<80x25"}},
      {6, 4, {"4x6"}},
      {1, 2, {"2x"}},
  };
  for (const Case& c : cases) {
    Pty pty(c.rows, c.cols);
    auto console = TerminalConsole::Open(On(pty));
    pty.Send("\x03");  // ends the wait once the message is out
    EXPECT_THROW(console->Present(), InputClosed);
    ASSERT_TRUE(pty.WaitFor("\x1b[?1049l"));
    const std::string out = pty.output();
    // The screen is cleared when the terminal is given back: read up to the last row.
    const std::size_t last = out.rfind(c.shown.back());
    ASSERT_NE(last, std::string::npos) << c.cols << " x " << c.rows;
    testing::Emulator emu(c.rows, c.cols);
    emu.Feed(out.substr(0, last + c.shown.back().size()));
    const std::string size = std::to_string(c.cols) + " x " + std::to_string(c.rows);
    for (int row = 1; row <= c.rows; ++row) {
      const std::size_t k = static_cast<std::size_t>(row - 1);
      EXPECT_EQ(RowText(emu, row), k < c.shown.size() ? c.shown[k] : "") << size << " row " << row;
    }
  }
}
#endif

TEST(TerminalConsole, CtrlCWhileTooSmallEnds) {
  Pty pty(20, 60);
  auto console = TerminalConsole::Open(On(pty));
  pty.Send("\x03");
  EXPECT_THROW(console->Present(), InputClosed);
  EXPECT_FALSE(pty.Raw());
  EXPECT_TRUE(pty.WaitFor("this terminal is 60 x 20"));
}

TEST(TerminalConsole, AsksToGrowAndShrinksBackAtTheEnd) {
  Pty pty(24, 80);
  std::thread resizer([&pty] {
    if (pty.WaitFor("\x1b[8;25;80t")) {
      pty.SetSize(25, 80);
      kill(getpid(), SIGWINCH);
    }
  });
  {
    TerminalConsole::Options o = On(pty);
    o.askResize = true;
    auto console = TerminalConsole::Open(o);
    resizer.join();
    EXPECT_EQ(console->rows(), 25);
  }
  EXPECT_TRUE(pty.WaitFor("\x1b[8;24;80t"));
}

TEST(TerminalConsole, AskedForSizeShrinksBackEvenWhenGrownLate) {
  Pty pty(24, 80);
  {
    TerminalConsole::Options o = On(pty);
    o.askResize = true;
    auto console = TerminalConsole::Open(o);  // waits half a second for the terminal
    EXPECT_EQ(console->rows(), 24);
    pty.SetSize(25, 80);  // the terminal obeys after all
    kill(getpid(), SIGWINCH);
    console->Present();
    EXPECT_EQ(console->rows(), 25);
  }
  EXPECT_TRUE(pty.WaitFor("\x1b[8;24;80t"));
}

#if VELOX_HAVE_VTERM
TEST(TerminalConsole, FullRedrawResetsScrollRegionAndOriginMode) {
  Pty pty(25, 80);
  testing::Emulator emu(25, 80);
  emu.Feed("\x1b[5;10r\x1b[?6h");  // left so by an earlier program
  {
    auto console = TerminalConsole::Open(On(pty));
    console->screen().Put(1, 1, Cell{'A', 0x07});
    console->screen().Put(25, 80, Cell{'Z', 0x07});
    console->Present();
    console->Beep();
    ASSERT_TRUE(pty.WaitFor("\a"));
  }
  emu.Feed(pty.output().substr(0, pty.output().find('\a')));
  EXPECT_EQ(emu.Cell(1, 1).ch, U'A');
  EXPECT_EQ(emu.Cell(25, 80).ch, U'Z');
  EXPECT_EQ(emu.Cell(5, 1).ch, U' ');
}
#endif

#if VELOX_HAVE_VTERM
// An environment variable set for the life of the object, and put back as it was.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The locale decides how characters are sent. Without UTF-8 (LC_ALL=C) no byte above 127
// reaches the terminal: the frames are drawn in the terminal's line-drawing set (made ready
// first where the terminal needs it, as GNU screen does), other characters as their
// nearest ASCII, and the terminal is left in its usual set. VELOX_CHARSET=utf-8 gives UTF-8
// whatever the locale.
TEST(TerminalConsole, CharactersFollowTheLocale) {
  struct Case {
    const char* term;
    const char* lcAll;
    const char* veloxCharset;
    bool utf8;
  };
  const Case cases[] = {
      {"xterm-256color", "C", nullptr, false}, {"screen", "C", nullptr, false},
      {"vt100", "POSIX", nullptr, false},      {"xterm-256color", "C.UTF-8", nullptr, true},
      {"xterm-256color", "C", "utf-8", true},  {"screen", "POSIX", "UTF-8", true},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.term) + " LC_ALL=" + c.lcAll +
                             " VELOX_CHARSET=" + (c.veloxCharset ? c.veloxCharset : "-");
    ScopedEnv lcAll("LC_ALL", c.lcAll);
    ScopedEnv charset("VELOX_CHARSET", c.veloxCharset);
    Pty pty(25, 80);
    {
      TerminalConsole::Options o;
      o.ttyPath = pty.path();
      o.term = c.term;
      o.askResize = false;
      o.graphics = GraphicsChoice::kBraille;
      auto console = TerminalConsole::Open(o);
      const std::string row = "\xc9\xcd\xbb \x82t\x82 20\xf8";  // ╔═╗ été 20°
      for (std::size_t k = 0; k < row.size(); ++k)
        console->screen().Put(1, 1 + static_cast<int>(k),
                              Cell{static_cast<std::uint8_t>(row[k]), 0x1F});
      console->Present();
      console->Beep();
      ASSERT_TRUE(pty.WaitFor("\a")) << what;
    }
    ASSERT_TRUE(Pty::WaitUntil([&] {
      const std::string out = pty.output();
      return out.find("\x1b[?7h", out.find('\a')) != std::string::npos;  // given back
    })) << what;
    const std::string out = pty.output();
    const auto high = std::count_if(out.begin(), out.end(), [](char b) { return b & 0x80; });
    if (c.utf8) {
      EXPECT_GT(high, 0) << what;
    } else {
      EXPECT_EQ(high, 0) << what;
    }
    testing::Emulator emu(25, 80);
    emu.Feed(out.substr(0, out.find('\a')));
    std::u32string shown;
    for (int col = 1; col <= 11; ++col) shown += emu.Cell(1, col).ch;
    EXPECT_TRUE(shown == (c.utf8 ? U"╔═╗ été 20°" : U"┌─┐ ete 20o")) << what;
    emu.Feed(out.substr(out.find('\a')));
    emu.Feed("\x1b[Hq");  // the shell's next 'q' is a 'q'
    EXPECT_EQ(emu.Cell(1, 1).ch, U'q') << what;
  }
}

// UTF-8 where VELOX_CHARSET says so, else where the locale's character set is UTF-8; the
// character set of a locale, also of one that is only named, and the program's own locale
// left as it was.
TEST(TerminalCharset, WantsUtf8AndLocaleCodeset) {
  struct Want {
    const char* veloxCharset;
    std::string codeset;
    bool utf8;
  };
  const Want wants[] = {
      {nullptr, "UTF-8", true},  {nullptr, "ANSI_X3.4-1968", false}, {nullptr, "ISO-8859-1", false},
      {nullptr, "", false},      {"utf-8", "ANSI_X3.4-1968", true},  {"UTF8", "", true},
      {"latin1", "UTF-8", true}, {"ascii", "ANSI_X3.4-1968", false},
  };
  for (const Want& w : wants)
    EXPECT_EQ(WantsUtf8(w.veloxCharset, w.codeset), w.utf8)
        << (w.veloxCharset ? w.veloxCharset : "-") << " " << w.codeset;
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  ScopedEnv ctype("LC_CTYPE", nullptr);
  ScopedEnv lang("LANG", nullptr);
  const std::pair<const char*, std::string> locales[] = {
      {"C", "ANSI_X3.4-1968"},
      {"C.UTF-8", "UTF-8"},
      {"xx_YY.UTF-8", "UTF-8"},  // named, not installed
      {"xx_YY.ISO-8859-15@euro", "ISO-8859-15"},
  };
  for (const auto& [name, codeset] : locales) {
    ScopedEnv lcAll("LC_ALL", name);
    EXPECT_EQ(LocaleCodeset(), codeset) << name;
  }
  EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before);
}
#endif

// Waits up to ten seconds for the child to stop or end; kills it if it does neither.
bool WaitChild(pid_t child, int options, int& status) {
  for (int i = 0; i < 1000; ++i) {
    const pid_t r = waitpid(child, &status, options | WNOHANG);
    if (r == child) return true;
    if (r < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return false;
}

#if VELOX_HAVE_VTERM
// Whether the terminal has an alternate screen or ignores it (GNU screen's default), it is
// left clean: what was drawn cleared away, default colours, the cursor on the last row; the
// same after a suspend. With an alternate screen the shell's screen comes back as it was.
TEST(TerminalConsole, LeavesEveryTerminalClean) {
  for (bool alternate : {true, false}) {
    for (bool suspend : {false, true}) {
      Pty pty(25, 80);
      testing::Emulator emu(25, 80, alternate);
      emu.Feed("$ velox\r\n");  // the shell before
      auto draw = [](TerminalConsole& console) {
        for (int col = 1; col <= 80; ++col) console.screen().Put(12, col, Cell{205, 0x1E});
        console.SetCursor(13, 40);
        console.Present();
      };
      pid_t child = -1;
      if (suspend) {
        child = pty.Fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          setpgid(0, 0);  // a group of its own with its parent outside, which job control may stop
          auto console = TerminalConsole::Open(On(pty));
          draw(*console);
          raise(SIGTSTP);
          console->Present();  // given back, then stopped
          _exit(0);
        }
        int status = 0;
        ASSERT_TRUE(WaitChild(child, WUNTRACED, status));
        EXPECT_TRUE(WIFSTOPPED(status));
      } else {
        auto console = TerminalConsole::Open(On(pty));
        draw(*console);
      }
      ASSERT_TRUE(pty.WaitFor("\x1b[?1049l"));
      const std::string what = std::string(alternate ? "alternate" : "no alternate") +
                               (suspend ? ", after a suspend" : "");
      // Before the alternate screen is left: cleared, the cursor on the last row.
      const std::string out = pty.output();
      const std::size_t leave = out.rfind("\x1b[?1049l");
      emu.Feed(out.substr(0, leave));
      for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowText(emu, row), "") << what << " " << row;
      EXPECT_EQ(emu.cursorRow(), 25) << what;
      EXPECT_EQ(emu.cursorCol(), 1) << what;
      // Then the shell's next character is in the default colours, on a screen that shows
      // nothing of the program (with an alternate screen: the shell's screen again).
      emu.Feed(out.substr(leave));
      emu.Feed("x");
      const int xRow = emu.cursorRow();
      for (int row = 1; row <= 25; ++row) {
        const std::string want = row == xRow ? "x" : alternate && row == 1 ? "$ velox" : "";
        EXPECT_EQ(RowText(emu, row), want) << what << " row " << row;
      }
      if (alternate) {
        EXPECT_EQ(xRow, 2) << what;  // where the shell was
      }
      const testing::EmuCell x = emu.Cell(xRow, 1);
      EXPECT_EQ(x.fg, -1) << what;
      EXPECT_EQ(x.bg, -1) << what;
      EXPECT_FALSE(x.bold) << what;
      EXPECT_TRUE(emu.cursorVisible()) << what;
      if (child > 0) {
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
      }
    }
  }
}
#endif

// In a child process: suspend and resume, and the crash path.
TEST(TerminalConsole, SuspendRestoresAndResumeReentersRawMode) {
  Pty pty(25, 80);
  const pid_t child = pty.Fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setpgid(0, 0);  // a group of its own with its parent outside, which job control may stop
    try {
      auto console = TerminalConsole::Open(On(pty));
      const std::string key = console->ReadKey();
      console.reset();
      _exit(key == "q" ? 0 : 1);
    } catch (...) {
      _exit(2);
    }
  }
  ASSERT_TRUE(Pty::WaitUntil([&] { return pty.Raw(); }));
  kill(child, SIGTSTP);
  int status = 0;
  ASSERT_TRUE(WaitChild(child, WUNTRACED, status));
  EXPECT_TRUE(WIFSTOPPED(status));
  EXPECT_FALSE(pty.Raw());
  pty.Send("q");         // typed while stopped: kept for the program
  kill(child, SIGCONT);  // raw mode again, "q" read and given back quicker than seen here
  pty.Send("z");         // a wrong key, so that a lost "q" fails instead of hanging
  ASSERT_TRUE(WaitChild(child, 0, status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_FALSE(pty.Raw());
  // Raw mode and the alternate screen entered once at the start and once on resume. The
  // reader thread may still be taking the last of the output: wait for the final leave.
  auto entered = [&] {
    const std::string out = pty.output();
    int n = 0;
    for (std::size_t at = out.find("\x1b[?1049h"); at != std::string::npos;
         at = out.find("\x1b[?1049h", at + 1))
      ++n;
    return n;
  };
  auto leftAfterResume = [&] {
    const std::string out = pty.output();
    const std::size_t resumed = out.rfind("\x1b[?1049h");
    return resumed != std::string::npos && out.find("\x1b[?1049l", resumed) != std::string::npos;
  };
  EXPECT_TRUE(Pty::WaitUntil([&] { return entered() >= 2 && leftAfterResume(); }));
  EXPECT_EQ(entered(), 2);
}

TEST(TerminalConsole, CrashRestoresTheTerminal) {
  for (int sig :
       {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ, SIGQUIT}) {
    Pty pty(25, 80);
    const pid_t child = pty.Fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit noCore{0, 0};  // the crash must not leave a core file behind
      setrlimit(RLIMIT_CORE, &noCore);
      auto console = TerminalConsole::Open(On(pty));
      console->Present();
      raise(sig);
      _exit(3);
    }
    int status = 0;
    ASSERT_TRUE(WaitChild(child, 0, status));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig << " " << status;
    EXPECT_FALSE(pty.Raw()) << sig;
    EXPECT_TRUE(pty.WaitFor("\x1b[?1049l")) << sig;
  }
}

// Recurses until the stack runs out (`limit` is never reached).
int Deeper(int depth, int limit) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth < limit) return Deeper(depth + 1, limit) + frame[0];
  return frame[0];
}

TEST(TerminalConsole, StackOverflowRestoresTheTerminal) {
  Pty pty(25, 80);
  const pid_t child = pty.Fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const rlimit stack{1 << 20, 1 << 20};  // a small stack overflows quickly
    setrlimit(RLIMIT_STACK, &stack);
    auto console = TerminalConsole::Open(On(pty));
    console->Present();
    volatile int limit = 1 << 30;
    _exit(Deeper(0, limit) == 0 ? 3 : 4);
  }
  int status = 0;
  ASSERT_TRUE(WaitChild(child, 0, status));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
  EXPECT_FALSE(pty.Raw());
  EXPECT_TRUE(pty.WaitFor("\x1b[?1049l"));
}

// A second ending signal while the first has not been acted on (the program is busy or a
// write is stalled) restores the terminal and ends with that signal at once.
TEST(TerminalConsole, SecondEndingSignalEndsAtOnce) {
  const int pairs[][2] = {{SIGINT, SIGINT},   {SIGTERM, SIGHUP},   {SIGHUP, SIGTERM},
                          {SIGUSR1, SIGUSR1}, {SIGALRM, SIGRTMIN}, {SIGRTMAX, SIGPIPE}};
  for (const auto& pair : pairs) {
    Pty pty(25, 80);
    const pid_t child = pty.Fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto console = TerminalConsole::Open(On(pty));
      console->Present();
      raise(pair[0]);  // noted; acted on at the next console call, which never comes
      if (!pty.Raw()) _exit(4);
      raise(pair[1]);
      _exit(3);
    }
    int status = 0;
    ASSERT_TRUE(WaitChild(child, 0, status));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == pair[1]) << pair[1] << " " << status;
    EXPECT_FALSE(pty.Raw()) << pair[1];
    EXPECT_TRUE(pty.WaitFor("\x1b[?1049l")) << pair[1];
  }
}

// One ending signal while the program waits on a terminal that stopped reading (its output
// is full): the process ends by it, with the terminal's settings given back, and neither the
// stalled write, the bytes that give the terminal back nor the message on standard error
// (the same terminal) hold it up. The child runs the way out of the main line.
TEST(TerminalConsole, EndingSignalEndsWhileTheTerminalDoesNotRead) {
  for (int sig : {SIGTERM, SIGHUP}) {
    Pty pty(25, 80);
    ASSERT_TRUE(pty.StopReadingAndFill());
    const pid_t child = pty.Fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int tty = open(pty.path().c_str(), O_RDWR | O_NOCTTY);
      dup2(tty, STDERR_FILENO);
      int endSignal = 0;
      std::string message;
      {
        auto console = TerminalConsole::Open(On(pty));
        try {
          // Redraws of the whole screen.
          for (int i = 0;; ++i) {
            for (int row = 1; row <= kScreenRows; ++row)
              for (int col = 1; col <= kScreenCols; ++col)
                console->screen().Put(row, col,
                                      Cell{static_cast<std::uint8_t>('A' + i % 26),
                                           static_cast<std::uint8_t>(0x10 + i % 7)});
            console->Present();
          }
        } catch (const InputClosed& closed) {
          message = closed.what();
        }
        endSignal = console->endSignal();
      }
      SayBeforeEnding("velox: " + message + "\n");
      EndBySignal(endSignal);
    }
    // Raw mode is set before the first write, which waits.
    EXPECT_TRUE(Pty::WaitUntil([&] { return pty.Raw(); }));
    kill(child, sig);
    int status = 0;
    ASSERT_TRUE(WaitChild(child, 0, status)) << "still running after " << sig;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig << " " << status;
    EXPECT_FALSE(pty.Raw()) << sig;
  }
}

// The whole way out by a signal sent while the program waits for a key, in a child process
// as the main line does it: the terminal given back, the message shown, then the process
// ended by that same signal.
TEST(TerminalConsole, EndingSignalEndsTheProcessByItselfWithTheTerminalGivenBack) {
  for (const EndingSignal& e : EndingSignalTable()) {
    Pty pty(25, 80);
    const pid_t child = pty.Fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int endSignal = 0;
      std::string message;
      {
        auto console = TerminalConsole::Open(On(pty));
        try {
          console->ReadKey();
          _exit(3);
        } catch (const InputClosed& closed) {
          message = closed.what();
        }
        endSignal = console->endSignal();
      }
      const int tty = open(pty.path().c_str(), O_WRONLY | O_NOCTTY);
      message = "velox: " + message + "\r\n";
      [[maybe_unused]] ssize_t n = write(tty, message.data(), message.size());
      close(tty);
      EndBySignal(endSignal);
    }
    ASSERT_TRUE(Pty::WaitUntil([&] { return pty.Raw(); })) << e.sig;
    kill(child, e.sig);
    int status = 0;
    ASSERT_TRUE(WaitChild(child, 0, status)) << e.sig;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == e.sig) << e.sig << " " << status;
    EXPECT_FALSE(pty.Raw()) << e.sig;
    const std::string said = "velox: VELOX was ended by " + (e.name.empty() ? "SIG" : e.name);
    ASSERT_TRUE(pty.WaitFor(said)) << e.sig;
    // Given back before the message.
    EXPECT_LT(pty.output().find("\x1b[?1049l"), pty.output().find(said)) << e.sig;
  }
}

}  // namespace
}  // namespace velox
