#include "printer/Printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "model/RunTimeError.h"
#include "format/Cp437.h"
#include "format/Letters.h"
#include "format/PrinterText.h"
#include "files/NumberedFile.h"

extern char** environ;

namespace velox {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(ErrorType type, const std::string& what, int err = 0) {
  std::string detail = what;
  if (err != 0) detail += ": " + std::string(std::strerror(err));
  throw RunTimeError(type, kPlacePrinter, detail);
}

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Reset(); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes and reports whether the close succeeded (a late write error shows here).
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

// While it lives, a write to a pipe whose reader has gone fails with EPIPE instead of
// ending the program with SIGPIPE; a SIGPIPE raised meanwhile is consumed.
class SigpipeGuard {
 public:
  SigpipeGuard() {
    sigset_t pipeSet;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    sigprocmask(SIG_BLOCK, &pipeSet, &old_);
  }
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;
  ~SigpipeGuard() {
    if (!wasPending_) {
      sigset_t pipeSet;
      sigemptyset(&pipeSet);
      sigaddset(&pipeSet, SIGPIPE);
      timespec zero{0, 0};
      while (sigtimedwait(&pipeSet, nullptr, &zero) == SIGPIPE) {
      }
    }
    sigprocmask(SIG_SETMASK, &old_, nullptr);
  }

 private:
  sigset_t old_;
  bool wasPending_ = false;
};

int MillisLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0) return 0;
  return left.count() > 1000000 ? 1000000 : static_cast<int>(left.count());
}

// Writes everything, waiting for a descriptor that is not ready (O_NONBLOCK) until the
// deadline. Returns 0, ETIMEDOUT or the errno of the failed write.
int WriteAll(int fd, std::string_view bytes, Clock::time_point deadline) {
  bool readyButBusy = false;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      readyButBusy = false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    int ms = MillisLeft(deadline);
    if (ms == 0) return ETIMEDOUT;
    if (readyButBusy) {
      // A device that reports ready but takes nothing (a parallel port driver has no
      // readiness to report): wait a little instead of spinning.
      timespec pause{0, 10 * 1000 * 1000};
      ::nanosleep(&pause, nullptr);
    }
    pollfd p{fd, POLLOUT, 0};
    int r = ::poll(&p, 1, ms);
    if (r < 0 && errno != EINTR) return errno;
    readyButBusy = r > 0;
  }
  return 0;
}

std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The byte offset of code point `k` of s.
std::size_t OffsetOfCodePoint(std::string_view s, std::size_t k) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == k) return i;
      ++n;
    }
  }
  return s.size();
}

// White space at either end removed (a setting or a command's answer).
std::string TrimSpace(std::string_view s) { return Trim(s, " \t\n\v\f\r"); }

constexpr const char* kReportPrefix = "REPORT";
constexpr const char* kTextExt = ".TXT";
constexpr const char* kPdfExt = ".PDF";

// The error of a report file that could not be written: a folder or file system that
// takes no new file is refused as every save is (70 permission denied); every other
// failure is the printer's (57 device I/O error).
ErrorType ReportFileError(int err) {
  return err == EACCES || err == EPERM || err == EROFS ? kErrPermissionDenied : kErrDeviceIO;
}

// A new report file under the first free number, never replacing one.
std::string WriteReportFile(const std::string& directory, const char* ext,
                            std::string_view bytes) {
  return WriteNumberedFile(directory, kReportPrefix, ext, bytes,
                           [](NumberedStep step, const std::string& name, int err) {
                             const ErrorType type = ReportFileError(err);
                             switch (step) {
                               case NumberedStep::kCreate:
                                 Fail(type, "cannot create report file", err);
                               case NumberedStep::kWrite:
                                 Fail(type, "cannot write report file", err);
                               case NumberedStep::kNoFreeName:
                                 Fail(kErrDeviceIO, "no free report file name");
                               case NumberedStep::kName:
                                 break;
                             }
                             Fail(type, "cannot name report file " + name, err);
                           });
}

}  // namespace

std::string FitDestination(std::string_view prefix, std::string_view what, bool keepTail) {
  const std::size_t width = PrinterPort::kDestinationWidth;
  std::size_t total = CodePoints(prefix) + CodePoints(what);
  if (total <= width) return std::string(prefix) + std::string(what);
  std::size_t room = width > CodePoints(prefix) + 3 ? width - CodePoints(prefix) - 3 : 0;
  std::size_t n = CodePoints(what);
  if (keepTail) {
    return std::string(prefix) + "..." +
           std::string(what.substr(OffsetOfCodePoint(what, n - room)));
  }
  return std::string(prefix) + std::string(what.substr(0, OffsetOfCodePoint(what, room))) + "...";
}

// ---- The report files ----

NumberedReportPrinter::NumberedReportPrinter(std::string directory, const char* ext)
    : directory_(std::move(directory)), ext_(ext) {
  if (directory_.empty()) directory_ = ".";
}

std::string NumberedReportPrinter::NextName() const {
  return NextNumberedName(directory_, kReportPrefix, ext_);
}

std::string NumberedReportPrinter::Destination() const {
  std::string name = NextName();
  if (name.empty()) return "No free report file name";
  return FitDestination("Report goes to file ", name, true);
}

std::string NumberedReportPrinter::WriteJob(std::string_view bytes) const {
  return WriteReportFile(directory_, ext_, bytes);
}

ReportFilePrinter::ReportFilePrinter(std::string directory)
    : NumberedReportPrinter(std::move(directory), kTextExt) {}

std::string ReportFilePrinter::RenderText(std::string_view raw) {
  return PrinterStreamText(raw);
}

std::string ReportFilePrinter::End() {
  std::string text = RenderText(job_);
  job_.clear();
  return WriteJob(text);
}

// ---- The PDF report files ----

PdfFilePrinter::PdfFilePrinter(std::string directory)
    : NumberedReportPrinter(std::move(directory), kPdfExt) {}

std::string PdfFilePrinter::End() {
  std::string document;
  document.swap(job_);
  return WriteJob(document);
}

// ---- A device or file ----

DevicePrinter::DevicePrinter(std::string path, std::chrono::milliseconds timeout)
    : path_(std::move(path)), timeout_(timeout) {}

std::string DevicePrinter::Destination() const {
  return FitDestination("Report goes to ", path_, true);
}

std::string DevicePrinter::End() {
  std::string bytes;
  bytes.swap(job_);
  SigpipeGuard guard;
  struct stat st {};
  bool exists = ::stat(path_.c_str(), &st) == 0;
  bool regular = !exists || S_ISREG(st.st_mode);
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
  if (regular) flags |= O_APPEND | O_CREAT;
  Fd fd(::open(path_.c_str(), flags, 0666));
  if (!fd.valid()) Fail(kErrDeviceIO, "cannot open printer " + path_, errno);
  off_t before = 0;
  if (regular && ::fstat(fd.get(), &st) == 0) before = st.st_size;

  int err = WriteAll(fd.get(), bytes, Clock::now() + timeout_);
  if (err == 0 && regular && ::fsync(fd.get()) != 0) err = errno;
  if (err != 0) {
    // A file keeps only its complete earlier jobs.
    if (regular && ::ftruncate(fd.get(), before) == 0) ::fsync(fd.get());
    if (err == ETIMEDOUT) Fail(kErrDeviceTimeout, "printer " + path_ + " is not ready");
    // A parallel port reports a printer out of paper as ENOSPC.
    if (err == ENOSPC && !regular) Fail(kErrOutOfPaper, "printer " + path_ + " is out of paper");
    Fail(kErrDeviceIO, "cannot write to printer " + path_, err);
  }
  if (!fd.Close()) Fail(kErrDeviceIO, "cannot write to printer " + path_, errno);
  return path_;
}

// ---- A command ----

CommandPrinter::CommandPrinter(std::string command, std::chrono::milliseconds timeout)
    : command_(TrimSpace(command)), timeout_(timeout) {}

std::string CommandPrinter::Destination() const {
  return FitDestination("Report goes to command: ", command_, false);
}

namespace {

// Starts `sh -c command` with its standard input from `inRead` and its output and errors to
// `outWrite`, in a process group of its own (so that a time-out ends everything it started),
// with the signals the program handles back at their defaults. Returns its process id.
pid_t SpawnShell(std::string command, const Fd& inRead, const Fd& outWrite) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inRead.get(), 0);
  posix_spawn_file_actions_adddup2(&actions, outWrite.get(), 1);
  posix_spawn_file_actions_adddup2(&actions, outWrite.get(), 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig :
       {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH}) {
    sigaddset(&defaults, sig);
  }
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::string sh = "sh", dashC = "-c";
  char* argv[] = {sh.data(), dashC.data(), command.data(), nullptr};
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) Fail(kErrDeviceIO, "cannot start printer command", rc);
  return pid;
}

// How a printer command took its job.
struct CommandRun {
  int status = 0;       // as waitpid gives it
  bool broken = false;  // it stopped reading (or ended) before it had the whole job
  std::string output;   // the last 4096 bytes of what it said
};

// Writes `bytes` to the command's input while reading what it says, until it has ended and
// its input is closed; past `deadline` it is killed with everything it started and the
// time-out is the error. Both pipes are non-blocking.
CommandRun FeedCommand(pid_t pid, Fd& inWrite, Fd& outRead, std::string_view bytes,
                       Clock::time_point deadline, const std::string& command) {
  CommandRun run;
  std::string_view rest = bytes;
  bool exited = false;
  if (rest.empty()) inWrite.Reset();

  auto drain = [&] {
    char buf[4096];
    while (outRead.valid()) {
      ssize_t n = ::read(outRead.get(), buf, sizeof buf);
      if (n > 0) {
        run.output.append(buf, static_cast<std::size_t>(n));
        if (run.output.size() > 4096) run.output.erase(0, run.output.size() - 4096);
      } else if (n == 0) {
        outRead.Reset();
      } else if (errno != EINTR) {
        if (errno != EAGAIN && errno != EWOULDBLOCK) outRead.Reset();
        return;
      }
    }
  };

  while (true) {
    if (!exited) {
      pid_t w = ::waitpid(pid, &run.status, WNOHANG);
      if (w == pid || (w < 0 && errno == ECHILD)) exited = true;
    }
    if (exited && (!inWrite.valid())) break;
    if (exited && inWrite.valid()) {
      // It ended without reading everything.
      run.broken = true;
      inWrite.Reset();
      break;
    }
    int ms = MillisLeft(deadline);
    if (ms == 0) {
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, &run.status, 0) < 0 && errno == EINTR) {
      }
      Fail(kErrDeviceTimeout, "printer command did not finish: " + command);
    }
    pollfd p[2];
    nfds_t count = 0;
    int inIndex = -1, outIndex = -1;
    if (inWrite.valid()) {
      inIndex = static_cast<int>(count);
      p[count++] = {inWrite.get(), POLLOUT, 0};
    }
    if (outRead.valid()) {
      outIndex = static_cast<int>(count);
      p[count++] = {outRead.get(), POLLIN, 0};
    }
    // The wait is short while the command runs, so that its end is seen promptly even
    // when something it started keeps its output open.
    int n = ::poll(p, count, ms < 20 ? ms : 20);
    if (n < 0 && errno != EINTR) Fail(kErrDeviceIO, "printer command", errno);
    if (n <= 0) continue;
    if (inIndex >= 0 && (p[inIndex].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t w = ::write(inWrite.get(), rest.data(), rest.size());
      if (w > 0) {
        rest.remove_prefix(static_cast<std::size_t>(w));
        if (rest.empty()) inWrite.Reset();
      } else if (w < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
        run.broken = true;
        inWrite.Reset();
      }
    }
    if (outIndex >= 0 && (p[outIndex].revents & (POLLIN | POLLERR | POLLHUP))) drain();
  }
  drain();
  return run;
}

}  // namespace

std::string CommandPrinter::End() {
  std::string bytes;
  bytes.swap(job_);
  if (command_.empty()) Fail(kErrDeviceIO, "no printer command");
  SigpipeGuard guard;

  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0) Fail(kErrDeviceIO, "cannot start printer command", errno);
  Fd inRead(in[0]), inWrite(in[1]);
  if (::pipe2(out, O_CLOEXEC) != 0) Fail(kErrDeviceIO, "cannot start printer command", errno);
  Fd outRead(out[0]), outWrite(out[1]);
  const pid_t pid = SpawnShell(command_, inRead, outWrite);
  inRead.Reset();
  outWrite.Reset();
  ::fcntl(inWrite.get(), F_SETFL, ::fcntl(inWrite.get(), F_GETFL) | O_NONBLOCK);
  ::fcntl(outRead.get(), F_SETFL, ::fcntl(outRead.get(), F_GETFL) | O_NONBLOCK);

  const CommandRun run =
      FeedCommand(pid, inWrite, outRead, bytes, Clock::now() + timeout_, command_);

  std::string said;
  if (!run.output.empty()) {
    // Its last non-empty line.
    std::string t = TrimSpace(run.output);
    std::size_t nl = t.find_last_of("\r\n");
    said = ": " + (nl == std::string::npos ? t : t.substr(nl + 1));
  }
  if (WIFSIGNALED(run.status)) {
    Fail(kErrDeviceIO,
         "printer command ended by signal " + std::to_string(WTERMSIG(run.status)) + said);
  }
  if (WIFEXITED(run.status) && WEXITSTATUS(run.status) != 0) {
    Fail(kErrDeviceIO,
         "printer command failed with status " + std::to_string(WEXITSTATUS(run.status)) + said);
  }
  if (run.broken) Fail(kErrDeviceIO, "printer command stopped reading" + said);
  return "command: " + command_;
}

// ---- The choice ----

std::unique_ptr<PrinterPort> MakePrinterPort(const char* setting) {
  std::string s = setting == nullptr ? std::string() : TrimSpace(setting);
  if (s.empty()) return std::make_unique<ReportFilePrinter>(".");
  if (UpperAscii(s) == "PDF") return std::make_unique<PdfFilePrinter>(".");
  if (s[0] == '|') return std::make_unique<CommandPrinter>(s.substr(1));
  return std::make_unique<DevicePrinter>(s);
}

std::unique_ptr<PrinterPort> MakePrinterPort() {
  return MakePrinterPort(std::getenv("VELOX_PRINTER"));
}

}  // namespace velox
