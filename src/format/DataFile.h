#pragma once
// The data file text shared by the gas database and the case files: 8-bit characters in
// lines ended by CR LF, texts between double quotes, numbers as number text.
#include <cstdint>
#include <string>
#include <string_view>

namespace velox {

class DataFileWriter {
 public:
  // Items on one line are separated by a single comma.
  void Text(std::string_view text);    // between double quotes, nothing escaped
  void Number(double value);           // NumberText
  void EndLine();                      // CR LF
  const std::string& bytes() const { return out_; }

 private:
  void Separate();
  std::string out_;
  bool lineStarted_ = false;
};

// Reads items by the reading rules: blanks before an item are skipped, a line end (CR LF,
// lone CR or lone LF) ends an item, quoted texts run to the next quote, an unquoted text to
// the next comma or line end, a number to the next comma, blank or line end; one comma after
// an item is skipped; an item holds at most 255 characters; Ctrl-Z ends the file.
// A missing item or a number that does not convert throws RunTimeError with
// kErrDamagedDataFile; `place` identifies the file being read.
class DataFileReader {
 public:
  DataFileReader(std::string_view bytes, std::uint32_t place, std::string name = {});
  std::string ReadText();
  double ReadNumber();
  // A count: a number rounded to the nearest whole number.
  long ReadCount();
  // True when nothing but blanks and line ends is left.
  bool AtEnd();

 private:
  [[noreturn]] void Damaged(const std::string& why) const;
  void SkipBlanks();
  void SkipSeparator();
  bool AtLineEnd() const;
  std::string_view data_;
  std::size_t pos_ = 0;
  std::uint32_t place_;
  std::string name_;
};

}  // namespace velox
