#pragma once
// The data file text shared by the gas database and the case files: 8-bit characters in
// lines ended by CR LF, texts between double quotes, numbers as number text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velox {

// The longest item the reader takes.
inline constexpr std::size_t kMaxDataItem = 255;

class DataFileWriter {
 public:
  // `place` is given to the RunTimeError of a value that cannot be written.
  explicit DataFileWriter(std::uint32_t place = 0) : place_(place) {}
  // Items on one line are separated by a single comma.
  // A text goes between double quotes and is otherwise written as held, except what would
  // make the file unreadable: a double quote becomes an apostrophe, a Ctrl-Z (which ends a
  // file) a blank, and only the first 255 characters are written.
  void Text(std::string_view text);
  // NumberText. A value that is not finite throws RunTimeError kErrOverflow (infinity) or
  // kErrIllegalFunctionCall (NaN) before anything is written, so no unreadable file is made.
  void Number(double value);
  void EndLine();  // CR LF
  const std::string& bytes() const { return out_; }

 private:
  void Separate();
  std::string out_;
  bool lineStarted_ = false;
  std::uint32_t place_;
};

// Reads items by the reading rules: blanks and line ends before an item are skipped, a line
// end (CR LF, lone CR or lone LF) ends an item, quoted texts run to the next quote, an
// unquoted text to the next comma or line end, a number to the next comma, blank or line
// end; after an item, blanks and one comma or one line end are skipped; an item holds at
// most 255 characters; Ctrl-Z ends the file.
// A quoted text without its closing quote runs to the end of the file (line ends at the very
// end are not part of it); it makes the file damaged only when more items are read after it.
// A missing item, an empty number (",,"), a number that does not convert, an item longer
// than 255 characters or a count outside -32768 to 32767 throws RunTimeError with
// kErrDamagedDataFile; `place` identifies the file being read and `name` is named in the
// error's detail, with the line of the fault.
class DataFileReader {
 public:
  DataFileReader(std::string_view bytes, std::uint32_t place, std::string name = {});
  std::string ReadText();
  double ReadNumber();
  // A count: a number rounded to the nearest whole number (halves away from zero).
  long ReadCount();
  // True when nothing but blanks and line ends is left.
  bool AtEnd() const;
  // Throws the damaged-file error for the item read last (a value the reader took but its
  // caller cannot use), naming the line where that item starts.
  [[noreturn]] void RefuseLastItem(const std::string& why);

 private:
  [[noreturn]] void Damaged(const std::string& why) const;
  void SkipToItem();
  void SkipSeparator();
  bool IsLineEnd(std::size_t at) const;
  void CheckLength(std::size_t length) const;
  std::string_view data_;
  std::size_t pos_ = 0;
  std::size_t lastItem_ = 0;  // where the item read last starts
  std::uint32_t place_;
  std::string name_;
};

}  // namespace velox
