// The points of a sweep: each point the same whatever was computed before it in the same
// working record and in whatever order the points come, and the names of a sweep's columns
// in US and SI, each one a key of the schema's sweep row, the values under them the
// computed record's.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/InputRules.h"
#include "engine/SweepPoints.h"
#include "support/UnitDefinitions.h"
#include "support/WorkedCases.h"

namespace velox {
namespace {

using namespace testkit;

SweepAxis Axis(const char* name, double from, double to, double step,
               UnitSystem u = UnitSystem::kUs) {
  return SweepAxisOf({name, from, to, step, DecimalsOfNumbers({from, to, step})}, u);
}

// The worked case with its interstage temperature left at 0 (each point's inlet temperature)
// and no efficiency (the default).
CaseRecord Base() {
  CaseRecord rec = WorkedDesignCase();
  rec.inletTempF = 60;
  rec.interstageTempF = 0;
  rec.polytropicEff = 0;
  return rec;
}

// Everything a point gives and leaves in its record, as bits: its error, the axis values,
// the process inputs as the design took them, and every result slot of the record.
std::vector<std::uint64_t> Outcome(const SweepPoints& points, std::int64_t p, CaseRecord& rec) {
  double values[2] = {-1, -1};
  const std::optional<RunTimeError> e = points.Compute(p, rec, values);
  std::vector<double> v = {values[0],
                           values[1],
                           rec.inletPressure,
                           rec.inletTempF,
                           rec.interstageTempF,
                           rec.outletPressure,
                           rec.polytropicEff,
                           rec.inletFlow,
                           rec.flowLbMin,
                           rec.flowSCFM,
                           rec.totalHead,
                           rec.totalGasHP,
                           static_cast<double>(rec.stageCount)};
  for (int s = 1; s <= CaseRecord::kStages; ++s) {
    const auto i = static_cast<std::size_t>(s);
    for (double x : {rec.stageSuctP[i], rec.stageSuctTR[i], rec.stageDischP[i], rec.stageDischTR[i],
                     rec.stageSuctZ[i], rec.stageDischZ[i], rec.stageAvgZ[i], rec.stageHead[i],
                     rec.stageGasHP[i], rec.stageSuctACFM[i], rec.stageDischACFM[i]})
      v.push_back(x);
  }
  std::vector<std::uint64_t> bits = {e ? static_cast<std::uint64_t>(e->type()) : 0u,
                                     e ? static_cast<std::uint64_t>(e->place()) : 0u};
  for (double x : v) bits.push_back(std::bit_cast<std::uint64_t>(x));
  return bits;
}

// A working record full of another case's leftovers: five stages, mass flow units, results
// of no design.
CaseRecord Leftovers() {
  CaseRecord rec = WorkedDesignCase();
  rec.flowUnits = "2";
  rec.stageChoice = "4";
  rec.stageCount = 5;
  rec.interstageTempF = 250;
  rec.polytropicEff = 55;
  rec.stageSuctP.fill(1e300);
  rec.stageDischTR.fill(-7);
  rec.stageHead.fill(123456);
  rec.stageSuctACFM.fill(42);
  rec.totalHead = rec.totalGasHP = rec.flowSCFM = 9e99;
  return rec;
}

// Inlet temperatures from 0 (the default) to 120 F by outlet pressures from one stage's
// to more than five stages reach (a failed design): stage counts change from point to point,
// and some points fail half way.
TEST(SweepPointsCompute, APointIsTheSameWhateverCameBeforeItInTheRecord) {
  const CaseRecord base = Base();
  const std::vector<SweepAxis> axes = {Axis("inletTempF", 0, 120, 40),
                                       Axis("outletPressure", 20, 9020, 1500)};
  const SweepPoints points(base, axes, ApplyProcessDefaults, UnitSystem::kUs);
  const std::int64_t n = points.count();
  ASSERT_EQ(n, 4 * 7);

  // Each point alone, in a fresh record.
  std::vector<std::vector<std::uint64_t>> alone;
  for (std::int64_t p = 0; p < n; ++p) {
    CaseRecord fresh;
    alone.push_back(Outcome(points, p, fresh));
  }
  int failed = 0;
  std::vector<std::uint64_t> stageCounts;
  for (const auto& o : alone) {
    failed += o[0] != 0;
    stageCounts.push_back(o[14]);
  }
  ASSERT_GT(failed, 0) << "no point fails";
  ASSERT_LT(failed, n) << "every point fails";
  std::sort(stageCounts.begin(), stageCounts.end());
  ASSERT_GT(std::unique(stageCounts.begin(), stageCounts.end()) - stageCounts.begin(), 2)
      << "the stage counts do not change over the grid";

  // After every other point in the same record, and after a record of leftovers.
  for (std::int64_t p = 0; p < n; ++p) {
    for (std::int64_t before = 0; before < n; ++before) {
      CaseRecord rec;
      Outcome(points, before, rec);
      ASSERT_EQ(Outcome(points, p, rec), alone[static_cast<std::size_t>(p)])
          << "point " << p << " after point " << before;
    }
    CaseRecord rec = Leftovers();
    ASSERT_EQ(Outcome(points, p, rec), alone[static_cast<std::size_t>(p)])
        << "point " << p << " after leftovers";
  }
  // Backwards and strided through one record.
  CaseRecord rec;
  for (std::int64_t p = n - 1; p >= 0; --p) {
    ASSERT_EQ(Outcome(points, p, rec), alone[static_cast<std::size_t>(p)]) << "backwards " << p;
  }
  for (std::int64_t k = 0; k < n; ++k) {
    const std::int64_t p = (k * 11) % n;
    ASSERT_EQ(Outcome(points, p, rec), alone[static_cast<std::size_t>(p)]) << "strided " << p;
  }
}

// The keys of the schema's sweep row in the units `u`.
std::vector<std::string> SchemaSweepKeys(UnitSystem u) {
  std::ifstream in(std::filesystem::path(VELOX_SOURCE_DIR) / "data" / "velox-output.schema.json");
  const nlohmann::json schema = nlohmann::json::parse(in);
  std::vector<std::string> keys;
  for (const auto& [k, v] :
       schema["definitions"][u == UnitSystem::kSi ? "sweepSi" : "sweepUs"]["properties"].items())
    keys.push_back(k);
  return keys;
}

// The columns of the axes name their units, the inlet flow its units in a column of its own;
// every column of a sweep is a key of the schema's sweep row.
TEST(SweepLayout, ColumnNamesCarryTheUnitsOfTheRunAndAreTheSchemasKeys) {
  struct Named {
    const char* input;
    const char* flowUnits;  // of the case
    UnitSystem u;
    const char* column;
    const char* units;  // the flow's, named beside it
  };
  const Named cases[] = {
      {"outletPressure", "1", UnitSystem::kUs, "outletPressure_psia", "ICFM"},
      {"outletPressure", "1", UnitSystem::kSi, "outletPressure_kPa", "m3/h"},
      {"inletPressure", "3", UnitSystem::kSi, "inletPressure_kPa", "Sm3/h"},
      {"inletTempF", "1", UnitSystem::kUs, "inletTemp_F", "ICFM"},
      {"inletTemp", "1", UnitSystem::kSi, "inletTemp_C", "m3/h"},
      {"inletTempF", "1", UnitSystem::kSi, "inletTemp_C", "m3/h"},
      {"interstageTempF", "2", UnitSystem::kUs, "interstageTemp_F", "lb/min"},
      {"interstageTemp", "2", UnitSystem::kSi, "interstageTemp_C", "kg/s"},
      {"polytropicEff", "1", UnitSystem::kSi, "polytropicEff_percent", "m3/h"},
      {"inletFlow", "1", UnitSystem::kUs, "inletFlow", "ICFM"},
      {"inletFlow", "2", UnitSystem::kSi, "inletFlow", "kg/s"},
      {"inletFlow", "3", UnitSystem::kUs, "inletFlow", "SCFM"},
  };
  for (const UnitSystem u : {UnitSystem::kUs, UnitSystem::kSi}) {
    const std::vector<std::string> schema = SchemaSweepKeys(u);
    ASSERT_FALSE(schema.empty());
    auto inSchema = [&](const std::string& key) {
      return std::find(schema.begin(), schema.end(), key) != schema.end();
    };
    for (const std::string& key : ResultKeys(u)) {
      EXPECT_TRUE(inSchema(key)) << UnitSystemName(u) << " result " << key;
    }
    for (int s = 1; s <= CaseRecord::kStages; ++s) {
      EXPECT_TRUE(inSchema(DischargeTempKey(s, u))) << DischargeTempKey(s, u);
    }
    EXPECT_TRUE(inSchema("inletFlowUnits"));
    for (const SweepInput& in : SweepInputs()) {
      EXPECT_TRUE(inSchema(SweepColumnName(in, u))) << in.name;
    }
  }
  for (const Named& c : cases) {
    CaseRecord base = Base();
    base.flowUnits = c.flowUnits;
    const SweepLayout layout = SweepLayoutOf(
        base, {Axis(c.input, 1, 2, 1, c.u), Axis("outletPressure", 100, 200, 100, c.u)}, c.u);
    SCOPED_TRACE(std::string(c.input) + " " + UnitSystemName(c.u));
    ASSERT_EQ(layout.axisNames.size(), 2u);
    EXPECT_EQ(layout.axisNames[0], c.column);
    EXPECT_EQ(layout.axisNames[1],
              c.u == UnitSystem::kSi ? "outletPressure_kPa" : "outletPressure_psia");
    EXPECT_EQ(layout.flowUnits, c.units);
    EXPECT_EQ(layout.units, c.u);
  }
  EXPECT_EQ(ResultKeys(UnitSystem::kUs),
            (std::vector<std::string>{"actualFlow_ICFM", "stdFlow_SCFM", "massFlow_lb_min",
                                      "totalHead_ft", "totalGasHP_hp"}));
  EXPECT_EQ(ResultKeys(UnitSystem::kSi),
            (std::vector<std::string>{"actualFlow_m3_h", "stdFlow_Sm3_h", "massFlow_kg_s",
                                      "totalHead_kJ_kg", "totalGasHP_kW"}));
  EXPECT_EQ(DischargeTempKey(3, UnitSystem::kUs), "stage3_dischargeTemp_F");
  EXPECT_EQ(DischargeTempKey(3, UnitSystem::kSi), "stage3_dischargeTemp_C");
}

// The values under the result keys are the computed record's: in US the record's own, in SI
// converted by the units' definitions.
TEST(SweepLayout, ResultValuesAreTheRecordsUnderTheirKeys) {
  const CaseRecord base = Base();
  const std::vector<SweepAxis> axes = {Axis("outletPressure", 100, 100, 0)};
  const SweepPoints points(base, axes, ApplyProcessDefaults, UnitSystem::kUs);
  CaseRecord rec;
  double values[2] = {0, 0};
  ASSERT_FALSE(points.Compute(0, rec, values).has_value());
  ASSERT_EQ(rec.stageCount, 2);
  const std::array<double, kSweepResultValues> us = ResultValues(rec, UnitSystem::kUs);
  const std::array<double, kSweepResultValues> si = ResultValues(rec, UnitSystem::kSi);
  const struct {
    double value;
    Quantity q;
  } want[kSweepResultValues] = {{rec.stageSuctACFM[1], Quantity::kActualFlow},
                                {rec.flowSCFM, Quantity::kStdFlow},
                                {rec.flowLbMin, Quantity::kMassFlow},
                                {rec.totalHead, Quantity::kHead},
                                {rec.totalGasHP, Quantity::kPower}};
  for (std::size_t i = 0; i < kSweepResultValues; ++i) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(us[i]), std::bit_cast<std::uint64_t>(want[i].value))
        << ResultKeys(UnitSystem::kUs)[i];
    EXPECT_LE(UlpsApart(si[i], static_cast<double>(want[i].value * DefinedFactor(want[i].q))), 2u)
        << ResultKeys(UnitSystem::kSi)[i];
  }
  for (int s = 1; s <= 2; ++s) {
    const double f = rec.stageDischTR[static_cast<std::size_t>(s)] - 459.67;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(DischargeTemp(rec, s, UnitSystem::kUs)),
              std::bit_cast<std::uint64_t>(f));
    EXPECT_LE(
        UlpsApart(DischargeTemp(rec, s, UnitSystem::kSi), static_cast<double>(DefinedCelsius(f))),
        2u);
  }
}

}  // namespace
}  // namespace velox
