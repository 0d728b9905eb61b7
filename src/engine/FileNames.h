#pragma once
// File names, paths and the data-file list: PC paths cut into drive, directory, name and
// extension, qualified against the current drive and directory, and the list of the case
// files of the current directory that the project screen shows. Everything asks the
// host's disk services (files/Host.h); nothing here opens a file.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "model/FaultPlace.h"
#include "files/Host.h"

namespace velox {

// The four parts of a file name with its drive and folder, in upper case: "C:", "\DATA\", "COMPR" (at most
// 8 characters) and ".VX" (at most 4, with its dot). Leading and trailing blanks are
// removed first; "." and ".." are a directory alone.
struct PathParts {
  std::string drive, dir, name, ext;
};
PathParts SplitPath(const std::string& path);

// The drive number of "C:" (1 = A), the current drive's for an empty text, -1 for a text
// that is not a letter of the host and a colon.
int DriveNumber(Host& host, const std::string& driveSpec);

// The current directory of `drive` (1 = A, 0 the current drive) as "C:\WORK\" or "C:\",
// in upper case; empty when the drive has none.
std::string CurrentDir(Host& host, int drive);

// 1 for a directory, 0 for any other existing file, the host's error number negated when the
// path cannot be examined.
int PathKind(Host& host, const std::string& path);

// The qualify errors.
enum QualifyError : int { kQualifyDone = 0, kQualifyBadDrive = 1, kQualifyBadPath = 2 };

// The full drive, directory, name and extension of `path` in upper case: blanks removed, a
// directory given a backslash, drive and relative directory taken from the current ones,
// the defaults for a missing name and extension, "\.\" dropped and "\X\..\" folded. Sets
// `full` and returns kQualifyDone, or returns kQualifyBadDrive (a drive the host does not
// have) or kQualifyBadPath (a ".." that climbs above the root) and leaves `full` alone.
int QualifyPath(Host& host, const std::string& path, const std::string& defaultName,
                const std::string& defaultExt, std::string& full);

// A directory search: a non-empty pattern starts one (find first), an empty one continues
// the last (find next). Returns the host's error number, 0 when a file was found, whose
// name is then in `name`; otherwise `name` keeps what it held.
int FindFile(Host& host, const std::string& pattern, int attributes, std::string& name);

// The case files of the current directory, for the project screen.
struct DataFileList {
  static constexpr int kSlots = 28;      // room of the list window
  static constexpr int kMaxListed = 23;  // names the listing collects at most
  std::string dataFileMask;
  std::array<std::string, kSlots + 1> fileList{};  // slot 0 unused
  std::int16_t fileListCount = 0;                  // names to show, slots 1 to count
  std::int16_t fileListStored = 0;                 // the slot the last name went to
  // "Invalid drive name" or "Invalid path name" when the last listing
  // stopped on one; empty otherwise.
  std::string message;
};

// Asked while the names are collected: true when the user typed a key meanwhile (the caller
// takes the key and drops it).
using KeyWaiting = std::function<bool()>;

// Lists the files that match `mask` in `list`: at most 23 names in the host's order. A key
// typed while the names are collected ends the listing. A bad drive or a path above the
// root sets the message and leaves fileListCount as it was.
void ListDataFiles(Host& host, const KeyWaiting& keyWaiting, const std::string& mask,
                   DataFileList& list);

// The extension of the case files and the name a case without one is saved under.
inline constexpr char kCaseFileExt[] = ".VX";
inline constexpr char kDefaultCaseName[] = "COMPR";

// Whether `name` (blanks at either end removed) is a case name: not empty, and no "/", no
// "." (".VX" is added to it), none of * ? \ : and the double quote, and no control
// character (below 32, or 127). Case names are text of the screens, in code page 437. The
// data-file list shows every file of a case name (Host.h, ShortName), blanks in it included.
bool IsCaseName(const std::string& name);

// The case name of a file name from the system (UTF-8): the name without its ".VX" extension
// (in any letter case), in code page 437 as the record holds its texts; empty when the file
// name is no case name (at most 8 characters of code page 437 and ".VX").
std::string CaseNameOf(const std::string& path);

// `name` without a final ".VX" in any letter case (blanks after it ignored): the file list
// shows the names with their extension, so "COMPR.VX" typed is the case COMPR, and a case
// saved under either name is the same file, whose first line says COMPR. Only one ".VX" is
// the extension: a name whose rest is no case name ("B.VX.VX", a name with a dot) is
// returned as it is, as is any other name.
std::string WithoutCaseFileExt(const std::string& name);

// Whether a typed file name may name a case file in the current folder: a case name, or a
// case name and ".VX".
bool IsCaseFileName(const std::string& name);

// The system's name (UTF-8) of the file of the case named `caseFileName` (code page 437):
// the case name without ".VX" (WithoutCaseFileExt) and blanks at either end, the letters a
// to z in upper case, and ".VX" ("compr" and "compr.vx" are "COMPR.VX", "\x81\x82" (üé)
// is "üé.VX"; the file services find it whatever the case of a to z on the disk). Only the
// letters a to z have a letter case here, in names as everywhere in the program: "üé" and
// "ÜÉ" are two names. A name that IsCaseFileName refuses throws RunTimeError
// kErrBadFileName (52) at `place`, before anything is opened.
std::string CaseFilePath(const std::string& caseFileName, FaultPlace place);

}  // namespace velox
