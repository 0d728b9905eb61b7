#include "terminal/TerminalSize.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <vector>

#include "terminal/Console.h"

namespace velox {
namespace {

std::string SizeRequest(int rows, int cols) {
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t";
}

}  // namespace

TerminalSize::TerminalSize(int fd) : fd_(fd) {
  Read();
  startRows_ = rows_;
  startCols_ = cols_;
}

bool TerminalSize::Read() {
  winsize ws{};
  const int oldRows = rows_, oldCols = cols_;
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows_ = ws.ws_row;
    cols_ = ws.ws_col;
  } else {
    rows_ = kScreenRows;
    cols_ = kScreenCols;
  }
  return rows_ != oldRows || cols_ != oldCols;
}

bool TerminalSize::fits() const {
  return rows_ >= kScreenRows && cols_ >= kScreenCols;
}

std::string TerminalSize::GrowRequest() {
  if (fits()) return {};
  asked_ = true;
  return SizeRequest(std::max(rows_, kScreenRows), std::max(cols_, kScreenCols));
}

std::string TerminalSize::ShrinkBack() const {
  return asked_ ? SizeRequest(startRows_, startCols_) : std::string();
}

namespace {

// `sentences` broken over lines of at most `width` characters: whole sentences on a line
// where they fit, else between words. `cut` tells whether a word wider than a line had to be
// cut short.
std::vector<std::string> WrapSentences(const std::vector<std::string>& sentences,
                                       std::size_t width, bool& cut) {
  std::vector<std::string> lines;
  std::string line;
  cut = false;
  // Adds `text` to the line when it fits there, else starts a new line with it.
  auto add = [&](const std::string& text) {
    if (line.empty()) {
      line = text;
    } else if (line.size() + 1 + text.size() <= width) {
      line += ' ' + text;
    } else {
      lines.push_back(line);
      line = text;
    }
  };
  for (const std::string& sentence : sentences) {
    if (line.size() + 1 + sentence.size() <= width || sentence.size() <= width) {
      add(sentence);
      continue;
    }
    std::size_t at = 0;
    while (at < sentence.size()) {
      std::size_t end = sentence.find(' ', at);
      if (end == std::string::npos) end = sentence.size();
      if (end - at > width) cut = true;
      add(sentence.substr(at, std::min(end - at, width)));
      at = end + 1;
    }
  }
  lines.push_back(line);
  return lines;
}

}  // namespace

std::string TerminalSize::TooSmallMessage() const {
  const std::size_t width = static_cast<std::size_t>(std::max(cols_, 1));
  const std::size_t rows = static_cast<std::size_t>(std::max(rows_, 1));
  const std::string size = std::to_string(cols_) + " x " + std::to_string(rows_);
  // From the fullest wording to the shortest: the first that the terminal shows whole, with
  // no word cut, is taken; a terminal too small for any gets the first rows of the last. Each
  // keeps the terminal's size in it.
  const std::vector<std::vector<std::string>> wordings = {
      {"VELOX needs at least 80 x 25;", "this terminal is " + size + ".", "Please enlarge it."},
      {"VELOX needs 80 x 25;", "this is " + size + ".", "Please enlarge it."},
      {size + ":", "enlarge to 80 x 25."},
      {std::to_string(cols_) + "x" + std::to_string(rows_) + "<80x25"},
      {std::to_string(cols_) + "x" + std::to_string(rows_)},
  };
  std::vector<std::string> lines;
  for (const std::vector<std::string>& wording : wordings) {
    bool cut = false;
    lines = WrapSentences(wording, width, cut);
    if (!cut && lines.size() <= rows) break;
  }
  lines.resize(std::min(lines.size(), rows));
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : "\r\n") + l;
  return out;
}

}  // namespace velox
