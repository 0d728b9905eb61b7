// The printed report of every routine: the reviewed bytes and text of a gas report, the boxes
// and the printer columns of each block, text that runs past its column or past the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/GasFile.h"
#include "engine/Report.h"
#include "engine/Steps.h"
#include "format/PrinterText.h"
#include "support/ReportCases.h"
#include "support/VeloxTest.h"
#include "support/WorkedCases.h"

namespace velox {
namespace {

using namespace testkit;

const std::string kV = "\xb3";  // the box's vertical line

std::string DataFile(const char* name) {
  return ReadFile(std::filesystem::path(VELOX_SOURCE_DIR) / "tests" / "data" / name);
}

// Printer columns from..to (1-based, inclusive) of a line.
std::string Cols(const std::string& line, int from, int to) {
  if (static_cast<int>(line.size()) < from) return {};
  return line.substr(from - 1, to - from + 1);
}

// The one line whose box text starts with `label`.
std::string LineOf(const std::string& report, const std::string& label) {
  std::string found;
  int count = 0;
  for (const std::string& l : CrLfLines(report)) {
    if (l.compare(0, 10 + label.size(), std::string(9, ' ') + kV + label) == 0) {
      found = l;
      ++count;
    }
  }
  EXPECT_EQ(count, 1) << "label " << label;
  return found;
}

// A design of `stages` stages whose values tell the stages apart: stage s has inlet
// pressure 10 s + 4.69 psia, inlet temperature 60 + s F, ...
CaseRecord DesignCase(int stages) {
  CaseRecord rec = GasCase();
  rec.stageCount = static_cast<std::int16_t>(stages);
  for (int s = 1; s <= stages; ++s) {
    rec.stageSuctP[s] = 10 * s + 4.69;
    rec.stageSuctTR[s] = 519.67 + s;
    rec.stageSuctZ[s] = 0.99 - 0.01 * s;
    rec.stageSuctACFM[s] = 10000.0 / s;
    rec.stageDischP[s] = 10 * s + 20;
    rec.stageDischTR[s] = 659.67 + s;
    rec.stageDischZ[s] = 0.98 - 0.01 * s;
    rec.stageDischACFM[s] = 5000.0 / s;
    rec.stageAvgZ[s] = 0.985 - 0.01 * s;
    rec.stageHead[s] = 30000 + s;
    rec.stageGasHP[s] = 400 + s;
  }
  rec.flowSCFM = 9876.54;
  rec.flowLbMin = 701.25;
  rec.totalHead = 120010;
  rec.totalGasHP = 1610;
  return rec;
}

CaseRecord CurveCase(int points) {
  CaseRecord rec = GasCase();
  rec.designInletP = 14.69;
  rec.actualInletP = 15.2;
  rec.designInletTF = 60;
  rec.actualInletTF = 85.5;
  rec.designMolWeight = 17.34;
  rec.actualMolWeight = 18.1;
  rec.designK = 1.31;
  rec.actualK = 1.28;
  rec.designAvgZ = 1;
  rec.actualAvgZ = 0.98;
  rec.designSpeed = 6000;
  rec.actualSpeed = 6300;
  rec.curvePointCount = static_cast<std::int16_t>(points);
  for (int i = 1; i <= points; ++i) {
    rec.designCurve[i][1] = 1000 * i;
    rec.designCurve[i][2] = 100 + i + 0.25;
    rec.designCurve[i][3] = 90 + i + 0.5;
    rec.testCurve[i][1] = 900 * i;
    rec.testCurve[i][2] = 80 + i + 0.75;
  }
  return rec;
}

TEST(ReportTest, GasReportMatchesTheReviewedFile) {
  std::string report = BuildReport(GasCase(), ThreeGases(), static_cast<Routine>(3));
  EXPECT_EQ(report, DataFile("report_gas.prn"));
}

TEST(ReportTest, GasReportAsText) {
  std::string text = PrinterStreamText(BuildReport(GasCase(), ThreeGases(), static_cast<Routine>(3)));
  EXPECT_EQ(text, DataFile("report_gas.txt"));
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  std::string rule;
  for (int i = 0; i < 68; ++i) rule += "\u2500";
  EXPECT_NE(text.find("         \u250c" + rule + "\u2510\r\n"), std::string::npos);
  EXPECT_NE(text.find("         \u2514" + rule + "\u2518\r\n"), std::string::npos);
  EXPECT_NE(text.find("         \u2502    Methane, CH4"), std::string::npos);
  for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) {
    ASSERT_EQ(text[i - 1], '\r') << "at byte " << i;
  }
  EXPECT_EQ(text.substr(text.size() - 3), "\f\r\n");
}

// What holds for every routine: the set-up lines first, the form feed last, no line
// beyond the 80 printer columns, every box line closed at column 79.
TEST(ReportTest, EveryRoutineKeepsTheBoxes) {
  struct Case {
    int routine;
    CaseRecord rec;
  } cases[] = {{1, DesignCase(4)}, {1, DesignCase(5)}, {2, CurveCase(10)},
               {3, GasCase()},     {4, CurveCase(10)}, {0, GasCase()}};
  for (const Case& c : cases) {
    std::string report = BuildReport(c.rec, ThreeGases(), static_cast<Routine>(c.routine));
    std::vector<std::string> lines = CrLfLines(report);
    ASSERT_GE(lines.size(), 13u);
    EXPECT_EQ(lines[0], "\x1b@");
    EXPECT_EQ(lines[1], std::string("\x1bt\x01"));
    EXPECT_EQ(lines.back(), "\f");
    EXPECT_EQ(lines[lines.size() - 2], std::string(9, ' ') + kReportFooter);
    int tops = 0, bottoms = 0;
    for (std::size_t i = 2; i + 2 < lines.size(); ++i) {
      const std::string& l = lines[i];
      SCOPED_TRACE("routine " + std::to_string(c.routine) + " line " + l);
      ASSERT_EQ(l.size(), 79u);
      EXPECT_EQ(l.substr(0, 9), std::string(9, ' '));
      char left = l[9], right = l[78];
      if (left == '\xda') {
        ++tops;
        EXPECT_EQ(right, '\xbf');
      } else if (left == '\xc0') {
        ++bottoms;
        EXPECT_EQ(right, '\xd9');
      } else {
        EXPECT_EQ(left, '\xb3');
        EXPECT_EQ(right, '\xb3');
      }
    }
    EXPECT_EQ(tops, 2);
    EXPECT_EQ(bottoms, 2);
  }
}

TEST(ReportTest, TitleBoxColumns) {
  std::string report = BuildReport(GasCase(), ThreeGases(), static_cast<Routine>(3));
  std::string comp = LineOf(report, " COMP:  ");
  EXPECT_EQ(Cols(comp, 19, 32), "Northfield Gas");
  EXPECT_EQ(Cols(comp, 45, 56), "CMPR:  K-101");
  EXPECT_EQ(Cols(LineOf(report, " ENGR:  "), 45, 59), " GAS:  Lean Gas");
  EXPECT_EQ(Cols(LineOf(report, " PROJ:  "), 45, 64), "DATE:     03-15-1990");
}

TEST(ReportTest, DesignValueColumns) {
  struct Case {
    int stages;
    std::vector<std::pair<std::string, std::vector<std::string>>> rows;  // label, values
  } cases[] = {
      {1,
       {{"  Inlet Press [psia]:", {"    14.7"}},
        {"  Inlet Temp [F]:", {"    61.0"}},
        {"  Inlet Z:", {"  0.9800"}},
        {"  Inlet Flow [ACFM]:", {" 10000.0"}},
        {"  Outlet Press [psia]:", {"    30.0"}},
        {"  Outlet Temp [F]:", {"   201.0"}},
        {"  Outlet Z:", {"  0.9700"}},
        {"  Outlet Flow [ACFM]:", {"  5000.0"}},
        {"  Average Z:", {"  0.9750"}},
        {"  Polytropic Head [ft]:", {" 30001.0"}},
        {"  Gas Horsepower:", {"   401.0"}}}},
      {4,
       {{"  Inlet Press [psia]:", {"    14.7", "    24.7", "    34.7", "    44.7"}},
        {"  Inlet Temp [F]:", {"    61.0", "    62.0", "    63.0", "    64.0"}},
        {"  Inlet Z:", {"  0.9800", "  0.9700", "  0.9600", "  0.9500"}},
        {"  Inlet Flow [ACFM]:", {" 10000.0", "  5000.0", "  3333.3", "  2500.0"}},
        {"  Outlet Temp [F]:", {"   201.0", "   202.0", "   203.0", "   204.0"}},
        {"  Outlet Flow [ACFM]:", {"  5000.0", "  2500.0", "  1666.7", "  1250.0"}},
        {"  Gas Horsepower:", {"   401.0", "   402.0", "   403.0", "   404.0"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stages) + " stages");
    std::string report = BuildReport(DesignCase(c.stages), ThreeGases(), static_cast<Routine>(1));
    // Stage numbers at columns 40 to 42, 52 to 54, ...; values at 35 to 42, 47 to 54, ...
    std::string stageLine = LineOf(report, "  Stage:");
    for (int s = 1; s <= c.stages; ++s) {
      int col = 35 + 12 * (s - 1);
      EXPECT_EQ(Cols(stageLine, col, col + 7), "      " + std::to_string(s) + " ");
    }
    for (const auto& [label, values] : c.rows) {
      std::string line = LineOf(report, label);
      for (int s = 1; s <= c.stages; ++s) {
        int col = 35 + 12 * (s - 1);
        EXPECT_EQ(Cols(line, col, col + 7), values[s - 1]) << label << " stage " << s;
        // Four blanks between the columns.
        if (s > 1) {
          EXPECT_EQ(Cols(line, col - 4, col - 1), "    ") << label;
        }
      }
      EXPECT_EQ(Cols(line, 11, 10 + static_cast<int>(label.size())), label);
      EXPECT_EQ(Cols(line, 79, 79), kV);
    }
    EXPECT_EQ(Cols(LineOf(report, "  Std. Volumetric Flow [SCFM]:"), 45, 52), "  9876.5");
    EXPECT_EQ(Cols(LineOf(report, "  Weight Flow Rate [lb/min]:"), 45, 52), "   701.3");
    EXPECT_EQ(Cols(LineOf(report, "  Number of Stages:"), 50, 52),
              " " + std::to_string(c.stages) + " ");
    EXPECT_EQ(Cols(LineOf(report, "  Total Polytropic Head [ft]:"), 45, 52), "120010.0");
    EXPECT_EQ(Cols(LineOf(report, "  Total Gas Horsepower:"), 45, 52), "  1610.0");
  }
}

TEST(ReportTest, FourStagesEndJustInsideTheBox) {
  std::string report = BuildReport(DesignCase(4), ThreeGases(), static_cast<Routine>(1));
  std::string stageLine = LineOf(report, "  Stage:");
  EXPECT_EQ(Cols(stageLine, 76, 79), " 4 " + kV);
  EXPECT_EQ(Cols(LineOf(report, "  Polytropic Head [ft]:"), 71, 79), " 30004.0" + kV);
}

TEST(ReportTest, FifthStageGetsABlockOfItsOwn) {
  std::string report = BuildReport(DesignCase(5), ThreeGases(), static_cast<Routine>(1));
  std::vector<std::string> stageLines, pressLines;
  for (const std::string& l : CrLfLines(report)) {
    if (l.find(kV + "  Stage:") != std::string::npos) stageLines.push_back(l);
    if (l.find(kV + "  Inlet Press [psia]:") != std::string::npos) pressLines.push_back(l);
  }
  ASSERT_EQ(stageLines.size(), 2u);
  ASSERT_EQ(pressLines.size(), 2u);
  EXPECT_EQ(Cols(stageLines[0], 76, 78), " 4 ");
  EXPECT_EQ(Cols(stageLines[1], 35, 42), "      5 ");
  EXPECT_EQ(Cols(stageLines[1], 43, 78), std::string(36, ' '));
  EXPECT_EQ(Cols(pressLines[0], 71, 78), "    44.7");
  EXPECT_EQ(Cols(pressLines[1], 35, 42), "    54.7");
  EXPECT_EQ(Cols(LineOf(report, "  Number of Stages:"), 50, 52), " 5 ");
}

TEST(ReportTest, GasBlock) {
  std::string report = BuildReport(GasCase(), ThreeGases(), static_cast<Routine>(3));
  EXPECT_EQ(Cols(LineOf(report, "    Methane, CH4"), 45, 50), " 60.00");
  EXPECT_EQ(Cols(LineOf(report, "    Propane, C3H8"), 45, 50), " 40.00");
  EXPECT_EQ(report.find("Ethane"), std::string::npos);  // 0 percent: left out
  EXPECT_EQ(Cols(LineOf(report, "    Molecular Weight:"), 45, 51), "  27.26");
  EXPECT_EQ(Cols(LineOf(report, "    Critical Pressure [psia]:"), 45, 51), " 647.20");
  // The critical temperature five columns further right.
  EXPECT_EQ(Cols(LineOf(report, "    Critical Temperature [F]:"), 45, 56), "       12.53");
  EXPECT_EQ(Cols(LineOf(report, "    Specific Heat Ratio, k:"), 45, 52), "   1.238");
  EXPECT_EQ(Cols(LineOf(report, "    Gas Constant, R:"), 45, 51), "  56.67");
  // The gas mixture routine prints the gas block alone.
  EXPECT_EQ(report.find("Stage:"), std::string::npos);
  EXPECT_EQ(report.find("DESIGN"), std::string::npos);
}

// The texts of the box lines between "  Gas Mixture Composition:" and the empty box line
// after them, trailing blanks cut.
std::vector<std::string> CompositionLines(const std::string& report) {
  const std::string heading = std::string(9, ' ') + kV + "  Gas Mixture Composition:";
  const std::string empty = std::string(9, ' ') + kV + std::string(68, ' ') + kV;
  std::vector<std::string> found;
  bool in = false;
  for (const std::string& l : CrLfLines(report)) {
    if (l.rfind(heading, 0) == 0) {
      in = true;
    } else if (in && l == empty) {
      break;
    } else if (in) {
      const std::string text = l.substr(10, 68);
      found.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
  }
  return found;
}

// The design report names the composition only when the design mixed it: a design of typed
// properties after one of the default Air lists no Air; a composition run lists it again,
// and the gas mixture routine always mixes its composition.
TEST(ReportTest, DesignReportListsTheCompositionOnlyWhenItWasMixed) {
  GasTable gas;
  ReadGasDatabase(gas, ReadFile(DeliveredDatabase()));
  CaseRecord rec = WorkedDesignCase();
  InputsAsTheyStand inputs([&gas]() -> const GasTable& { return gas; }, gas.gasCount);
  auto design = [&](const char* mode) {
    rec.gasDataMode = mode;
    if (rec.gasDataMode == "1") {
      rec.mixMolWeight = 18.5;
      rec.mixCritTempR = 370;
      rec.mixCritPressure = 668;
      rec.mixK = 1.27;
    }
    DesignSteps(rec, inputs);
    return BuildReport(rec, gas, Routine::kCompressorDesign);
  };
  const std::vector<std::string> air = {"    AIR, AIR" + std::string(22, ' ') + "100.00"};
  const std::vector<std::string> typed = {"    None: the gas properties were typed"};

  EXPECT_EQ(CompositionLines(design("2")), air);
  std::string report = design("1");
  ASSERT_EQ(rec.volPercent[15], 100);  // still in the case record
  EXPECT_EQ(CompositionLines(report), typed);
  EXPECT_EQ(Cols(LineOf(report, "    Molecular Weight:"), 45, 51), "  18.50");
  EXPECT_EQ(Cols(LineOf(report, "    Critical Pressure [psia]:"), 45, 51), " 668.00");
  EXPECT_EQ(CompositionLines(BuildReport(rec, gas, Routine::kGasMixture)), air);
  EXPECT_EQ(CompositionLines(design("2")), air);
}

TEST(ReportTest, OperatingConditionColumns) {
  for (int routine : {2, 4}) {
    std::string report = BuildReport(CurveCase(3), ThreeGases(), static_cast<Routine>(routine));
    std::string heading = LineOf(report, std::string(35, ' ') + "DESIGN");
    EXPECT_EQ(Cols(heading, 46, 66), "DESIGN         ACTUAL");
    struct Row {
      const char* label;
      const char* design;
      const char* actual;
    } rows[] = {
        {"  Inlet Pressure [psia]", "  14.69", "  15.20"},
        {"  Inlet Temperature [F]", "  60.00", "  85.50"},
        {"  Molecular Weight", "  17.34", "  18.10"},
        {"  Specific Heat Ratio, k", "   1.31", "   1.28"},
        {"  Avg Compressibility, Zavg", "   1.00", "   0.98"},
        {"  Compressor Speed [RPM]", "  6000", "  6300"},
    };
    for (const Row& r : rows) {
      std::string line = LineOf(report, r.label);
      int width = static_cast<int>(std::string(r.design).size());
      EXPECT_EQ(Cols(line, 45, 44 + width), r.design) << r.label;
      EXPECT_EQ(Cols(line, 60, 59 + width), r.actual) << r.label;
    }
  }
}

TEST(ReportTest, CurveTableColumns) {
  std::string report = BuildReport(CurveCase(10), ThreeGases(), static_cast<Routine>(2));
  EXPECT_EQ(Cols(LineOf(report, std::string(36, ' ') + "DISCHARGE"), 47, 64), "DISCHARGE PRESSURE");
  std::string flow = LineOf(report, std::string(19, ' ') + "FLOW RATE");
  EXPECT_EQ(Cols(flow, 30, 38), "FLOW RATE");
  EXPECT_EQ(Cols(flow, 54, 59), "[psia]");
  std::string units = LineOf(report, std::string(21, ' ') + "[ICFM]");
  EXPECT_EQ(Cols(units, 47, 52), "DESIGN");
  EXPECT_EQ(Cols(units, 62, 67), "ACTUAL");
  std::string p1 = LineOf(report, "  Point # 1 ");
  EXPECT_EQ(Cols(p1, 30, 36), "   1000");
  EXPECT_EQ(Cols(p1, 45, 52), "  101.25");
  EXPECT_EQ(Cols(p1, 60, 67), "   91.50");
  std::string p10 = LineOf(report, "  Point # 10 ");
  EXPECT_EQ(Cols(p10, 30, 36), "  10000");
  EXPECT_EQ(Cols(p10, 45, 52), "  110.25");
  EXPECT_EQ(Cols(p10, 60, 67), "  100.50");
  EXPECT_EQ(report.find("[SCFM]"), std::string::npos);
}

TEST(ReportTest, TestTableColumns) {
  std::string report = BuildReport(CurveCase(2), ThreeGases(), static_cast<Routine>(4));
  EXPECT_EQ(Cols(LineOf(report, std::string(40, ' ') + "DISCHARGE"), 51, 68), "DISCHARGE PRESSURE");
  std::string flow = LineOf(report, std::string(24, ' ') + "FLOW RATE");
  EXPECT_EQ(Cols(flow, 35, 43), "FLOW RATE");
  EXPECT_EQ(Cols(flow, 52, 57), "ACTUAL");
  EXPECT_EQ(Cols(flow, 62, 67), "DESIGN");
  std::string units = LineOf(report, std::string(21, ' ') + "[SCFM]");
  EXPECT_EQ(Cols(units, 42, 47), "[ICFM]");
  EXPECT_EQ(Cols(units, 52, 57), "[PSIG]");
  EXPECT_EQ(Cols(units, 62, 67), "[PSIA]");
  std::string p2 = LineOf(report, "  Point # 2 ");
  EXPECT_EQ(Cols(p2, 30, 36), "   1800");  // test flow [SCFM]
  EXPECT_EQ(Cols(p2, 40, 46), "   2000");  // converted flow [ICFM]
  EXPECT_EQ(Cols(p2, 50, 57), "   82.75");
  EXPECT_EQ(Cols(p2, 60, 67), "  102.25");
  EXPECT_EQ(report.find("Point # 3"), std::string::npos);
  EXPECT_EQ(report.find("[ICFM]         DESIGN"), std::string::npos);
}

// A position left of the current column starts a new line first.
TEST(ReportTest, LongTextRunsOnToTheNextLine) {
  GasTable gas = ThreeGases();
  gas.gases[1].name = "Methane, research grade";
  gas.gases[1].formula = "CH4 (99.99)";
  CaseRecord rec = GasCase();
  rec.company = "Northfield Gas Transmission";  // 27 characters: beyond column 45
  std::vector<std::string> lines = CrLfLines(BuildReport(rec, gas, static_cast<Routine>(3)));
  // The index of the line that starts with `start`, which must have a line after it.
  auto at = [&](const std::string& start) {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i].rfind(start, 0) == 0) return i;
    return lines.size();
  };
  const std::size_t g = at(std::string(9, ' ') + kV + "    Methane, research grade, CH4 (99.99)");
  ASSERT_LT(g, lines.size());
  EXPECT_EQ(lines[g].size(), 50u);  // ends after the formula
  EXPECT_EQ(lines[g + 1], std::string(44, ' ') + " 60.00" + std::string(28, ' ') + kV);
  const std::size_t c = at(std::string(9, ' ') + kV + " COMP:  Northfield Gas Transmission");
  ASSERT_LT(c, lines.size());
  EXPECT_EQ(lines[c].size(), 45u);
  EXPECT_EQ(lines[c + 1], std::string(44, ' ') + "CMPR:  K-101" + std::string(22, ' ') + kV);
}

TEST(ReportTest, PrinterLineIsEightyColumns) {
  CaseRecord rec = GasCase();
  rec.company = std::string(70, 'C');  // " COMP:  " from column 11 runs past column 80
  std::vector<std::string> lines =
      CrLfLines(BuildReport(rec, ThreeGases(), static_cast<Routine>(3)));
  int found = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].find("COMP:") == std::string::npos) continue;
    ++found;
    EXPECT_EQ(lines[i], std::string(9, ' ') + kV + " COMP:  " + std::string(62, 'C'));
    EXPECT_EQ(lines[i + 1], std::string(8, 'C') + std::string(36, ' ') + "CMPR:  K-101" +
                                std::string(22, ' ') + kV);
  }
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace velox
