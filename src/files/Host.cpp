#include "files/Host.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "format/Cp437.h"
#include "format/Letters.h"
#include "files/Files.h"

namespace velox {
namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

// Any character a case name may hold: the list shows every case file the program saves
// (blanks inside a name, + , ; < = > [ ] | too), never the wildcards, the parts of a path,
// a double quote or a dot.
bool ShortNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u < 32 || u == 127) return false;  // 128 to 255: the letters of code page 437
  return std::string_view("\"*/:?\\.").find(c) == std::string_view::npos;
}

// Blanks only between other characters: none at either end of a stem or extension.
bool BlanksInside(std::string_view part) {
  return part.empty() || (part.front() != ' ' && part.back() != ' ');
}

// The 11 places of a stem or extension pattern: "*" fills the rest with "?".
std::string Places(std::string_view part, std::size_t width) {
  std::string out;
  for (char c : part) {
    if (out.size() == width) break;
    if (c == '*') {
      out.append(width - out.size(), '?');
      break;
    }
    out += UpperAscii(c);
  }
  out.resize(width, ' ');
  return out;
}

// Stem and extension of a pattern or an 8.3 name: before and after the first dot.
void StemAndExt(std::string_view s, std::string_view& stem, std::string_view& ext) {
  const std::size_t dot = s.find('.');
  stem = s.substr(0, dot);
  ext = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
}

// The entry of directory `dir` whose name is `part` without regard to case: `part` itself
// when it is there, otherwise the first such name in name order; empty when there is none.
std::string EntryNoCase(const std::string& dir, const std::string& part) {
  struct stat st;
  if (::lstat((dir + part).c_str(), &st) == 0) return part;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  std::string best;
  while (const dirent* e = ::readdir(d)) {
    if (!SameNoCase(part, e->d_name)) continue;
    if (best.empty() || std::string(e->d_name) < best) best = e->d_name;
  }
  ::closedir(d);
  return best;
}

bool IsDir(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool ShortName(std::string_view name, std::string& shortName) {
  std::string_view stem, ext;
  std::string pcName;  // the system's UTF-8 in code page 437
  if (!Utf8ToCp437Exact(name, pcName)) return false;
  StemAndExt(pcName, stem, ext);
  const bool hasDot = pcName.find('.') != std::string::npos;
  if (stem.empty() || stem.size() > 8 || ext.size() > 3 || (hasDot && ext.empty())) return false;
  if (!std::all_of(stem.begin(), stem.end(), ShortNameChar) ||
      !std::all_of(ext.begin(), ext.end(), ShortNameChar) || !BlanksInside(stem) ||
      !BlanksInside(ext))
    return false;
  shortName = UpperAscii(stem);
  if (hasDot) shortName += "." + UpperAscii(ext);
  return true;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  std::string_view pStem, pExt, nStem, nExt;
  StemAndExt(pattern, pStem, pExt);
  StemAndExt(name, nStem, nExt);
  const std::string p = Places(pStem, 8) + Places(pExt, 3);
  const std::string n = Places(nStem, 8) + Places(nExt, 3);
  for (std::size_t i = 0; i < p.size(); ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

bool LinuxHost::GetCurrentDir(int drive, std::string& dir) {
  if (drive != kDrive + 1) return false;
  std::string buf(PATH_MAX, '\0');
  if (::getcwd(buf.data(), buf.size()) == nullptr) return false;
  buf.resize(buf.find('\0'));
  std::size_t start = 0;
  while (start < buf.size() && buf[start] == '/') ++start;
  // In code page 437 as every PC name; a folder name without that form keeps a '?' for
  // each character it lacks, which only the search of the current directory itself (by its
  // name as given here) ever reads.
  dir = Utf8ToCp437(buf.substr(start));
  std::replace(dir.begin(), dir.end(), '/', '\\');
  return true;
}

int LinuxHost::SystemPath(std::string_view pcPath, std::string& path) const {
  std::string_view rest = pcPath;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (UpperAscii(rest[0]) != 'A' + kDrive) return kHostPathNotFound;
    rest.remove_prefix(2);
  }
  if (rest.empty()) return kHostFileNotFound;  // a drive alone, or nothing, names no file
  std::string dir;  // with its trailing slash; empty for the working directory
  if (!rest.empty() && rest[0] == '\\') {
    dir = "/";
    rest.remove_prefix(1);
  }
  while (!rest.empty()) {
    const std::size_t cut = rest.find('\\');
    const std::string part = Cp437StringToUtf8(rest.substr(0, cut));
    const bool last = cut == std::string_view::npos;
    rest = last ? std::string_view() : rest.substr(cut + 1);
    if (part.empty()) continue;
    std::string entry = part == "." || part == ".." ? part : EntryNoCase(dir, part);
    if (entry.empty()) return last ? kHostFileNotFound : kHostPathNotFound;
    if (!last && !IsDir(dir + entry)) return kHostPathNotFound;
    dir += entry;
    if (!last) dir += '/';
  }
  path = dir.empty() ? std::string(".") : dir;
  return kHostOk;
}

int LinuxHost::FileAttributes(const std::string& pcPath, int& attributes) {
  std::string path;
  if (const int err = SystemPath(pcPath, path); err != kHostOk) return err;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0)
    return errno == ENOENT ? kHostFileNotFound : kHostPathNotFound;
  attributes = S_ISDIR(st.st_mode) ? kAttrDirectory : 0;
  return kHostOk;
}

int LinuxHost::FindFirst(const std::string& pattern, int attributes, std::string& name) {
  found_.clear();
  next_ = 0;
  // The directory part ends at the last backslash, or after the drive.
  std::size_t cut = pattern.rfind('\\');
  if (cut == std::string::npos && pattern.size() >= 2 && pattern[1] == ':') cut = 1;
  const std::string dirText = cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
  const std::string namePattern = cut == std::string::npos ? pattern : pattern.substr(cut + 1);

  std::string dir;
  std::string current;
  if (GetCurrentDir(kDrive + 1, current) &&
      (SameNoCase(dirText, "C:\\" + current + (current.empty() ? "" : "\\")) ||
       SameNoCase(dirText, "C:") || dirText.empty())) {
    dir = ".";  // the working directory itself, however long its name
  } else if (const int err = SystemPath(dirText, dir); err != kHostOk || !IsDir(dir)) {
    return kHostPathNotFound;
  }
  if (namePattern.empty()) return kHostNoMoreFiles;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return kHostPathNotFound;
  while (const dirent* e = ::readdir(d)) {
    std::string shortName;
    if (!ShortName(e->d_name, shortName) || !WildcardMatch(namePattern, shortName)) continue;
    struct stat st;
    if (::stat((dir + "/" + e->d_name).c_str(), &st) != 0) continue;
    const bool wanted =
        S_ISREG(st.st_mode) || (S_ISDIR(st.st_mode) && (attributes & kAttrDirectory) != 0);
    if (wanted) found_.push_back(shortName);
  }
  ::closedir(d);
  std::sort(found_.begin(), found_.end());
  found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
  return FindNext(name);
}

int LinuxHost::FindNext(std::string& name) {
  if (next_ >= found_.size()) return kHostNoMoreFiles;
  name = found_[next_++];
  return kHostOk;
}

std::string LinuxHost::Today() {
  return SystemDateText();
}

}  // namespace velox
