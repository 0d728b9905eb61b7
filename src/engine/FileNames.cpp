#include "engine/FileNames.h"

#include "files/Files.h"
#include "engine/CaseFile.h"
#include "format/Cp437.h"
#include "format/Letters.h"
#include "model/RunTimeError.h"

namespace velox {
namespace {

// Characters from..to of s, 1-based and inclusive; empty when to < from.
std::string Chars(const std::string& s, int from, int to) {
  if (to < from) return {};
  return s.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

// The character at 1-based position i, or 0 past either end.
char At(const std::string& s, int i) {
  return i >= 1 && i <= static_cast<int>(s.size()) ? s[static_cast<std::size_t>(i - 1)] : '\0';
}

}  // namespace

PathParts SplitPath(const std::string& path) {
  PathParts parts;
  const std::string s = UpperAscii(Trim(path));
  if (s == "." || s == "..") {
    parts.dir = s;
    return parts;
  }
  const int n = static_cast<int>(s.size()) + 1;
  int p = 2;
  while (p <= n && At(s, p - 1) != ':') ++p;
  if (At(s, p - 1) != ':') p = 1;  // p: just after the first colon, or 1
  int q = n;
  while (q > p && At(s, q - 1) != '\\') --q;  // q: just after the last backslash, or p
  int r = n;
  while (r > q && At(s, r) != '.') --r;
  if (At(s, r) != '.') r = n;  // r: the last dot of the name part, or the end
  parts.drive = Chars(s, 1, p - 1);
  parts.dir = Chars(s, p, q - 1);
  parts.name = Chars(s, q, r - 1).substr(0, 8);
  parts.ext = Chars(s, r, n - 1).substr(0, 4);
  return parts;
}

int DriveNumber(Host& host, const std::string& driveSpec) {
  const int current = host.CurrentDrive();
  const int letters = host.DriveCount();
  const std::string d = UpperAscii(Trim(driveSpec));
  if (d.empty()) return current + 1;
  if (d.size() != 2 || d[1] != ':') return -1;
  const int k = static_cast<unsigned char>(d[0]) - 64;
  if (k < 1 || k > letters) return -1;
  return k;
}

std::string CurrentDir(Host& host, int drive) {
  if (drive == 0) drive = host.CurrentDrive() + 1;
  std::string dir;
  if (!host.GetCurrentDir(drive, dir)) return {};
  dir = UpperAscii(dir.substr(0, dir.find('\0')));
  if (!dir.empty()) dir += "\\";
  return std::string(1, static_cast<char>('A' + drive - 1)) + ":\\" + dir;
}

int PathKind(Host& host, const std::string& path) {
  int attributes = 0;
  const int err = host.FileAttributes(path, attributes);
  if (err != kHostOk) return -err;
  return (attributes & kAttrDirectory) != 0 ? 1 : 0;
}

int QualifyPath(Host& host, const std::string& path, const std::string& defaultName,
                const std::string& defaultExt, std::string& full) {
  std::string t;
  for (char c : path)
    if (c != ' ') t += c;
  if ((t.empty() || t.back() != '\\') && PathKind(host, t) == 1) t += "\\";
  PathParts parts = SplitPath(t);
  const int d = DriveNumber(host, parts.drive);
  if (d < 0) return kQualifyBadDrive;
  const PathParts current = SplitPath(CurrentDir(host, d));
  if (parts.drive.empty()) parts.drive = current.drive;
  if (parts.dir.empty() || parts.dir[0] != '\\') parts.dir = current.dir + parts.dir;
  if (parts.name.empty()) parts.name = defaultName;
  if (parts.ext.empty()) parts.ext = defaultExt;
  std::string& dir = parts.dir;
  for (std::size_t i; (i = dir.find("\\.\\")) != std::string::npos;) dir.erase(i + 1, 2);
  for (std::size_t i; (i = dir.find("\\..\\")) != std::string::npos;) {
    if (i == 0) return kQualifyBadPath;  // nothing above it to go back to
    const std::size_t j = dir.rfind('\\', i - 1);
    if (j == std::string::npos) return kQualifyBadPath;
    dir.erase(j, i + 3 - j);  // the directory before the ".." and the ".." itself
  }
  full = UpperAscii(parts.drive + dir + parts.name + parts.ext);
  return kQualifyDone;
}

int FindFile(Host& host, const std::string& pattern, int attributes, std::string& name) {
  std::string found;
  const int err =
      pattern.empty() ? host.FindNext(found) : host.FindFirst(pattern, attributes, found);
  if (err == kHostOk) name = found;
  return err;
}

void ListDataFiles(Host& host, const KeyWaiting& keyWaiting, const std::string& mask,
                   DataFileList& list) {
  list.fileListStored = 0;
  list.message.clear();
  std::string full;
  const int qualified = QualifyPath(host, mask, "*", ".*", full);
  if (qualified == kQualifyBadDrive) {
    list.message = "Invalid drive name";
    return;
  }
  if (qualified == kQualifyBadPath) {
    list.message = "Invalid path name";
    return;
  }
  std::string name;
  int error = FindFile(host, full, 0, name);
  list.fileList[static_cast<std::size_t>(++list.fileListStored)] = name;
  if (error == kHostFileNotFound) {
    list.message = "Invalid path name";
    return;
  }
  list.fileListCount = 0;
  for (;;) {
    // Every condition is looked at on every round, the waiting key too: a key typed while
    // the names are collected is dropped and ends the listing.
    const bool keyTyped = keyWaiting();
    if (error != kHostOk || keyTyped || list.fileListCount >= DataFileList::kMaxListed) break;
    ++list.fileListCount;
    error = FindFile(host, "", 0, name);
    list.fileList[static_cast<std::size_t>(++list.fileListStored)] = name;
  }
}

bool IsCaseName(const std::string& name) {
  const std::string n = Trim(name);
  if (n.empty()) return false;
  // ".VX" is added to the name, so a dot in it would make a name of two extensions that
  // the data-file list never shows ("COMPR.VX.VX"), or a hidden file (".E.VX"); "." and
  // ".." would name a folder.
  // "*" and "?" are the search's wildcards, "\" and ":" parts of the paths the data-file
  // list qualifies, and a double quote cannot stand in the file's first line: a name with
  // one would be saved where the list never shows it.
  for (char c : n) {
    const auto u = static_cast<unsigned char>(c);
    if (std::string_view("/.*?\\:\"").find(c) != std::string_view::npos || u < 32 || u == 127)
      return false;
  }
  return true;
}

std::string WithoutCaseFileExt(const std::string& name) {
  const std::size_t end = name.find_last_not_of(' ') + 1;  // 0 for blanks alone
  const std::size_t ext = std::string_view(kCaseFileExt).size();
  if (end < ext || UpperAscii(name.substr(end - ext, ext)) != kCaseFileExt) return name;
  // Only one ".VX" is the extension: "B.VX.VX" is the name "B.VX", which holds a dot, and
  // stays as typed, so that no second look takes another ".VX" off it.
  std::string rest = name.substr(0, end - ext);
  return IsCaseName(rest) ? rest : name;
}

bool IsCaseFileName(const std::string& name) { return IsCaseName(WithoutCaseFileExt(name)); }

std::string CaseFilePath(const std::string& caseFileName, FaultPlace place) {
  if (!IsCaseFileName(caseFileName)) {
    throw RunTimeError(kErrBadFileName, place,
                       "bad case file name \"" +
                           Cp437StringToUtf8(Trim(caseFileName).substr(0, 12)) + "\"");
  }
  return Cp437StringToUtf8(UpperAscii(Trim(WithoutCaseFileExt(caseFileName)))) +
         kCaseFileExt;
}

std::string CaseNameOf(const std::string& path) {
  const std::string base = BaseName(path);
  const std::size_t ext = std::string_view(kCaseFileExt).size();
  if (base.size() <= ext) return {};
  if (UpperAscii(base.substr(base.size() - ext)) != kCaseFileExt) return {};
  std::string name;
  if (!Utf8ToCp437Exact(base.substr(0, base.size() - ext), name)) return {};
  if (name.size() > kFileNameWidth || !IsCaseName(name) || Trim(name) != name) return {};
  return name;
}

}  // namespace velox
