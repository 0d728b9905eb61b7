#pragma once
// The host's disk services in the form the file-name routines ask for them, as a PC offers
// them: the current drive and the number of drive letters, the current directory of a
// drive, the attributes of a file, a directory search with the PC's wildcard rules, and
// today's date. Paths are PC paths: a drive letter and a colon, backslashes between the
// directories. Names are in code page 437, as the screens show them. Errors are the PC's
// numbers (HostError).
//
// LinuxHost is the real host: one drive, C:, whose root is "/"; the current directory is
// the working directory written with backslashes. The system's names are UTF-8: a PC name
// goes to the system in UTF-8 and a system name comes back in code page 437, and a name
// that has no code page 437 form (or is no valid UTF-8) is not found by a search. FakeHost (FakeHost.h) is a PC of any
// shape for the tests.
#include <string>
#include <string_view>
#include <vector>

namespace velox {

enum HostError : int {
  kHostOk = 0,
  kHostFileNotFound = 2,
  kHostPathNotFound = 3,
  kHostInvalidDrive = 15,
  kHostNoMoreFiles = 18,
};

// File attribute bits.
inline constexpr int kAttrDirectory = 0x10;

class Host {
 public:
  virtual ~Host() = default;
  // The current drive, 0 = A.
  virtual int CurrentDrive() = 0;
  // The number of drive letters (the last valid letter is 'A' + count - 1).
  virtual int DriveCount() = 0;
  // The current directory of `drive` (1 = A) without drive and leading backslash ("" at the
  // root, "WORK\DATA" below it), as the system spells it. False when the drive has none.
  virtual bool GetCurrentDir(int drive, std::string& dir) = 0;
  // kHostOk and the attributes of the file or directory `path`, or an error number.
  virtual int FileAttributes(const std::string& path, int& attributes) = 0;
  // Starts a search for `pattern` (a path whose last part may hold the wildcards * and ?).
  // Ordinary files are found always, directories only when `attributes` has
  // kAttrDirectory. kHostOk and the first name, in the 8.3 form in upper case with a dot
  // before the extension ("COMPR.VX"), or an error: kHostNoMoreFiles when nothing matches,
  // kHostPathNotFound when the directory does not exist.
  virtual int FindFirst(const std::string& pattern, int attributes, std::string& name) = 0;
  // The next name of the last search, or kHostNoMoreFiles.
  virtual int FindNext(std::string& name) = 0;
  // Today's date as mm-dd-yyyy.
  virtual std::string Today() = 0;
};

// The 8.3 form of a system file name (UTF-8) in code page 437, the letters a to z in upper
// case: a stem of 1 to 8 characters, and a dot and an extension of 1 to 3 characters when it
// has one ("compr.vx" is "COMPR.VX", "üé.vx" is "üé.VX"). False for a name the PC cannot
// hold: no valid UTF-8 or a character outside code page 437, a longer stem or extension, a
// second dot, a name that starts or ends with a dot, a blank at either end of the stem or
// the extension, a control character (or a character that code page 437 shows for one, as
// ☺ or ⌂) or one of " * / : ? \. Blanks inside a name and + , ; < = > [ ] | are kept, so
// that every case file the program saves (engine/FileNames.h, IsCaseName) is listed.
bool ShortName(std::string_view name, std::string& shortName);

// Whether the 8.3 name matches the pattern by the PC's rules: pattern and name are each cut
// into a stem of 8 and an extension of 3 places padded with blanks; "?" matches any
// character or none, "*" fills the rest of its part with "?", and the letters a to z match
// without regard to case. "*.VX" matches "COMPR.VX" but not "COMPR.VXX" or "COMPR"; "*.*" matches
// every name.
bool WildcardMatch(std::string_view pattern, std::string_view name);

class LinuxHost : public Host {
 public:
  static constexpr int kDrive = 2;  // C:

  int CurrentDrive() override { return kDrive; }
  // A, B and C; only C has a directory.
  int DriveCount() override { return kDrive + 1; }
  bool GetCurrentDir(int drive, std::string& dir) override;
  int FileAttributes(const std::string& path, int& attributes) override;
  // The names are those of the directory that have an 8.3 form (DosName), sorted, each once
  // (compr.vx and COMPR.VX are one name). A pattern whose directory is the current one is
  // searched in the working directory itself.
  int FindFirst(const std::string& pattern, int attributes, std::string& name) override;
  int FindNext(std::string& name) override;
  std::string Today() override;

  // The system path of a PC path, or an error number: C: or no drive, a backslash after it
  // for a path from the root ("/"), otherwise from the working directory; each directory and
  // the last part in UTF-8, matched without regard to the case of a to z. kHostPathNotFound when a directory on
  // the way is missing, kHostFileNotFound when only the last part is.
  int SystemPath(std::string_view pcPath, std::string& path) const;

 private:
  std::vector<std::string> found_;
  std::size_t next_ = 0;
};

}  // namespace velox
