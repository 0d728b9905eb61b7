#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "thermo/PengRobinson.h"

namespace velox::thermo {
namespace {

constexpr double R = kMolarGasConstant;
constexpr double kPsia = 6.894757293168;  // kPa
constexpr double k60F = (60 - 32) / 1.8 + 273.15;

const Mixture kNaturalGas = {{"METHANE", 0.90},   {"ETHANE", 0.05},         {"PROPANE", 0.02},
                             {"NITROGEN", 0.015}, {"CARBON DIOXIDE", 0.01}, {"N-BUTANE", 0.005}};

// At its critical temperature and pressure every pure component has the equation's critical
// compressibility factor, Z_c = 0.307 (Peng and Robinson 1976, Table 1 and eq. 12): the
// cubic's triple root, which a solver with a wrong constant or a lost root misses.
TEST(ThermoPengRobinson, PureGasesAtTheirCriticalPointHaveTheCriticalZ) {
  for (const char* name : {"METHANE", "NITROGEN", "CARBON DIOXIDE", "PROPANE", "N-DECANE"}) {
    const ComponentData* c = FindComponent(name);
    const State s = MakePengRobinson({{name, 1.0}})->AtTP(c->Tc, c->Pc);
    EXPECT_NEAR(s.Z, 0.30740, 2e-4) << name;
  }
}

// The vapour pressure is the dew point of a pure gas. Reference values from the reference
// equations of state (NIST REFPROP tables): propane (Lemmon, McLinden, Wagner 2009) 836.4 kPa at
// 293.15 K; n-butane (Buecker, Wagner 2006) 208.0 kPa at 293.15 K; carbon dioxide (Span,
// Wagner 1996, Table 34) 3485.1 kPa at 273.15 K; the normal boiling points of methane
// (Setzmann, Wagner 1991) 111.667 K and nitrogen (Span et al. 2000) 77.355 K; water's
// (IAPWS-95) 373.124 K. Peng-Robinson's kappa was fitted to hydrocarbons' vapour pressures
// and holds them to about 1 %: the tolerance is 2 %, and 6 % for water, a polar liquid the
// generalised kappa is known to miss by several per cent.
struct SaturationCase {
  const char* name;
  double T;    // [K]
  double P;    // [kPa]
  double tol;  // relative
};
void PrintTo(const SaturationCase& c, std::ostream* os) {
  *os << c.name << " " << c.T;
}
class ThermoPengRobinsonSaturation : public ::testing::TestWithParam<SaturationCase> {};

TEST_P(ThermoPengRobinsonSaturation, DewPointOfThePureGasIsItsVapourPressure) {
  const SaturationCase& c = GetParam();
  const auto m = MakePengRobinson({{c.name, 1.0}});
  const double p = m->DewPointPressure(c.T);
  EXPECT_NEAR(p, c.P, c.tol * c.P);
  // Just above it the stable state is the liquid, just below it the vapour.
  EXPECT_EQ(m->AtTP(c.T, p * 1.01).phase, Phase::kLiquid);
  EXPECT_EQ(m->AtTP(c.T, p * 0.99).phase, Phase::kVapour);
  // No dew point above the critical temperature.
  EXPECT_EQ(m->DewPointPressure(FindComponent(c.name)->Tc + 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Gases, ThermoPengRobinsonSaturation,
                         ::testing::Values(SaturationCase{"PROPANE", 293.15, 836.4, 0.02},
                                           SaturationCase{"N-BUTANE", 293.15, 208.0, 0.02},
                                           SaturationCase{"CARBON DIOXIDE", 273.15, 3485.1, 0.02},
                                           SaturationCase{"METHANE", 111.667, 101.325, 0.02},
                                           SaturationCase{"NITROGEN", 77.355, 101.325, 0.02},
                                           SaturationCase{"WATER VAPOR", 373.124, 101.325, 0.06}),
                         [](const auto& param_info) {
                           std::string n = param_info.param.name;
                           for (char& ch : n) {
                             if (ch == ' ' || ch == '-') ch = '_';
                           }
                           return n;
                         });

// The compression factors of ISO 6976:1995, Table 2, at 15 C and 101.325 kPa (from the squares of
// its summation factors). At this pressure 1 - Z is the second virial coefficient's term, which
// Peng-Robinson has to within about 30 %: the tolerance is 0.001 in Z.
TEST(ThermoPengRobinson, CompressionFactorsAtStandardConditions) {
  struct Case {
    const char* name;
    double Z;
  };
  for (const Case& c : {Case{"METHANE", 0.9981}, Case{"NITROGEN", 0.9997},
                        Case{"CARBON DIOXIDE", 0.9944}, Case{"HYDROGEN", 1.0006}}) {
    const State s = MakePengRobinson({{c.name, 1.0}})->AtTP(288.15, 101.325);
    EXPECT_NEAR(s.Z, c.Z, 1e-3) << c.name;
    EXPECT_EQ(s.phase, Phase::kVapour) << c.name;
  }
}

// Near zero pressure the state is the ideal gas of the component table: Z 1, the ideal-gas
// enthalpy, Cp - Cv = R, both exponents Cp/Cv, and for argon the speed of sound of a monatomic
// gas, sqrt(5/3 R T / M) = 322.6 m/s at 300 K.
TEST(ThermoPengRobinson, TheLowPressureLimitIsTheIdealGas) {
  const auto ar = MakePengRobinson({{"ARGON", 1.0}});
  const State a = ar->AtTP(300, 0.01);
  EXPECT_NEAR(a.w, 322.58, 0.02);
  EXPECT_NEAR(a.cp / a.cv, 5.0 / 3, 1e-5);
  const auto ng = MakePengRobinson(kNaturalGas);
  const State s = ng->AtTP(350, 0.01);
  double cp = 0, h = 0;
  for (const Part& p : kNaturalGas) {
    cp += p.x * FindComponent(p.name)->cp.CpR(350) * R;
    h += p.x * FindComponent(p.name)->cp.HR(350) * R;
  }
  EXPECT_NEAR(s.Z, 1, 1e-6);
  EXPECT_NEAR(s.cp, cp, 1e-4);
  EXPECT_NEAR(s.h, h, 1e-2);  // the residual enthalpy at 0.01 kPa is -0.002 J/mol
  EXPECT_NEAR(s.cp - s.cv, R, 1e-4);
  EXPECT_NEAR(s.kv, s.cp / s.cv, 1e-5);
  EXPECT_NEAR(s.kT, s.cp / s.cv, 1e-5);
  EXPECT_NEAR(s.density, 0.01 / (R * 350), 1e-12);
}

// Every property is the equation's own derivative: the analytic ones against differences of
// the model's h, s and density at states of each kind (dense gas, liquid, supercritical,
// mixtures). cp = (dh/dT)_P, (dh/dP)_T = v - T (dv/dT)_P, (ds/dT)_P = cp / T, (ds/dP)_T =
// -(dv/dT)_P, w^2 = (dP/drho)_s / M, kv = (rho/P)(dP/drho)_s, and kT from (dT/dP)_s.
struct DerivativeCase {
  const char* what;
  Mixture mix;
  double T, P;
};
void PrintTo(const DerivativeCase& c, std::ostream* os) {
  *os << c.what;
}
class ThermoPengRobinsonDerivatives : public ::testing::TestWithParam<DerivativeCase> {};

TEST_P(ThermoPengRobinsonDerivatives, PropertiesAreTheEquationsDerivatives) {
  const DerivativeCase& c = GetParam();
  const auto m = MakePengRobinson(c.mix);
  const State s = m->AtTP(c.T, c.P);
  const double dT = 1e-5 * c.T, dP = 1e-5 * c.P;
  const State tp = m->AtTP(c.T + dT, c.P), tm = m->AtTP(c.T - dT, c.P);
  const State pp = m->AtTP(c.T, c.P + dP), pm = m->AtTP(c.T, c.P - dP);
  const double v = 1 / s.density;
  const double dvdT = (1 / tp.density - 1 / tm.density) / (2 * dT);
  EXPECT_NEAR((tp.h - tm.h) / (2 * dT), s.cp, 1e-4 * s.cp);
  EXPECT_NEAR((tp.s - tm.s) / (2 * dT), s.cp / c.T, 1e-4 * s.cp / c.T);
  EXPECT_NEAR((pp.h - pm.h) / (2 * dP), v - c.T * dvdT, 1e-4 * std::fabs(v) + 1e-7);
  EXPECT_NEAR((pp.s - pm.s) / (2 * dP), -dvdT, 1e-4 * std::fabs(dvdT) + 1e-9);
  EXPECT_NEAR(s.Z, c.P * v / (R * c.T), 1e-12);
  // The isentropic derivatives: at P + dP, the temperature of the state's entropy by Newton's
  // method on s(T).
  auto isentropic = [&](double P) {
    double T = c.T;
    for (int i = 0; i < 20; ++i) {
      const State x = m->AtTP(T, P);
      T -= (x.s - s.s) / (x.cp / T);
    }
    return m->AtTP(T, P);
  };
  const State sp = isentropic(c.P + dP), sm = isentropic(c.P - dP);
  const double dPdRho = 2 * dP / (sp.density - sm.density);  // kPa dm3/mol = J/mol
  EXPECT_NEAR(s.w, std::sqrt(dPdRho / (s.molarMass * 1e-3)), 1e-4 * s.w);
  EXPECT_NEAR(s.kv, s.density / c.P * dPdRho, 1e-4 * s.kv);
  const double dTdP = (sp.T - sm.T) / (2 * dP);
  EXPECT_NEAR(s.kT, 1 / (1 - c.P / c.T * dTdP), 1e-4 * s.kT);
  EXPECT_GT(s.cv, 0);
  EXPECT_GT(s.cp, s.cv);
}

INSTANTIATE_TEST_SUITE_P(
    States, ThermoPengRobinsonDerivatives,
    ::testing::Values(DerivativeCase{"methane_dense_gas", {{"METHANE", 1.0}}, 300, 10000},
                      DerivativeCase{"propane_liquid", {{"PROPANE", 1.0}}, k60F, 150 * kPsia},
                      DerivativeCase{"co2_supercritical", {{"CARBON DIOXIDE", 1.0}}, 313.15, 10000},
                      DerivativeCase{"natural_gas", kNaturalGas, 300, 600 * kPsia},
                      DerivativeCase{"hydrogen_rich",
                                     {{"HYDROGEN", 0.7}, {"METHANE", 0.2}, {"ETHANE", 0.1}},
                                     310,
                                     300 * kPsia},
                      DerivativeCase{"air_heavy_ends",
                                     {{"AIR", 0.5}, {"N-DECANE", 0.1}, {"WATER VAPOR", 0.4}},
                                     700,
                                     20000}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

// The liquids at suction the phase check has to see, and a natural gas that is a vapour.
TEST(ThermoPengRobinson, LiquidsAtSuctionAreLiquidAndNaturalGasIsVapour) {
  struct Case {
    Mixture mix;
    double T, P;
    Phase phase;
  };
  const std::vector<Case> cases = {
      {{{"PROPANE", 1.0}}, k60F, 150 * kPsia, Phase::kLiquid},
      {{{"N-BUTANE", 1.0}}, k60F, 40 * kPsia, Phase::kLiquid},
      {{{"WATER VAPOR", 1.0}}, k60F, 14.7 * kPsia, Phase::kLiquid},
      {kNaturalGas, 300, 600 * kPsia, Phase::kVapour},
      {kNaturalGas, 300, 1400 * kPsia, Phase::kVapour},
      {{{"CARBON DIOXIDE", 1.0}}, 313.15, 10000, Phase::kVapour},  // supercritical
      {{{"PROPANE", 1.0}}, k60F, 14.7 * kPsia, Phase::kVapour},
  };
  for (const Case& c : cases) {
    const State s = MakePengRobinson(c.mix)->AtTP(c.T, c.P);
    EXPECT_EQ(s.phase, c.phase) << c.mix[0].name << " " << c.P;
  }
}

// Inside the phase envelope the tangent-plane test splits the gas; the dew point at T divides
// the vapour from the two-phase states, and above the cricondentherm there is none.
TEST(ThermoPengRobinson, TheDewPointBoundsTheTwoPhaseStatesOfAMixture) {
  const auto m = MakePengRobinson(kNaturalGas);
  EXPECT_EQ(m->AtTP(200, 3000).phase, Phase::kTwoPhase);
  for (double T : {170.0, 200.0, 215.0}) {
    const double p = m->DewPointPressure(T);
    ASSERT_GT(p, 0) << T;
    EXPECT_EQ(m->AtTP(T, p * 0.995).phase, Phase::kVapour) << T;
    EXPECT_EQ(m->AtTP(T, p * 1.005).phase, Phase::kTwoPhase) << T;
  }
  // A colder gas condenses at a lower pressure.
  EXPECT_LT(m->DewPointPressure(170), m->DewPointPressure(200));
  EXPECT_EQ(m->DewPointPressure(300), 0);
}

TEST(ThermoPengRobinson, MixturesAreNormalisedAndAirIsItsParts) {
  const State a = MakePengRobinson({{"AIR", 2.0}})->AtTP(300, 5000);
  const State b =
      MakePengRobinson({{"NITROGEN", kAirNitrogen}, {"OXYGEN", kAirOxygen}, {"ARGON", kAirArgon}})
          ->AtTP(300, 5000);
  EXPECT_NEAR(a.Z, b.Z, 1e-12);
  EXPECT_NEAR(a.h, b.h, 1e-9);
  EXPECT_NEAR(a.molarMass, 28.9586, 2e-3);
}

TEST(ThermoPengRobinson, AnAddedGasIsAPengRobinsonGasOfItsCriticalPoint) {
  // A gas added with methane's MW, Tc and Pc and its k at 300 K: acentric factor 0 in place of
  // 0.011, so its state lies close to methane's, and its ideal-gas Cp is R k / (k - 1).
  const double k = 1.3035;
  const ComponentData g = EstimatedComponent("MY GAS", 16.043, 190.56, 4599, k);
  const std::vector<ComponentData> added = {g};
  const auto m = MakePengRobinson({{"MY GAS", 1.0}}, added);
  const State s = m->AtTP(300, 5000);
  const State ch4 = MakePengRobinson({{"METHANE", 1.0}})->AtTP(300, 5000);
  EXPECT_NEAR(s.Z, ch4.Z, 0.005);
  const State low = m->AtTP(300, 0.01);
  EXPECT_NEAR(low.cp, R * k / (k - 1), 1e-4);
  EXPECT_THROW(MakePengRobinson({{"MY GAS", 1.0}}), ThermoError);  // not added
}

TEST(ThermoPengRobinson, FaultsAreThermoErrors) {
  EXPECT_THROW(MakePengRobinson({{"UNOBTAINIUM", 1.0}}), ThermoError);
  EXPECT_THROW(MakePengRobinson({}), ThermoError);
  EXPECT_THROW(MakePengRobinson({{"METHANE", 0.0}}), ThermoError);
  EXPECT_THROW(MakePengRobinson({{"METHANE", -0.1}, {"ETHANE", 1.1}}), ThermoError);
  EXPECT_THROW(MakePengRobinson({{"METHANE", NAN}}), ThermoError);
  const auto m = MakePengRobinson({{"METHANE", 1.0}});
  for (const auto& [T, P] :
       {std::pair{0.0, 100.0}, {300.0, 0.0}, {-5.0, 100.0}, {300.0, NAN}, {INFINITY, 100.0}}) {
    EXPECT_THROW(m->AtTP(T, P), ThermoError) << T << " " << P;
  }
  EXPECT_THROW(m->DewPointPressure(0), ThermoError);
  EXPECT_STREQ(m->Name(), "Peng-Robinson");
}

// Binary parameters as the Peng-Robinson tables of Knapp, Doring, Oellrich, Plocker and
// Prausnitz (DECHEMA Chemistry Data Series VI, 1982) print them, by the page of that volume
// the ChemSep databank gives for each: the pairs of a natural gas, a sour gas and a
// hydrogen-rich gas. Either order of the two names gives the value; a gas with itself, and a
// pair the tables do not hold, give 0.
TEST(ThermoPengRobinson, BinaryParametersAreThoseOfThePublishedTable) {
  struct Pair {
    const char* a;
    const char* b;
    double kij;
  };
  const Pair published[] = {
      {"METHANE", "CARBON DIOXIDE", 0.0978},     // p. 399
      {"METHANE", "NITROGEN", 0.0289},           // p. 285
      {"METHANE", "ETHANE", -0.0059},            // p. 390
      {"METHANE", "PROPANE", 0.0119},            // p. 413
      {"METHANE", "N-BUTANE", 0.0185},           // p. 425
      {"METHANE", "HYDROGEN", -0.0044},          // p. 225
      {"ETHANE", "CARBON DIOXIDE", 0.1300},      // p. 527
      {"NITROGEN", "CARBON DIOXIDE", -0.0122},   // p. 312
      {"NITROGEN", "H2 SULFIDE", 0.1652},        // p. 318
      {"CARBON DIOXIDE", "H2 SULFIDE", 0.0967},  // p. 583
      {"CARBON DIOXIDE", "HYDROGEN", -0.1622},   // p. 242
      {"HYDROGEN", "CARBON MONOXIDE", 0.0919},   // p. 215
      {"METHANE", "H2 SULFIDE", 0},              // not in the tables
      {"METHANE", "WATER VAPOR", 0},             // not in the tables
      {"HELIUM", "ETHYLENE", 0},                 // not in the tables
      {"METHANE", "METHANE", 0},
  };
  for (const Pair& p : published) {
    EXPECT_EQ(PengRobinsonKij(p.a, p.b), p.kij) << p.a << " / " << p.b;
    EXPECT_EQ(PengRobinsonKij(p.b, p.a), p.kij) << p.b << " / " << p.a;
  }
}

}  // namespace
}  // namespace velox::thermo
