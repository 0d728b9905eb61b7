#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "thermo/Components.h"

namespace velox::thermo {
namespace {

constexpr double R = kMolarGasConstant;

// The 21 gases of the delivered gas database, as it writes their names.
const std::vector<std::string> kCoreGases = {
    "METHANE",     "ETHANE",         "PROPANE",   "I-BUTANE",   "N-BUTANE",  "I-PENTANE",
    "N-PENTANE",   "N-HEXANE",       "N-HEPTANE", "ETHYLENE",   "PROPYLENE", "NITROGEN",
    "OXYGEN",      "CARBON DIOXIDE", "AIR",       "H2 SULFIDE", "HYDROGEN",  "CARBON MONOXIDE",
    "WATER VAPOR", "HELIUM",         "ARGON"};

TEST(ThermoComponents, EveryCoreGasHasDataAndEighteenAreInGerg) {
  int inGerg = 0;
  for (const std::string& name : kCoreGases) {
    SCOPED_TRACE(name);
    const ComponentData* c = FindComponent(name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, name);
    EXPECT_GT(c->molarMass, 0);
    EXPECT_GT(c->Tc, 0);
    EXPECT_GT(c->Pc, 0);
    EXPECT_GT(c->cp.CpR(300), 2.4);
    EXPECT_FALSE(c->estimated);
    if (c->gergIndex != 0) ++inGerg;
  }
  EXPECT_EQ(inGerg, 18);
  for (const char* none : {"ETHYLENE", "PROPYLENE", "AIR"}) {
    EXPECT_EQ(FindComponent(none)->gergIndex, 0) << none;
  }
  EXPECT_TRUE(FindComponent("AIR")->isAir);
}

TEST(ThermoComponents, GergNumbersAreOneToTwentyOneOnce) {
  std::vector<int> seen(22, 0);
  for (const ComponentData& c : ComponentTable()) {
    ASSERT_GE(c.gergIndex, 0);
    ASSERT_LE(c.gergIndex, 21);
    if (c.gergIndex > 0) {
      ++seen[c.gergIndex];
      EXPECT_STRNE(c.gergName, "") << c.name;
    }
  }
  for (int i = 1; i <= 21; ++i) EXPECT_EQ(seen[i], 1) << i;
  EXPECT_EQ(FindComponent("METHANE")->gergIndex, 1);
  EXPECT_EQ(FindComponent("N-DECANE")->gergIndex, 14);
  EXPECT_EQ(FindComponent("ARGON")->gergIndex, 21);
}

TEST(ThermoComponents, NamesAreComparedAsTheDatabaseWritesThem) {
  EXPECT_EQ(FindComponent("methane"), nullptr);
  EXPECT_EQ(FindComponent("METHANE "), nullptr);
  EXPECT_EQ(FindComponent(""), nullptr);
  EXPECT_NE(FindComponent("N-OCTANE"), nullptr);
}

// Ideal-gas heat capacity, enthalpy and entropy changes against the JANAF tables (M. W.
// Chase, NIST-JANAF Thermochemical Tables, 4th ed., J. Phys. Chem. Ref. Data Monograph 9,
// 1998): Cp at 298.15 K, H(1000 K) - H(298.15 K) and S(1000 K) - S(298.15 K). The table's
// polynomials are fits good to about 1 % over their range; the tolerance is 1 %.
struct JanafCase {
  const char* name;
  double cp298;  // [J/(mol K)]
  double dh;     // [kJ/mol]
  double ds;     // [J/(mol K)]
};
void PrintTo(const JanafCase& k, std::ostream* os) {
  *os << k.name;
}
class ThermoComponentsJanaf : public ::testing::TestWithParam<JanafCase> {};

TEST_P(ThermoComponentsJanaf, IdealGasPartsMatchTheTables) {
  const JanafCase& k = GetParam();
  const ComponentData* c = FindComponent(k.name);
  ASSERT_NE(c, nullptr);
  EXPECT_NEAR(c->cp.CpR(298.15) * R, k.cp298, 0.01 * k.cp298);
  EXPECT_NEAR(c->cp.HR(1000) * R / 1000, k.dh, 0.01 * k.dh);
  EXPECT_NEAR(c->cp.SR(1000) * R, k.ds, 0.01 * k.ds);
  EXPECT_EQ(c->cp.HR(kReferenceT), 0);
  EXPECT_EQ(c->cp.SR(kReferenceT), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Gases, ThermoComponentsJanaf,
    ::testing::Values(JanafCase{"NITROGEN", 29.124, 21.463, 228.170 - 191.609},
                      JanafCase{"CARBON DIOXIDE", 37.129, 33.397, 269.299 - 213.795},
                      JanafCase{"WATER VAPOR", 33.590, 26.000, 232.738 - 188.834},
                      JanafCase{"HYDROGEN", 28.836, 20.680, 166.216 - 130.680},
                      JanafCase{"METHANE", 35.639, 38.179, 247.549 - 186.251},
                      JanafCase{"ARGON", 20.786, 14.589, 180.000 - 154.845}),
    [](const auto& param_info) {
      std::string n = param_info.param.name;
      for (char& ch : n) {
        if (ch == ' ') ch = '_';
      }
      return n;
    });

// The heat-capacity polynomials as printed in Poling, Prausnitz and O'Connell, "The Properties
// of Gases and Liquids", 5th ed., 2001, Appendix A, Section C (a1 x 10^3 ... a4 x 10^11 there),
// for the gases whose coefficients have the most digits to mistype. A slip of one unit in the
// last printed digit is a fault this catches; the tolerance is far below that.
struct PolingCpCase {
  const char* name;
  double a[5];
  double tMin;
};
TEST(ThermoComponents, HeatCapacityCoefficientsAreThoseOfTheBook) {
  const PolingCpCase cases[] = {
      {"METHANE", {4.568, -8.975e-3, 3.631e-5, -3.407e-8, 1.091e-11}, 50},
      {"I-BUTANE", {3.351, 17.883e-3, 5.477e-5, -8.100e-8, 3.243e-11}, 50},
      {"N-BUTANE", {5.547, 5.536e-3, 8.057e-5, -10.571e-8, 4.134e-11}, 200},
      {"N-NONANE", {12.152, 4.575e-3, 20.416e-5, -26.777e-8, 10.465e-11}, 200},
      {"N-DECANE", {13.467, 4.139e-3, 23.127e-5, -30.477e-8, 11.970e-11}, 200},
      {"OXYGEN", {3.630, -1.794e-3, 0.658e-5, -0.600e-8, 0.179e-11}, 50},
      {"CARBON MONOXIDE", {3.912, -3.913e-3, 1.182e-5, -1.300e-8, 0.515e-11}, 50},
      {"CARBON DIOXIDE", {3.259, 1.356e-3, 1.502e-5, -2.374e-8, 1.056e-11}, 50},
      {"HYDROGEN", {2.883, 3.681e-3, -0.772e-5, 0.692e-8, -0.213e-11}, 50},
      {"NITROGEN", {3.539, -0.261e-3, 0.007e-5, 0.157e-8, -0.099e-11}, 50},
  };
  for (const PolingCpCase& k : cases) {
    SCOPED_TRACE(k.name);
    const ComponentData* c = FindComponent(k.name);
    ASSERT_NE(c, nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(c->cp.a[i], k.a[i], 1e-6 * std::fabs(k.a[i])) << i;
    EXPECT_EQ(c->cp.tMin, k.tMin);
    EXPECT_EQ(c->cp.tMax, 1000);
  }
}

// h and s are the integrals of Cp: their slopes are Cp and Cp/T at every temperature, inside
// the polynomial's range and outside it, where Cp is held at the end's value.
TEST(ThermoComponents, EnthalpyAndEntropyAreTheIntegralsOfCp) {
  for (const ComponentData& c : ComponentTable()) {
    for (double T : {60.0, 150.0, 199.0, 250.0, 298.15, 450.0, 800.0, 999.0, 1200.0, 1800.0}) {
      const double d = 1e-3 * T;
      const double dh = (c.cp.HR(T + d) - c.cp.HR(T - d)) / (2 * d);
      const double ds = (c.cp.SR(T + d) - c.cp.SR(T - d)) / (2 * d);
      EXPECT_NEAR(dh, c.cp.CpR(T), 1e-5 * c.cp.CpR(T)) << c.name << " " << T;
      EXPECT_NEAR(ds * T, c.cp.CpR(T), 1e-5 * c.cp.CpR(T)) << c.name << " " << T;
    }
  }
  // n-butane's polynomial starts at 200 K: below, Cp stays at its 200 K value.
  const ComponentData* c4 = FindComponent("N-BUTANE");
  EXPECT_EQ(c4->cp.CpR(120), c4->cp.CpR(200));
  EXPECT_NE(c4->cp.CpR(210), c4->cp.CpR(200));
}

TEST(ThermoComponents, AirIsTheMeanOfItsParts) {
  const ComponentData* air = FindComponent("AIR");
  // 28.96 g/mol, the molar mass of dry air (Lemmon et al. 2000 give 28.9586).
  EXPECT_NEAR(air->molarMass, 28.9586, 0.002);
  const double cp = kAirNitrogen * FindComponent("NITROGEN")->cp.CpR(500) +
                    kAirOxygen * FindComponent("OXYGEN")->cp.CpR(500) +
                    kAirArgon * FindComponent("ARGON")->cp.CpR(500);
  EXPECT_NEAR(air->cp.CpR(500), cp, 1e-12);
  EXPECT_NEAR(kAirNitrogen + kAirOxygen + kAirArgon, 1.0, 1e-15);
}

TEST(ThermoComponents, AirExpandsIntoItsPartsAddedToThoseGiven) {
  const Mixture mix = {{"METHANE", 0.5}, {"OXYGEN", 0.1}, {"AIR", 0.4}};
  const Mixture out = ExpandAir(mix);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].name, "METHANE");
  EXPECT_EQ(out[0].x, 0.5);
  EXPECT_EQ(out[1].name, "OXYGEN");
  EXPECT_NEAR(out[1].x, 0.1 + 0.4 * kAirOxygen, 1e-15);
  EXPECT_EQ(out[2].name, "NITROGEN");
  EXPECT_NEAR(out[2].x, 0.4 * kAirNitrogen, 1e-15);
  EXPECT_EQ(out[3].name, "ARGON");
  EXPECT_NEAR(out[3].x, 0.4 * kAirArgon, 1e-15);
  double sum = 0;
  for (const Part& p : out) sum += p.x;
  EXPECT_NEAR(sum, 1.0, 1e-15);
  const Mixture plain = {{"METHANE", 1.0}};
  EXPECT_EQ(ExpandAir(plain).size(), 1u);
}

TEST(ThermoComponents, AnAddedGasHasAConstantCpFromItsK) {
  const ComponentData c = EstimatedComponent("MY GAS", 20.0, 250.0, 4000.0, 1.25);
  EXPECT_TRUE(c.estimated);
  EXPECT_EQ(c.omega, 0);
  EXPECT_EQ(c.gergIndex, 0);
  for (double T : {100.0, 300.0, 900.0, 2000.0}) {
    const double cp = c.cp.CpR(T);
    EXPECT_NEAR(cp, 5.0, 1e-12);
    EXPECT_NEAR(cp / (cp - 1), 1.25, 1e-12);  // the ideal gas has its k back
  }
  EXPECT_NEAR(c.cp.HR(398.15), 500.0, 1e-9);
  EXPECT_NEAR(c.cp.SR(2 * kReferenceT), 5.0 * std::log(2.0), 1e-12);
}

TEST(ThermoComponents, AnAddedGasNeedsPositiveDataAndAKAboveOne) {
  struct Bad {
    double mw, tc, pc, k;
  };
  for (const Bad& b : {Bad{0, 250, 4000, 1.3}, Bad{20, 0, 4000, 1.3}, Bad{20, 250, -1, 1.3},
                       Bad{20, 250, 4000, 1.0}, Bad{20, 250, 4000, 0.8}, Bad{20, 250, 4000, NAN},
                       Bad{INFINITY, 250, 4000, 1.3}}) {
    EXPECT_THROW(EstimatedComponent("X", b.mw, b.tc, b.pc, b.k), ThermoError);
  }
}

}  // namespace
}  // namespace velox::thermo
