// File names and paths on a PC of five drive letters whose current directory is C:\WORK,
// and the names of case files.
#include <gtest/gtest.h>

#include "engine/FileNames.h"
#include "model/RunTimeError.h"
#include "files/FakeHost.h"
#include "support/VeloxTest.h"

namespace velox {
namespace {

TEST(SplitPathTest, CutsASpecificationIntoItsFourParts) {
  struct Case {
    const char* spec;
    PathParts parts;
  } cases[] = {
      {"c:\\data\\compr.vx", {"C:", "\\DATA\\", "COMPR", ".VX"}},
      {"\\DATA\\", {"", "\\DATA\\", "", ""}},
      {"A:", {"A:", "", "", ""}},
      {"NAME.LONGEXT", {"", "", "NAME", ".LON"}},
      {"  compr  ", {"", "", "COMPR", ""}},
      {"averylongname.vx", {"", "", "AVERYLON", ".VX"}},
      {".", {"", ".", "", ""}},
      {"..", {"", "..", "", ""}},
      {"..\\*.VX", {"", "..\\", "*", ".VX"}},
      {".VX", {"", "", "", ".VX"}},
      {"a.b.c", {"", "", "A.B", ".C"}},
      {"", {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    const PathParts p = SplitPath(c.spec);
    EXPECT_EQ(p.drive, c.parts.drive) << c.spec;
    EXPECT_EQ(p.dir, c.parts.dir) << c.spec;
    EXPECT_EQ(p.name, c.parts.name) << c.spec;
    EXPECT_EQ(p.ext, c.parts.ext) << c.spec;
  }
}

TEST(DriveNumberTest, ChecksTheLetterAgainstTheHostsDrives) {
  FakeHost host;  // five drive letters, the current one C
  struct Case {
    const char* spec;
    int number;
  } cases[] = {{"c:", 3}, {"C", -1},  {"C1:", -1}, {"", 3},   {" a: ", 1},
               {"E:", 5}, {"F:", -1}, {"@:", -1},  {"::", -1}};
  for (const Case& c : cases) EXPECT_EQ(DriveNumber(host, c.spec), c.number) << c.spec;
  host.currentDrive = 0;
  EXPECT_EQ(DriveNumber(host, ""), 1);
}

TEST(CurrentDirTest, GivesTheDriveAndItsDirectoryInUpperCase) {
  FakeHost host;
  host.currentDirs = {{1, ""}, {3, "work\\data"}};
  EXPECT_EQ(CurrentDir(host, 0), "C:\\WORK\\DATA\\");
  EXPECT_EQ(CurrentDir(host, 3), "C:\\WORK\\DATA\\");
  EXPECT_EQ(CurrentDir(host, 1), "A:\\");
  EXPECT_EQ(CurrentDir(host, 2), "");  // B: has none
}

TEST(PathKindTest, DirectoryFileOrNegatedError) {
  FakeHost host;
  host.AddFile("C:\\WORK\\COMPR.VX");
  host.AddFile("C:\\DATA", kAttrDirectory);
  EXPECT_EQ(PathKind(host, "C:\\DATA"), 1);
  EXPECT_EQ(PathKind(host, "COMPR.VX"), 0);
  EXPECT_EQ(PathKind(host, "PUMP.VX"), -kHostFileNotFound);
  EXPECT_EQ(PathKind(host, "C:\\NONE\\PUMP.VX"), -kHostPathNotFound);
}

TEST(QualifyPathTest, CompletesASpecificationFromTheCurrentDriveAndDirectory) {
  FakeHost host;
  host.AddFile("C:\\DATA", kAttrDirectory);
  host.AddFile("C:\\WORK\\SUB", kAttrDirectory);
  struct Case {
    const char* spec;
    int error;
    const char* full;
  } cases[] = {
      {"*.VX", kQualifyDone, "C:\\WORK\\*.VX"},
      {"..\\*.VX", kQualifyDone, "C:\\*.VX"},
      {"\\..\\*.VX", kQualifyBadPath, nullptr},
      {"..\\..\\*.VX", kQualifyBadPath, nullptr},
      {"c:\\data", kQualifyDone, "C:\\DATA\\*.*"},  // a directory gets its backslash
      {"SUB", kQualifyDone, "C:\\WORK\\SUB\\*.*"},
      {"sub\\.\\..\\x .v x", kQualifyDone, "C:\\WORK\\X.VX"},  // every blank removed
      {"\\DATA\\.\\*.VX", kQualifyDone, "C:\\DATA\\*.VX"},
      {"PUMP", kQualifyDone, "C:\\WORK\\PUMP.*"},
      {"A:*.VX", kQualifyDone, "A:\\*.VX"},
      {"F:*.VX", kQualifyBadDrive, nullptr},
      {"CC:*.VX", kQualifyBadDrive, nullptr},
  };
  host.currentDirs[1] = "";
  for (const Case& c : cases) {
    std::string full = "untouched";
    EXPECT_EQ(QualifyPath(host, c.spec, "*", ".*", full), c.error) << c.spec;
    EXPECT_EQ(full, c.full != nullptr ? c.full : "untouched") << c.spec;
  }
}

TEST(CaseFilePathTest, TrimsUpperCasesAndRefusesWhatWouldLeaveTheFolder) {
  struct Case {
    const char* typed;  // code page 437, as the screen holds it
    const char* file;   // the system's name, UTF-8
    const char* caseName;
  } cases[] = {
      {"compr", "COMPR.VX", "compr"},
      {"  Pump 2 ", "PUMP 2.VX", "  Pump 2 "},
      // The name the file list shows is the case without its extension.
      {"COMPR.VX", "COMPR.VX", "COMPR"},
      {"compr.vx", "COMPR.VX", "compr"},
      {"Pump.vX  ", "PUMP.VX", "Pump"},
      {"A.VX", "A.VX", "A"},
      // Letters outside ASCII go to the system in UTF-8, in their own case.
      {"\x81\x82", "\xc3\xbc\xc3\xa9.VX", "\x81\x82"},          // üé
      {"\x9a\x90.vx", "\xc3\x9c\xc3\x89.VX", "\x9a\x90"},       // ÜÉ.vx
      {"caf\x82", "CAF\xc3\xa9.VX", "caf\x82"},                   // café
      {"\xe0\xe1", "\xce\xb1\xc3\x9f.VX", "\xe0\xe1"},          // αß
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(IsCaseFileName(c.typed)) << c.typed;
    EXPECT_EQ(CaseFilePath(c.typed, kPlaceCaseLoad), c.file) << c.typed;
    EXPECT_EQ(WithoutCaseFileExt(c.typed), c.caseName) << c.typed;
  }
  for (const char* bad : {"", "   ", ".", "..", " .. ", "a/b", "/", "a\tb", "a\x1a", "a\x7f",
                          "a.b", "P9.", "..E", ".hidden", ".VX", " .vx", "a.vx.vx", "a.b.VX",
                          "COMPR.VXX", "COMPR.V", "/.VX", "a\tb.VX"}) {
    SCOPED_TRACE(std::string("name \"") + bad + "\"");
    if (auto e = testkit::ExpectRunTimeError(kErrBadFileName,
                                             [&] { CaseFilePath(bad, kPlaceCaseSave); })) {
      EXPECT_EQ(e->place(), kPlaceCaseSave);
    }
  }
}

}  // namespace
}  // namespace velox
