// The state of a gas for the front ends: the composition by gas name, the units of the run,
// the published check state of GERG-2008 through it, and arrays on several threads against
// the single state.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/CaseSettings.h"
#include "engine/GasState.h"
#include "model/FaultPlace.h"
#include "model/RunTimeError.h"

namespace velox {
namespace {

using thermo::PropertyMethod;
using F = StateField;

double Field(const StateValues& v, StateField f) {
  return v.values[static_cast<std::size_t>(StateFieldIndex(f))];
}

// A database that must not be needed.
const GasTable& NoDatabase() { throw RunTimeError(kErrFileNotFound, kPlaceGasLoad, "no database"); }

// A database of one gas the user added.
GasTable WithAddedGas() {
  GasTable t;
  GasRecord g;
  g.name = "REFRIGERANT X";
  g.molWeight = 102.03;
  g.critPressure = 588.8;  // psia
  g.critTempR = 673.7;
  g.k = 1.12;
  t.gases[static_cast<std::size_t>(++t.gasCount)] = g;
  return t;
}

StateRequest Request(std::vector<StateGas> gases, PropertyMethod m = PropertyMethod::kPengRobinson,
                     UnitSystem u = UnitSystem::kUs) {
  return StateRequest{std::move(gases), m, u};
}

// The 21-component check mixture of GERG-2008 (Kunz and Wagner 2012; AGA Report No. 8 Part 2),
// named as the gas database names its gases, in percent.
std::vector<StateGas> CheckMixture() {
  return {{"METHANE", 77.824},       {"NITROGEN", 2},        {"CARBON DIOXIDE", 6},
          {"ETHANE", 8},             {"PROPANE", 3},         {"N-BUTANE", 0.3},
          {"I-BUTANE", 0.15},        {"N-PENTANE", 0.165},   {"I-PENTANE", 0.05},
          {"N-HEXANE", 0.215},       {"N-HEPTANE", 0.088},   {"N-OCTANE", 0.024},
          {"N-NONANE", 0.015},       {"N-DECANE", 0.009},    {"HYDROGEN", 0.4},
          {"OXYGEN", 0.5},           {"CARBON MONOXIDE", 0.2}, {"WATER VAPOR", 0.01},
          {"H2 SULFIDE", 0.25},      {"HELIUM", 0.7},        {"ARGON", 0.1}};
}

// The check state at 400 K (126.85 C) and 50 MPa, in SI, per mass with the mixture's molar
// mass 20.5427445016 g/mol.
TEST(GasState, CheckMixtureOfGergCarriesThePublishedValuesInSi) {
  const GasStateModel m(Request(CheckMixture(), PropertyMethod::kGerg2008, UnitSystem::kSi),
                        NoDatabase);
  const StateValues v = m.At(126.85, 50000);
  ASSERT_EQ(v.error, "");
  const double M = 20.5427445016;
  struct Check {
    StateField field;
    double expected;
  } const checks[] = {
      {F::kZ, 1.174690666383717},
      {F::kMolarDensity, 12.79828626082062},
      {F::kDensity, 12.79828626082062 * M},
      {F::kCp, 58.45522051000366 / M},
      {F::kCv, 39.02948218156372 / M},
      {F::kEnthalpy, 1160.280160510973 / M},
      {F::kEntropy, -38.57590392409089 / M},
      {F::kSpeedOfSound, 714.4248840596024},
      {F::kKv, 2.683820255058032},
      {F::kMolarMass, M},
  };
  for (const Check& c : checks) {
    // 126.85 + 273.15 is 400 to within a few ulps.
    EXPECT_NEAR(Field(v, c.field), c.expected, 1e-11 * std::abs(c.expected))
        << StateKey(c.field, UnitSystem::kSi);
  }
  EXPECT_EQ(v.phase, static_cast<std::uint8_t>(thermo::Phase::kVapour));
  ASSERT_TRUE(v.range.has_value());
  EXPECT_EQ(*v.range, thermo::GergRange::kExtended);  // above 35 MPa
}

// Each US value is the SI value of the same state by the definitions of the units: the
// pound, the foot, the International Table Btu, the rankine.
TEST(GasState, UsValuesAreTheSiValuesByTheUnitsDefinitions) {
  const std::vector<StateGas> gas = {{"METHANE", 90}, {"ETHANE", 7}, {"PROPANE", 3}};
  const GasStateModel us(Request(gas), NoDatabase);
  const GasStateModel si(Request(gas, PropertyMethod::kPengRobinson, UnitSystem::kSi), NoDatabase);
  const double tF = 60, pPsia = 1000;
  const StateValues a = us.At(tF, pPsia);
  const StateValues b = si.At((tF - 32) / 1.8, pPsia * 6.894757293168361);
  ASSERT_EQ(a.error, "");
  ASSERT_EQ(b.error, "");
  const double lbPerKg = 1 / 0.45359237, ftPerM = 1 / 0.3048;
  struct Case {
    StateField field;
    double usPerSi;  // a US value is the SI value times this
  } const cases[] = {
      {F::kZ, 1},
      {F::kDensity, lbPerKg / (ftPerM * ftPerM * ftPerM)},
      {F::kMolarDensity, 1},
      {F::kMolarMass, 1},
      {F::kEnthalpy, 1 / 2.326},
      {F::kEntropy, 1 / 4.1868},
      {F::kCp, 1 / 4.1868},
      {F::kCv, 1 / 4.1868},
      {F::kKv, 1},
      {F::kKT, 1},
      {F::kSpeedOfSound, ftPerM},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Field(a, c.field), Field(b, c.field) * c.usPerSi,
                1e-9 * std::abs(Field(a, c.field)))
        << StateKey(c.field, UnitSystem::kUs);
  }
  EXPECT_DOUBLE_EQ(Field(a, F::kTemp), tF);
  EXPECT_DOUBLE_EQ(Field(a, F::kPressure), pPsia);
  EXPECT_DOUBLE_EQ(Field(b, F::kTemp), (tF - 32) / 1.8);
}

TEST(GasState, KeysNameTheirUnits) {
  struct Case {
    StateField field;
    const char* us;
    const char* si;
  } const cases[] = {
      {F::kTemp, "temp_F", "temp_C"},
      {F::kPressure, "pressure_psia", "pressure_kPa"},
      {F::kZ, "Z", "Z"},
      {F::kDensity, "density_lb_ft3", "density_kg_m3"},
      {F::kMolarDensity, "molarDensity_mol_L", "molarDensity_mol_L"},
      {F::kEnthalpy, "enthalpy_Btu_lb", "enthalpy_kJ_kg"},
      {F::kEntropy, "entropy_Btu_lbR", "entropy_kJ_kgK"},
      {F::kSpeedOfSound, "speedOfSound_ft_s", "speedOfSound_m_s"},
      {F::kDewPointPressure, "dewPointPressure_psia", "dewPointPressure_kPa"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StateKey(c.field, UnitSystem::kUs), c.us);
    EXPECT_EQ(StateKey(c.field, UnitSystem::kSi), c.si);
  }
}

// Methane at the ISO 6976 reference conditions (15 C, 101.325 kPa): Z = 0.9980. Peng-Robinson's
// second virial coefficient of methane is too negative by some 12 cm3/mol, which shows as
// 5e-4 in Z here.
TEST(GasState, MethaneAtIsoReferenceConditions) {
  for (PropertyMethod m : {PropertyMethod::kGerg2008, PropertyMethod::kPengRobinson}) {
    const GasStateModel model(Request({{"methane", 1}}, m, UnitSystem::kSi), NoDatabase);
    const StateValues v = model.At(15, 101.325);
    EXPECT_NEAR(Field(v, F::kZ), 0.9980, m == PropertyMethod::kGerg2008 ? 1e-4 : 1e-3)
        << model.ModelName();
    EXPECT_TRUE(std::isnan(Field(v, F::kDewPointPressure))) << "methane above its critical point";
  }
}

// Propane at 60 F: its vapour pressure there is 107.9 psia (NIST), the dew point of the pure
// gas; at 150 psia it is liquid, at 50 psia vapour.
TEST(GasState, PropaneDewPointAndPhaseAtSixtyFahrenheit) {
  const GasStateModel m(Request({{"Propane", 100}}), NoDatabase);
  const StateValues vapour = m.At(60, 50);
  EXPECT_NEAR(Field(vapour, F::kDewPointPressure), 107.9, 0.02 * 107.9);
  EXPECT_STREQ(StatePhaseName(vapour.phase), "vapour");
  EXPECT_STREQ(StatePhaseName(m.At(60, 150).phase), "liquid");
  EXPECT_TRUE(std::isnan(Field(m.At(60, 50, false), F::kDewPointPressure)));
  EXPECT_FALSE(vapour.range.has_value());
}

TEST(GasState, CompositionByNameInAnyCaseInPercentOrFractions) {
  const GasStateModel percent(Request({{"Methane", 80}, {"ethane", 15}, {"methane", 5}}),
                              NoDatabase);
  const GasStateModel fractions(Request({{" METHANE ", 0.85}, {"ETHANE", 0.15}}), NoDatabase);
  ASSERT_EQ(percent.mixture().size(), 2u);
  EXPECT_EQ(percent.mixture()[0].name, "METHANE");
  EXPECT_DOUBLE_EQ(percent.mixture()[0].x, 0.85);
  EXPECT_EQ(percent.notices().size(), 0u);
  EXPECT_EQ(fractions.notices().size(), 0u);
  EXPECT_NEAR(Field(percent.At(60, 500), F::kZ), Field(fractions.At(60, 500), F::kZ), 1e-14);
  const GasStateModel odd(Request({{"METHANE", 45}, {"ETHANE", 5}}), NoDatabase);
  ASSERT_EQ(odd.notices().size(), 1u);
  EXPECT_EQ(odd.notices()[0], "the composition sums to 50; it is normalised to 100 %");
  EXPECT_DOUBLE_EQ(odd.mixture()[0].x, 0.9);
}

TEST(GasState, GasTheUserAddedIsEstimatedForPengRobinsonOnly) {
  int asked = 0;
  const GasTable table = WithAddedGas();
  auto gases = [&]() -> const GasTable& {
    ++asked;
    return table;
  };
  const GasStateModel core(Request({{"METHANE", 1}}), gases);
  EXPECT_EQ(asked, 0) << "the database is read only for a gas the models have no data of";
  const GasStateModel pr(Request({{"METHANE", 50}, {"refrigerant x", 50}}), gases);
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(pr.notices().size(), 1u);
  EXPECT_NE(pr.notices()[0].find("REFRIGERANT X is estimated"), std::string::npos);
  EXPECT_EQ(pr.At(100, 100).error, "");
  try {
    const GasStateModel gerg(
        Request({{"METHANE", 50}, {"REFRIGERANT X", 50}}, PropertyMethod::kGerg2008), gases);
    ADD_FAILURE() << "GERG-2008 took an estimated gas";
  } catch (const InputError& e) {
    EXPECT_EQ(e.input, "method");
    EXPECT_NE(std::string(e.what()).find("REFRIGERANT X has no GERG-2008 component"),
              std::string::npos);
  }
}

TEST(GasState, CompositionsRefused) {
  const GasTable table = WithAddedGas();
  auto gases = [&]() -> const GasTable& { return table; };
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<StateGas> gas;
    PropertyMethod method;
    const char* input;
    const char* says;
  } const cases[] = {
      {{}, PropertyMethod::kPengRobinson, "composition", "names no gas"},
      {{{"METHANE", 0}}, PropertyMethod::kPengRobinson, "composition", "no gas of an amount above 0"},
      {{{"METHANE", -1}}, PropertyMethod::kPengRobinson, "composition", "METHANE: an amount"},
      {{{"METHANE", inf}}, PropertyMethod::kPengRobinson, "composition", "METHANE: an amount"},
      {{{"UNOBTAINIUM", 5}}, PropertyMethod::kPengRobinson, "composition",
       "no gas named UNOBTAINIUM in the gas database"},
      {{{"ETHYLENE", 5}}, PropertyMethod::kGerg2008, "method", "ETHYLENE has no GERG-2008"},
  };
  for (const Case& c : cases) {
    try {
      const GasStateModel m(Request(c.gas, c.method), gases);
      ADD_FAILURE() << "taken: " << c.says;
    } catch (const InputError& e) {
      EXPECT_EQ(e.input, c.input) << c.says;
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(GasState, StatesThatAreNone) {
  const GasStateModel us(Request({{"METHANE", 1}}), NoDatabase);
  const GasStateModel si(Request({{"METHANE", 1}}, PropertyMethod::kPengRobinson, UnitSystem::kSi),
                         NoDatabase);
  const GasStateModel gerg(Request({{"METHANE", 1}}, PropertyMethod::kGerg2008), NoDatabase);
  struct Case {
    const GasStateModel& m;
    double T, P;
    const char* says;
  } const cases[] = {
      {us, -459.67, 100, "above absolute zero (-459.67 F)"},
      {si, -273.15, 100, "above absolute zero (-273.15 C)"},
      {us, 60, 0, "an absolute pressure above 0"},
      {us, 60, -5, "an absolute pressure above 0"},
      {us, std::nan(""), 100, "a temperature is a finite number"},
      {si, 15, std::numeric_limits<double>::infinity(), "a pressure is a finite number"},
      {us, 1e300, 100, "at most 2000 K (3140.33 F)"},
      {si, 1727, 100, "at most 2000 K (1726.85 C)"},
      // Heat capacities, exponents and the speed of sound overflow at so thin a gas.
      {us, 60, 1e-300, "Peng-Robinson: no finite cp"},
      {gerg, 60, 1e-300, "GERG-2008: no finite kT"},
  };
  for (const Case& c : cases) {
    const StateValues v = c.m.At(c.T, c.P);
    EXPECT_NE(v.error.find(c.says), std::string::npos) << v.error;
    EXPECT_EQ(v.phase, kStateNoState);
    EXPECT_TRUE(std::isnan(Field(v, F::kZ)));
  }
}

// Every point of the arrays is the single state of its T and P, whatever the threads, the
// dew points kept from one point to the next among them.
TEST(GasState, ArraysOnThreadsAreTheSingleStates) {
  const GasStateModel m(Request({{"METHANE", 88}, {"ETHANE", 6}, {"PROPANE", 4}, {"N-BUTANE", 2}}),
                        NoDatabase);
  std::vector<double> T, P;
  for (int t = 0; t < 5; ++t) {
    for (int p = 0; p < 700; ++p) {
      T.push_back(-100 + 40 * t);
      P.push_back(p == 13 ? -1 : 50 + 2.0 * p);
    }
  }
  const auto n = static_cast<std::int64_t>(T.size());
  for (int jobs : {1, 4}) {
    std::vector<std::vector<double>> cols(kStateFields, std::vector<double>(T.size(), -7));
    std::vector<std::uint8_t> phase(T.size(), 99);
    StateArrays a;
    a.n = n;
    a.T = T.data();
    a.P = P.data();
    for (int f = 0; f < kStateFields; ++f) a.out[static_cast<std::size_t>(f)] = cols[static_cast<std::size_t>(f)].data();
    a.phase = phase.data();
    const StateRunOutcome r = ComputeStates(m, a, jobs);
    EXPECT_EQ(r.failed, 5);
    EXPECT_EQ(r.firstFailed, 13);
    EXPECT_EQ(r.firstError, "an absolute pressure above 0");
    EXPECT_EQ(r.asked, std::min<int>(jobs, 4));
    for (std::size_t i = 0; i < T.size(); ++i) {
      const StateValues v = m.At(T[i], P[i]);
      ASSERT_EQ(phase[i], v.phase) << i;
      for (int f = 0; f < kStateFields; ++f) {
        const double want = v.values[static_cast<std::size_t>(f)];
        const double got = cols[static_cast<std::size_t>(f)][i];
        if (std::isnan(want)) {
          ASSERT_TRUE(std::isnan(got)) << i << " " << StateKey(static_cast<StateField>(f), UnitSystem::kUs);
        } else {
          ASSERT_EQ(got, want) << i << " " << StateKey(static_cast<StateField>(f), UnitSystem::kUs);
        }
      }
    }
  }
  // Some of these states lie below the dew point of their temperature.
  EXPECT_FALSE(std::isnan(Field(m.At(-60, 100), F::kDewPointPressure)));
}

TEST(GasState, ArraysWithoutTheDewPointColumnSkipIt) {
  const GasStateModel m(Request({{"PROPANE", 1}}), NoDatabase);
  const double T[] = {60, 60}, P[] = {50, 60};
  double z[2] = {0, 0};
  StateArrays a;
  a.n = 2;
  a.T = T;
  a.P = P;
  a.out[static_cast<std::size_t>(StateFieldIndex(F::kZ))] = z;
  const StateRunOutcome r = ComputeStates(m, a, 2);
  EXPECT_EQ(r.failed, 0);
  EXPECT_EQ(z[1], Field(m.At(60, 60, false), F::kZ));
}

TEST(GasState, RangesOfTemperaturesAndPressures) {
  struct Case {
    double from, to, step;
    int decimals;
    std::vector<double> values;
  } const cases[] = {
      {0, 100, 25, 0, {0, 25, 50, 75, 100}},
      {0, 0.3, 0.1, 1, {0, 0.1, 0.2, 0.3}},
      {100, 40, -30, 0, {100, 70, 40}},
      {5, 5, 0, 0, {5}},
      {0, 10, 4, 0, {0, 4, 8}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StateRangeValues("temp", c.from, c.to, c.step, c.decimals, 1000), c.values)
        << c.from << ":" << c.to << ":" << c.step;
  }
  struct Refused {
    double from, to, step;
    const char* says;
  } const refused[] = {
      {0, 10, 0, "must lead from 0 to 10"},
      {0, 10, -1, "must lead from 0 to 10"},
      {0, 10, std::nan(""), "not a finite number"},
      {0, 1e6, 1, "takes more than 1000 values"},
  };
  for (const Refused& c : refused) {
    try {
      StateRangeValues("pressure", c.from, c.to, c.step, 0, 1000);
      ADD_FAILURE() << c.says;
    } catch (const InputError& e) {
      EXPECT_EQ(e.input, "pressure");
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace velox
