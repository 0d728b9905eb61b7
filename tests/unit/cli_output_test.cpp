// The command line's result forms over hand-made case records: CSV columns and JSON keys
// carry their units and the exact doubles of the record, the text table rounds as the
// reports do, texts are quoted and converted to UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <tuple>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "calc/Design.h"
#include "calc/Performance.h"
#include "calc/TestPoints.h"
#include "cli/Output.h"
#include "engine/Results.h"
#include "format/NumberFormat.h"
#include "engine/InputRules.h"
#include "support/ResultCases.h"
#include "support/WorkedCases.h"

namespace velox::cli {
namespace {

using testkit::SpeedChange;
using testkit::WorkedDesign;

std::vector<std::string> SplitCsvLine(const std::string& line) {
  std::vector<std::string> fields;
  std::string f;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        f += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        f += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.push_back(f);
      f.clear();
    } else {
      f += c;
    }
  }
  fields.push_back(f);
  return fields;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

double Number(const std::string& text) {
  double v = 0;
  EXPECT_TRUE(ParseNumber(text, v)) << text;
  return v;
}

std::uint64_t Bits(double v) {
  return std::bit_cast<std::uint64_t>(v);
}

TEST(CliDesignCsv, EveryColumnNamedAndEveryNumberExact) {
  const CaseRecord rec = WorkedDesign();
  std::ostringstream out;
  auto w = MakeDesignWriter(Format::kCsv, out);
  w->Add("COMPR.VX", DesignResultOf(rec));
  w->Finish();
  const auto lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 2u);
  const auto header = SplitCsvLine(lines[0]);
  const auto row = SplitCsvLine(lines[1]);
  ASSERT_EQ(header.size(), row.size());
  auto at = [&](const std::string& name) {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (header[i] == name) return row[i];
    }
    ADD_FAILURE() << "no column " << name;
    return std::string();
  };
  EXPECT_EQ(at("file"), "COMPR.VX");
  EXPECT_EQ(at("company"), "ACME, Inc.");
  EXPECT_EQ(at("engineer"), "J. \"Doc\" Smith");
  EXPECT_EQ(at("projectTitle"), "M\xc3\x9cLLER");
  EXPECT_EQ(at("inletFlowUnits"), "ICFM");
  EXPECT_EQ(at("stageChoice"), "auto");
  EXPECT_EQ(at("caseDateText"), rec.caseDate);
  EXPECT_EQ(at("stageCount"), "2");
  EXPECT_EQ(at("inletFlow"), "10000");
  EXPECT_EQ(at("actualFlow_ICFM"), "10000");
  // A typed temperature reads back as typed, also as stage 1's suction temperature.
  EXPECT_EQ(at("inletTemp_F"), "60");
  EXPECT_EQ(at("stage1_suctionTemp_F"), "60");
  EXPECT_EQ(Bits(Number(at("totalGasHP_hp"))), Bits(rec.totalGasHP));
  EXPECT_EQ(Bits(Number(at("massFlow_lb_min"))), Bits(rec.flowLbMin));
  EXPECT_EQ(Bits(Number(at("stage2_head_ft"))), Bits(rec.stageHead[2]));
  EXPECT_EQ(Bits(Number(at("stage1_dischargeTemp_F"))), Bits(rec.stageDischTR[1] - 459.67));
  EXPECT_EQ(Bits(Number(at("stage2_suctionFlow_ACFM"))), Bits(rec.stageSuctACFM[2]));
  // Stages beyond the count are empty, not the stale slots.
  EXPECT_EQ(at("stage3_head_ft"), "");
  EXPECT_EQ(at("stage5_gasHP_hp"), "");
  // Every column but the texts carries a unit or is a count, a code or dimensionless.
  for (const std::string& h : header) {
    const bool unitless = h == "file" || h == "company" || h == "engineer" || h == "projectTitle" ||
                          h == "compressorTitle" || h == "gasMixtureTitle" || h == "caseDate" ||
                          h == "caseDateText" || h == "inletFlow" || h == "inletFlowUnits" ||
                          h == "stageChoice" || h == "gasDataMode" || h == "stageCount" ||
                          h == "molWeight" || h == "k" || h.ends_with("Z") ||
                          h.ends_with("ZStandingKatz") || h == "warnings";
    EXPECT_TRUE(unitless || h.find('_') != std::string::npos) << h;
  }
}

TEST(CliDesignJson, OneObjectPerCaseWithExactValues) {
  CaseRecord one = WorkedDesign();
  CaseRecord mass = WorkedDesign();
  mass.flowUnits = "2";
  mass.inletFlow = 500;
  DesignCalc(mass);
  std::ostringstream out;
  auto w = MakeDesignWriter(Format::kJson, out);
  w->Add("A.VX", DesignResultOf(one));
  w->Add("dir/b.vx", DesignResultOf(mass));
  w->Finish();
  const nlohmann::json j = nlohmann::json::parse(out.str());
  ASSERT_TRUE(j.is_array());
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0]["file"], "A.VX");
  EXPECT_EQ(j[1]["file"], "dir/b.vx");
  EXPECT_EQ(j[0]["project"]["projectTitle"], "M\xc3\x9cLLER");
  EXPECT_EQ(j[0]["schemaVersion"], kSchemaVersion);
  EXPECT_EQ(j[0]["units"], "US");
  EXPECT_EQ(j[0]["results"]["stageCount"], 2);
  ASSERT_EQ(j[0]["stages"].size(), 2u);
  EXPECT_EQ(j[0]["stages"][1]["stage"], 2);
  EXPECT_EQ(Bits(j[0]["stages"][1]["gasHP_hp"].get<double>()), Bits(one.stageGasHP[2]));
  EXPECT_EQ(Bits(j[0]["results"]["totalHead_ft"].get<double>()), Bits(one.totalHead));
  // The same keys for every case: the flow as typed, its units by name, and the actual,
  // standard and mass flows of the results.
  EXPECT_EQ(j[0]["inputs"]["inletFlow"], 10000.0);
  EXPECT_EQ(j[0]["inputs"]["inletFlowUnits"], "ICFM");
  EXPECT_EQ(j[1]["inputs"]["inletFlow"], 500.0);
  EXPECT_EQ(j[1]["inputs"]["inletFlowUnits"], "lb/min");
  std::vector<std::string> keys[2];
  for (int c = 0; c < 2; ++c) {
    for (const char* part : {"inputs", "gas", "results"}) {
      for (const auto& [k, v] : j[c][part].items()) keys[c].push_back(k);
    }
  }
  EXPECT_EQ(keys[0], keys[1]);
  EXPECT_EQ(Bits(j[1]["results"]["massFlow_lb_min"].get<double>()), Bits(mass.flowLbMin));
  EXPECT_EQ(Bits(j[1]["results"]["actualFlow_ICFM"].get<double>()), Bits(mass.stageSuctACFM[1]));
  EXPECT_EQ(Bits(j[1]["results"]["stdFlow_SCFM"].get<double>()), Bits(mass.flowSCFM));
}

TEST(CliDesignJson, NoCaseIsAnEmptyArray) {
  std::ostringstream out;
  MakeDesignWriter(Format::kJson, out)->Finish();
  EXPECT_EQ(nlohmann::json::parse(out.str()), nlohmann::json::array());
}

TEST(CliDesignTable, StagesTotalsAndFlowsRoundedAsTheReport) {
  const CaseRecord rec = WorkedDesign();
  std::ostringstream out;
  auto w = MakeDesignWriter(Format::kTable, out);
  w->Add("COMPR.VX", DesignResultOf(rec));
  w->Add("A-LONG-NAME.VX", DesignResultOf(rec));
  w->Finish();
  const std::string want =
      "Case         Stage   Suct P   Suct T  Disch P  Disch T       Head    Gas HP\n"
      "                     [psia]      [F]   [psia]      [F]       [ft]      [HP]\n"
      "COMPR.VX         1     14.7     60.0     39.5    301.5    33368.0    1043.1\n"
      "                 2     38.3     60.0    100.0    292.9    32166.2    1005.6\n"
      "             Total                                        65534.1    2048.7\n"
      "              Flow    10004.8 SCFM     763.4 lb/min\n"
      "A-LONG-NAME.VX\n"
      "                 1     14.7     60.0     39.5    301.5    33368.0    1043.1\n"
      "                 2     38.3     60.0    100.0    292.9    32166.2    1005.6\n"
      "             Total                                        65534.1    2048.7\n"
      "              Flow    10004.8 SCFM     763.4 lb/min\n";
  EXPECT_EQ(out.str(), want);
}

TEST(CliCurves, PerformanceTableCsvAndJson) {
  const CaseRecord rec = SpeedChange();
  std::ostringstream table, csv, json;
  for (auto [format, out] : {std::pair{Format::kTable, &table}, std::pair{Format::kCsv, &csv},
                             std::pair{Format::kJson, &json}}) {
    auto w = MakeCurveWriter(format, CurveKind::kPerformance, *out);
    w->Add("P.VX", PerformanceResultOf(rec));
    w->Finish();
  }
  // The fan-law flow of 6600 over 6000 rpm beside the flow the curve keeps.
  EXPECT_EQ(table.str(),
            "Case         Point    Flow Fan flow Design Pd Actual Pd\n"
            "                    [ICFM]   [ICFM]    [psia]    [psia]\n"
            "P.VX             1   10000    11000     40.00     47.71\n"
            "                 2   12000    13200     38.00     44.98\n"
            "                 3   14000    15400     35.00     40.92\n");
  // Long form: one row per point.
  const auto lines = Lines(csv.str());
  ASSERT_EQ(lines.size(), 4u);
  const auto header = SplitCsvLine(lines[0]);
  const auto row = SplitCsvLine(lines[2]);
  ASSERT_EQ(header.size(), row.size());
  auto col = [&](const char* name) {
    std::size_t c = 0;
    while (c < header.size() && header[c] != name) ++c;
    EXPECT_LT(c, header.size()) << name;
    return c;
  };
  EXPECT_EQ(row[col("point")], "2");
  EXPECT_EQ(row[col("flow_ICFM")], "12000");
  EXPECT_EQ(row[col("fanLawFlow_ICFM")], "13200");
  EXPECT_EQ(Bits(Number(row[col("actualPressure_psia")])), Bits(rec.designCurve[2][3]));
  const nlohmann::json j = nlohmann::json::parse(json.str());
  EXPECT_EQ(j[0]["routine"], "performance");
  EXPECT_EQ(j[0]["points"][2]["fanLawFlow_ICFM"], 14000.0 * 6600 / 6000);
  EXPECT_EQ(j[0]["points"][2]["flow_ICFM"], 14000.0);
  EXPECT_EQ(j[0]["conditions"]["actual"]["speed_rpm"], 6600.0);
  EXPECT_EQ(j[0]["pointCount"], 3);
  EXPECT_EQ(Bits(j[0]["points"][0]["actualHead_ft"].get<double>()), Bits(rec.designCurve[1][5]));
}

TEST(CliCurves, HeadsOnlyWhenTheSpeedsDiffer) {
  CaseRecord rec = SpeedChange();
  rec.actualSpeed = rec.designSpeed;
  PerformanceCalc(rec, Column::kDesign, Column::kActual);
  std::ostringstream json;
  auto w = MakeCurveWriter(Format::kJson, CurveKind::kPerformance, json);
  w->Add("P.VX", PerformanceResultOf(rec));
  w->Finish();
  const nlohmann::json j = nlohmann::json::parse(json.str());
  EXPECT_TRUE(j[0]["points"][0]["actualHead_ft"].is_null());
  EXPECT_TRUE(j[0]["points"][0].contains("actualPressure_psia"));
}

TEST(CliCurves, TestColumnsNameTheTestConditions) {
  CaseRecord rec = SpeedChange();
  rec.testCurve[1][1] = 1000;
  rec.testCurve[1][2] = 25;
  rec.curvePointCount = 1;
  std::ostringstream csv, json;
  MakeCurveWriter(Format::kCsv, CurveKind::kTest, csv)->Add("T.VX", TestResultOf(rec));
  auto jw = MakeCurveWriter(Format::kJson, CurveKind::kTest, json);
  jw->Add("T.VX", TestResultOf(rec));
  jw->Finish();
  const auto header = SplitCsvLine(Lines(csv.str())[0]);
  EXPECT_NE(std::find(header.begin(), header.end(), "test_inletPressure_psia"), header.end());
  EXPECT_NE(std::find(header.begin(), header.end(), "testPressure_psig"), header.end());
  const nlohmann::json j = nlohmann::json::parse(json.str());
  EXPECT_EQ(j[0]["points"][0]["testFlow_SCFM"], 1000.0);
  EXPECT_EQ(j[0]["points"][0]["testPressure_psig"], 25.0);
  EXPECT_TRUE(j[0]["conditions"].contains("test"));
}

// Test points converted to the design conditions at another speed: the conversion writes
// the head at the test conditions and at the design speed, and both are results.
TEST(CliCurves, TestHeadsOnlyWhenTheSpeedsDiffer) {
  for (const double testSpeed : {6600.0, 6000.0}) {
    CaseRecord rec = SpeedChange();
    rec.designCurve = {};
    rec.actualInletP = 10;
    rec.actualInletTF = 100;
    rec.actualAvgZ = 0.98;
    rec.actualSpeed = testSpeed;
    rec.testCurve[1][1] = 1000;
    rec.testCurve[1][2] = 25;
    ConvertTestPoints(rec);
    PerformanceCalc(rec, Column::kActual, Column::kDesign);
    MoveTestPressures(rec);
    std::ostringstream csv, json;
    auto cw = MakeCurveWriter(Format::kCsv, CurveKind::kTest, csv);
    cw->Add("T.VX", TestResultOf(rec));
    cw->Finish();
    auto jw = MakeCurveWriter(Format::kJson, CurveKind::kTest, json);
    jw->Add("T.VX", TestResultOf(rec));
    jw->Finish();
    const auto lines = Lines(csv.str());
    ASSERT_EQ(lines.size(), 2u);
    const auto header = SplitCsvLine(lines[0]);
    const auto row = SplitCsvLine(lines[1]);
    ASSERT_EQ(header.size(), row.size());
    const auto column = [&](const char* name) {
      return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                      header.begin());
    };
    ASSERT_LT(column("testHead_ft"), header.size());
    ASSERT_LT(column("designHead_ft"), header.size());
    const nlohmann::json p = nlohmann::json::parse(json.str())[0]["points"][0];
    if (testSpeed == rec.designSpeed) {
      EXPECT_TRUE(p["testHead_ft"].is_null());
      EXPECT_TRUE(p["designHead_ft"].is_null());
      EXPECT_EQ(row[column("testHead_ft")], "");
      continue;
    }
    EXPECT_GT(rec.designCurve[1][4], 0);
    EXPECT_EQ(Bits(p["testHead_ft"].get<double>()), Bits(rec.designCurve[1][4]));
    EXPECT_EQ(Bits(p["designHead_ft"].get<double>()), Bits(rec.designCurve[1][5]));
    EXPECT_EQ(Bits(Number(row[column("designHead_ft")])), Bits(rec.designCurve[1][5]));
  }
}

TEST(CliNumbers, ShortestTextReadsBackTheSameDouble) {
  for (double v : {0.0, -0.25, 519.69, 1545 / 28.96, 1e-300, 123456789012345680.0, 0.1 + 0.2}) {
    std::string text;
    AppendNumber(text, v);
    EXPECT_EQ(Bits(Number(text)), Bits(v)) << text;
  }
}

// The factors of SI keys, from the definitions: a foot 0.3048 m, a pound 0.45359237 kg, a
// pound-force a pound under 9.80665 m/s2, a horsepower 550 ft.lbf/s, a rankine 5/9 kelvin.
double SiFactor(const std::string& key) {
  const double lbf = 0.45359237 * 9.80665;
  const double ft3 = 0.3048 * 0.3048 * 0.3048;
  if (key.ends_with("_kPa") || key.ends_with("_kPag")) return lbf / (0.0254 * 0.0254) / 1000;
  if (key.ends_with("_m3_h") || key.ends_with("_Sm3_h")) return ft3 * 60;
  if (key.ends_with("_kg_s")) return 0.45359237 / 60;
  if (key.ends_with("_kJ_kg")) return 0.3048 * 9.80665 / 1000;
  if (key.ends_with("_kW")) return 550 * 0.3048 * lbf / 1000;
  if (key.ends_with("_K")) return 5.0 / 9.0;
  if (key.ends_with("_J_kgK")) return 0.3048 * 9.80665 * 1.8;
  return 1;
}

std::string UsKeyOf(const std::string& si) {
  static const std::pair<const char*, const char*> kSuffixes[] = {
      {"_kPag", "_psig"},       {"_kPa", "_psia"},  {"_kg_s", "_lb_min"}, {"_kJ_kg", "_ft"},
      {"_kW", "_hp"},           {"_C", "_F"},       {"_K", "_R"},         {"_J_kgK", "_ftlbf_lbR"},
      {"_Sm3_h", "_SCFM"}};
  for (const auto& [s, u] : kSuffixes) {
    if (si.ends_with(s)) return si.substr(0, si.size() - std::string_view(s).size()) + u;
  }
  return si;
}

// Every number of the SI output of the worked cases is the US number converted, and back:
// the same keys with SI units, each value the US value times the factor from the unit's
// definition (C from F as (F - 32) x 5/9).
void ExpectConverted(const nlohmann::json& us, const nlohmann::json& si, const std::string& at) {
  if (si.is_object()) {
    for (const auto& [key, value] : si.items()) {
      std::string usKey = UsKeyOf(key);
      if (!us.contains(usKey) && key.ends_with("_m3_h")) {
        for (const char* flow : {"_ICFM", "_ACFM"}) {
          const std::string k = key.substr(0, key.size() - 5) + flow;
          if (us.contains(k)) usKey = k;
        }
      }
      ASSERT_TRUE(us.contains(usKey)) << at << key;
      if (value.is_number_float()) {
        const double u = us[usKey].get<double>();
        const double s = value.get<double>();
        const bool celsius = key.ends_with("_C");
        // The inlet flow's unit is named beside it.
        const double factor =
            key == "inletFlow" ? SiFactor("_" + si["inletFlowUnits"].get<std::string>() == "_kg/s"
                                              ? std::string("_kg_s")
                                              : std::string("_m3_h"))
                               : SiFactor(key);
        const double want = celsius ? (u - 32) * 5 / 9 : u * factor;
        EXPECT_NEAR(s, want, 1e-12 * std::max(1.0, std::abs(want))) << at << key;
        const double back = celsius ? s * 9 / 5 + 32 : s / factor;
        EXPECT_NEAR(back, u, 1e-12 * std::max(1.0, std::abs(u))) << at << key;
      } else if (key != "units" && key != "inletFlowUnits") {
        ExpectConverted(us[usKey], value, at + key + ".");
      }
    }
  } else if (si.is_array()) {
    ASSERT_EQ(si.size(), us.size()) << at;
    for (std::size_t i = 0; i < si.size(); ++i) {
      ExpectConverted(us[i], si[i], at + std::to_string(i) + ".");
    }
  } else {
    EXPECT_EQ(si, us) << at;
  }
}

TEST(CliUnits, WorkedCasesConvertBothWays) {
  CaseRecord mass = WorkedDesign();
  mass.flowUnits = "2";
  mass.inletFlow = 500;
  DesignCalc(mass);
  CaseRecord test = SpeedChange();
  test.testCurve[1][1] = 1000;
  test.testCurve[1][2] = 25;
  test.curvePointCount = 1;
  std::ostringstream us, si, curveUs, curveSi, testUs, testSi;
  for (auto [units, out, curve, tests] :
       {std::tuple{UnitSystem::kUs, &us, &curveUs, &testUs},
        std::tuple{UnitSystem::kSi, &si, &curveSi, &testSi}}) {
    auto w = MakeDesignWriter(Format::kJson, *out, units);
    w->Add("A.VX", DesignResultOf(WorkedDesign()));
    w->Add("B.VX", DesignResultOf(mass));
    w->Finish();
    auto c = MakeCurveWriter(Format::kJson, CurveKind::kPerformance, *curve, units);
    c->Add("P.VX", PerformanceResultOf(SpeedChange()));
    c->Finish();
    auto t = MakeCurveWriter(Format::kJson, CurveKind::kTest, *tests, units);
    t->Add("T.VX", TestResultOf(test));
    t->Finish();
  }
  const nlohmann::json jsi = nlohmann::json::parse(si.str());
  EXPECT_EQ(jsi[0]["units"], "SI");
  EXPECT_EQ(jsi[0]["inputs"]["inletFlowUnits"], "m3/h");
  EXPECT_EQ(jsi[1]["inputs"]["inletFlowUnits"], "kg/s");
  EXPECT_NEAR(jsi[0]["inputs"]["inletPressure_kPa"].get<double>(), 14.69 * 6.894757293168361,
              1e-12);
  // The flow typed in lb/min is in kg/s, in m3/h when typed in ICFM.
  EXPECT_NEAR(jsi[1]["inputs"]["inletFlow"].get<double>(), 500 * 0.45359237 / 60, 1e-15);
  EXPECT_NEAR(jsi[0]["inputs"]["inletFlow"].get<double>(), 10000 * 0.028316846592 * 60, 1e-9);
  nlohmann::json jus = nlohmann::json::parse(us.str());
  // The units key and the flow units are the only texts that differ.
  for (auto& c : jus) c["units"] = "SI";
  jus[0]["inputs"]["inletFlowUnits"] = "m3/h";
  jus[1]["inputs"]["inletFlowUnits"] = "kg/s";
  ExpectConverted(jus, jsi, "design.");
  nlohmann::json cus = nlohmann::json::parse(curveUs.str());
  cus[0]["units"] = "SI";
  ExpectConverted(cus, nlohmann::json::parse(curveSi.str()), "performance.");
  nlohmann::json tus = nlohmann::json::parse(testUs.str());
  tus[0]["units"] = "SI";
  ExpectConverted(tus, nlohmann::json::parse(testSi.str()), "test.");
}

// A warning's figures are in the units of the output; typed figures read as typed in US.
TEST(CliWarnings, TextInTheUnitsOfTheOutput) {
  struct Worded {
    CheckWarning warning;
    UnitSystem units;
    const char* text;
  };
  const CheckWarning outlet{
      .code = CheckCode::kOutletNotAboveInlet, .value = 100, .reference = 300};
  const CheckWarning hot{.code = CheckCode::kDischargeAboveLimit,
                         .stage = 2,
                         .place = StagePlace::kDischarge,
                         .value = 412.3,
                         .reference = 840 - 459.67};
  const CheckWarning point{
      .code = CheckCode::kBelowInletPressure, .point = 3, .value = 9.6912, .reference = 12};
  for (const Worded& w :
       {Worded{outlet, UnitSystem::kUs,
               "the outlet pressure 100 psia is not above the inlet pressure 300 psia"},
        Worded{outlet, UnitSystem::kSi,
               "the outlet pressure 689.48 kPa is not above the inlet pressure 2068.43 kPa"},
        Worded{hot, UnitSystem::kUs,
               "stage 2 discharges at 412.3 F, above the 380.3 F limit of the automatic stage "
               "choice (which checks only stage 1, from the inlet temperature)"},
        Worded{hot, UnitSystem::kSi,
               "stage 2 discharges at 211.3 C, above the 193.5 C limit of the automatic stage "
               "choice (which checks only stage 1, from the inlet temperature)"},
        Worded{point, UnitSystem::kUs,
               "point 3 is converted to 9.69 psia, below the inlet pressure 12 psia"},
        Worded{point, UnitSystem::kSi,
               "point 3 is converted to 66.82 kPa, below the inlet pressure 82.74 kPa"}}) {
    EXPECT_EQ(WarningText(w.warning, w.units), w.text);
  }
  // The JSON list names the code, the stage and the place.
  CaseRecord rec = WorkedDesign();
  rec.stageChoice = "1";
  DesignCalc(rec);
  std::ostringstream out;
  auto writer = MakeDesignWriter(Format::kJson, out, UnitSystem::kSi);
  writer->Add("HOT.VX", DesignResultOf(rec));
  writer->Finish();
  const nlohmann::json warnings = nlohmann::json::parse(out.str())[0]["warnings"];
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0]["code"], "dischargeAboveLimit");
  EXPECT_EQ(warnings[0]["stage"], 1);
  EXPECT_EQ(warnings[0]["place"], "discharge");
  EXPECT_TRUE(warnings[0]["point"].is_null());
  EXPECT_NE(warnings[0]["message"].get<std::string>().find(" C, above the 193.5 C"),
            std::string::npos);
}

}  // namespace
}  // namespace velox::cli
