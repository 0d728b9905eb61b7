// The case file: its layout, round trips, what makes a file damaged, other gas databases,
// and safe saving.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "calc/Performance.h"
#include "engine/CaseFile.h"
#include "engine/FileNames.h"
#include "files/Host.h"
#include "format/Letters.h"
#include "model/RunTimeError.h"
#include "support/VeloxTest.h"
#include "support/WorkedCases.h"

namespace velox {
namespace {

using namespace velox::testkit;

// A record with a different value in every field: stage s, point i and gas g give values
// that tell them apart, with fractions, negative results, small and large magnitudes.
CaseRecord FullRecord(int stages, int points) {
  CaseRecord r;
  r.caseFileName = "PUMP2";
  r.company = "Northfield Gas, Inc.";
  r.engineer = "Smith, J.";
  r.projectTitle = "Booster, Station 2";
  r.compressorTitle = "K-101, spare";
  r.gasMixtureTitle = "Lean, wet";
  r.caseDate = "1990-03-15";
  for (int g = 1; g <= 21; ++g)
    r.volPercent[static_cast<std::size_t>(g)] = g == 1 ? 60.5 : g == 2 ? 39.5 : 0;
  r.mixCritPressure = 647.2;
  r.mixCritTempR = 472.2;
  r.mixMolWeight = 27.264;
  r.mixK = 1.238;
  r.mixGasConstant = 1545 / 27.264;
  r.inletPressure = 14.69;
  r.inletTempR = 519.69;
  r.inletFlow = 12345.67;
  r.flowUnits = "3";
  r.outletPressure = 9999.99;
  r.gasDataMode = "1";
  r.polytropicEff = 74.5;
  r.stageChoice = stages <= 4 ? std::to_string(stages) : "A";
  r.interstageTempR = 559.69;
  r.stageCount = static_cast<std::int16_t>(stages);
  for (int s = 1; s <= stages; ++s) {
    const auto i = static_cast<std::size_t>(s);
    r.stageSuctP[i] = 14.69 * s;
    r.stageSuctTR[i] = 519.69 + s / 3.0;
    r.stageDischP[i] = 39.47736186727781 * s;
    r.stageDischTR[i] = 761.2151455305968 - s;
    r.stageSuctZ[i] = 0.9994373942927199 - s * 1e-5;
    r.stageDischZ[i] = 1.000275607608566;
    r.stageAvgZ[i] = 5e-5 * s;
    r.stageHead[i] = -33367.96470517843 * s;
    r.stageGasHP[i] = 1e20 * s;
    r.stageSuctACFM[i] = 10000.0 / s;
    r.stageDischACFM[i] = 5455.076149112959 / s;
  }
  r.flowLbMin = 763.4039572337108;
  r.flowSCFM = 10004.78706590311;
  r.totalHead = 65534.13354685165;
  r.totalGasHP = 2048.690290071623;
  r.designInletP = 14.69;
  r.actualInletP = 15.2;
  r.designInletTF = 60;
  r.actualInletTF = 75.5;
  r.designMolWeight = 17.34;
  r.actualMolWeight = 18.1;
  r.designK = 1.31;
  r.actualK = 1.29;
  r.designAvgZ = 1;
  r.actualAvgZ = 0.98;
  r.designSpeed = 6000;
  r.actualSpeed = 6300;
  r.curvePointCount = static_cast<std::int16_t>(points);
  for (int p = 1; p <= points; ++p) {
    const auto i = static_cast<std::size_t>(p);
    for (int c = 1; c <= 5; ++c)
      r.designCurve[i][static_cast<std::size_t>(c)] = 1000.0 * p + c / 7.0;
    r.testCurve[i][1] = 900.0 * p;
    r.testCurve[i][2] = 10.25 * p;
  }
  return r;
}

TEST(CaseFileTest, RoundTripsEveryStageAndCurveCountByteForByte) {
  for (int stages = 1; stages <= 5; ++stages) {
    for (int points = 0; points <= 10; ++points) {
      SCOPED_TRACE(std::to_string(stages) + " stages, " + std::to_string(points) + " points");
      const CaseRecord written = FullRecord(stages, points);
      const std::string bytes = CaseFileBytes(written, 21);
      EXPECT_EQ(CrLfLines(bytes).size(), 3u + 21 + 3 + 3 * stages + 5 + 2 * points);
      CaseRecord read;
      read.caseFileName = "PUMP2";
      ASSERT_EQ(ReadCaseFile(bytes, "PUMP2.VX", 21, read), 21);
      EXPECT_EQ(CaseFileBytes(read, 21), bytes);
      EXPECT_EQ(read.company, written.company);
      EXPECT_EQ(read.stageCount, stages);
      EXPECT_EQ(read.curvePointCount, points);
      // Numbers go through 16 significant digits.
      EXPECT_DOUBLE_EQ(read.stageHead[static_cast<std::size_t>(stages)],
                       written.stageHead[static_cast<std::size_t>(stages)]);
      EXPECT_EQ(read.stageGasHP[1], 1e20);
      if (points > 0) {
        EXPECT_DOUBLE_EQ(read.designCurve[static_cast<std::size_t>(points)][5],
                         written.designCurve[static_cast<std::size_t>(points)][5]);
      }
    }
  }
}

TEST(CaseFileTest, WritesTheLinesOfTheLayout) {
  CaseRecord r;
  r.caseFileName = "COMPR";
  r.caseDate = "03-15-1990";
  r.volPercent[2] = 100;
  r.mixK = 1.4;
  r.stageCount = 1;
  r.stageSuctP[1] = 14.69;
  r.stageAvgZ[1] = 0.05;
  r.stageGasHP[1] = 1e16;
  r.stageHead[1] = -0.25;
  r.flowUnits = "1";
  r.stageChoice = "A";
  const std::string expected =
      "\"COMPR\"\r\n"
      "\"\",\"\",\"\",\"\",\"\",\"03-15-1990\"\r\n"
      "3\r\n0\r\n100\r\n0\r\n"
      "0,0,0,1.4,0\r\n"
      "0,0,0,\"1\",0,\"\"\r\n"
      "0,\"A\",0,1\r\n"
      "14.69,0,0,0\r\n"
      "0,0,5E-002,-.25,1E+016\r\n"
      "0,0\r\n"
      "0,0\r\n0,0\r\n0,0,0,0,0,0,0,0\r\n0,0,0,0\r\n"
      "0\r\n";
  EXPECT_EQ(CaseFileBytes(r, 3), expected);
}

// A load over a record that holds a bigger case (five stages, ten points in both curve
// tables, every flow slot filled) gives the record a load into a fresh one gives: the rows
// beyond the file's counts are empty.
TEST(CaseFileTest, ALoadLeavesNothingOfThePreviousCase) {
  CaseRecord bigger = FullRecord(5, 10);
  bigger.stageSuctACFM.fill(123);
  bigger.stageDischACFM.fill(456);
  for (int i = 1; i <= 10; ++i) bigger.testCurve[static_cast<std::size_t>(i)] = {0, 1000.0 * i, 1};
  struct Case {
    int stages, points;
  } cases[] = {{2, 3}, {0, 0}, {5, 9}, {1, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stages) + " stages, " + std::to_string(c.points) + " points");
    CaseRecord file = FullRecord(c.stages, c.points);
    file.stageChoice = "A";
    const std::string bytes = CaseFileBytes(file, 21);
    CaseRecord fresh;
    ReadCaseFile(bytes, "PUMP2.VX", 21, fresh);
    CaseRecord over = bigger;
    ReadCaseFile(bytes, "PUMP2.VX", 21, over);
    EXPECT_EQ(over.designCurve, fresh.designCurve);
    EXPECT_EQ(over.testCurve, fresh.testCurve);
    using Table = CaseRecord::StageTable CaseRecord::*;
    for (Table t : {&CaseRecord::stageSuctP, &CaseRecord::stageSuctTR, &CaseRecord::stageDischP,
                    &CaseRecord::stageDischTR, &CaseRecord::stageSuctZ, &CaseRecord::stageDischZ,
                    &CaseRecord::stageAvgZ, &CaseRecord::stageHead, &CaseRecord::stageGasHP})
      EXPECT_EQ(over.*t, fresh.*t);
    EXPECT_EQ(over.stageSuctACFM, fresh.stageSuctACFM);
    EXPECT_EQ(over.stageDischACFM, fresh.stageDischACFM);
    EXPECT_EQ(over.volPercent, fresh.volPercent);
    if (c.points < 10) {
      EXPECT_EQ(over.designCurve[static_cast<std::size_t>(c.points + 1)][1], 0);
    }
  }
}

TEST(CaseFileTest, ATextWithCommasOrAQuoteIsReadBackWhole) {
  CaseRecord r = FullRecord(2, 0);
  r.company = "A, \"B\", C";
  CaseRecord read;
  ReadCaseFile(CaseFileBytes(r, 21), "X.VX", 21, read);
  EXPECT_EQ(read.company, "A, 'B', C");  // the writer's second guard
  EXPECT_EQ(read.engineer, "Smith, J.");
}

TEST(CaseFileTest, TemperaturesComeBackInFahrenheitAndZeroMeansNotEntered) {
  CaseRecord r = FullRecord(1, 0);
  CaseRecord read;
  ReadCaseFile(CaseFileBytes(r, 21), "X.VX", 21, read);
  EXPECT_NEAR(read.inletTempF, 60, 1e-9);
  EXPECT_NEAR(read.interstageTempF, 100, 1e-9);
  r.inletTempR = 0;
  r.interstageTempR = 0;
  ReadCaseFile(CaseFileBytes(r, 21), "X.VX", 21, read);
  EXPECT_EQ(read.inletTempF, 0);
  EXPECT_EQ(read.interstageTempF, 0);
}

TEST(CaseFileTest, PercentagesOfAnotherDatabaseAreMatchedByPosition) {
  CaseRecord r = FullRecord(1, 0);
  for (int g = 1; g <= 25; ++g) r.volPercent[static_cast<std::size_t>(g)] = g;
  struct Case {
    int fileGases, databaseGases;
  } cases[] = {{21, 21}, {25, 21}, {18, 21}, {0, 21}, {30, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fileGases) + " in the file, " + std::to_string(c.databaseGases));
    CaseRecord read;
    read.volPercent.fill(99);
    EXPECT_EQ(ReadCaseFile(CaseFileBytes(r, c.fileGases), "X.VX", c.databaseGases, read),
              c.fileGases);
    for (int g = 1; g <= CaseRecord::kGasSlots; ++g) {
      const bool both = g <= c.fileGases && g <= c.databaseGases;
      EXPECT_EQ(read.volPercent[static_cast<std::size_t>(g)],
                both ? r.volPercent[static_cast<std::size_t>(g)] : 0)
          << "gas " << g;
    }
  }
}

TEST(CaseFileTest, ADamagedFileChangesNothingAndNamesItsLine) {
  const std::vector<std::string> sound = CrLfLines(CaseFileBytes(FullRecord(2, 1), 21));
  ASSERT_EQ(sound.size(), 40u);
  const std::string all = JoinCrLf(sound);
  auto with = [&](std::size_t at, const std::string& line) {
    std::vector<std::string> l = sound;
    l[at] = line;
    return JoinCrLf(l);
  };
  struct Case {
    const char* what;
    std::string bytes;
    int line;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"nothing", "", 1, "ends before a text"},
      {"a cut at every line", "", 0, ""},  // expanded below
      {"-1 gases", with(2, "-1"), 3, "-1 gases, 0 to 30 allowed"},
      {"31 gases", with(2, "31"), 3, "31 gases"},
      {"-1 stages", with(26, "74.5,\"2\",559.69,-1"), 27, "-1 stages"},
      {"6 stages", with(26, "74.5,\"2\",559.69,6"), 27, "6 stages"},
      {"-1 points", with(37, "-1"), 38, "-1 curve points"},
      {"11 points", with(37, "11"), 38, "11 curve points"},
      {"not a number", with(4, "39.5x"), 5, "is not a number"},
      {"an empty number", with(24, "647.2,,27.264,1.238,56.6"), 25, "missing"},
      {"flow units 4", with(25, "14.69,519.69,12345.67,\"4\",9999.99,\"1\""), 26, "flow units"},
      {"flow units 12", with(25, "14.69,519.69,12345.67,\"12\",9999.99,\"1\""), 26, "flow units"},
      {"gas data mode 3", with(25, "14.69,519.69,12345.67,\"3\",9999.99,\"3\""), 26,
       "gas data mode"},
      {"stage choice a", with(26, "74.5,\"a\",559.69,2"), 27, "stage choice"},
      {"stage choice 5", with(26, "74.5,\"5\",559.69,2"), 27, "stage choice"},
      {"a company of 26", with(1, "\"" + std::string(26, 'x') + "\",\"\",\"\",\"\",\"\",\"\""), 2,
       "longer than 25"},
      {"a date of 11", with(1, "\"\",\"\",\"\",\"\",\"\",\"03-15-19901\""), 2, "longer than 10"},
      {"a company with a tab", with(1, "\"a\tb\",\"\",\"\",\"\",\"\",\"\""), 2,
       "a control character (byte 9)"},
      {"a title with byte 127", with(1, "\"\",\"\",\"\",\"\",\"a\x7f\",\"\""), 2, "byte 127"},
      {"a date with a quote inside", with(1, "\"\",\"\",\"\",\"\",\"\",ab\"c"), 2,
       "a double quote"},
      {"a percentage of 1000", with(3, "1000"), 4, "1000 is more than its field holds (0 to 999.99)"},
      {"an inlet pressure of 1E+308", with(25, "1E+308,519.69,12345.67,\"3\",9999.99,\"1\""), 26,
       "more than its field holds (0 to 9999.99)"},
      {"an inlet temperature above 9999.99 F",
       with(25, "14.69,10459.7,12345.67,\"3\",9999.99,\"1\""), 26, "(0 to 10459.68)"},
      {"an inlet flow of a million", with(25, "14.69,519.69,1000000,\"3\",9999.99,\"1\""), 26,
       "(0 to 999999.99)"},
      {"a molecular weight of 10000", with(24, "647.2,472.2,10000,1.238,56.6"), 25, "(0 to 9999.99)"},
      {"a speed of 100000", with(36, "6000,100000,1,.98"), 37, "(0 to 99999.99)"},
      {"a test flow of 1E+10", with(39, "1E+10,10.25"), 40, "(0 to 9999999.99)"},
      {"a negative percentage", with(3, "-60.5"), 4, "negative"},
      {"a negative pressure", with(25, "-14.69,519.69,12345.67,\"3\",9999.99,\"1\""), 26,
       "negative"},
      {"a negative speed", with(36, "6000,-6300,1,.98"), 37, "negative"},
      {"a negative test flow", with(39, "-900,10.25"), 40, "negative"},
      {"a negative curve flow", with(38, "-1000,40,40,0,0"), 39, "negative"},
      {"a negative curve pressure", with(38, "1000,-40,40,0,0"), 39, "negative"},
      {"a negative converted pressure", with(38, "1000,40,-40,0,0"), 39, "negative"},
      {"a name of 9", with(0, "\"ABCDEFGHI\""), 1, "no case name"},
      {"a name with a slash", with(0, "\"A/B\""), 1, "no case name"},
      {"the name ..", with(0, "\"..\""), 1, "no case name"},
      {"an empty name", with(0, "\"\""), 1, "no case name"},
      {"more than counted", all + "0\r\n", 41, "more items"},
  };
  std::vector<Case> expanded;
  for (const Case& c : cases) {
    if (std::string(c.what) != "a cut at every line") {
      expanded.push_back(c);
      continue;
    }
    for (std::size_t n = 1; n < sound.size(); ++n)
      expanded.push_back({"cut after a line",
                          JoinCrLf({sound.begin(), sound.begin() + static_cast<long>(n)}),
                          static_cast<int>(n) + 1, "ends before"});
  }
  const CaseRecord before = FullRecord(3, 2);
  for (const Case& c : expanded) {
    SCOPED_TRACE(c.what);
    CaseRecord rec = before;
    if (auto e = ExpectRunTimeError(kErrDamagedDataFile,
                                    [&] { ReadCaseFile(c.bytes, "PUMP2.VX", 21, rec); })) {
      EXPECT_EQ(e->place(), kPlaceCaseLoad);
      if (c.line > 0) {
        EXPECT_EQ(e->detail().rfind("PUMP2.VX: line " + std::to_string(c.line) + ": ", 0), 0u)
            << e->detail();
      }
      EXPECT_NE(e->detail().find(c.why), std::string::npos) << e->detail();
    }
    EXPECT_EQ(CaseFileBytes(rec, 21), CaseFileBytes(before, 21));
  }
}

// The heads of a curve converted to another speed are negative for a point whose discharge
// pressure lies below the inlet pressure; such a case, as the routine saves it, loads.
TEST(CaseFileTest, ACurveWithNegativeHeadsLoads) {
  CaseRecord r = testkit::SameColumnsCase();
  r.caseFileName = "X";
  r.actualSpeed = 6600;
  r.designCurve[1] = {0, 10000, 40};
  r.designCurve[2] = {0, 12000, 10};  // below the inlet pressure of 14.69 psia
  PerformanceCalc(r, Column::kDesign, Column::kActual);
  ASSERT_EQ(r.curvePointCount, 2);
  ASSERT_LT(r.designCurve[2][4], 0);
  ASSERT_LT(r.designCurve[2][5], 0);
  ASSERT_GT(r.designCurve[2][3], 0);
  const std::string bytes = CaseFileBytes(r, 21);
  CaseRecord read;
  read.caseFileName = "X";
  ReadCaseFile(bytes, "X.VX", 21, read);
  EXPECT_EQ(CaseFileBytes(read, 21), bytes);
  EXPECT_DOUBLE_EQ(read.designCurve[2][5], r.designCurve[2][5]);
}

// Each test in a fresh folder, with a database of 21 gases.
class CaseFileFolderTest : public TempFolderTest {
 protected:
  void SetUp() override { gas.gasCount = 21; }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  GasTable gas;
};

TEST_F(CaseFileFolderTest, AnEmptyNameSavesAsComprAndKeepsThatName) {
  CaseRecord r = FullRecord(2, 0);
  r.caseFileName = "";
  SaveCase(r, gas);
  EXPECT_EQ(r.caseFileName, "COMPR");
  EXPECT_EQ(Names(), std::vector<std::string>{"COMPR.VX"});
  EXPECT_EQ(ReadFile(dir_ / "COMPR.VX").substr(0, 9), "\"COMPR\"\r\n");
  // Saving again replaces the file.
  r.company = "Second";
  SaveCase(r, gas);
  EXPECT_EQ(Names(), std::vector<std::string>{"COMPR.VX"});
  EXPECT_NE(ReadFile(dir_ / "COMPR.VX").find("\"Second\""), std::string::npos);
}

TEST_F(CaseFileFolderTest, NamesAreMatchedWithoutRegardToCase) {
  WriteFile(dir_ / "compr.vx", "old");
  CaseRecord r = FullRecord(1, 0);
  r.caseFileName = "Compr";
  SaveCase(r, gas);
  EXPECT_EQ(Names(), std::vector<std::string>{"compr.vx"});  // replaced, not doubled
  r.caseFileName = " pump ";
  SaveCase(r, gas);
  EXPECT_EQ(Names(), (std::vector<std::string>{"PUMP.VX", "compr.vx"}));  // new: upper case

  CaseRecord read;
  read.caseFileName = "COMPR";
  EXPECT_EQ(LoadCaseFile(read, 21), 21);
  EXPECT_EQ(read.company, r.company);
  EXPECT_EQ(read.caseFileName, "COMPR");  // the name it was loaded by, not line 1's
}

// The file list shows COMPR.VX; typed as shown it is the case COMPR, saved and loaded as if
// typed without its extension.
TEST_F(CaseFileFolderTest, ANameTypedWithItsExtensionIsTheSameCase) {
  CaseRecord plain = FullRecord(2, 1);
  plain.caseFileName = "COMPR";
  SaveCase(plain, gas);
  const std::string saved = ReadFile(dir_ / "COMPR.VX");
  for (const char* typed : {"COMPR.VX", "COMPR.vx", "COMPR.Vx  "}) {
    SCOPED_TRACE(typed);
    CaseRecord r = FullRecord(2, 1);
    r.caseFileName = typed;
    SaveCase(r, gas);
    EXPECT_EQ(r.caseFileName, "COMPR");
    EXPECT_EQ(Names(), std::vector<std::string>{"COMPR.VX"});
    EXPECT_EQ(ReadFile(dir_ / "COMPR.VX"), saved);  // first line "COMPR", byte for byte
  }
  CaseRecord read;
  read.caseFileName = "compr.vx";
  EXPECT_EQ(LoadCaseFile(read, 21), 21);
  EXPECT_EQ(CaseFileBytes(read, 21).substr(9), saved.substr(9));
  EXPECT_EQ(read.caseFileName, "compr");
}

// Names go to the system in UTF-8: the case "üé" (code page 437 0x81 0x82, as typed) is the
// file üé.VX, which loads again; a file of that name from another tool loads too.
TEST_F(CaseFileFolderTest, ANameOutsideAsciiIsTheSystemsUtf8Name) {
  CaseRecord r = FullRecord(1, 0);
  r.caseFileName = "\x81\x82";
  SaveCase(r, gas);
  EXPECT_EQ(Names(), std::vector<std::string>{"\xc3\xbc\xc3\xa9.VX"});
  EXPECT_EQ(ReadFile(dir_ / "\xc3\xbc\xc3\xa9.VX").substr(0, 6), "\"\x81\x82\"\r\n");
  CaseRecord read;
  read.caseFileName = "\x81\x82.vx";
  EXPECT_EQ(LoadCaseFile(read, 21), 21);
  EXPECT_EQ(read.company, r.company);
  EXPECT_EQ(read.caseFileName, "\x81\x82");

  // Only a to z have a letter case: ÜÉ is another file, and é in "café" stays small.
  CaseRecord other;
  other.caseFileName = "\x9a\x90";  // ÜÉ
  ExpectRunTimeError(kErrFileNotFound, [&] { LoadCaseFile(other, 21); });
  std::filesystem::rename(dir_ / "\xc3\xbc\xc3\xa9.VX", dir_ / "caf\xc3\xa9.vx");
  read.caseFileName = "CAF\x82";
  EXPECT_EQ(LoadCaseFile(read, 21), 21);
  SaveCase(read, gas);
  EXPECT_EQ(Names(), std::vector<std::string>{"caf\xc3\xa9.vx"});  // replaced, not doubled
}

TEST_F(CaseFileFolderTest, LoadErrorsLeaveTheRecordAsItWas) {
  std::filesystem::create_directory(dir_ / "DIR.VX");
  WriteFile(dir_ / "CUT.VX", "\"CUT\"\r\n");
  struct Case {
    const char* name;
    int error;
  } cases[] = {{"NOSUCH", kErrFileNotFound},
               {"DIR", kErrDamagedDataFile},
               {"cut", kErrDamagedDataFile},
               {"a/b", kErrBadFileName},
               {"..", kErrBadFileName}};
  for (const Case& c : cases) {
    CaseRecord rec = FullRecord(2, 1);
    rec.caseFileName = c.name;
    const CaseRecord before = rec;
    SCOPED_TRACE(c.name);
    ExpectRunTimeError(c.error, [&] { LoadCaseFile(rec, 21); });
    EXPECT_EQ(CaseFileBytes(rec, 21), CaseFileBytes(before, 21)) << c.name;
  }
}

TEST_F(CaseFileFolderTest, ABadNameIsRefusedBeforeAnythingIsWritten) {
  std::filesystem::create_directory(dir_ / "a");
  CaseRecord r = FullRecord(1, 0);
  for (const char* name : {"a/b", "..", "x\ty"}) {
    r.caseFileName = name;
    SCOPED_TRACE(name);
    ExpectRunTimeError(kErrBadFileName, [&] { SaveCase(r, gas); });
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"a"});
  EXPECT_TRUE(std::filesystem::is_empty(dir_ / "a"));
}

TEST_F(CaseFileFolderTest, AFailedSaveLeavesThePreviousFileWholeAndNoTemporary) {
  CaseRecord r = FullRecord(5, 10);
  r.caseFileName = "COMPR";
  WriteFile(dir_ / "COMPR.VX", "the previous case");
  {
    FileSizeLimit limit(100);
    ExpectRunTimeError(kErrDiskFull, [&] { SaveCase(r, gas); });
  }
  EXPECT_EQ(ReadFile(dir_ / "COMPR.VX"), "the previous case");
  EXPECT_EQ(Names(), std::vector<std::string>{"COMPR.VX"});
}

// The screens take ".VX" off a typed name once and the save looks again: only one ".VX" is
// ever the extension, so "B.VX.VX" is the name "B.VX", refused as a name with a dot, and
// never saved over B.VX.
TEST_F(CaseFileFolderTest, OnlyOneVxIsTheExtension) {
  WriteFile(dir_ / "B.VX", "the case B");
  for (const char* typed : {"B.VX.VX", "b.vx.VX", "B.VX.vx  ", "B.VX .VX"}) {
    SCOPED_TRACE(typed);
    const std::string once = WithoutCaseFileExt(typed);
    EXPECT_FALSE(IsCaseFileName(once));
    CaseRecord r = FullRecord(1, 0);
    r.caseFileName = once;
    ExpectRunTimeError(kErrBadFileName, [&] { SaveCase(r, gas); });
  }
  EXPECT_EQ(ReadFile(dir_ / "B.VX"), "the case B");
  EXPECT_EQ(Names(), std::vector<std::string>{"B.VX"});
}

// Every name a case is saved under is listed in "Available Data Files"; a name that could
// not be listed is refused when it is typed (52), before anything is written.
TEST_F(CaseFileFolderTest, EveryNameSavedIsListedAndNoOtherIsSaved) {
  LinuxHost host;
  for (const char* name : {"a b", "Pump 2", "A+B", "x,y;z", "[1]=2", "a<b>|c", "\x81 \x82"}) {
    SCOPED_TRACE(name);
    CaseRecord r = FullRecord(1, 0);
    r.caseFileName = name;
    SaveCase(r, gas);
    DataFileList list;
    ListDataFiles(host, [] { return false; }, "*.VX", list);
    std::vector<std::string> listed;
    for (int i = 1; i <= list.fileListCount; ++i) listed.push_back(list.fileList[i]);
    EXPECT_NE(std::find(listed.begin(), listed.end(), UpperAscii(Trim(name)) + ".VX"),
              listed.end());
  }
  for (const std::string& saved : Names()) std::filesystem::remove(dir_ / saved);
  for (const char* name : {"a*b", "a?b", "a\\b", "c:x", "a\"b"}) {
    SCOPED_TRACE(name);
    CaseRecord r = FullRecord(1, 0);
    r.caseFileName = name;
    ExpectRunTimeError(kErrBadFileName, [&] { SaveCase(r, gas); });
  }
  EXPECT_TRUE(Names().empty());
}

// No save writes a case over a gas database, whatever leads to it; nothing is written then.
TEST_F(CaseFileFolderTest, ACaseIsNeverSavedOverAGasDatabase) {
  namespace fs = std::filesystem;
  const std::string database = ReadFile(DeliveredDatabase());
  fs::create_directory(dir_ / "other");
  struct Case {
    const char* what;
    std::function<void()> make;  // makes L.VX lead to a database
  } cases[] = {
      {"a link to the database", [&] { fs::create_symlink("VELOX4.DTA", dir_ / "L.VX"); }},
      {"a chain of links to it in another letter case",
       [&] {
         fs::rename(dir_ / "VELOX4.DTA", dir_ / "velox4.dta");
         fs::create_symlink("M.VX", dir_ / "L.VX");
         fs::create_symlink("velox4.dta", dir_ / "M.VX");
       }},
      {"a link to another folder's database",
       [&] {
         WriteFile(dir_ / "other" / "VELOX4.DTA", database);
         fs::create_symlink(dir_ / "other" / "VELOX4.DTA", dir_ / "l.vx");
       }},
      {"a hard link to the database", [&] { fs::create_hard_link(dir_ / "VELOX4.DTA", dir_ / "L.VX"); }},
      {"a hard link to a damaged database",
       [&] {
         WriteFile(dir_ / "VELOX4.DTA", "3\r\n\"cut");
         fs::create_hard_link(dir_ / "VELOX4.DTA", dir_ / "L.VX");
       }},
      {"a link to a database under another name",
       [&] {
         WriteFile(dir_ / "other" / "GASES.DTA", database);
         fs::create_symlink(dir_ / "other" / "GASES.DTA", dir_ / "L.VX");
       }},
      {"a copy of a database", [&] { WriteFile(dir_ / "L.VX", database); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    fs::create_directory(dir_ / "other");
    WriteFile(dir_ / "VELOX4.DTA", database);
    c.make();
    std::map<std::string, std::string> before;
    for (const auto& e : fs::recursive_directory_iterator(dir_))
      if (fs::is_regular_file(e.path())) before[e.path().string()] = ReadFile(e.path());
    CaseRecord r = FullRecord(1, 0);
    r.caseFileName = "L";
    if (auto e = ExpectRunTimeError(kErrPermissionDenied, [&] { SaveCase(r, gas); })) {
      EXPECT_NE(e->detail().find("gas database"), std::string::npos) << e->detail();
    }
    for (const auto& [file, bytes] : before) EXPECT_EQ(ReadFile(file), bytes) << file;
  }
  // A link to a case file is followed as ever: the case it leads to is replaced.
  for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
  WriteFile(dir_ / "VELOX4.DTA", database);
  WriteFile(dir_ / "REAL.VX", "\"REAL\"\r\n");
  fs::create_symlink("REAL.VX", dir_ / "L.VX");
  CaseRecord r = FullRecord(1, 0);
  r.caseFileName = "L";
  SaveCase(r, gas);
  EXPECT_EQ(ReadFile(dir_ / "REAL.VX"), CaseFileBytes(r, gas.gasCount));
  EXPECT_TRUE(fs::is_symlink(dir_ / "L.VX"));
}

TEST(WantsCaseLoadTest, OnlyANameWithTheFirstThreeTextsEmpty) {
  struct Case {
    const char* company;
    const char* engineer;
    const char* project;
    const char* title;
    const char* file;
    bool load;
  } cases[] = {
      {"", "", "", "", "PUMP", true},   {"", "", "", "K-1", "PUMP", true},
      {"X", "", "", "", "PUMP", false}, {"", "X", "", "", "PUMP", false},
      {"", "", "X", "", "PUMP", false}, {"", "", "", "", "", false},
      {"", "", "", "", "   ", false},
  };
  for (const Case& c : cases) {
    CaseRecord r;
    r.company = c.company;
    r.engineer = c.engineer;
    r.projectTitle = c.project;
    r.compressorTitle = c.title;
    r.caseFileName = c.file;
    EXPECT_EQ(WantsCaseLoad(r), c.load)
        << c.company << "/" << c.engineer << "/" << c.project << "/" << c.file;
  }
}

}  // namespace
}  // namespace velox
