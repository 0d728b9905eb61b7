// The host's disk services: the PC's name and wildcard rules, the Linux host over a real
// folder, and the fake host of the tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "files/FakeHost.h"
#include "files/Host.h"
#include "support/VeloxTest.h"

namespace velox {
namespace {

TEST(ShortNameTest, NamesThePcCanHold) {
  struct Case {
    const char* name;
    const char* dos;  // nullptr: not a PC name
  } cases[] = {
      {"compr.vx", "COMPR.VX"},  {"Pump2.Vx", "PUMP2.VX"},
      {"README", "README"},      {"ABCDEFGH.XYZ", "ABCDEFGH.XYZ"},
      {"a-b_c.1", "A-B_C.1"},    {"abcdefghi.vx", nullptr},  // stem of 9
      {"a.vxxx", nullptr},                                   // extension of 4
      {"two.dots.vx", nullptr},  {".vx", nullptr},
      {"a.", nullptr},           {"", nullptr},
      {"my case.vx", "MY CASE.VX"}, {"a+b;c=d.vx", "A+B;C=D.VX"},  // case names
      {" ab.vx", nullptr},       {"ab .vx", nullptr},  // blanks only inside
      {"a\"b.vx", nullptr},      {"a?b.vx", nullptr},   {"a:b.vx", nullptr},
      {"a\\b.vx", nullptr},      {"a\tb.vx", nullptr},  {"a*.vx", nullptr},
      {"\xe9t\xe9.vx", nullptr},  // bytes above 126 that are no UTF-8
      // UTF-8 names come back in code page 437, a to z in upper case.
      {"\xc3\xbc\xc3\xa9.vx", "\x81\x82.VX"},           // üé.vx
      {"\xc3\x9c\xc3\x89.VX", "\x9a\x90.VX"},           // ÜÉ.VX
      {"caf\xc3\xa9.Vx", "CAF\x82.VX"},                 // café.Vx
      {"\xce\xb1\xce\xb2\xce\xb3.\xc3\xa4", nullptr},  // αβγ: β has no code page 437 form
      {"\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4.vx",
       "\x84\x84\x84\x84\x84\x84\x84\x84.VX"},  // eight ä: 16 bytes, 8 characters
      {"\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4.vx",
       nullptr},                                       // nine
      {"\xe2\x82\xac.vx", nullptr},   // €
      {"\xe2\x98\xba.vx", nullptr},   // ☺ is code 1 there, a control character
      {"\x81\x82.vx", nullptr},        // code page 437 bytes are no UTF-8
      {"\xc3.vx", nullptr},
  };
  for (const Case& c : cases) {
    std::string dos = "unchanged";
    EXPECT_EQ(ShortName(c.name, dos), c.dos != nullptr) << c.name;
    if (c.dos != nullptr) {
      EXPECT_EQ(dos, c.dos) << c.name;
    }
  }
}

TEST(WildcardMatchTest, MatchesByStemAndExtensionPlaces) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.VX", "COMPR.VX", true},
      {"*.VX", "A.VX", true},
      {"*.vx", "COMPR.VX", true},
      {"*.VX", "COMPR.VXX", false},
      {"*.VX", "COMPR", false},
      {"*.VX", "COMPR.V", false},
      {"*.*", "COMPR", true},
      {"*.*", "A.B", true},
      {"*", "COMPR", true},
      {"*", "COMPR.VX", false},
      {"C?MPR.VX", "COMPR.VX", true},
      {"COMP?.VX", "COMP.VX", true},  // ? matches a missing character
      {"COMP?.VX", "COMPRS.VX", false},
      {"CO*XYZ.VX", "COMPR.VX", true},  // after * is ignored
      {"PUMP.*", "PUMP.VX", true},
      {"PUMP.*", "PUMP2.VX", false},
      {"*.V?", "A.V", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

class LinuxHostTest : public testkit::TempFolderTest {
 protected:
  static void Touch(const std::filesystem::path& p) { testkit::WriteFile(p, "x"); }
  std::vector<std::string> Search(const std::string& pattern, int attributes,
                                  int* first = nullptr) {
    std::vector<std::string> names;
    std::string name;
    int err = host_.FindFirst(pattern, attributes, name);
    if (first != nullptr) *first = err;
    while (err == kHostOk) {
      names.push_back(name);
      err = host_.FindNext(name);
    }
    EXPECT_EQ(err, kHostNoMoreFiles);
    return names;
  }
  LinuxHost host_;
};

TEST_F(LinuxHostTest, OneDriveCWhoseDirectoryIsTheWorkingDirectory) {
  EXPECT_EQ(host_.CurrentDrive(), 2);
  EXPECT_EQ(host_.DriveCount(), 3);
  std::string dir;
  ASSERT_TRUE(host_.GetCurrentDir(3, dir));
  std::string expected = dir_.string().substr(1);
  std::replace(expected.begin(), expected.end(), '/', '\\');
  EXPECT_EQ(dir, expected);
  EXPECT_FALSE(host_.GetCurrentDir(1, dir));  // A: has no directory
  EXPECT_FALSE(host_.GetCurrentDir(4, dir));
}

TEST_F(LinuxHostTest, SearchListsPcNamesSortedOnceEach) {
  for (const char* n : {"pump2.vx", "COMPR.VX", "compr.vx", "Mixed.Vx", "longername.vx",
                        "two.dots.vx", "c.vxx", "notes.txt"})
    Touch(dir_ / n);
  std::filesystem::create_directory(dir_ / "sub.vx");
  std::string cwd;
  ASSERT_TRUE(host_.GetCurrentDir(3, cwd));
  const std::vector<std::string> expected = {"COMPR.VX", "MIXED.VX", "PUMP2.VX"};
  EXPECT_EQ(Search("*.VX", 0), expected);
  EXPECT_EQ(Search("C:\\" + cwd + "\\*.VX", 0), expected);  // the current directory by name
  EXPECT_EQ(Search("*.VX", kAttrDirectory),
            (std::vector<std::string>{"COMPR.VX", "MIXED.VX", "PUMP2.VX", "SUB.VX"}));
  int first = -1;
  EXPECT_TRUE(Search("*.DTA", 0, &first).empty());
  EXPECT_EQ(first, kHostNoMoreFiles);  // no match: 18, not "file not found"
}

// The system's names are UTF-8: what has a code page 437 form is listed in it; a name that
// is no UTF-8, or has a character outside the code page, is left out.
TEST_F(LinuxHostTest, SearchGivesUtf8NamesInCodePage437AndLeavesOutTheRest) {
  for (const char* n : {"\xc3\xbc\xc3\xa9.vx", "caf\xc3\xa9.VX", "\xc3\x9c\xc3\x89.vx",
                        "\x81\x82.VX", "\xff.vx", "\xe2\x82\xac.vx", "\xe6\x97\xa5.vx",
                        "A.VX"})
    Touch(dir_ / n);
  EXPECT_EQ(Search("*.VX", 0),
            (std::vector<std::string>{"A.VX", "CAF\x82.VX", "\x81\x82.VX", "\x9a\x90.VX"}));
  // A folder and a file of such names are found by their code page 437 names.
  std::filesystem::create_directory(dir_ / "\xc3\x9c" "ber");  // Über
  Touch(dir_ / "\xc3\x9c" "ber" / "\xc3\xa5.vx");            // å.vx
  EXPECT_EQ(Search("\x9a" "BER\\*.VX", 0), std::vector<std::string>{"\x86.VX"});
  int attributes = -1;
  EXPECT_EQ(host_.FileAttributes("\x9a" "ber\\\x86.VX", attributes), kHostOk);
  EXPECT_EQ(attributes, 0);
  EXPECT_EQ(host_.FileAttributes("\x9a" "ber", attributes), kHostOk);
  EXPECT_EQ(attributes, kAttrDirectory);
  EXPECT_EQ(host_.FileAttributes("\x81" "BER", attributes), kHostFileNotFound);  // ü is not Ü
}

TEST_F(LinuxHostTest, OtherDirectoriesAreFoundWithoutRegardToCase) {
  std::filesystem::create_directories(dir_ / "Data" / "old");
  Touch(dir_ / "Data" / "old" / "a.vx");
  EXPECT_EQ(Search("DATA\\OLD\\*.VX", 0), std::vector<std::string>{"A.VX"});
  std::string cwd;
  ASSERT_TRUE(host_.GetCurrentDir(3, cwd));
  EXPECT_EQ(Search("C:\\" + cwd + "\\DATA\\Old\\*.*", 0), std::vector<std::string>{"A.VX"});
  std::string name = "kept";
  EXPECT_EQ(host_.FindFirst("NOSUCH\\*.VX", 0, name), kHostPathNotFound);  // 3, not 2
  EXPECT_EQ(host_.FindFirst("D:\\*.VX", 0, name), kHostPathNotFound);
  EXPECT_EQ(name, "kept");
}

TEST_F(LinuxHostTest, AttributesTellDirectoriesFromFiles) {
  std::filesystem::create_directory(dir_ / "Data");
  Touch(dir_ / "Data" / "f.vx");
  struct Case {
    const char* path;
    int err;
    int attributes;
  } cases[] = {
      {"DATA", kHostOk, kAttrDirectory},    {"data\\F.VX", kHostOk, 0},
      {"C:\\", kHostOk, kAttrDirectory},    {".", kHostOk, kAttrDirectory},
      {"DATA\\G.VX", kHostFileNotFound, 0}, {"NOSUCH\\F.VX", kHostPathNotFound, 0},
      {"", kHostFileNotFound, 0},           {"C:", kHostFileNotFound, 0},
      {"*.VX", kHostFileNotFound, 0},
  };
  for (const Case& c : cases) {
    int attributes = -1;
    EXPECT_EQ(host_.FileAttributes(c.path, attributes), c.err) << c.path;
    if (c.err == kHostOk) {
      EXPECT_EQ(attributes, c.attributes) << c.path;
    }
  }
}

TEST(FakeHostTest, SearchesItsDiskInDirectoryOrder) {
  FakeHost host;
  host.AddFile("C:\\WORK\\PUMP.VX");
  host.AddFile("C:\\WORK\\COMPR.VX");
  host.AddFile("C:\\WORK\\DATA", kAttrDirectory);
  host.AddFile("C:\\WORK\\DATA\\OLD.VX");
  std::string name;
  ASSERT_EQ(host.FindFirst("C:\\WORK\\*.VX", 0, name), kHostOk);
  EXPECT_EQ(name, "PUMP.VX");
  ASSERT_EQ(host.FindNext(name), kHostOk);
  EXPECT_EQ(name, "COMPR.VX");
  EXPECT_EQ(host.FindNext(name), kHostNoMoreFiles);
  EXPECT_EQ(host.FindFirst("C:\\NONE\\*.VX", 0, name), kHostPathNotFound);
  int attributes = 0;
  EXPECT_EQ(host.FileAttributes("DATA", attributes), kHostOk);
  EXPECT_EQ(attributes, kAttrDirectory);
  EXPECT_EQ(host.FileAttributes("C:\\WORK\\PUMP.VX", attributes), kHostOk);
  EXPECT_EQ(attributes, 0);
  EXPECT_EQ(host.FileAttributes("NONE.VX", attributes), kHostFileNotFound);
}

}  // namespace
}  // namespace velox
