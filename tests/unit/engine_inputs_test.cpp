// The typed inputs of the front ends: every input set in SI gives the record the same input
// set in US gives, the values a field cannot hold refused with the range in the run's units,
// and the checks of a sweep plan (axes, clashes with set inputs in any spelling, the SI flow
// ranges of the case's flow units, the point cap).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/CaseSettings.h"
#include "engine/InputRules.h"
#include "engine/Results.h"
#include "engine/SweepPoints.h"
#include "support/WorkedCases.h"

namespace velox {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

CaseRecord TypedGasCase() {
  CaseRecord rec = testkit::WorkedDesignCase();
  rec.inletTempF = rec.interstageTempF = 60;
  rec.gasDataMode = "1";
  rec.mixMolWeight = 28.96;
  return rec;
}

// A US value of each numeric input that its field holds, in the middle of its range.
double UsValueOf(const SettableInput& in) {
  return in.largest / 7;
}

// Every numeric input, in every flow unit of the case: set in US, and set in SI as the value
// converted, both give the record the same number, as near as the conversion there and back
// (a few units of the last place).
TEST(CaseSettingsUnits, EveryInputInSiGivesTheRecordTheSameInputInUsGives) {
  for (const char* flowUnits : {"1", "2", "3"}) {
    std::vector<CaseSetting> us, si;
    us.push_back(CodeSetting("flowUnits", flowUnits));
    si.push_back(CodeSetting("flowUnits", flowUnits));
    for (const SettableInput& in : SettableInputs()) {
      if (in.number == nullptr) continue;
      const Quantity q =
          in.quantity == Quantity::kInletFlow ? FlowQuantityOf(flowUnits) : in.quantity;
      us.push_back(NumberSetting(in.name, UsValueOf(in), UnitSystem::kUs));
      si.push_back(
          NumberSetting(in.name, ToUnits(q, UnitSystem::kSi, UsValueOf(in)), UnitSystem::kSi));
    }
    CaseRecord a = TypedGasCase(), b = TypedGasCase();
    ApplyCaseSettings(us, a);
    ApplyCaseSettings(si, b);
    for (const SettableInput& in : SettableInputs()) {
      if (in.number == nullptr) continue;
      EXPECT_EQ(a.*(in.number), UsValueOf(in)) << in.name;
      EXPECT_NEAR(b.*(in.number), a.*(in.number), 4 * std::abs(a.*(in.number)) * 1e-16)
          << in.name << " in flow units " << flowUnits;
    }
    EXPECT_EQ(b.flowUnits, flowUnits);
  }
}

// The inputs in SI reach the design as their US values: 15 C is 59 F, 700 kPa is 101.5 psia.
TEST(CaseSettingsUnits, SiValuesReachTheRecordConverted) {
  struct Converted {
    const char* name;
    double si;
    double CaseRecord::*field;
    double us;
  };
  for (const Converted& c : {
           Converted{"inletTemp", 15, &CaseRecord::inletTempF, 59},
           Converted{"inletTempF", -10, &CaseRecord::inletTempF, 14},
           Converted{"interstageTemp", 100, &CaseRecord::interstageTempF, 212},
           Converted{"designInletTF", 0, &CaseRecord::designInletTF, 32},
           Converted{"outletPressure", 700, &CaseRecord::outletPressure, 700 / kKpaPerPsi},
           Converted{"actualInletP", 101.325, &CaseRecord::actualInletP, 101.325 / kKpaPerPsi},
           Converted{"polytropicEff", 80, &CaseRecord::polytropicEff, 80},
           Converted{"designSpeed", 9000, &CaseRecord::designSpeed, 9000},
           Converted{"designK", 1.3, &CaseRecord::designK, 1.3},
       }) {
    CaseRecord rec = TypedGasCase();
    ApplyCaseSettings({NumberSetting(c.name, c.si, UnitSystem::kSi)}, rec);
    EXPECT_DOUBLE_EQ(rec.*(c.field), c.us) << c.name;
  }
}

// The inlet flow is in the case's flow units as the settings leave them, whichever comes
// first: 5 kg/s in a case set to lb/min is 5 kg/s.
TEST(CaseSettingsUnits, TheInletFlowTakesTheFlowUnitsTheSettingsLeave) {
  const double lbMinOf5KgS = 5 * 60 / kKgPerLb;
  for (bool flowFirst : {true, false}) {
    CaseRecord rec = TypedGasCase();  // ICFM
    std::vector<CaseSetting> s = {CodeSetting("flowUnits", "2"),
                                  NumberSetting("inletFlow", 5, UnitSystem::kSi)};
    if (!flowFirst) std::swap(s[0], s[1]);
    ApplyCaseSettings(s, rec);
    EXPECT_DOUBLE_EQ(rec.inletFlow, lbMinOf5KgS) << flowFirst;
  }
  CaseRecord rec = TypedGasCase();
  ApplyCaseSettings({NumberSetting("inletFlow", 1000, UnitSystem::kSi)}, rec);
  EXPECT_DOUBLE_EQ(rec.inletFlow, 1000 / (kCubicMetresPerCubicFoot * 60));
}

struct Refused {
  const char* name;
  double value;
  UnitSystem units;
  const char* message;  // the whole message of the refusal
};
void PrintTo(const Refused& r, std::ostream* os) {
  *os << r.name << "=" << r.value << " " << UnitSystemName(r.units);
}

class NumberSettingRefusal : public ::testing::TestWithParam<Refused> {};

TEST_P(NumberSettingRefusal, NamesTheRangeInTheRunsUnits) {
  const Refused& r = GetParam();
  try {
    NumberSetting(r.name, r.value, r.units);
    FAIL() << r.name << "=" << r.value << " was taken";
  } catch (const InputError& e) {
    EXPECT_EQ(std::string(e.what()), r.message);
    EXPECT_EQ(e.input, r.name);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, NumberSettingRefusal,
    ::testing::Values(
        Refused{"outletPressure", -1, UnitSystem::kUs, "outletPressure takes 0 to 9999.99 psia"},
        Refused{"outletPressure", 10000, UnitSystem::kUs, "outletPressure takes 0 to 9999.99 psia"},
        Refused{"outletPressure", 68947.6, UnitSystem::kSi,
                "outletPressure takes 0 to 68947.5 kPa"},
        Refused{"inletPressure", kInf, UnitSystem::kUs, "inletPressure takes 0 to 9999.99 psia"},
        Refused{"inletPressure", -kInf, UnitSystem::kSi, "inletPressure takes 0 to 68947.5 kPa"},
        Refused{"inletPressure", std::nan(""), UnitSystem::kUs,
                "inletPressure takes 0 to 9999.99 psia"},
        // No minus sign can be typed: 0 F is the lowest temperature, -17.78 C.
        Refused{"inletTemp", -17.78, UnitSystem::kSi, "inletTemp takes -17.77 to 5537.77 C"},
        Refused{"interstageTempF", 10000, UnitSystem::kUs, "interstageTempF takes 0 to 9999.99 F"},
        Refused{"designSpeed", 100000, UnitSystem::kUs, "designSpeed takes 0 to 99999.99 rpm"},
        Refused{"actualInletTF", 55538, UnitSystem::kSi,
                "actualInletTF takes -17.77 to 55537.77 C"},
        Refused{"designK", 1e308, UnitSystem::kSi, "designK takes 0 to 99999.99"},
        // The inlet flow before the case's flow units are known: every unit's range.
        Refused{"inletFlow", -1, UnitSystem::kUs,
                "inletFlow takes 0 to 999999.99 ICFM, lb/min or SCFM"},
        Refused{"inletFlow", 1000000, UnitSystem::kUs,
                "inletFlow takes 0 to 999999.99 ICFM, lb/min or SCFM"},
        Refused{"inletFlow", -1, UnitSystem::kSi,
                "inletFlow takes 0 to 1699010.77 m3/h, 0 to 7559.87 kg/s or 0 to 1699010.77 "
                "Sm3/h"},
        Refused{"stageChoice", 3, UnitSystem::kUs,
                "stageChoice is a code: 1, 2, 3, 4, A or 0, "
                "not a number"}));

TEST(NumberSetting, TakesTheEndsOfItsRangeInEitherUnits) {
  struct Taken {
    const char* name;
    double value;
    UnitSystem units;
  };
  for (const Taken& t :
       {Taken{"outletPressure", 9999.99, UnitSystem::kUs},
        Taken{"outletPressure", 0, UnitSystem::kUs},
        Taken{"outletPressure", 68947.5, UnitSystem::kSi},
        Taken{"inletTemp", -17.77, UnitSystem::kSi}, Taken{"inletTemp", 5537.77, UnitSystem::kSi},
        Taken{"designSpeed", 99999.99, UnitSystem::kSi},
        Taken{"inletFlow", 999999.99, UnitSystem::kUs},
        // Under SI the flow's largest value waits for the case.
        Taken{"inletFlow", 1e9, UnitSystem::kSi}}) {
    EXPECT_NO_THROW(NumberSetting(t.name, t.value, t.units)) << t.name << "=" << t.value;
  }
}

TEST(CaseSettings, NamesAndCodesRefusedInTheProgramsWords) {
  struct Case {
    const char* name;
    const char* code;  // nullptr: a number
    const char* message;
  };
  for (const Case& c : {
           Case{"stageChoice", "6", "stageChoice takes 1, 2, 3, 4, A or 0"},
           Case{"stageChoice", "a", "stageChoice takes 1, 2, 3, 4, A or 0"},
           Case{"flowUnits", "12", "flowUnits takes 1, 2, 3 or 0"},
           Case{"outletPressure", "1", "outletPressure is a number, not a code"},
           Case{"bogus", "1", nullptr},
           Case{"bogus", nullptr, nullptr},
       }) {
    try {
      if (c.code != nullptr) {
        CodeSetting(c.name, c.code);
      } else {
        NumberSetting(c.name, 1, UnitSystem::kUs);
      }
      FAIL() << c.name << " was taken";
    } catch (const InputError& e) {
      const std::string what = e.what();
      if (c.message != nullptr) {
        EXPECT_EQ(what, c.message);
      } else {
        EXPECT_EQ(what.rfind("no input named \"bogus\"; the inputs are inletPressure, ", 0), 0u)
            << what;
      }
    }
  }
  // Not entered: the screen's default when it is left.
  EXPECT_EQ(CodeSetting("stageChoice", "0").code, "");
  EXPECT_EQ(CodeSetting("stageChoice", "").code, "");
  EXPECT_EQ(CodeSetting("stageChoice", "A").code, "A");
}

// The SI inlet flow's range is that of the case's flow units, refused before the record
// changes, with the index of the setting.
TEST(CaseSettingsUnits, TheSiFlowRangeIsThatOfTheCasesFlowUnits) {
  struct Case {
    const char* flowUnits;
    double flow;
    const char* message;  // nullptr: taken
  };
  for (const Case& c :
       {Case{"2", 7559.87, nullptr}, Case{"2", 7559.88, "inletFlow takes 0 to 7559.87 kg/s"},
        Case{"2", 99999999, "inletFlow takes 0 to 7559.87 kg/s"}, Case{"1", 1699010.77, nullptr},
        Case{"1", 1699010.79, "inletFlow takes 0 to 1699010.77 m3/h"}, Case{"3", 8000, nullptr},
        Case{"", 1699011, "inletFlow takes 0 to 1699010.77 m3/h"}}) {
    CaseRecord rec = TypedGasCase();
    rec.flowUnits = c.flowUnits;
    const CaseRecord before = rec;
    const std::vector<CaseSetting> s = {NumberSetting("outletPressure", 500, UnitSystem::kSi),
                                        NumberSetting("inletFlow", c.flow, UnitSystem::kSi)};
    if (c.message == nullptr) {
      EXPECT_NO_THROW(ApplyCaseSettings(s, rec)) << c.flowUnits << " " << c.flow;
      continue;
    }
    try {
      ApplyCaseSettings(s, rec);
      FAIL() << c.flow << " taken in flow units " << c.flowUnits;
    } catch (const InputError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_EQ(e.setting, 1);
      EXPECT_EQ(rec.outletPressure, before.outletPressure) << "the record changed";
    }
  }
}

// A standard flow unit sets the inlet flow in SCFM at the design's standard (14.7 psia,
// 520 R), whatever flow units the case or the other settings give.
TEST(StdFlowSettings, SetTheInletFlowInScfmAtTheDesignsStandard) {
  struct Case {
    StdFlowUnit unit;
    double value;
    double scfm;
  };
  // ISO 13443 (15 C, 101.325 kPa) to 14.7 psia and 520 R as an ideal gas.
  const double isoToDesign = (101.325 / kKpaPerPsi / 14.7) * (520 / 518.67);
  for (const Case& c :
       {Case{StdFlowUnit::kMmscfd, 25, 25e6 / 1440}, Case{StdFlowUnit::kMmscfd, 0, 0},
        Case{StdFlowUnit::kSm3PerDay, 700000, 700000.0 / 1440 / 0.028316846592},
        Case{StdFlowUnit::kSm3PerDayIso, 700000, 700000.0 * isoToDesign / 1440 / 0.028316846592}}) {
    for (const char* setFlowUnits : {"", "1", "2"}) {
      CaseRecord rec = TypedGasCase();
      std::vector<CaseSetting> s = {StdFlowSetting(c.value, c.unit)};
      if (*setFlowUnits != '\0') s.push_back(CodeSetting("flowUnits", setFlowUnits));
      ApplyCaseSettings(s, rec);
      EXPECT_DOUBLE_EQ(rec.inletFlow, c.scfm) << StdFlowUnitText(c.unit);
      EXPECT_EQ(rec.flowUnits, "3") << StdFlowUnitText(c.unit) << " " << setFlowUnits;
    }
    EXPECT_DOUBLE_EQ(FromScfm(c.unit, ScfmOf(c.unit, c.value)), c.value);
  }
  EXPECT_NEAR(isoToDesign, 1.00229, 1e-5);  // the 0.23 % between the two standards
}

TEST(StdFlowSettings, RefuseWhatTheScfmFieldCannotHold) {
  struct Case {
    StdFlowUnit unit;
    double value;
    const char* message;
  };
  for (const Case& c :
       {Case{StdFlowUnit::kMmscfd, 1440, "inletFlow takes 0 to 1439.99 MMSCFD"},
        Case{StdFlowUnit::kMmscfd, -1, "inletFlow takes 0 to 1439.99 MMSCFD"},
        Case{StdFlowUnit::kSm3PerDay, kInf, "inletFlow takes 0 to 40776258.68 Sm3/d"},
        Case{StdFlowUnit::kSm3PerDayIso, 4.1e7, "inletFlow takes 0 to 40683177.58 Sm3/d-ISO"}}) {
    try {
      StdFlowSetting(c.value, c.unit);
      FAIL() << c.value << " " << StdFlowUnitText(c.unit) << " was taken";
    } catch (const InputError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  EXPECT_NO_THROW(StdFlowSetting(1439.99, StdFlowUnit::kMmscfd));
  for (const char* name : {"MMSCFD", "mmscfd", "Sm3/d", "SM3/D-ISO"}) {
    EXPECT_TRUE(StdFlowUnitNamed(name).has_value()) << name;
  }
  EXPECT_FALSE(StdFlowUnitNamed("Sm3/h").has_value());
}

SweepRange Range(const char* name, double from, double to, double step) {
  return SweepRange{name, from, to, step, DecimalsOfNumbers({from, to, step})};
}

// A sweep axis and a set input of one input are refused whatever their spellings; a set input
// of another input is taken.
TEST(SweepPlanChecks, RefusesASetInputTheSweepVariesInAnySpelling) {
  struct Pair {
    const char* axis;
    const char* set;
    bool refused;
  };
  for (const Pair& p :
       {Pair{"inletTempF", "inletTemp", true}, Pair{"inletTemp", "inletTempF", true},
        Pair{"inletTemp", "inletTemp", true}, Pair{"interstageTemp", "interstageTempF", true},
        Pair{"interstageTempF", "interstageTemp", true},
        Pair{"outletPressure", "outletPressure", true}, Pair{"inletTemp", "interstageTemp", false},
        Pair{"inletFlow", "outletPressure", false}}) {
    const std::vector<CaseSetting> set = {CodeSetting("stageChoice", "A"),
                                          NumberSetting(p.set, 100, UnitSystem::kUs)};
    const std::vector<SweepRange> ranges = {Range(p.axis, 50, 60, 10)};
    if (!p.refused) {
      EXPECT_NO_THROW(SweepPlan(ranges, set, UnitSystem::kUs)) << p.axis << " " << p.set;
      continue;
    }
    try {
      SweepPlan(ranges, set, UnitSystem::kUs);
      FAIL() << "--vary " << p.axis << " with --set " << p.set << " was taken";
    } catch (const InputError& e) {
      EXPECT_EQ(e.setting, 1) << p.axis << " " << p.set;
      EXPECT_EQ(e.input, p.set);
    }
  }
}

TEST(SweepPlanChecks, RefusesAxesTheGridCannotHave) {
  struct Case {
    std::vector<SweepRange> ranges;
    int axis;  // the axis the refusal names, -1 for the sweep as a whole
    const char* message;
  };
  const std::vector<Case> cases = {
      {{}, -1, "a sweep varies one or two inputs"},
      {{Range("outletPressure", 1, 2, 1), Range("inletFlow", 1, 2, 1),
        Range("polytropicEff", 1, 2, 1)},
       -1,
       "a sweep varies one or two inputs"},
      {{Range("inletTempF", 1, 2, 1), Range("inletTemp", 1, 2, 1)},
       1,
       "inletTempF and inletTemp are one input, varied twice"},
      {{Range("outletPressure", 100, 200, 10), Range("stageCount", 1, 4, 1)},
       1,
       "no input named \"stageCount\" that a sweep varies; the inputs are inletPressure, "
       "inletTempF, inletTemp, inletFlow, outletPressure, polytropicEff, interstageTempF, "
       "interstageTemp"},
      {{Range("outletPressure", 100, 200, kInf)},
       0,
       "the step of outletPressure is not a finite number"},
      {{Range("outletPressure", 200, 100, 5)},
       0,
       "the step of outletPressure must lead from 200 to 100"},
      {{Range("outletPressure", 100, 200, 0)},
       0,
       "the step of outletPressure must lead from 100 to 200"},
      {{Range("outletPressure", 100, 10000, 100)}, 0, "outletPressure takes 0 to 9999.99 psia"},
      {{Range("outletPressure", 100, 200, 1e-9)},
       0,
       "outletPressure takes more than 100000000 values"},
      {{Range("outletPressure", 0, 9999, 0.001), Range("polytropicEff", 0, 9999, 0.001)},
       -1,
       "the sweep has more than 100000000 points"},
  };
  for (const Case& c : cases) {
    try {
      SweepPlan(c.ranges, {}, UnitSystem::kUs);
      FAIL() << c.message << ": taken";
    } catch (const InputError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_EQ(e.axis, c.axis) << c.message;
      EXPECT_EQ(e.setting, -1) << c.message;
    }
  }
}

// The SI ranges of an axis: kPa and C before the case, the flow in the case's flow units
// once the case is known (a kg/s case quotes kg/s).
TEST(SweepPlanChecks, SiRangesAreThoseOfTheRunsUnitsAndTheCasesFlowUnits) {
  EXPECT_NO_THROW(SweepPlan({Range("outletPressure", 700, 68947.5, 100)}, {}, UnitSystem::kSi));
  EXPECT_THROW(SweepPlan({Range("inletTemp", -18, 10, 1)}, {}, UnitSystem::kSi), InputError);
  struct Case {
    const char* flowUnits;     // of the file
    const char* setFlowUnits;  // nullptr: none set
    double flow;
    const char* message;  // nullptr: taken
  };
  for (const Case& c :
       {Case{"2", nullptr, 99999999, "inletFlow takes 0 to 7559.87 kg/s"},
        Case{"2", nullptr, 7000, nullptr},
        Case{"1", "2", 8000, "inletFlow takes 0 to 7559.87 kg/s"}, Case{"2", "1", 8000, nullptr},
        Case{"3", nullptr, 1699011, "inletFlow takes 0 to 1699010.77 Sm3/h"}}) {
    std::vector<CaseSetting> set;
    if (c.setFlowUnits != nullptr) set.push_back(CodeSetting("flowUnits", c.setFlowUnits));
    const SweepPlan plan({Range("inletFlow", c.flow, c.flow, 1)}, set, UnitSystem::kSi);
    CaseRecord loaded = TypedGasCase();
    loaded.flowUnits = c.flowUnits;
    InputsAsTheyStand steps;
    if (c.message == nullptr) {
      EXPECT_NO_THROW(plan.Base(loaded, steps)) << c.flow;
      continue;
    }
    try {
      plan.Base(loaded, steps);
      FAIL() << c.flow << " taken in flow units " << c.flowUnits;
    } catch (const InputError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_EQ(e.axis, 0);
    }
  }
}

// The base of a sweep: the settings applied, the gas step run, the process inputs as the
// settings left them (each point applies the process screen's rule itself).
TEST(SweepPlanBase, KeepsTheProcessInputsAsSetForEachPoint) {
  const SweepPlan plan({Range("outletPressure", 100, 300, 100)},
                       {NumberSetting("polytropicEff", 0, UnitSystem::kUs),
                        NumberSetting("inletTemp", 40, UnitSystem::kSi)},
                       UnitSystem::kSi);
  InputsAsTheyStand steps;
  const CaseRecord base = plan.Base(TypedGasCase(), steps);
  EXPECT_EQ(base.polytropicEff, 0);  // the default comes with each point
  EXPECT_DOUBLE_EQ(base.inletTempF, 104);
  EXPECT_DOUBLE_EQ(base.mixGasConstant, 1544 / 28.96);  // the gas step of typed properties
  EXPECT_EQ(plan.count(), 3);
}

TEST(SweepRangeDecimals, AreThoseOfTheShortestForms) {
  struct Case {
    std::vector<double> numbers;
    int decimals;
  };
  for (const Case& c :
       {Case{{0, 0.3, 0.1}, 1}, Case{{100, 1000, 50}, 0}, Case{{70, 70.3, 0.05}, 2},
        Case{{14.69, 15, 0.001}, 3}, Case{{-1.5, 2, 0.25}, 2}, Case{{1, 2, 1e-5}, -1},
        Case{{1e16, 2e16, 1e15}, -1}, Case{{1, 2, 0.0001}, 4}}) {
    int d = 0;
    if (c.numbers.size() == 3) d = DecimalsOfNumbers({c.numbers[0], c.numbers[1], c.numbers[2]});
    EXPECT_EQ(d, c.decimals) << c.numbers[0] << ":" << c.numbers[1] << ":" << c.numbers[2];
  }
}

}  // namespace
}  // namespace velox
