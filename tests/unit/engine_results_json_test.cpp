// The results of a case as the objects of the output schema: every key of a worked design
// in US and in SI, in the schema's order, each number the result's value (the US value
// itself, the SI value by the units' definitions), and null for what a result does not hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc/Design.h"
#include "engine/Results.h"
#include "engine/ResultsJson.h"
#include "support/UnitDefinitions.h"
#include "support/WorkedCases.h"

namespace velox {
namespace {

using namespace testkit;
using Json = nlohmann::ordered_json;

// The worked design in two stages, its inputs as typed.
CaseRecord WorkedDesign() {
  CaseRecord rec = WorkedDesignCase();
  rec.inletTempF = rec.interstageTempF = 60;
  rec.mixMolWeight = 28.96;
  rec.caseDate = "03-15-1990";
  rec.gasDataMode = "1";
  DesignCalc(rec);
  return rec;
}

// A key of the object in US and in SI and the value the result holds for it in US units.
// A number converts as `quantity`; a text (`text` set) is the same in both unless `siText`
// says otherwise.
struct Key {
  const char* us;
  const char* si;
  Quantity quantity = Quantity::kNone;
  double value = 0;
  const char* text = nullptr;
  const char* siText = nullptr;
};

std::vector<std::string> KeysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : object.items()) keys.push_back(k);
  return keys;
}

// The object holds the keys in this order and each one's value: a US number to the bit, an
// SI number within 2 ulp of the value converted by the definitions.
void ExpectKeys(const Json& object, const std::vector<Key>& keys, UnitSystem u,
                const std::string& where) {
  std::vector<std::string> want;
  for (const Key& k : keys) want.push_back(u == UnitSystem::kSi ? k.si : k.us);
  ASSERT_EQ(KeysOf(object), want) << where;
  for (const Key& k : keys) {
    const Json& v = object[u == UnitSystem::kSi ? k.si : k.us];
    if (k.text != nullptr) {
      EXPECT_EQ(v, u == UnitSystem::kSi && k.siText != nullptr ? k.siText : k.text)
          << where << k.us;
      continue;
    }
    ASSERT_TRUE(v.is_number()) << where << k.us << ": " << v.dump();
    if (u == UnitSystem::kUs) {
      EXPECT_EQ(UlpsApart(v.get<double>(), k.value), 0u) << where << k.us;
      continue;
    }
    const long double si = k.quantity == Quantity::kTemperature
                               ? DefinedCelsius(k.value)
                               : k.value * DefinedFactor(k.quantity);
    EXPECT_LE(UlpsApart(v.get<double>(), static_cast<double>(si)), 2u)
        << where << k.si << ": " << v.get<double>() << " not " << static_cast<double>(si);
  }
}

TEST(ResultsJson, EveryKeyOfADesignInUsAndSiWithTheResultsValues) {
  const CaseRecord rec = WorkedDesign();
  const DesignResult r = DesignResultOf(rec);
  ASSERT_EQ(r.stageCount, 2);
  ASSERT_EQ(r.stages.size(), 2u);
  const std::vector<Key> inputs = {
      {"inletPressure_psia", "inletPressure_kPa", Quantity::kPressure, 14.69},
      {"inletTemp_F", "inletTemp_C", Quantity::kTemperature, 60},
      {"inletFlow", "inletFlow", Quantity::kInletFlow, 10000},
      {"inletFlowUnits", "inletFlowUnits", Quantity::kNone, 0, "ICFM", "m3/h"},
      {"outletPressure_psia", "outletPressure_kPa", Quantity::kPressure, 100},
      {"polytropicEff_percent", "polytropicEff_percent", Quantity::kPercent, 74},
      {"interstageTemp_F", "interstageTemp_C", Quantity::kTemperature, 60},
      {"stageChoice", "stageChoice", Quantity::kNone, 0, "auto"},
      {"gasDataMode", "gasDataMode", Quantity::kNone, 0, "properties"},
  };
  const std::vector<Key> gas = {
      {"molWeight", "molWeight", Quantity::kNone, rec.mixMolWeight},
      {"critTemp_R", "critTemp_K", Quantity::kAbsTemp, rec.mixCritTempR},
      {"critPressure_psia", "critPressure_kPa", Quantity::kPressure, rec.mixCritPressure},
      {"k", "k", Quantity::kNone, rec.mixK},
      {"gasConstant_ftlbf_lbR", "gasConstant_J_kgK", Quantity::kGasConstant, rec.mixGasConstant},
  };
  const std::vector<Key> results = {
      {"stageCount", "stageCount", Quantity::kNone, 2},
      {"actualFlow_ICFM", "actualFlow_m3_h", Quantity::kInletFlow, r.actualFlow_ICFM},
      {"stdFlow_SCFM", "stdFlow_Sm3_h", Quantity::kStdFlow, r.stdFlow_SCFM},
      {"massFlow_lb_min", "massFlow_kg_s", Quantity::kMassFlow, r.massFlow_lb_min},
      {"totalHead_ft", "totalHead_kJ_kg", Quantity::kHead, r.totalHead_ft},
      {"totalGasHP_hp", "totalGasHP_kW", Quantity::kPower, r.totalGasHP_hp},
  };
  auto stage = [](const StageResult& s) {
    return std::vector<Key>{
        {"stage", "stage", Quantity::kNone, static_cast<double>(s.stage)},
        {"suctionPressure_psia", "suctionPressure_kPa", Quantity::kPressure,
         s.suctionPressure_psia},
        {"suctionTemp_F", "suctionTemp_C", Quantity::kTemperature, s.suctionTemp_F},
        {"suctionZ", "suctionZ", Quantity::kNone, s.suctionZ},
        {"suctionZStandingKatz", "suctionZStandingKatz", Quantity::kNone,
         s.suctionZStandingKatz.value()},
        {"suctionFlow_ACFM", "suctionFlow_m3_h", Quantity::kActualFlow, s.suctionFlow_ACFM},
        {"dischargePressure_psia", "dischargePressure_kPa", Quantity::kPressure,
         s.dischargePressure_psia},
        {"dischargeTemp_F", "dischargeTemp_C", Quantity::kTemperature, s.dischargeTemp_F},
        {"dischargeZ", "dischargeZ", Quantity::kNone, s.dischargeZ},
        {"dischargeZStandingKatz", "dischargeZStandingKatz", Quantity::kNone,
         s.dischargeZStandingKatz.value()},
        {"dischargeFlow_ACFM", "dischargeFlow_m3_h", Quantity::kActualFlow, s.dischargeFlow_ACFM},
        {"averageZ", "averageZ", Quantity::kNone, s.averageZ},
        {"head_ft", "head_kJ_kg", Quantity::kHead, s.head_ft},
        {"gasHP_hp", "gasHP_kW", Quantity::kPower, s.gasHP_hp},
    };
  };
  // The stages' values are the record's own: stage 2 starts from the interstage temperature
  // at stage 1's discharge pressure, the discharge temperature shown is R - 459.67.
  ASSERT_EQ(r.stages[1].suctionPressure_psia, rec.stageSuctP[2]);
  ASSERT_EQ(r.stages[1].dischargeTemp_F, rec.stageDischTR[2] - 459.67);

  for (const UnitSystem u : {UnitSystem::kUs, UnitSystem::kSi}) {
    SCOPED_TRACE(UnitSystemName(u));
    const Json j = DesignResultJson("dir/COMPR.VX", r, u);
    EXPECT_EQ(KeysOf(j),
              (std::vector<std::string>{"schemaVersion", "units", "routine", "file", "project",
                                        "inputs", "gas", "results", "stages", "warnings"}));
    EXPECT_EQ(j["schemaVersion"], kSchemaVersion);
    EXPECT_EQ(j["units"], u == UnitSystem::kSi ? "SI" : "US");
    EXPECT_EQ(j["routine"], "design");
    EXPECT_EQ(j["file"], "dir/COMPR.VX");
    EXPECT_EQ(j["project"]["caseDate"], "1990-03-15");
    EXPECT_EQ(j["project"]["caseDateText"], "03-15-1990");
    ExpectKeys(j["inputs"], inputs, u, "inputs.");
    ExpectKeys(j["gas"], gas, u, "gas.");
    ExpectKeys(j["results"], results, u, "results.");
    ASSERT_EQ(j["stages"].size(), 2u);
    for (std::size_t s = 0; s < 2; ++s) {
      ExpectKeys(j["stages"][s], stage(r.stages[s]), u, "stages." + std::to_string(s) + ".");
    }
    EXPECT_EQ(j["warnings"], Json::array());
  }
}

// What a result does not hold is null under its key, never left out or 0: no Standing-Katz
// Z where the chart has none, a date that is no date, no gas data mode; a stage beyond the
// count is no object at all, and a warning about no stage or point says null for them.
TEST(ResultsJson, NullWhereTheResultHoldsNothing) {
  const CaseRecord rec = WorkedDesign();
  DesignResult r = DesignResultOf(rec);
  r.stages[1].dischargeZStandingKatz.reset();
  r.project.caseDate = "SPRING 90";
  r.project.isoDate.clear();
  r.gasDataMode.clear();
  r.warnings = {{.code = CheckCode::kOutletNotAboveInlet, .value = 100, .reference = 300}};
  const DesignResult full = DesignResultOf(rec);
  for (const UnitSystem u : {UnitSystem::kUs, UnitSystem::kSi}) {
    SCOPED_TRACE(UnitSystemName(u));
    const Json j = DesignResultJson("A.VX", r, u);
    const Json whole = DesignResultJson("A.VX", full, u);
    EXPECT_TRUE(j["stages"][1]["dischargeZStandingKatz"].is_null());
    EXPECT_TRUE(j["stages"][1]["suctionZStandingKatz"].is_number());
    EXPECT_TRUE(j["stages"][0]["dischargeZStandingKatz"].is_number());
    EXPECT_TRUE(j["project"]["caseDate"].is_null());
    EXPECT_EQ(j["project"]["caseDateText"], "SPRING 90");
    EXPECT_TRUE(j["inputs"]["gasDataMode"].is_null());
    // The same keys as the whole result's.
    for (const char* part : {"project", "inputs", "gas", "results"}) {
      EXPECT_EQ(KeysOf(j[part]), KeysOf(whole[part])) << part;
    }
    EXPECT_EQ(KeysOf(j["stages"][1]), KeysOf(whole["stages"][1]));
    ASSERT_EQ(j["warnings"].size(), 1u);
    const Json& w = j["warnings"][0];
    EXPECT_EQ(KeysOf(w), (std::vector<std::string>{"code", "stage", "place", "point", "message"}));
    EXPECT_EQ(w["code"], CheckCodeName(CheckCode::kOutletNotAboveInlet));
    EXPECT_TRUE(w["stage"].is_null());
    EXPECT_TRUE(w["place"].is_null());
    EXPECT_TRUE(w["point"].is_null());
    EXPECT_EQ(w["message"], WarningText(r.warnings[0], u));
  }

  // One stage: one stage object; the totals keep their keys.
  CaseRecord one = WorkedDesign();
  one.stageChoice = "1";
  DesignCalc(one);
  const Json j = DesignResultJson("ONE.VX", DesignResultOf(one), UnitSystem::kUs);
  ASSERT_EQ(j["results"]["stageCount"], 1);
  ASSERT_EQ(j["stages"].size(), 1u);
  EXPECT_EQ(j["stages"][0]["stage"], 1);
  EXPECT_EQ(KeysOf(j["results"]),
            KeysOf(DesignResultJson("A.VX", full, UnitSystem::kUs)["results"]));
}

}  // namespace
}  // namespace velox
