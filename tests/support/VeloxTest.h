#pragma once
// The test kit shared by the unit tests, the scenario tests and the benchmarks.
//
// Each part needs only the layers it names, so every test program can include this one
// header: a part whose layer the program does not link is left out (the layer's headers are
// not on that program's include path). The GoogleTest parts are left out where
// VELOX_TESTKIT_NO_GTEST is defined (the benchmarks).
//
//   Files (always):          ReadFile, WriteFile, DeliveredDatabase, TempFolder, FileSizeLimit
//   Text (always):           TextDiff, JoinCrLf; CrLfLines (GoogleTest)
//   Run-time errors (model): CatchRunTimeError, ExpectRunTimeError
//   Screens (picture):       Rect, kWholeScreen, WindowText, ExpectWindowText, Cells,
//                            ExpectCells, AttrText
//   Ui (input):              TestUi
//   Fixtures (GoogleTest):   TempFolderTest, UiTest
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/RunTimeError.h"

#if __has_include("picture/CellScreen.h")
#define VELOX_TESTKIT_SCREENS 1
#include "picture/CellScreen.h"
#include "format/Cp437.h"
#endif

#if __has_include("terminal/Console.h")
#include "terminal/Console.h"
#include "terminal/VirtualConsole.h"
#endif

#if __has_include("input/Ui.h")
#define VELOX_TESTKIT_UI 1
#include "input/Ui.h"
#endif

#ifndef VELOX_TESTKIT_NO_GTEST
#include <gtest/gtest.h>
#endif

namespace velox::testkit {

// ---- Files -----------------------------------------------------------------------------

// The whole file as bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes `bytes` as the whole file (created or truncated).
inline void WriteFile(const std::filesystem::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The gas database the program is delivered with.
inline std::filesystem::path DeliveredDatabase() {
  return std::filesystem::path(VELOX_SOURCE_DIR) / "data" / "VELOX4.DTA";
}

// While alive: a fresh folder under `base` (/tmp unless told) is the current directory. The
// old current directory comes back and the folder is removed with all it holds at the end.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag = "test", const std::string& base = "/tmp")
      : old_(std::filesystem::current_path()) {
    std::string tmpl = base + "/velox-" + tag + "-XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + tmpl);
    path_ = tmpl;
    std::filesystem::current_path(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Copies the delivered gas database into the folder, as `as`.
  void CopyDelivered(const std::string& as = "VELOX4.DTA") const {
    std::filesystem::copy_file(DeliveredDatabase(), path_ / as);
  }

 private:
  std::filesystem::path old_, path_;
};

// While alive, no file of this process can grow past `bytes`: a write beyond the limit fails
// with EFBIG as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

// ---- Text -----------------------------------------------------------------------------

// The lines in which two texts differ, each shown as expected and actual between bars so
// that trailing blanks show; empty when the texts are the same.
inline std::string TextDiff(const std::string& actual, const std::string& expected) {
  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      out.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return out;
  };
  if (actual == expected) return {};
  const std::vector<std::string> a = lines(actual), e = lines(expected);
  std::string diff;
  for (std::size_t i = 0; i < std::max(a.size(), e.size()); ++i) {
    const std::string* ai = i < a.size() ? &a[i] : nullptr;
    const std::string* ei = i < e.size() ? &e[i] : nullptr;
    if (ai && ei && *ai == *ei) continue;
    diff += "line " + std::to_string(i + 1) + "\n  expected: " + (ei ? "|" + *ei + "|" : "(none)") +
            "\n  actual:   " + (ai ? "|" + *ai + "|" : "(none)") + "\n";
  }
  if (diff.empty()) diff = "the texts differ only in their line ends\n";
  return diff;
}

// The lines joined, each ending in CR LF (the line end of the data files and reports).
inline std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

#ifndef VELOX_TESTKIT_NO_GTEST
// The lines of a text whose every line ends in CR LF, without their CR LF; a test failure
// at the caller's line when the text does not end with one.
inline std::vector<std::string> CrLfLines(
    const std::string& bytes, std::source_location where = std::source_location::current()) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  if (start != bytes.size())
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "the text does not end with CR LF: " << bytes.size() - start << " bytes after the last";
  return lines;
}
#endif

// ---- Run-time errors -------------------------------------------------------------------

// The run-time error that `call` throws; empty when it returns normally.
template <class Call>
std::optional<RunTimeError> CatchRunTimeError(Call&& call) {
  try {
    std::forward<Call>(call)();
  } catch (const RunTimeError& e) {
    return e;
  }
  return std::nullopt;
}

#ifndef VELOX_TESTKIT_NO_GTEST
// A test failure at the caller's line unless `call` throws a run-time error of `type`.
// Returns the error when it has that type (for checks of its place and detail), else empty:
//   if (auto e = ExpectRunTimeError(kErrDiskFull, [&] { Save(); })) EXPECT_EQ(e->place(), 7u);
template <class Call>
std::optional<RunTimeError> ExpectRunTimeError(
    int type, Call&& call, std::source_location where = std::source_location::current()) {
  std::optional<RunTimeError> e = CatchRunTimeError(std::forward<Call>(call));
  if (!e) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "expected run-time error " << type << ", none was raised";
    return std::nullopt;
  }
  if (e->type() != type) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "expected run-time error " << type << ", got " << e->type() << " (" << e->what() << ")";
    return std::nullopt;
  }
  return e;
}
#endif

// ---- Screens ---------------------------------------------------------------------------

#ifdef VELOX_TESTKIT_SCREENS
// A rectangle of the cell screen: top row and left column (1-based), height and width, in
// the order OpenWindow takes them.
struct Rect {
  int row, col, height, width;
};
inline constexpr Rect kWholeScreen{1, 1, kScreenRows, kScreenCols};

// The characters of the rectangle as UTF-8, one line per row, each line ending in '\n'
// (trailing blanks kept), so that a screen is checked against one literal picture:
//   EXPECT_EQ(WindowText(s, {5, 1, 3, 6}),
//             "╔════╗\n"
//             "║ OK ║\n"
//             "╚════╝\n");
inline std::string WindowText(const CellScreen& s, Rect r) {
  std::string text;
  for (int row = r.row; row < r.row + r.height; ++row) {
    for (int col = r.col; col < r.col + r.width; ++col) text += Cp437ToUtf8(s.Get(row, col).ch);
    text += '\n';
  }
  return text;
}

// The characters of `width` cells of row `row` from column `col`, as the code page 437
// bytes the screen holds (no line end); for a field or a value, where WindowText is too much.
inline std::string Cells(const CellScreen& s, int row, int col, int width) {
  std::string bytes;
  for (int c = col; c < col + width; ++c) bytes += static_cast<char>(s.Get(row, c).ch);
  return bytes;
}

#ifndef VELOX_TESTKIT_NO_GTEST
// A test failure at the caller's line, with the lines that differ, unless the rectangle
// shows `picture` (WindowText's form: one line per row, each ending in '\n').
inline void ExpectWindowText(const CellScreen& s, Rect r, const std::string& picture,
                             std::source_location where = std::source_location::current()) {
  const std::string diff = TextDiff(WindowText(s, r), picture);
  if (!diff.empty())
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "the screen rectangle at row " << r.row << ", column " << r.col << " (" << r.height
        << " x " << r.width << ") is not the picture:\n"
        << diff;
}

// A test failure at the caller's line unless row `row` shows `text` (code page 437 bytes)
// from column `col`.
inline void ExpectCells(const CellScreen& s, int row, int col, std::string_view text,
                        std::source_location where = std::source_location::current()) {
  const std::string shown = Cells(s, row, col, static_cast<int>(text.size()));
  if (shown != text)
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "row " << row << ", column " << col << " shows\n  |" << shown << "|\nnot\n  |" << text
        << "|";
}
#endif

// The attributes of the rectangle as a picture in the same shape: each cell shows the letter
// the legend gives its attribute, '?' for an attribute the legend does not name.
//   EXPECT_EQ(AttrText(s, {5, 1, 2, 4}, {{48, 'h'}, {176, 'B'}}), "hhhh\nhBBh\n");
inline std::string AttrText(const CellScreen& s, Rect r,
                            std::initializer_list<std::pair<int, char>> legend) {
  std::string text;
  for (int row = r.row; row < r.row + r.height; ++row) {
    for (int col = r.col; col < r.col + r.width; ++col) {
      char letter = '?';
      for (const auto& [attr, mark] : legend)
        if (attr == s.Get(row, col).attr) letter = mark;
      text += letter;
    }
    text += '\n';
  }
  return text;
}
#endif

// ---- Ui --------------------------------------------------------------------------------

#ifdef VELOX_TESTKIT_UI
// A Ui on a virtual console (ready once constructed: window stack set up, key strings made,
// the normal colour current), with the console's snapshots at hand.
struct TestUi {
  // The screen as it was at the script's {Snap:name}.
  const CellScreen& Snap(const std::string& name) const { return con.snap(name).screen; }

  VirtualConsole con;
  Ui ui{con};
};
#endif

// ---- Fixtures --------------------------------------------------------------------------

#ifndef VELOX_TESTKIT_NO_GTEST
// Each test runs in a fresh temporary folder as the current directory (see TempFolder).
class TempFolderTest : public ::testing::Test {
 protected:
  void CopyDelivered(const std::string& as = "VELOX4.DTA") const { folder_.CopyDelivered(as); }

  TempFolder folder_;
  const std::filesystem::path dir_ = folder_.path();
};

#ifdef VELOX_TESTKIT_UI
// Each test gets a fresh TestUi: members con and ui, and Snap.
class UiTest : public ::testing::Test, protected TestUi {};
#endif
#endif

}  // namespace velox::testkit
