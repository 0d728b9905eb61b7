// A case as JSON: the reader's refusals by path, the named forms against the file's forms,
// and the round trip of both forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CaseFile.h"
#include "engine/CaseJson.h"
#include "format/NumberFormat.h"
#include "model/RunTimeError.h"
#include "support/VeloxTest.h"

namespace velox {
namespace {

using namespace velox::testkit;

GasTable TwoGases() {
  GasTable gas;
  gas.gasCount = 2;
  gas.gases[1] = {.name = "METHANE", .formula = "CH4", .molWeight = 16.04, .critPressure = 673.1,
                  .critTempR = 343.3, .k = 1.31};
  gas.gases[2] = {.name = "ETHANE", .formula = "C2H6", .molWeight = 30.07, .critPressure = 708.3,
                  .critTempR = 549.8, .k = 1.19};
  return gas;
}

// What a refusal says for one JSON text: path and why.
std::string Refusal(const std::string& text, const GasTable* gases = nullptr) {
  try {
    CaseFromJson(ParseCaseJson(text), gases);
  } catch (const CaseJsonRefusal& e) {
    return e.what();
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.type(), kErrDamagedDataFile);
    return e.detail();
  }
  return "taken";
}

TEST(CaseJsonTest, RefusesWhatACaseFileCannotHoldByItsPath) {
  const GasTable gas = TwoGases();
  struct Case {
    const char* json;
    const char* refusal;
  };
  const std::vector<Case> cases = {
      {R"({"company": "A", "company": "B"})", "$.company: the key is given twice"},
      {R"({"designCurve": [[1, 2, 3, 4, 5]], "x": {"k": 1, "k": 2}})", "$.x.k: the key is given twice"},
      {R"({"inletPressure": 1e400})", "$.inletPressure: 1e400 is too large a number"},
      {R"({"designCurve": [[1, -1e999, 0, 0, 0]]})", "$.designCurve[0][1]: -1e999 is too large a number"},
      {R"({"inletPressure": 1e308})", "$.inletPressure: 1E+308 is more than its field holds (0 to 9999.99)"},
      {R"({"inletPressure": -1})", "$.inletPressure: a negative input (0 to 9999.99)"},
      {R"({"inletTempF": 10000})", "$.inletTempF: 10000 is more than its field holds (-459.69 to 9999.99)"},
      {R"({"inletTempF": -460})", "$.inletTempF: -460 is less than its field holds (-459.69 to 9999.99)"},
      {R"({"inletTempR": 10459.69})", "$.inletTempR: 10459.69 is more than its field holds (0 to 10459.68)"},
      {R"({"volPercent": [1000]})", "$.volPercent[0]: 1000 is more than its field holds (0 to 999.99)"},
      {R"({"company": "€uro"})", "$.company: U+20AC (€) is not a character of code page 437"},
      {R"({"engineer": "a\"b"})", "$.engineer: U+0022 (\") is a double quote, which a case file cannot hold"},
      {R"({"caseDate": "1\t2"})", "$.caseDate: U+0009 is a control character, which a case file cannot hold"},
      {R"({"company": "☺"})", "$.company: U+263A (☺) is a control character of code page 437, which a case file cannot hold"},
      {R"({"company": "ÄÖÜ äöü ½ ░▒▓ ╔═╗"})", "taken"},
      {R"({"flowUnits": "kg/s"})", "$.flowUnits: flow units \"kg/s\" is not one of ICFM, lb/min, SCFM (1, 2, 3 in the file)"},
      {R"({"gasDataMode": 1})", "$.gasDataMode: gas data mode 1 is not one of properties, composition (1, 2 in the file)"},
      {R"({"stageChoice": 0})", "$.stageChoice: stage choice 0 is not one of 1, 2, 3, 4, auto (A in the file)"},
      {R"({"stageChoice": true})", "$.stageChoice: not a text"},
      {R"({"volPercent": {"METHANE": 50}})", "$.volPercent: a composition by gas name needs the gas database"},
      {R"({"inletTempF": 1, "inletTempR": 1})", "$.inletTempF: inletTempR is the same input"},
      {R"({"inletPressure": 1,})", "not JSON (at byte 21)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Refusal(c.json), c.refusal) << c.json;
  const std::vector<Case> byName = {
      {R"({"volPercent": {"PROPANE": 50}})", "$.volPercent.PROPANE: no gas of that name in the gas database"},
      {R"({"volPercent": {"methane": 50, "METHANE": 50}})", "$.volPercent.methane: a gas named twice"},
      {R"({"volPercent": {"ethane": 1000}})", "$.volPercent.ethane: 1000 is more than its field holds (0 to 999.99)"},
  };
  for (const Case& c : byName) EXPECT_EQ(Refusal(c.json, &gas), c.refusal) << c.json;
}

TEST(CaseJsonTest, TheNamedFormsMakeTheRecordOfTheFilesForms) {
  const GasTable gas = TwoGases();
  const CaseData file = CaseFromJson(ParseCaseJson(
      R"({"volPercent": [0, 25.5], "inletTempR": 539.69, "flowUnits": "2", "gasDataMode": "1",
          "stageChoice": "A", "interstageTempR": 0})"));
  const CaseData named = CaseFromJson(
      ParseCaseJson(R"({"volPercent": {"Ethane": 25.5}, "inletTempF": 80, "flowUnits": "LBS/MIN",
                        "gasDataMode": "properties", "stageChoice": "auto", "interstageTempF": 0})"),
      &gas);
  EXPECT_EQ(CaseFileBytes(named.rec, named.gasCount), CaseFileBytes(file.rec, 2));
  EXPECT_EQ(named.gasCount, 2);
  EXPECT_EQ(named.rec.inletTempF, file.rec.inletTempF);
  EXPECT_EQ(named.rec.interstageTempF, 0);

  // And back: the named form says it as typed, the file's form as the file holds it.
  const nlohmann::ordered_json j = CaseToNamedJson(named, &gas);
  EXPECT_EQ(j["inletTempF"], 80.0);
  EXPECT_EQ(j["flowUnits"], "lb/min");
  EXPECT_EQ(j["gasDataMode"], "properties");
  EXPECT_EQ(j["stageChoice"], "auto");
  EXPECT_EQ(j["volPercent"], nlohmann::ordered_json({{"ETHANE", 25.5}}));
  EXPECT_FALSE(j.contains("inletTempR"));
  const CaseData back = CaseFromJson(nlohmann::json(j), &gas);
  EXPECT_EQ(CaseFileBytes(back.rec, back.gasCount), CaseFileBytes(named.rec, named.gasCount));
  EXPECT_EQ(CaseToJson(back), CaseToJson(file));
}

TEST(CaseJsonTest, CodesNotEnteredAndStageCountsHaveNamedForms) {
  struct Case {
    const char* json;
    const char* stageChoice;
    nlohmann::ordered_json named;
  };
  const std::vector<Case> cases = {
      {R"({"stageChoice": 3})", "3", 3},
      {R"({"stageChoice": "3"})", "3", 3},
      {R"({"stageChoice": null})", "", nullptr},
      {R"({"stageChoice": ""})", "", nullptr},
      {R"({"stageChoice": "AUTO"})", "A", "auto"},
  };
  for (const Case& c : cases) {
    const CaseData d = CaseFromJson(ParseCaseJson(c.json));
    EXPECT_EQ(d.rec.stageChoice, c.stageChoice) << c.json;
    EXPECT_EQ(CaseToNamedJson(d, nullptr)["stageChoice"], c.named) << c.json;
  }
}

// Every R a file holds for a typed F comes back from the named form as the same R: the F
// given is what the screen typed, without the bits R - 459.69 leaves; and the R of an F
// given is the one its file reads back as.
TEST(CaseJsonTest, TemperaturesInFKeepTheirRExactly) {
  for (int hundredths = 1; hundredths <= 999999; hundredths += 37) {
    CaseData c;
    c.rec.inletTempR = FileNumber(hundredths / 100.0 + 459.69);
    const nlohmann::ordered_json named = CaseToNamedJson(c, nullptr);
    ASSERT_EQ(named["inletTempF"].get<double>(), hundredths / 100.0);
    ASSERT_EQ(CaseFromJson(nlohmann::json(named)).rec.inletTempR, c.rec.inletTempR);
  }
}

TEST(CaseJsonTest, ImportWritesOnlyWhatItTakes) {
  if (auto e = ExpectRunTimeError(kErrDamagedDataFile, [] {
        CaseFileBytesFromJson(ParseCaseJson(R"({"polytropicEff": 12345})"), "X");
      })) {
    EXPECT_EQ(e->detail(), "$.polytropicEff: 12345 is more than its field holds (0 to 9999.99)");
  }
}

}  // namespace
}  // namespace velox
