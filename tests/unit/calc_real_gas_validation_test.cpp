// The five compressions of the real-gas comparison table, on Peng-Robinson and GERG-2008: the
// Schultz path and the multistep path agree within 0.5 % in head, and the real-gas heads and
// discharge temperatures lie beside the table's real-gas column as the stated causes explain.
//
// The table gives each case by its gas, its pressures and (for dense CO2) its suction
// temperature. The rest is taken so that the table's own column of the 60 F method (the
// Redlich-Kwong Z, k by mole average from the delivered gas database, an ideal-gas polytropic
// exponent) comes back from those inputs, computed here with this system's design
// calculation:
//   methane        60 F,  etaP 0.78: 188.49 kJ/kg, 402.9 K (table 188.51, 402.9)
//   natural gas    60 F,  etaP 0.75: 117.18 kJ/kg, 374.4 K (table 117.32, 384.4; a pipeline
//                  gas of 90 % methane, 5 % ethane, 2 % propane, 1 % each of n-butane,
//                  nitrogen and CO2: the table names none, and no usual gas at 60 F or
//                  100 F gives both its numbers)
//   CO2 low        90 F,  etaP 0.76: 148.11 kJ/kg, 538.4 K (table 148.12, 538.5)
//   CO2 dense      40 C,  etaP 0.75:  10.71 kJ/kg, 353.6 K (table 10.71, 353.6)
//   hydrogen-rich 100 F,  etaP 0.76: 269.36 kJ/kg, 397.4 K (table 269.37, 397.4; 70 %
//                  hydrogen, 20 % methane, 10 % ethane)
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "calc/CompressionPath.h"
#include "calc/Design.h"
#include "model/CaseRecord.h"
#include "thermo/Models.h"

namespace velox {
namespace {

using thermo::Mixture;
using thermo::PropertyMethod;

constexpr double kPsia = 6.894757293168361;  // kPa
constexpr double kBar = 100;                 // kPa
constexpr double kFtLbfPerLbInJPerKg = 0.3048 * 9.80665;

double KelvinOfFahrenheit(double f) {
  return (f + 459.67) / 1.8;
}

// The delivered gas database's rows of the gases used (MW, Pc [psia], Tc [R], k).
struct DatabaseGas {
  const char* name;
  double mw, pc, tc, k;
};
constexpr DatabaseGas kDatabase[] = {
    {"METHANE", 16.04, 668, 343, 1.31},   {"ETHANE", 30.07, 708, 550, 1.19},
    {"PROPANE", 44.1, 616, 666, 1.13},    {"N-BUTANE", 58.12, 551, 766, 1.09},
    {"NITROGEN", 28.01, 493, 227, 1.4},   {"CARBON DIOXIDE", 44.01, 1070, 547, 1.29},
    {"HYDROGEN", 2.016, 188, 59.7, 1.41},
};

struct Case {
  const char* label;
  Mixture gas;
  double T1;      // [K]
  double P1, P2;  // [kPa]
  double etaP;
  // The table's row: its 60 F method and its real-gas path.
  double tableHead, tableT2, tableRealHead, tableRealT2;  // [kJ/kg], [K]
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"methane 300-900 psia",
       {{"METHANE", 1.0}},
       KelvinOfFahrenheit(60),
       300 * kPsia,
       900 * kPsia,
       0.78,
       188.51,
       402.9,
       185.50,
       396.7},
      {"natural gas 600-1400 psia",
       {{"METHANE", 0.90},
        {"ETHANE", 0.05},
        {"PROPANE", 0.02},
        {"N-BUTANE", 0.01},
        {"NITROGEN", 0.01},
        {"CARBON DIOXIDE", 0.01}},
       KelvinOfFahrenheit(60),
       600 * kPsia,
       1400 * kPsia,
       0.75,
       117.32,
       384.4,
       114.02,
       378.3},
      {"CO2 14.7-100 psia",
       {{"CARBON DIOXIDE", 1.0}},
       KelvinOfFahrenheit(90),
       14.7 * kPsia,
       100 * kPsia,
       0.76,
       148.12,
       538.5,
       144.70,
       509.2},
      {"CO2 100-150 bar",
       {{"CARBON DIOXIDE", 1.0}},
       313.15,
       100 * kBar,
       150 * kBar,
       0.75,
       10.71,
       353.6,
       8.56,
       328.6},
      {"hydrogen-rich 300-600 psia",
       {{"HYDROGEN", 0.70}, {"METHANE", 0.20}, {"ETHANE", 0.10}},
       KelvinOfFahrenheit(100),
       300 * kPsia,
       600 * kPsia,
       0.76,
       269.37,
       397.4,
       263.28,
       389.6},
  };
  return cases;
}

// The 60 F method's head [kJ/kg] and discharge temperature [K] of one stage, by the design
// calculation on the mixture's database properties.
struct OwnMethodResult {
  double head, T2;
};
OwnMethodResult StandardMethod(const Case& c) {
  CaseRecord rec;
  double mw = 0, tc = 0, pc = 0, k = 0;
  for (const thermo::Part& p : c.gas) {
    for (const DatabaseGas& g : kDatabase) {
      if (p.name == g.name) {
        mw += p.x * g.mw;
        tc += p.x * g.tc;
        pc += p.x * g.pc;
        k += p.x * g.k;
      }
    }
  }
  rec.inletPressure = c.P1 / kPsia;
  rec.inletTempR = c.T1 * 1.8;
  rec.inletFlow = 100;
  rec.flowUnits = "2";
  rec.outletPressure = c.P2 / kPsia;
  rec.polytropicEff = c.etaP * 100;
  rec.stageChoice = "1";
  rec.interstageTempR = rec.inletTempR;
  rec.mixCritTempR = tc;
  rec.mixCritPressure = pc;
  rec.mixK = k;
  rec.mixGasConstant = 1545 / mw;
  DesignCalc(rec);
  return {rec.stageHead[1] * kFtLbfPerLbInJPerKg / 1000, rec.stageDischTR[1] / 1.8};
}

PathInputs InputsOf(const Case& c) {
  PathInputs in;
  in.suctionT = c.T1;
  in.suctionP = c.P1;
  in.dischargeP = c.P2;
  in.etaP = c.etaP;
  return in;
}

// The inputs chosen for each case give the table's column of the 60 F method back. Natural
// gas is the exception in its discharge temperature: the table names no composition, and no
// usual pipeline gas at 60 F or 100 F gives both its head and its 384.4 K (a lower k than
// this gas's 1.299 would); its head is reproduced, its discharge temperature lies 10 K lower.
TEST(RealGasValidation, InputsGiveTheTablesColumnOfThe60FMethodBack) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.label);
    const OwnMethodResult d = StandardMethod(c);
    EXPECT_NEAR(d.head, c.tableHead, 0.0015 * c.tableHead);
    if (std::string(c.label).rfind("natural gas", 0) == 0) {
      EXPECT_NEAR(d.T2, c.tableT2 - 10.0, 0.5);
    } else {
      EXPECT_NEAR(d.T2, c.tableT2, 0.1);
    }
  }
}

// The two real-gas paths agree within 0.5 % in head on every case, on both equations, and
// within 1 K in discharge temperature. The widest gap is CO2 from 14.7 psia, a ratio of 6.8
// on a nearly ideal gas whose cp rises by a fifth along the path: Schultz's single exponent
// of the end states is the approximation there (the gap grows as etaP falls, past 0.5 % below
// etaP 0.72, on both equations alike).
TEST(RealGasValidation, SchultzAndTheMultistepPathAgreeWithinHalfAPercent) {
  for (const Case& c : Cases()) {
    for (PropertyMethod m : {PropertyMethod::kPengRobinson, PropertyMethod::kGerg2008}) {
      SCOPED_TRACE(testing::Message() << c.label << ", " << thermo::PropertyMethodName(m));
      const auto model = thermo::MakeModel(m, c.gas);
      const SchultzResult s = SchultzPath(*model, InputsOf(c));
      const MultistepResult ms = MultistepPath(*model, InputsOf(c));
      EXPECT_LT(std::fabs(s.head / ms.head - 1), 0.005);
      EXPECT_NEAR(s.discharge.T, ms.discharge.T, 1.0);
    }
  }
}

// The table's real-gas column is a Peng-Robinson path with published ideal-gas polynomials:
// this system's Peng-Robinson multistep path gives it back within 0.1 % in head and 0.5 K in
// discharge temperature where the inputs are those of the table (natural gas: within 0.5 % in
// head, its discharge temperature carrying the 10 K of its inputs).
TEST(RealGasValidation, PengRobinsonGivesTheTablesRealGasColumn) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.label);
    const auto model = thermo::MakeModel(PropertyMethod::kPengRobinson, c.gas);
    const MultistepResult ms = MultistepPath(*model, InputsOf(c));
    if (std::string(c.label).rfind("natural gas", 0) == 0) {
      EXPECT_NEAR(ms.head / 1000, c.tableRealHead, 0.005 * c.tableRealHead);
      EXPECT_NEAR(ms.discharge.T, c.tableRealT2 - 10.0, 0.5);
    } else {
      EXPECT_NEAR(ms.head / 1000, c.tableRealHead, 0.001 * c.tableRealHead);
      EXPECT_NEAR(ms.discharge.T, c.tableRealT2, 0.5);
    }
  }
}

// GERG-2008 and Peng-Robinson give nearly the same discharge temperature; their heads differ
// as their suction densities do (the head is close to Z1 R T1 times a function of the path),
// by up to 10 % in dense CO2, where Peng-Robinson's Z is 11.6 % above GERG-2008's (and the
// reference equation's, thermo_reference_states_test). The head ratio follows the Z ratio
// within 0.3 % on every case.
TEST(RealGasValidation, TheTwoEquationsDifferInHeadAsTheirSuctionDensities) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.label);
    const auto pr = thermo::MakeModel(PropertyMethod::kPengRobinson, c.gas);
    const auto gerg = thermo::MakeModel(PropertyMethod::kGerg2008, c.gas);
    const MultistepResult a = MultistepPath(*pr, InputsOf(c));
    const MultistepResult b = MultistepPath(*gerg, InputsOf(c));
    EXPECT_NEAR((b.head / a.head) / (b.suction.Z / a.suction.Z), 1.0, 0.003);
    EXPECT_NEAR(b.discharge.T, a.discharge.T, 3.0);
  }
}

}  // namespace
}  // namespace velox
