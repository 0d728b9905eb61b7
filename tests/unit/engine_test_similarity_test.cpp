// A case taken through Testing Performance and judged with a machine's geometry: every
// figure of the judgement recomputed here in US customary units from the case's inputs with
// the published definitions (ASME PTC 10-1997: the specific volume ratio, flow coefficient,
// head and work coefficients, machine Mach and Reynolds numbers, the Type 2 conversion at
// equal flow and head coefficients, the Reynolds correction of section 5.6).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/Steps.h"
#include "engine/TestSimilarity.h"

namespace velox {
namespace {

using Json = nlohmann::ordered_json;

// Constants of the US customary figures.
constexpr double kLbfPerN = 1 / 4.4482216152605;
// The molar gas constant in ft.lbf/(lbmol.R).
constexpr double kRu = 8314.462618 * 0.45359237 * kLbfPerN / 0.3048 / 1.8;
constexpr double kGc = 9.80665 / 0.3048;                  // lb.ft/(lbf.s2)
constexpr double kLbPerFtSPerCp = 1e-3 * 0.3048 / 0.45359237;  // lb/(ft.s) per cP

// The case: a natural gas tested at other suction conditions and another speed than
// specified, three test points (SCFM, psig).
CaseRecord TestedCase() {
  CaseRecord rec;
  rec.designInletP = 14.69;
  rec.designInletTF = 60;
  rec.designMolWeight = 17.34;
  rec.designK = 1.31;
  rec.designAvgZ = 1.0;
  rec.designSpeed = 6000;
  rec.actualInletP = 12;
  rec.actualInletTF = 90;
  rec.actualMolWeight = 18.2;
  rec.actualK = 1.29;
  rec.actualAvgZ = 0.985;
  rec.actualSpeed = 5800;
  const double points[3][2] = {{1000, 25}, {1200, 22}, {1400, 18}};
  for (int i = 0; i < 3; ++i) {
    rec.testCurve[i + 1][CaseRecord::kTestFlow] = points[i][0];
    rec.testCurve[i + 1][CaseRecord::kTestPressure] = points[i][1];
  }
  return rec;
}

CaseRecord RunTest(CaseRecord rec) {
  InputsAsTheyStand inputs;
  TestSteps(rec, inputs);
  return rec;
}

// One operation in US units.
struct Us {
  double U = 0, q = 0, rhoS = 0, rv = 0, phi = 0, mach = 0, re = 0, head = 0, eta = 0;
  double mu = 0, massFlow = 0, power = 0, dischargeP = 0, dischargeT = 0;
};

// The test operation of a point: suction psia, F; discharge psia, F; flow ICFM.
Us TestOperation(double Ps, double TsF, double MW, double k, double Z, double N, double Pd,
                 double TdF, double icfm, double Din, int z, double bIn, double viscCp) {
  Us o;
  const double R = kRu / MW, Ts = TsF + 459.67, Td = TdF + 459.67, D = Din / 12;
  o.rhoS = 144 * Ps / (Z * R * Ts);
  const double rhoD = 144 * Pd / (Z * R * Td);
  o.rv = rhoD / o.rhoS;
  const double n = std::log(Pd / Ps) / std::log(o.rv);
  o.head = n / (n - 1) * 144 * (Pd / rhoD - Ps / o.rhoS);
  o.eta = (n / (n - 1)) / (k / (k - 1));
  o.U = std::numbers::pi * D * N / 60;
  o.q = icfm / 60;
  o.phi = o.q / (std::numbers::pi / 4 * D * D * o.U);
  o.mu = o.head * kGc / (z * o.U * o.U);
  o.mach = o.U / std::sqrt(k * Z * R * kGc * Ts);
  o.re = viscCp > 0 ? o.U * (bIn / 12) * o.rhoS / (viscCp * kLbPerFtSPerCp) : 0;
  o.massFlow = icfm * o.rhoS;
  o.power = o.massFlow * o.head / o.eta / 33000;
  o.dischargeP = Pd;
  o.dischargeT = TdF;
  return o;
}

// PTC 10-1997 5.6: RA and RB at a machine Reynolds number (b in ft, roughness in inches).
double RA(double re, double bFt) {
  return 0.066 + 0.934 * std::pow(4.8e6 * bFt / re, 0.988 / std::pow(re, 0.243));
}
double RB(double re, double eIn) {
  return std::log10(0.000125 + 13.67 / re) / std::log10(eIn + 13.67 / re);
}

// The specified operation at the test's flow and head coefficients (Type 2), the efficiency
// corrected for the Reynolds number where both are known.
Us SpecifiedOperation(const Us& t, double Ps, double TsF, double MW, double k, double Z,
                      double N, double Din, int z, double bIn, double viscCp, double eIn) {
  Us o;
  const double R = kRu / MW, Ts = TsF + 459.67, D = Din / 12;
  o.U = std::numbers::pi * D * N / 60;
  o.rhoS = 144 * Ps / (Z * R * Ts);
  o.re = viscCp > 0 ? o.U * (bIn / 12) * o.rhoS / (viscCp * kLbPerFtSPerCp) : 0;
  o.eta = t.eta;
  if (t.re > 0 && o.re > 0) {
    o.eta = 1 - (1 - t.eta) * RA(o.re, bIn / 12) / RA(t.re, bIn / 12) * RB(o.re, eIn) /
                    RB(t.re, eIn);
  }
  o.mu = t.mu * o.eta / t.eta;
  o.phi = t.phi;
  o.q = t.phi * std::numbers::pi / 4 * D * D * o.U;
  o.head = o.mu * z * o.U * o.U / kGc;
  const double sigma = (k - 1) / (k * o.eta);
  const double r = std::pow(1 + sigma * o.head / (Z * R * Ts), 1 / sigma);
  o.rv = std::pow(r, 1 - sigma);
  o.dischargeP = Ps * r;
  o.dischargeT = Ts * std::pow(r, sigma) - 459.67;
  o.mach = o.U / std::sqrt(k * Z * R * kGc * Ts);
  o.massFlow = o.q * 60 * o.rhoS;
  o.power = o.massFlow * o.head / o.eta / 33000;
  return o;
}

void ExpectNear(const Json& j, const char* key, double want, const std::string& where) {
  ASSERT_TRUE(j.contains(key)) << where << ": no " << key;
  ASSERT_TRUE(j[key].is_number()) << where << ": " << key << " is " << j[key].dump();
  EXPECT_NEAR(j[key].get<double>(), want, 1e-7 * std::abs(want)) << where << ": " << key;
}

// Table 3.2 and Figure 3.3 of the code, as published.
bool WithinPublished(const char* check, double measure, double specified) {
  if (std::string(check) == "volumeRatio") return measure >= 0.95 && measure <= 1.05;
  if (std::string(check) == "flowCoefficient") return measure >= 0.96 && measure <= 1.04;
  const double upper = 0.286 - 0.25 * specified;
  const double lower = specified < 0.214 ? -specified : 0.266 * specified - 0.271;
  return specified >= 0.86 ? measure >= -0.042 && measure <= 0.070
                           : measure >= lower && measure <= upper;
}

// The judgement of each point against the figures recomputed, by the discharge temperatures
// or a given efficiency, with and without the Reynolds number, the geometry in US or SI units.
TEST(TestSimilarity, EveryFigureAsThePublishedDefinitionsGiveIt) {
  struct Case {
    const char* name;
    bool temperatures;  // else a given efficiency of 79 %
    bool reynolds;      // tip width and viscosities given
    double roughnessUin;
    UnitSystem units;
    double specifiedIcfm;  // the specified point's inlet flow; 0: not given
  };
  const double D = 30, b = 1.25, muD = 0.0108, muT = 0.0114;
  const int z = 5;
  const double temps[3] = {318, 300, 276};  // F
  const CaseRecord rec = RunTest(TestedCase());
  // The specified flow lies near the second point's: the first and third fall outside 4 %.
  for (const Case& c : {Case{"temperatures", true, false, 0, UnitSystem::kUs, 1870},
                        Case{"given efficiency", false, false, 0, UnitSystem::kUs, 0},
                        Case{"reynolds, reference roughness", true, true, 0, UnitSystem::kUs, 0},
                        Case{"reynolds, rough", true, true, 60, UnitSystem::kUs, 1500},
                        Case{"reynolds, SI geometry", true, true, 60, UnitSystem::kSi, 1870}}) {
    SimilarityInputs in;
    const bool si = c.units == UnitSystem::kSi;
    in.units = c.units;
    in.tipDiameter = si ? D * 25.4 : D;
    in.impellers = z;
    if (c.reynolds) {
      in.tipWidth = si ? b * 25.4 : b;
      in.designViscosity = muD;  // cP = mPa s
      in.testViscosity = muT;
      in.roughness = si ? c.roughnessUin * 0.0254 : c.roughnessUin;
    }
    if (c.temperatures) {
      for (double t : temps) in.dischargeTemperatures.push_back(si ? (t - 32) * 5 / 9 : t);
    } else {
      in.testEfficiency = 79;
    }
    in.specifiedFlow = si ? c.specifiedIcfm * 0.028316846592 * 60 : c.specifiedIcfm;
    const SimilarityResult r = JudgeTestRun(rec, in);
    const Json j = SimilarityJson(r, UnitSystem::kUs);
    ASSERT_EQ(j["points"].size(), 3u) << c.name;
    const double eIn = (c.roughnessUin > 0 ? c.roughnessUin : 125) * 1e-6;
    bool allSimilar = true;
    for (int i = 0; i < 3; ++i) {
      const std::string where = std::string(c.name) + ", point " + std::to_string(i + 1);
      const double scfm = rec.testCurve[i + 1][1];
      const double Pd = rec.testCurve[i + 1][2] + 14.69;
      // The routine's flow at the test inlet: from 14.69 psia and 60 F, with the test Z.
      const double icfm = 14.69 / rec.actualInletP * scfm * (rec.actualInletTF + 460) / 520 *
                          rec.actualAvgZ;
      double TdF = temps[i];
      if (!c.temperatures) {
        const double sigma = (rec.actualK - 1) / (rec.actualK * 0.79);
        TdF = (rec.actualInletTF + 459.67) * std::pow(Pd / rec.actualInletP, sigma) - 459.67;
      }
      const Us t = TestOperation(rec.actualInletP, rec.actualInletTF, rec.actualMolWeight,
                                 rec.actualK, rec.actualAvgZ, rec.actualSpeed, Pd, TdF, icfm,
                                 D, z, b, c.reynolds ? muT : 0);
      const Us s = SpecifiedOperation(t, rec.designInletP, rec.designInletTF,
                                      rec.designMolWeight, rec.designK, rec.designAvgZ,
                                      rec.designSpeed, D, z, b, c.reynolds ? muD : 0, eIn);
      const Json& p = j["points"][static_cast<std::size_t>(i)];
      for (const auto& [side, o] : {std::pair<const char*, const Us&>{"test", t},
                                    std::pair<const char*, const Us&>{"specified", s}}) {
        const Json& op = p[side];
        const std::string at = where + ", " + side;
        ExpectNear(op, "flow_ICFM", o.q * 60, at);
        ExpectNear(op, "tipSpeed_ft_s", o.U, at);
        ExpectNear(op, "volumeRatio", o.rv, at);
        ExpectNear(op, "flowCoefficient", o.phi, at);
        ExpectNear(op, "machNumber", o.mach, at);
        ExpectNear(op, "polytropicHead_ft", o.head, at);
        ExpectNear(op, "polytropicEff_percent", o.eta * 100, at);
        ExpectNear(op, "headCoefficient", o.mu, at);
        ExpectNear(op, "workCoefficient", o.mu / o.eta, at);
        ExpectNear(op, "massFlow_lb_min", o.massFlow, at);
        ExpectNear(op, "gasPower_hp", o.power, at);
        ExpectNear(op, "dischargePressure_psia", o.dischargeP, at);
        ExpectNear(op, "dischargeTemp_F", o.dischargeT, at);
        if (c.reynolds) {
          ExpectNear(op, "reynoldsNumber", o.re, at);
        } else {
          EXPECT_TRUE(op["reynoldsNumber"].is_null()) << at;
        }
      }
      const Json& cv = p["converted"];
      ExpectNear(cv, "polytropicEff_percent", s.eta * 100, where);
      ExpectNear(cv, "polytropicHead_ft", s.head, where);
      ExpectNear(cv, "flow_ICFM", s.q * 60, where);
      ExpectNear(cv, "gasPower_hp", s.power, where);
      ExpectNear(cv, "dischargePressure_psia", s.dischargeP, where);
      ExpectNear(cv, "dischargeTemp_F", s.dischargeT, where);
      EXPECT_EQ(cv["reynoldsCorrected"], c.reynolds) << where;
      if (c.reynolds) {
        EXPECT_NE(s.eta, t.eta) << where << ": no correction to see";
      }

      const Json& checks = p["checks"];
      ExpectNear(checks["volumeRatio"], "measure", t.rv / s.rv, where);
      ExpectNear(checks["machNumber"], "measure", t.mach - s.mach, where);
      bool similar = true;
      // The specified point's flow coefficient at the design speed, not the converted
      // point's (which is the test's own).
      const double phiSpecified = c.specifiedIcfm / 60 / (std::numbers::pi / 4 * D / 12 * D / 12 * s.U);
      if (c.specifiedIcfm > 0) {
        ExpectNear(checks["flowCoefficient"], "specified", phiSpecified, where);
        ExpectNear(checks["flowCoefficient"], "measure", t.phi / phiSpecified, where);
        if (i == 0 && c.specifiedIcfm == 1870) {
          EXPECT_EQ(checks["flowCoefficient"]["verdict"], "fail") << where;
        }
      } else {
        EXPECT_EQ(checks["flowCoefficient"]["verdict"], "not asked") << where;
        EXPECT_TRUE(checks["flowCoefficient"]["measure"].is_null()) << where;
      }
      for (const char* name : {"volumeRatio", "flowCoefficient", "machNumber"}) {
        if (std::string(name) == "flowCoefficient" && c.specifiedIcfm == 0) continue;
        const Json& k = checks[name];
        const bool pass =
            WithinPublished(name, k["measure"].get<double>(), k["specified"].get<double>());
        EXPECT_EQ(k["verdict"], pass ? "pass" : "fail") << where << ": " << name;
        similar = similar && pass;
      }
      if (c.reynolds) {
        ExpectNear(checks["reynoldsNumber"], "measure", t.re / s.re, where);
        similar = similar && checks["reynoldsNumber"]["verdict"] == "pass";
      } else {
        EXPECT_EQ(checks["reynoldsNumber"]["verdict"], "not asked") << where;
      }
      EXPECT_EQ(p["similar"], similar) << where;
      allSimilar = allSimilar && similar;
    }
    EXPECT_EQ(j["similar"], allSimilar) << c.name;
    EXPECT_EQ(j["efficiencyFrom"], c.temperatures ? "discharge temperatures" : "given");
  }
}

// The SI outputs are the US ones converted, the machine as it was given.
TEST(TestSimilarity, SiOutputsAreTheUsOnesConverted) {
  SimilarityInputs in;
  in.units = UnitSystem::kSi;
  in.tipDiameter = 762;
  in.impellers = 5;
  in.tipWidth = 31.75;
  in.designViscosity = 0.0108;
  in.testViscosity = 0.0114;
  in.dischargeTemperatures = {160, 150, 135};
  const SimilarityResult r = JudgeTestRun(RunTest(TestedCase()), in);
  const Json us = SimilarityJson(r, UnitSystem::kUs), si = SimilarityJson(r, UnitSystem::kSi);
  EXPECT_NEAR(si["machine"]["tipDiameter_mm"].get<double>(), 762, 1e-9);
  EXPECT_NEAR(us["machine"]["tipDiameter_in"].get<double>(), 30, 1e-12);
  EXPECT_NEAR(si["machine"]["roughness_um"].get<double>(), 125 * 0.0254, 1e-12);
  const Json& u = us["points"][1]["converted"];
  const Json& s = si["points"][1]["converted"];
  EXPECT_NEAR(s["polytropicHead_kJ_kg"].get<double>(),
              u["polytropicHead_ft"].get<double>() * 0.3048 * 9.80665 / 1000, 1e-9);
  EXPECT_NEAR(s["dischargePressure_kPa"].get<double>(),
              u["dischargePressure_psia"].get<double>() * 6.894757293168361, 1e-9);
  EXPECT_NEAR(s["dischargeTemp_C"].get<double>(),
              (u["dischargeTemp_F"].get<double>() - 32) * 5 / 9, 1e-9);
  EXPECT_NEAR(s["flow_m3_h"].get<double>(), u["flow_ICFM"].get<double>() * 0.028316846592 * 60,
              1e-6);
  EXPECT_NEAR(s["gasPower_kW"].get<double>(), u["gasPower_hp"].get<double>() * 0.74569987158227,
              1e-9);
  EXPECT_EQ(s["polytropicEff_percent"], u["polytropicEff_percent"]);
  EXPECT_NEAR(si["points"][0]["test"]["dischargeTemp_C"].get<double>(), 160, 1e-9);
}

// What the judgement cannot be made from is refused with what is missing or wrong.
TEST(TestSimilarity, RefusesWhatItCannotJudgeWith) {
  struct Case {
    const char* name;
    void (*change)(SimilarityInputs&);
    const char* says;
  };
  const Case cases[] = {
      {"no efficiency", [](SimilarityInputs& in) { in.dischargeTemperatures.clear(); },
       "the test efficiency needs the measured discharge temperature"},
      {"both", [](SimilarityInputs& in) { in.testEfficiency = 80; },
       "both the discharge temperatures and a test efficiency"},
      {"a temperature short",
       [](SimilarityInputs& in) { in.dischargeTemperatures.pop_back(); },
       "the case has 3 test points and 2 discharge temperatures"},
      {"no diameter", [](SimilarityInputs& in) { in.tipDiameter = 0; },
       "the tip diameter 0 is not a positive number"},
      {"no impeller", [](SimilarityInputs& in) { in.impellers = 0; }, "impellers 0 is below 1"},
      {"width without viscosity", [](SimilarityInputs& in) { in.tipWidth = 1.25; },
       "the tip width is given without the viscosity"},
      {"viscosity without width",
       [](SimilarityInputs& in) { in.designViscosity = in.testViscosity = 0.01; },
       "the viscosity is given without the tip width"},
      {"one viscosity",
       [](SimilarityInputs& in) {
         in.tipWidth = 1.25;
         in.testViscosity = 0.01;
       },
       "the viscosity is given for one column only"},
      {"roughness alone", [](SimilarityInputs& in) { in.roughness = 60; },
       "the roughness is given without the tip width and the viscosity"},
      {"width beyond the diameter",
       [](SimilarityInputs& in) {
         in.tipWidth = 40;
         in.designViscosity = in.testViscosity = 0.01;
       },
       "the tip width 40 is not below the tip diameter 30"},
      {"efficiency above 100",
       [](SimilarityInputs& in) {
         in.dischargeTemperatures.clear();
         in.testEfficiency = 101;
       },
       "the test efficiency 101 % is not above 0"},
      {"a temperature that makes no compression",
       [](SimilarityInputs& in) { in.dischargeTemperatures[1] = 2000; },
       "test point 2: the discharge is no denser than the suction"},
  };
  const CaseRecord rec = RunTest(TestedCase());
  for (const Case& c : cases) {
    SimilarityInputs in;
    in.tipDiameter = 30;
    in.impellers = 5;
    in.dischargeTemperatures = {318, 300, 276};
    EXPECT_NO_THROW(JudgeTestRun(rec, in)) << c.name << ": the inputs before the change";
    c.change(in);
    try {
      JudgeTestRun(rec, in);
      ADD_FAILURE() << c.name << ": not refused";
    } catch (const SimilarityError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
          << c.name << ": " << e.what();
    }
  }
}

// The table: one line per check of each point, the verdicts as the checks give them, and
// a line of converted results per point.
TEST(TestSimilarity, TableShowsEachCheckWithItsVerdict) {
  SimilarityInputs in;
  in.tipDiameter = 30;
  in.impellers = 5;
  in.tipWidth = 1.25;
  in.designViscosity = 0.0108;
  in.testViscosity = 0.0114;
  in.dischargeTemperatures = {318, 300, 276};
  const SimilarityResult r = JudgeTestRun(RunTest(TestedCase()), in);
  const std::vector<std::string> lines = SimilarityTableLines(r, UnitSystem::kUs);
  int checkLines = 0, convertedLines = 0;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 100u) << line;
    for (const SimilarityPoint& p : r.points) {
      const std::string lead = std::string(4, ' ') + std::to_string(p.point) + "  ";
      if (line.rfind(lead, 0) != 0) continue;
      const ptc10::Similarity& s = p.judgement.similarity;
      for (const auto& [words, check] :
           {std::pair<const char*, const ptc10::Check*>{"specific volume ratio", &s.volumeRatio},
            {"flow coefficient", &s.flowCoefficient},
            {"machine Mach number", &s.machNumber},
            {"machine Reynolds number", &s.reynoldsNumber}}) {
        if (line.find(words) == std::string::npos) continue;
        ++checkLines;
        const std::string verdict = ptc10::VerdictName(check->verdict);
        EXPECT_EQ(line.substr(line.size() - verdict.size()), verdict) << line;
      }
      if (line.find("corrected") != std::string::npos) ++convertedLines;
    }
  }
  EXPECT_EQ(checkLines, 12);
  EXPECT_EQ(convertedLines, 3);
}

}  // namespace
}  // namespace velox
