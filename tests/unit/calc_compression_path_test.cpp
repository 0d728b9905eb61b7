// The Schultz and multistep compression paths on gases whose answers are known: ideal gases
// (the closed-form polytropic head for a constant cp, the exact path integral for a cp that
// varies), and a virial gas on which the two paths must agree; the solves, the
// compressibility functions and the faults a model can bring.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "calc/CompressionPath.h"
#include "support/ThermoTestModels.h"

namespace velox {
namespace {

using testkit::GasConstants;
using testkit::VirialTestGas;
using thermo::kMolarGasConstant;
constexpr double R = kMolarGasConstant;

double Rel(double x, double ref) {
  return std::fabs(x - ref) / std::fabs(ref);
}

// Pressures of the cases in psia, as compressor engineers give them.
constexpr double kPsia = 6.894757293168361;

// ----- the test gases themselves -----------------------------------------------------------

// The paths trust the models' states: the test gases must be consistent for the comparisons
// below to mean anything. Central differences of h and s and of v against cp, the Maxwell
// relation, and kv and kT against states along an isentrope.
TEST(CompressionPathTestGas, PropertiesAreThermodynamicallyConsistent) {
  struct Case {
    GasConstants gas;
    double T, P;
  };
  const Case cases[] = {{testkit::MethaneLike(true), 288.7, 2068},
                        {testkit::MethaneLike(true), 400, 9000},
                        {testkit::CarbonDioxideLike(true), 313.15, 10000},
                        {testkit::CarbonDioxideLike(false), 500, 700}};
  for (const Case& c : cases) {
    const VirialTestGas m(c.gas);
    const double dT = 1e-3 * c.T, dP = 1e-3 * c.P;
    const auto st = m.AtTP(c.T, c.P);
    const auto tp = m.AtTP(c.T + dT, c.P), tm = m.AtTP(c.T - dT, c.P);
    const auto pp = m.AtTP(c.T, c.P + dP), pm = m.AtTP(c.T, c.P - dP);
    SCOPED_TRACE(testing::Message() << c.T << " K " << c.P << " kPa");
    EXPECT_LT(Rel((tp.h - tm.h) / (2 * dT), st.cp), 1e-6);
    EXPECT_LT(Rel((tp.s - tm.s) / (2 * dT), st.cp / c.T), 1e-6);
    const double dvdT = (1 / tp.density - 1 / tm.density) / (2 * dT);
    EXPECT_LT(Rel(-(pp.s - pm.s) / (2 * dP), dvdT), 1e-6);  // (ds/dP)_T = -(dv/dT)_P
    EXPECT_NEAR((pp.h - pm.h) / (2 * dP), 1 / st.density - c.T * dvdT, 1e-6 / st.density);
    // Along the isentrope through the state: kT from T, kv from v.
    const auto up = StateAtPS(m, c.P + dP, st.s, c.T), dn = StateAtPS(m, c.P - dP, st.s, c.T);
    const double dlnT = std::log(up.T / dn.T), dlnP = std::log((c.P + dP) / (c.P - dP));
    EXPECT_LT(Rel(1 / (1 - dlnT / dlnP), st.kT), 1e-6);
    EXPECT_LT(Rel(dlnP / std::log(up.density / dn.density), st.kv), 1e-6);
  }
}

// ----- the compressibility functions and the solves ---------------------------------------

TEST(SchultzFunctions, FromTheStateEqualTheirDefinitionByDifferences) {
  struct Case {
    GasConstants gas;
    double T, P;
  };
  const Case cases[] = {{testkit::MethaneLike(true), 288.7, 2068},
                        {testkit::MethaneLike(true), 250, 6000},
                        {testkit::CarbonDioxideLike(true), 313.15, 10000},
                        {testkit::CarbonDioxideLike(true), 330, 101}};
  for (const Case& c : cases) {
    const VirialTestGas m(c.gas);
    const SchultzFunctions a = SchultzFunctionsOf(m.AtTP(c.T, c.P));
    const SchultzFunctions d = SchultzFunctionsByDifferences(m, c.T, c.P);
    SCOPED_TRACE(testing::Message() << c.T << " K " << c.P << " kPa");
    EXPECT_NEAR(a.X, d.X, 1e-7);
    EXPECT_NEAR(a.Y, d.Y, 1e-7);
    EXPECT_GT(std::fabs(a.X), 1e-3);  // a real gas: the functions are not the ideal 0 and 1
    EXPECT_GT(std::fabs(a.Y - 1), 1e-3);
  }
  const VirialTestGas ideal(testkit::MethaneLike(false));
  const SchultzFunctions i = SchultzFunctionsOf(ideal.AtTP(300, 5000));
  EXPECT_NEAR(i.X, 0, 1e-12);
  EXPECT_NEAR(i.Y, 1, 1e-12);
}

TEST(StateAtPHAndPS, FindTheTemperatureOfAnEnthalpyOrEntropyFromFarGuesses) {
  const VirialTestGas m(testkit::CarbonDioxideLike(true));
  for (double T : {300.0, 313.15, 480.0}) {
    for (double P : {101.325, 3000.0, 8000.0}) {
      const auto st = m.AtTP(T, P);
      for (double guess : {0.75 * T, 1.4 * T}) {
        SCOPED_TRACE(testing::Message() << T << " K " << P << " kPa from " << guess);
        EXPECT_LT(Rel(StateAtPH(m, P, st.h, guess).T, T), 1e-9);
        EXPECT_LT(Rel(StateAtPS(m, P, st.s, guess).T, T), 1e-9);
      }
    }
  }
}

// ----- ideal gases: results known in closed form -------------------------------------------

struct PathCase {
  const char* name;
  double T1, P1, P2, etaP;
};

// The ideal-gas polytropic path with constant k: (n-1)/n = (k-1)/(k etaP),
// T2 = T1 r^((n-1)/n), Hp = n/(n-1) R T1 (r^((n-1)/n) - 1).
TEST(CompressionPaths, ConstantCpIdealGasGivesTheClosedForm) {
  struct Gas {
    double k, molarMass;
  };
  const Gas gases[] = {{1.4, 28.96}, {1.3, 44.01}, {1.667, 4.0026}};
  const PathCase cases[] = {{"air-like 1 to 3 bar", 288.15, 100, 300, 0.80},
                            {"ratio 7, etaP 0.74", 288.71, 101.325, 709.3, 0.74},
                            {"reversible", 300, 2000, 5000, 1.0},
                            {"expansion", 400, 800, 400, 0.85}};
  for (const Gas& g : gases) {
    const VirialTestGas m(testkit::ConstantCpGas(g.k, g.molarMass));
    for (const PathCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << ", k " << g.k);
      const double mexp = (g.k - 1) / (g.k * c.etaP);  // (n-1)/n
      const double r = c.P2 / c.P1;
      const double T2 = c.T1 * std::pow(r, mexp);
      const double head = R * c.T1 / mexp * (std::pow(r, mexp) - 1) / (g.molarMass * 1e-3);
      const double n = 1 / (1 - mexp);
      const PathInputs in{c.T1, c.P1, c.P2, c.etaP, 12.5};
      const SchultzResult s = SchultzPath(m, in);
      const MultistepResult ms = MultistepPath(m, in);
      for (const PathResult* p :
           {static_cast<const PathResult*>(&s), static_cast<const PathResult*>(&ms)}) {
        EXPECT_LT(Rel(p->head, head), 1e-9);
        EXPECT_LT(Rel(p->discharge.T, T2), 1e-9);
        EXPECT_LT(Rel(p->n, n), 1e-9);
        EXPECT_LT(Rel(p->gasPower, 12.5 * head / c.etaP), 1e-9);
        EXPECT_LT(Rel(1 / p->discharge.density, R * T2 / c.P2), 1e-9);
      }
      EXPECT_NEAR(s.f, 1, 1e-9);
      EXPECT_LT(Rel(s.ns, g.k), 1e-9);
      EXPECT_LT(Rel(s.isentropicDischarge.T, c.T1 * std::pow(r, (g.k - 1) / g.k)), 1e-9);
    }
  }
}

// Bisection for the root of a function that changes sign once between lo and hi.
template <class F>
double Bisect(F&& f, double lo, double hi) {
  const bool rising = f(hi) > 0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    ((f(mid) > 0) == rising ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

// With cp(T), the path dh = v dP / etaP of an ideal gas is cp dT / T = R dP / (etaP P): its
// discharge temperature solves phi(T2) = phi(T1) + R ln(P2/P1) / etaP with phi = int cp/T dT,
// and the head is etaP (h(T2) - h(T1)). The multistep path converges to it. The Schultz
// equations, solved here by bisection on the ideal gas's h and phi, carry the error of their
// end-state exponents where cp varies (about 1 % at a ratio of 10 with methane's cp): the
// path must give them, and stay within that error of the exact path.
TEST(CompressionPaths, IdealGasWithVaryingCpMatchesTheExactPath) {
  struct Case {
    PathCase path;
    GasConstants gas;
    double schultzError;  // the most Schultz's head may differ from the exact path's
  };
  const Case cases[] = {
      {{"methane 300 to 900 psia", 288.71, 300 * kPsia, 900 * kPsia, 0.78},
       testkit::MethaneLike(false),
       2e-3},
      {{"methane ratio 10", 300, 500, 5000, 0.72}, testkit::MethaneLike(false), 1.2e-2},
      {{"CO2 14.7 to 100 psia", 288.71, 14.7 * kPsia, 100 * kPsia, 0.76},
       testkit::CarbonDioxideLike(false),
       5e-3},
      {{"CO2 expansion", 450, 3000, 1000, 0.9}, testkit::CarbonDioxideLike(false), 2e-3}};
  for (const Case& c : cases) {
    const VirialTestGas m(c.gas);
    const PathCase& p = c.path;
    SCOPED_TRACE(p.name);
    const double M = c.gas.molarMass * 1e-3;
    const double a = std::log(p.P2 / p.P1);
    const double T2 =
        Bisect([&](double T) { return m.IdealS(T) - m.IdealS(p.T1) - R * a / p.etaP; }, 0.3 * p.T1,
               3 * p.T1);
    const double head = p.etaP * (m.IdealH(T2) - m.IdealH(p.T1)) / M;
    const PathInputs in{p.T1, p.P1, p.P2, p.etaP, 1};

    const MultistepResult ms = MultistepPath(m, in);
    EXPECT_LT(Rel(ms.head, head), 1e-8);
    EXPECT_LT(Rel(ms.discharge.T, T2), 1e-8);
    MultistepOptions plain;
    plain.extrapolate = false;
    const MultistepResult pl = MultistepPath(m, in, plain);
    EXPECT_LT(Rel(pl.head, head), 2e-6);
    EXPECT_GT(pl.steps, ms.steps);

    // Schultz on an ideal gas: v = RT/P, so P v = R T and ln(v1/v2) = a - ln(T2/T1).
    const double T2s = Bisect([&](double T) { return m.IdealS(T) - m.IdealS(p.T1) - R * a; },
                              0.3 * p.T1, 3 * p.T1);
    const double f =
        (m.IdealH(T2s) - m.IdealH(p.T1)) / (a / std::log(T2s / p.T1) * R * (T2s - p.T1));
    auto work = [&](double T) { return f * a / std::log(T / p.T1) * R * (T - p.T1); };
    const double T2f =
        Bisect([&](double T) { return m.IdealH(T) - m.IdealH(p.T1) - work(T) / p.etaP; },
               p.T1 + 0.5 * (T2s - p.T1), p.T1 + 3 * (T2s - p.T1));
    const SchultzResult s = SchultzPath(m, in);
    EXPECT_LT(Rel(s.f, f), 1e-9);
    EXPECT_LT(Rel(s.isentropicDischarge.T, T2s), 1e-9);
    EXPECT_LT(Rel(s.discharge.T, T2f), 1e-9);
    EXPECT_LT(Rel(s.head, work(T2f) / M), 1e-9);
    EXPECT_LT(Rel(s.head, head), c.schultzError);
  }
}

// No pressure change: no head, the suction state, and n the local exponent, which for an
// ideal gas of constant k is k etaP / (k etaP - k + 1).
TEST(CompressionPaths, NoPressureChangeHasNoHeadAndTheLocalExponent) {
  const double k = 1.3, eta = 0.8;
  const VirialTestGas m(testkit::ConstantCpGas(k, 20));
  const PathInputs in{300, 1000, 1000, eta, 3};
  const SchultzResult s = SchultzPath(m, in);
  const MultistepResult ms = MultistepPath(m, in);
  for (const PathResult* p :
       {static_cast<const PathResult*>(&s), static_cast<const PathResult*>(&ms)}) {
    EXPECT_EQ(p->head, 0);
    EXPECT_EQ(p->gasPower, 0);
    EXPECT_EQ(p->discharge.T, 300);
    EXPECT_LT(Rel(p->n, k * eta / (k * eta - k + 1)), 1e-12);
  }
}

// ----- a real gas: the two paths agree -----------------------------------------------------

TEST(CompressionPaths, SchultzAgreesWithTheMultistepPathOnAVirialGas) {
  struct Case {
    PathCase path;
    GasConstants gas;
  };
  const Case cases[] = {
      {{"methane 300 to 900 psia", 288.71, 300 * kPsia, 900 * kPsia, 0.78},
       testkit::MethaneLike(true)},
      {{"methane 600 to 1400 psia", 300, 600 * kPsia, 1400 * kPsia, 0.8},
       testkit::MethaneLike(true)},
      {{"CO2 14.7 to 100 psia", 288.71, 14.7 * kPsia, 100 * kPsia, 0.76},
       testkit::CarbonDioxideLike(true)},
      {{"CO2 100 to 150 bar, 40 C", 313.15, 10000, 15000, 0.8}, testkit::CarbonDioxideLike(true)},
      {{"CO2 20 to 80 bar", 300, 2000, 8000, 0.75}, testkit::CarbonDioxideLike(true)}};
  for (const Case& c : cases) {
    const VirialTestGas m(c.gas);
    SCOPED_TRACE(c.path.name);
    const PathInputs in{c.path.T1, c.path.P1, c.path.P2, c.path.etaP, 2};
    const SchultzResult s = SchultzPath(m, in);
    const MultistepResult ms = MultistepPath(m, in);
    EXPECT_LT(Rel(s.head, ms.head), 5e-3);
    EXPECT_NEAR(s.discharge.T, ms.discharge.T, 1.0);
    EXPECT_LT(Rel(s.gasPower, ms.gasPower), 5e-3);
    // Both heads are etaP times the enthalpy rise of their own discharge state.
    EXPECT_LT(Rel(s.head, c.path.etaP * s.enthalpyRise), 1e-9);
    EXPECT_LT(Rel(ms.head, c.path.etaP * ms.enthalpyRise), 1e-9);
    // The solved states are the model's at their temperatures (Schultz's to the second order
    // of its last Newton step).
    for (const thermo::State* st : {&s.discharge, &s.isentropicDischarge, &ms.discharge}) {
      const thermo::State at = m.AtTP(st->T, c.path.P2);
      EXPECT_LT(Rel(st->h - s.suction.h, at.h - s.suction.h), 5e-8);
      EXPECT_NEAR(st->s, at.s, 5e-8 * at.cp);
      EXPECT_LT(Rel(st->density, at.density), 5e-8);
      EXPECT_LT(Rel(st->Z, at.Z), 5e-8);
    }
    EXPECT_NEAR(s.isentropicDischarge.s, s.suction.s, 1e-9 * s.suction.cp);
    // A real gas here: the work factor and the volume change are not the ideal gas's.
    EXPECT_GT(std::fabs(s.f - 1), 1e-4);
    EXPECT_GT(std::fabs(s.discharge.Z - 1), 5e-3);
  }
}

// ----- faults ------------------------------------------------------------------------------

// A test gas that misbehaves above a temperature, and counts the states asked of it.
class FaultyGas : public thermo::Model {
 public:
  enum class Fault { kNone, kRefuses, kNotFinite, kWrongCp, kWrongExponents };
  FaultyGas(Fault fault, double aboveT)
      : gas_(testkit::MethaneLike(true)), fault_(fault), aboveT_(aboveT) {}
  thermo::State AtTP(double T, double P) const override {
    ++calls;
    thermo::State st = gas_.AtTP(T, P);
    if (T <= aboveT_) return st;
    switch (fault_) {
      case Fault::kNone:
        break;
      case Fault::kRefuses:
        throw thermo::ThermoError{"no density root"};
      case Fault::kNotFinite:
        st.h = std::nan("");
        break;
      case Fault::kWrongCp:
        st.cp *= 100;  // Newton's steps a hundredth of what they should be
        break;
      case Fault::kWrongExponents:
        st.kT = 1 + 1.5 * (st.kT - 1);
        st.kv *= 0.8;
        break;
    }
    return st;
  }
  double DewPointPressure(double) const override { return 0; }
  const char* Name() const override { return "faulty test gas"; }
  mutable int calls = 0;

 private:
  VirialTestGas gas_;
  Fault fault_;
  double aboveT_;
};

TEST(CompressionPaths, CountTheStatesTheyAskFor) {
  const PathInputs in{288.71, 300 * kPsia, 900 * kPsia, 0.78, 1};
  const FaultyGas a(FaultyGas::Fault::kNone, 1e9), b(FaultyGas::Fault::kNone, 1e9);
  EXPECT_EQ(SchultzPath(a, in).stateCalls, a.calls);
  EXPECT_EQ(MultistepPath(b, in).stateCalls, b.calls);
}

// X and Y (from kT and kv) guide the solves; the equations solved are h, s and v's alone, so
// exponents that are wrong (here kT - 1 half as large again, kv a fifth too small) move the
// result by no more than the last small correction does: Schultz's within 1e-4 T, by about
// 1e-5 here; the multistep path's, within 1e-6 T, by less than 1e-6.
TEST(CompressionPaths, WrongExponentsOfAModelOnlyGuideTheSolvesWorse) {
  const PathInputs in{288.71, 300 * kPsia, 900 * kPsia, 0.78, 1};
  const FaultyGas good(FaultyGas::Fault::kNone, 0), bad(FaultyGas::Fault::kWrongExponents, 0);
  const SchultzResult s = SchultzPath(good, in), sb = SchultzPath(bad, in);
  EXPECT_LT(Rel(sb.head, s.head), 3e-5);
  EXPECT_LT(Rel(sb.discharge.T, s.discharge.T), 1e-5);
  const MultistepResult ms = MultistepPath(good, in), mb = MultistepPath(bad, in);
  EXPECT_LT(Rel(mb.head, ms.head), 1e-6);
  EXPECT_LT(Rel(mb.discharge.T, ms.discharge.T), 1e-6);
}

TEST(CompressionPaths, FaultsAreErrorsThatSayWhatFailed) {
  using Fault = FaultyGas::Fault;
  struct Case {
    const char* name;
    Fault fault;
    double aboveT;
    PathInputs in;
    const char* says;
  };
  const PathInputs good{288.71, 2000, 6000, 0.78, 1};
  const Case cases[] = {
      {"model refuses the discharge", Fault::kRefuses, 320, good, "no density root"},
      {"model refuses the suction", Fault::kRefuses, 200, good, "the suction state at 288.71 K"},
      {"enthalpy not finite", Fault::kNotFinite, 320, good, "not finite"},
      {"cp a hundred times too large", Fault::kWrongCp, 320, good, "did not converge"},
      {"efficiency 0", Fault::kNone, 1e9, {288.71, 2000, 6000, 0, 1}, "polytropic efficiency"},
      {"efficiency above 1", Fault::kNone, 1e9, {288.71, 2000, 6000, 1.2, 1}, "at most 1"},
      {"no temperature",
       Fault::kNone,
       1e9,
       {std::nan(""), 2000, 6000, 0.8, 1},
       "suction temperature"},
      {"negative discharge pressure",
       Fault::kNone,
       1e9,
       {288.71, 2000, -6, 0.8, 1},
       "discharge pressure"},
      {"negative flow", Fault::kNone, 1e9, {288.71, 2000, 6000, 0.8, -1}, "mass flow"}};
  using Path = std::function<void(const thermo::Model&, const PathInputs&)>;
  const Path paths[] = {[](const thermo::Model& m, const PathInputs& in) { SchultzPath(m, in); },
                        [](const thermo::Model& m, const PathInputs& in) { MultistepPath(m, in); }};
  for (const Case& c : cases) {
    for (const Path& path : paths) {
      SCOPED_TRACE(c.name);
      const FaultyGas m(c.fault, c.aboveT);
      try {
        path(m, c.in);
        ADD_FAILURE() << "no error";
      } catch (const PathError& e) {
        EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      }
    }
  }
}

}  // namespace
}  // namespace velox
