// GERG-2008 against published values: the 21-component check state of the equation's
// reference implementation (AGA Report No. 8 Part 2), pure-fluid reference values, and
// the relations between its properties.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "thermo/Gerg2008.h"

namespace velox::thermo {
namespace {

using C = GergComponent;

// The check mixture of the reference implementation (mole fractions).
GergMixture CheckMixture() {
  return {{C::kMethane, 0.77824},       {C::kNitrogen, 0.02},      {C::kCarbonDioxide, 0.06},
          {C::kEthane, 0.08},           {C::kPropane, 0.03},       {C::kNButane, 0.003},
          {C::kIsobutane, 0.0015},      {C::kNPentane, 0.00165},   {C::kIsopentane, 0.0005},
          {C::kNHexane, 0.00215},       {C::kNHeptane, 0.00088},   {C::kNOctane, 0.00024},
          {C::kNNonane, 0.00015},       {C::kNDecane, 0.00009},    {C::kHydrogen, 0.004},
          {C::kOxygen, 0.005},          {C::kCarbonMonoxide, 0.002}, {C::kWater, 0.0001},
          {C::kHydrogenSulfide, 0.0025}, {C::kHelium, 0.007},      {C::kArgon, 0.001}};
}

GergMixture Pure(C c) { return {{c, 1.0}}; }

// The check values at 400 K and 50 MPa, to the digits they are given with. Every table
// entry of the equation takes part in this state (all 21 components, all 210 pairs, all 15
// departure functions), so a wrong coefficient anywhere shows in the 13th digit or sooner.
TEST(Gerg2008CheckMixture, MatchesPublishedCheckValues) {
  const Gerg2008 model(CheckMixture());
  const double rho = model.Density(400, 50000);
  const GergProperties g = model.AtTRho(400, rho);
  struct Check {
    const char* name;
    double value, expected;
  };
  const Check checks[] = {
      {"molar mass", model.MolarMass(), 20.5427445016},
      {"density", rho, 12.79828626082062},
      {"pressure", g.P, 50000.0},
      {"Z", g.Z, 1.174690666383717},
      {"dP/drho", g.dPdrho, 7000.694030193327},
      {"dP/dT", g.dPdT, 235.9832292593096},
      {"internal energy", g.u, -2746.492901212530},
      {"enthalpy", g.h, 1160.280160510973},
      {"entropy", g.s, -38.57590392409089},
      {"cv", g.cv, 39.02948218156372},
      {"cp", g.cp, 58.45522051000366},
      {"speed of sound", g.w, 714.4248840596024},
      {"Gibbs energy", g.g, 16590.64173014733},
      {"Joule-Thomson", g.jouleThomson, 7.155629581480913E-05},
      {"isentropic exponent", g.kv, 2.683820255058032},
  };
  for (const Check& c : checks) {
    EXPECT_NEAR(c.value, c.expected, 1e-12 * std::abs(c.expected)) << c.name;
  }
}

TEST(Gerg2008CheckMixture, StateAtTemperatureAndPressureCarriesTheCheckValues) {
  const auto model = MakeGerg2008(CheckMixture());
  EXPECT_STREQ(model->Name(), "GERG-2008");
  const State s = model->AtTP(400, 50000);
  EXPECT_NEAR(s.density, 12.79828626082062, 1e-12 * 12.8);
  EXPECT_NEAR(s.Z, 1.174690666383717, 1e-12);
  EXPECT_NEAR(s.cp, 58.45522051000366, 1e-12 * 58.5);
  EXPECT_NEAR(s.w, 714.4248840596024, 1e-12 * 714);
  EXPECT_NEAR(s.h, 1160.280160510973, 1e-12 * 1160);
  EXPECT_NEAR(s.s, -38.57590392409089, 1e-12 * 38.6);
  EXPECT_NEAR(s.kv, 2.683820255058032, 1e-12 * 2.7);
  EXPECT_NEAR(s.molarMass, 20.5427445016, 1e-10);
  EXPECT_EQ(s.phase, Phase::kVapour);
}

// The ideal gas of every component has h = 0 and s = 0 at 298.15 K and 101.325 kPa: the
// tabulated integration constants are checked at a density where the residual part is
// nothing (s of the ideal gas at density ρ is -R ln(ρ/ρ0)).
TEST(Gerg2008IdealGas, EveryComponentHasItsZeroAtTheReferenceState) {
  const double R = 8.314472, T0 = 298.15, rho0 = 101.325 / (R * T0);
  const double rho = 1e-9;
  for (int i = 1; i <= kGergComponentCount; ++i) {
    const C c = static_cast<C>(i);
    const Gerg2008 model(Pure(c));
    const GergProperties g = model.AtTRho(T0, rho);
    EXPECT_NEAR(g.h, 0, 2e-3) << GergName(c);
    EXPECT_NEAR(g.s + R * std::log(rho / rho0), 0, 1e-5) << GergName(c);
  }
}

struct IdealCpCase {
  C c;
  double cp;  // J/(mol K) at 298.15 K, JANAF tables
};
void PrintTo(const IdealCpCase& c, std::ostream* os) { *os << GergName(c.c); }

class Gerg2008IdealCp : public ::testing::TestWithParam<IdealCpCase> {};

// The ideal-gas heat capacities agree with the JANAF tables within 0.1 % (the fits of the
// equation's ideal parts are within a few hundredths of a percent of statistical values).
// Methane is left out: JANAF's value (35.639) lies 0.19 % below the newer statistical values
// the equation's fit follows; the check mixture, three quarters methane, covers it.
TEST_P(Gerg2008IdealCp, MatchesJanaf) {
  const IdealCpCase& k = GetParam();
  const Gerg2008 model(Pure(k.c));
  EXPECT_NEAR(model.AtTRho(298.15, 1e-9).cp, k.cp, 1e-3 * k.cp);
}
INSTANTIATE_TEST_SUITE_P(Janaf, Gerg2008IdealCp,
                         ::testing::Values(IdealCpCase{C::kNitrogen, 29.124},
                                           IdealCpCase{C::kCarbonDioxide, 37.129},
                                           IdealCpCase{C::kHydrogen, 28.836},
                                           IdealCpCase{C::kOxygen, 29.376},
                                           IdealCpCase{C::kArgon, 20.786}));

struct ZCase {
  C c;
  double T, Z;
};
void PrintTo(const ZCase& c, std::ostream* os) { *os << GergName(c.c) << " " << c.T << " K"; }

class Gerg2008ReferenceZ : public ::testing::TestWithParam<ZCase> {};

// Compression factors at 101.325 kPa of ISO 6976 (given to four decimals): within 1e-4.
TEST_P(Gerg2008ReferenceZ, MatchesIso6976) {
  const ZCase& k = GetParam();
  const auto model = MakeGerg2008(Pure(k.c));
  EXPECT_NEAR(model->AtTP(k.T, 101.325).Z, k.Z, 1e-4);
}
INSTANTIATE_TEST_SUITE_P(Iso6976, Gerg2008ReferenceZ,
                         ::testing::Values(ZCase{C::kMethane, 273.15, 0.9976},
                                           ZCase{C::kMethane, 288.15, 0.9980},
                                           ZCase{C::kNitrogen, 273.15, 0.9995},
                                           ZCase{C::kNitrogen, 288.15, 0.9997},
                                           ZCase{C::kCarbonDioxide, 273.15, 0.9933},
                                           ZCase{C::kCarbonDioxide, 288.15, 0.9944},
                                           ZCase{C::kHydrogen, 273.15, 1.0006},
                                           ZCase{C::kHydrogen, 288.15, 1.0006}));

struct SaturationCase {
  C c;
  double T, P;  // K, kPa
};
void PrintTo(const SaturationCase& c, std::ostream* os) {
  *os << GergName(c.c) << " " << c.T << " K";
}

class Gerg2008VapourPressure : public ::testing::TestWithParam<SaturationCase> {};

// Pure fluids' dew point is their vapour pressure: normal boiling points of the reference
// equations (methane 111.667 K, nitrogen 77.355 K, propane 231.036 K, n-butane 272.660 K)
// and carbon dioxide at 0 °C (3485.1 kPa). The pure-fluid equations of GERG-2008 are short
// forms of the reference equations and agree with them in vapour pressure within 0.2 %.
TEST_P(Gerg2008VapourPressure, MatchesReferenceEquation) {
  const SaturationCase& k = GetParam();
  const auto model = MakeGerg2008(Pure(k.c));
  EXPECT_NEAR(model->DewPointPressure(k.T), k.P, 2e-3 * k.P);
}
INSTANTIATE_TEST_SUITE_P(Reference, Gerg2008VapourPressure,
                         ::testing::Values(SaturationCase{C::kMethane, 111.667, 101.325},
                                           SaturationCase{C::kNitrogen, 77.355, 101.325},
                                           SaturationCase{C::kPropane, 231.036, 101.325},
                                           SaturationCase{C::kNButane, 272.660, 101.325},
                                           SaturationCase{C::kCarbonDioxide, 273.15, 3485.1}));

TEST(Gerg2008DewPoint, NoneAboveTheCriticalTemperatureOfAPureFluid) {
  EXPECT_EQ(MakeGerg2008(Pure(C::kMethane))->DewPointPressure(200), 0);
  EXPECT_EQ(MakeGerg2008(CheckMixture())->DewPointPressure(400), 0);
}

// ln φ_i is ∂(n αr)/∂n_i at constant T and V, less ln Z: checked against central
// differences of n αr over a change of each component's amount.
TEST(Gerg2008Fugacity, LnPhiIsTheDerivativeOfTheResidualHelmholtzEnergy) {
  const GergMixture x = {{C::kMethane, 0.85}, {C::kEthane, 0.06},  {C::kPropane, 0.03},
                         {C::kNitrogen, 0.03}, {C::kCarbonDioxide, 0.02}, {C::kNButane, 0.01}};
  const double T = 250, rho = 6.0;
  const Gerg2008 model(x);
  const std::vector<double> lnPhi = model.LnFugacityCoefficients(T, rho);
  const double Z = model.AtTRho(T, rho).Z;
  ASSERT_EQ(lnPhi.size(), x.size());
  const std::vector<GergComponent> comps = model.Components();
  const double eps = 1e-5;
  for (std::size_t a = 0; a < comps.size(); ++a) {
    double nar[2];
    for (int side = 0; side < 2; ++side) {
      const double dn = side == 0 ? eps : -eps;
      GergMixture y;
      for (const auto& [c, f] : x) y.push_back({c, (f + (c == comps[a] ? dn : 0)) / (1 + dn)});
      const Gerg2008 shifted(y);
      nar[side] = (1 + dn) * shifted.AtTRho(T, rho * (1 + dn)).alphaR;
    }
    const double numeric = (nar[0] - nar[1]) / (2 * eps) - std::log(Z);
    EXPECT_NEAR(lnPhi[a], numeric, 1e-7) << GergName(comps[a]);
  }
}

// The isentropic temperature exponent and cp against differences of s and h along T and P.
TEST(Gerg2008Derivatives, ExponentsAndHeatCapacityMatchDifferences) {
  struct Point {
    const char* name;
    GergMixture x;
    double T, P;
  };
  const Point points[] = {
      {"check mixture", CheckMixture(), 400, 50000},
      {"natural gas", {{C::kMethane, 0.9}, {C::kEthane, 0.06}, {C::kNitrogen, 0.04}}, 280, 7000},
      {"liquid propane", Pure(C::kPropane), 288.7, 1034},
  };
  for (const Point& p : points) {
    const auto m = MakeGerg2008(p.x);
    const State s = m->AtTP(p.T, p.P);
    const double dT = 1e-3 * p.T, dP = 1e-4 * p.P;
    const State tp = m->AtTP(p.T + dT, p.P), tm = m->AtTP(p.T - dT, p.P);
    const State pp = m->AtTP(p.T, p.P + dP), pm = m->AtTP(p.T, p.P - dP);
    const double cp = (tp.h - tm.h) / (2 * dT);
    const double dsdT = (tp.s - tm.s) / (2 * dT), dsdP = (pp.s - pm.s) / (2 * dP);
    const double dTdPs = -dsdP / dsdT;
    const double kT = 1 / (1 - p.P / p.T * dTdPs);
    EXPECT_NEAR(s.cp, cp, 1e-5 * cp) << p.name;
    EXPECT_NEAR(s.kT, kT, 1e-5 * kT) << p.name;
    // kv = (cp/cv) (ρ/P)(∂P/∂ρ)_T
    const double drho = (pp.density - pm.density) / (2 * dP);
    EXPECT_NEAR(s.kv, s.cp / s.cv * s.density / p.P / drho, 1e-5 * s.kv) << p.name;
  }
}

struct PhaseCase {
  const char* name;
  GergMixture x;
  double T, P;
  Phase phase;
  double densityLow, densityHigh;  // mol/dm3, a band the right root lies in
};
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

class Gerg2008Root : public ::testing::TestWithParam<PhaseCase> {};

// The root of the stable phase: liquids at suction states where a vapour root exists too
// (propane at 150 psia and 60 °F, n-butane at 40 psia, water at 14.7 psia), vapours where
// the liquid root is metastable, and dense supercritical states.
TEST_P(Gerg2008Root, TakesTheStableRoot) {
  const PhaseCase& k = GetParam();
  const State s = MakeGerg2008(k.x)->AtTP(k.T, k.P);
  EXPECT_EQ(s.phase, k.phase);
  EXPECT_GT(s.density, k.densityLow);
  EXPECT_LT(s.density, k.densityHigh);
  EXPECT_NEAR(s.P, k.P, 1e-9 * k.P);
}
INSTANTIATE_TEST_SUITE_P(
    States, Gerg2008Root,
    ::testing::Values(
        PhaseCase{"PropaneLiquid", Pure(C::kPropane), 288.706, 1034.2, Phase::kLiquid, 11.2, 11.8},
        PhaseCase{"ButaneLiquid", Pure(C::kNButane), 288.706, 275.8, Phase::kLiquid, 9.8, 10.3},
        PhaseCase{"WaterLiquid", Pure(C::kWater), 288.706, 101.35, Phase::kLiquid, 55.3, 55.6},
        PhaseCase{"PropaneVapour", Pure(C::kPropane), 288.706, 500, Phase::kVapour, 0.2, 0.25},
        PhaseCase{"WaterVapour", Pure(C::kWater), 400, 100, Phase::kVapour, 0.030, 0.031},
        PhaseCase{"DenseCarbonDioxide", Pure(C::kCarbonDioxide), 313.15, 15000, Phase::kVapour,
                  17.0, 19.5},
        PhaseCase{"HydrogenHighPressure", Pure(C::kHydrogen), 300, 70000, Phase::kVapour, 17.0,
                  22.0}));

TEST(Gerg2008Range, NormalExtendedAndOutside) {
  struct Case {
    double T, P;
    GergRange range;
  };
  const Case cases[] = {
      {90, 35000, GergRange::kNormal},      {450, 100, GergRange::kNormal},
      {89.9, 100, GergRange::kExtended},    {450.1, 100, GergRange::kExtended},
      {300, 35001, GergRange::kExtended},   {60, 70000, GergRange::kExtended},
      {700, 1, GergRange::kExtended},       {59.9, 100, GergRange::kOutside},
      {700.1, 100, GergRange::kOutside},    {300, 70001, GergRange::kOutside},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GergRangeOf(c.T, c.P), c.range) << c.T << " K " << c.P << " kPa";
  }
}

TEST(Gerg2008Components, NamesInTheEquationsOrder) {
  EXPECT_STREQ(GergName(C::kMethane), "methane");
  EXPECT_STREQ(GergName(C::kNButane), "n-butane");
  EXPECT_STREQ(GergName(C::kIsobutane), "isobutane");
  EXPECT_STREQ(GergName(C::kNPentane), "n-pentane");
  EXPECT_STREQ(GergName(C::kIsopentane), "isopentane");
  EXPECT_STREQ(GergName(C::kArgon), "argon");
  for (int i = 1; i <= kGergComponentCount; ++i) {
    const C c = static_cast<C>(i);
    ASSERT_TRUE(GergComponentNamed(GergName(c)).has_value()) << i;
    EXPECT_EQ(*GergComponentNamed(GergName(c)), c);
  }
  EXPECT_FALSE(GergComponentNamed("ethylene").has_value());
  EXPECT_DOUBLE_EQ(GergMolarMass(C::kWater), 18.01528);
}

TEST(Gerg2008Mixture, RefusesFractionsThatAreNotAMixture) {
  EXPECT_THROW(MakeGerg2008({}), ThermoError);
  EXPECT_THROW(MakeGerg2008({{C::kMethane, 0.5}}), ThermoError);
  EXPECT_THROW(MakeGerg2008({{C::kMethane, 1.2}, {C::kEthane, -0.2}}), ThermoError);
  // A component named twice counts once with both fractions.
  const auto twice = MakeGerg2008({{C::kMethane, 0.5}, {C::kEthane, 0.2}, {C::kMethane, 0.3}});
  const auto once = MakeGerg2008({{C::kMethane, 0.8}, {C::kEthane, 0.2}});
  EXPECT_DOUBLE_EQ(twice->AtTP(300, 5000).density, once->AtTP(300, 5000).density);
  EXPECT_THROW(once->AtTP(0, 100), ThermoError);
  EXPECT_THROW(once->AtTP(300, 0), ThermoError);
}

}  // namespace
}  // namespace velox::thermo
