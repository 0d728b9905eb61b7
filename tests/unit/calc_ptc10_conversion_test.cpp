// A Type 2 test taken through the groups of ASME PTC 10-1997, its similarity verdicts and
// its conversion to the specified conditions, against numbers worked by hand from the
// code's definitions (written out below, not taken from this program), and against the
// published field test of Wilcox, "Performance testing guidelines for centrifugal
// compressors", Hydrocarbon Processing, August 2007, Table 6.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "calc/Ptc10.h"

namespace velox::ptc10 {
namespace {

// A four-impeller section, D = 0.40 m, b = 0.020 m, passages of the reference roughness.
Machine Section() { return {.tipDiameter = 0.40, .impellers = 4, .tipWidth = 0.020}; }

// Specified: a natural gas of 18.5 g/mol at 3000 kPa, 308.15 K, Z 0.96, k 1.28, to
// 7200 kPa, 395 K, Z 0.955, 0.9 m3/s at 11000 rpm, viscosity 1.15e-5 Pa s.
Conditions SpecifiedGas() {
  return {.suctionPressure = 3000, .suctionTemperature = 308.15, .molarMass = 18.5,
          .suctionZ = 0.96, .k = 1.28, .dischargePressure = 7200,
          .dischargeTemperature = 395, .dischargeZ = 0.955, .speed = 11000, .volumeFlow = 0.9,
          .viscosity = 1.15e-5};
}

// Test: carbon dioxide, 44.01 g/mol, at 600 kPa, 300 K, Z 0.97, k 1.29, to 1455 kPa,
// 391.5 K, Z 0.96, 0.595 m3/s at 7200 rpm, viscosity 1.5e-5 Pa s.
Conditions TestGas() {
  return {.suctionPressure = 600, .suctionTemperature = 300, .molarMass = 44.01,
          .suctionZ = 0.97, .k = 1.29, .dischargePressure = 1455, .dischargeTemperature = 391.5,
          .dischargeZ = 0.96, .speed = 7200, .volumeFlow = 0.595, .viscosity = 1.5e-5};
}

// The hand calculation (R = 8.314462618 J/(mol K)), test | specified:
//   rho_i = P M / (Z R T)        10.91379 | 22.56448 kg/m3
//   rho_d                        20.49166 | 42.46876 kg/m3
//   vi/vd = rho_d / rho_i        1.877594 | 1.882106
//   n = ln(Pd/Pi) / ln(vi/vd)    1.406101 | 1.384378
//   Hp = n/(n-1) (Pd vd - Pi vi) 55496.52 | 131761.56 J/kg
//   eta = (n/(n-1)) / (k/(k-1))  0.778378 | 0.787852
//   U = pi D N / 60              150.7964 | 230.3835 m/s
//   a = sqrt(k Z R T / M)        266.3071 | 412.5275 m/s
//   Mm = U / a                   0.566250 | 0.558468
//   phi = q / (pi/4 D^2 U)       0.0313990 | 0.0310872
//   Rem = U b rho_i / mu         2.194347e6 | 9.040841e6
//   mu_p = Hp / (4 U^2)          0.610132 | 0.620621
//   Omega = mu_p / eta           0.783850 | 0.787738
//   m = q rho_i                  6.493703 | 20.30803 kg/s
//   power = m Hp / eta           462985.7 | 3396347 W
struct Expected {
  double volumeRatio, exponent, head, efficiency, tipSpeed, soundSpeed, mach, flowCoefficient,
      reynolds, headCoefficient, workCoefficient, massFlow, gasPower;
};
constexpr Expected kTest{1.877594, 1.406101, 55496.52, 0.778378, 150.7964, 266.3071, 0.566250,
                         0.0313990, 2.194347e6, 0.610132, 0.783850, 6.493703, 462985.7};
constexpr Expected kSpecified{1.882106, 1.384378, 131761.56, 0.787852, 230.3835, 412.5275,
                              0.558468, 0.0310872, 9.040841e6, 0.620621, 0.787738, 20.30803,
                              3396347};

void ExpectOperation(const Operation& op, const Expected& e, const std::string& which) {
  const auto near = [&](double got, double want, const char* what) {
    EXPECT_NEAR(got / want, 1, 2e-6) << which << " " << what << ": " << got;
  };
  near(op.volumeRatio, e.volumeRatio, "volume ratio");
  near(op.polytropicExponent, e.exponent, "polytropic exponent");
  near(op.polytropicHead, e.head, "head");
  near(op.polytropicEfficiency, e.efficiency, "efficiency");
  near(op.tipSpeed, e.tipSpeed, "tip speed");
  near(op.soundSpeed, e.soundSpeed, "speed of sound");
  near(op.machNumber, e.mach, "Mach number");
  near(op.flowCoefficient, e.flowCoefficient, "flow coefficient");
  near(op.reynoldsNumber, e.reynolds, "Reynolds number");
  near(op.headCoefficient, e.headCoefficient, "head coefficient");
  near(op.workCoefficient, e.workCoefficient, "work coefficient");
  near(op.massFlow, e.massFlow, "mass flow");
  near(op.gasPower, e.gasPower, "gas power");
}

TEST(Ptc10ConversionTest, GroupsOfTheWorkedTestAndSpecifiedOperation) {
  ExpectOperation(OperationOf(TestGas(), Section()), kTest, "test");
  ExpectOperation(OperationOf(SpecifiedGas(), Section()), kSpecified, "specified");
}

// By hand: vi/vd 1.877594 / 1.882106 = 0.99760 (95-105 %); phi 0.0313990 / 0.0310872 =
// 1.01003 (96-104 %); Mm 0.566250 - 0.558468 = +0.00778 against -0.12245 .. +0.14638 of
// Fig. 3.3 at 0.558468; Rem 2.194347e6 / 9.040841e6 = 0.24271 against 0.1 .. 100^0.97020 =
// 87.18 of Fig. 3.5.
TEST(Ptc10ConversionTest, WorkedTestIsSimilarEnough) {
  const Judgement j = JudgeTest(TestGas(), SpecifiedGas(), Section(), false);
  const Similarity& s = j.similarity;
  EXPECT_NEAR(s.volumeRatio.measure, 0.997603, 1e-6);
  EXPECT_NEAR(s.flowCoefficient.measure, 1.010031, 1e-6);
  EXPECT_NEAR(s.machNumber.measure, 0.007782, 1e-6);
  EXPECT_NEAR(s.machNumber.limits.lower, -0.122447, 1e-6);
  EXPECT_NEAR(s.machNumber.limits.upper, 0.146383, 1e-6);
  EXPECT_NEAR(s.reynoldsNumber.measure, 0.242715, 1e-6);
  EXPECT_NEAR(s.reynoldsNumber.limits.upper, 87.178, 1e-3);
  EXPECT_TRUE(s.Passes());
}

// Type 2 conversion, by hand, at U_sp = 230.3835 m/s, efficiency kept:
//   Hp = 0.610132 x 4 x 230.3835^2        = 129534.7 J/kg
//   q  = 0.0313990 x pi/4 x 0.4^2 x 230.3835 = 0.909028 m3/s (phi kept)
//   m  = 0.909028 x 22.56448              = 20.51174 kg/s
//   power = 20.51174 x 129534.7 / 0.778378 = 3413486 W
//   (n-1)/n = 0.28 / (1.28 x 0.778378)    = 0.281036
//   Pd/Pi = (1 + 0.281036 x 129534.7 / (3000e3 / 22.56448))^(1 / 0.281036) = 2.365880
//   Pd = 7097.64 kPa, Td = 308.15 x 2.365880^0.281036 = 392.524 K,
//   vi/vd = 2.365880^(1 - 0.281036) = 1.857327.
TEST(Ptc10ConversionTest, TestResultsAtTheSpecifiedConditions) {
  const Converted c = JudgeTest(TestGas(), SpecifiedGas(), Section(), false).converted;
  EXPECT_FALSE(c.reynoldsCorrected);
  EXPECT_NEAR(c.polytropicEfficiency, 0.778378, 1e-6);
  EXPECT_NEAR(c.headCoefficient, 0.610132, 1e-6);
  EXPECT_NEAR(c.workCoefficient, 0.783850, 1e-6);
  EXPECT_NEAR(c.polytropicHead / 129534.7, 1, 2e-6);
  EXPECT_NEAR(c.volumeFlow / 0.909028, 1, 2e-6);
  EXPECT_NEAR(c.massFlow / 20.51174, 1, 2e-6);
  EXPECT_NEAR(c.gasPower / 3413486, 1, 2e-6);
  EXPECT_NEAR(c.pressureRatio, 2.365880, 2e-6);
  EXPECT_NEAR(c.dischargePressure, 7097.64, 0.01);
  EXPECT_NEAR(c.dischargeTemperature, 392.524, 1e-3);
  EXPECT_NEAR(c.volumeRatio, 1.857327, 2e-6);
}

// Section 5.6 by hand, b = 0.020 m = 0.0656168 ft:
//   C_t  = 0.988 / 2.194347e6^0.243, RA_t  = 0.066 + 0.934 (4.8e6 b / Rem_t)^C_t   = 0.949846
//   C_sp = 0.988 / 9.040841e6^0.243, RA_sp = 0.066 + 0.934 (4.8e6 b / Rem_sp)^C_sp = 0.938893
//   reference roughness: RB_t = RB_sp = 1
//     eta_sp = 1 - (1 - 0.778378) x 0.938893 / 0.949846 = 0.780934, mu_p 0.612135
//   roughness 0.0005 in: RB = log(0.000125 + 13.67/Rem) / log(0.0005 + 13.67/Rem):
//     RB_t = 1.177906, RB_sp = 1.181273, eta_sp = 0.780307, mu_p 0.611644
struct CorrectionCase {
  double roughnessIn;
  double rbTest, rbSpecified, efficiency, headCoefficient;
};

TEST(Ptc10ConversionTest, ReynoldsCorrectionOfTheEfficiency) {
  const CorrectionCase cases[] = {{0.000125, 1, 1, 0.780934, 0.612135},
                                  {0.0005, 1.177906, 1.181273, 0.780307, 0.611644}};
  for (const CorrectionCase& c : cases) {
    Machine m = Section();
    m.roughness = c.roughnessIn * 0.0254;
    const Operation test = OperationOf(TestGas(), m);
    const ReynoldsCorrection r =
        CorrectForReynolds(test.polytropicEfficiency, test.reynoldsNumber,
                           kSpecified.reynolds, m.tipWidth, m.roughness);
    EXPECT_NEAR(r.raTest, 0.949846, 1e-6) << c.roughnessIn;
    EXPECT_NEAR(r.raSpecified, 0.938893, 1e-6) << c.roughnessIn;
    EXPECT_NEAR(r.rbTest, c.rbTest, 1e-6) << c.roughnessIn;
    EXPECT_NEAR(r.rbSpecified, c.rbSpecified, 1e-6) << c.roughnessIn;
    EXPECT_NEAR(r.efficiency, c.efficiency, 1e-6) << c.roughnessIn;

    const Converted cv = ConvertToSpecified(test, SpecifiedGas(), m, true);
    EXPECT_TRUE(cv.reynoldsCorrected) << c.roughnessIn;
    EXPECT_NEAR(cv.polytropicEfficiency, c.efficiency, 1e-6) << c.roughnessIn;
    EXPECT_NEAR(cv.headCoefficient, c.headCoefficient, 1e-6) << c.roughnessIn;
    // The work input coefficient is the test's.
    EXPECT_NEAR(cv.workCoefficient, kTest.workCoefficient, 1e-6) << c.roughnessIn;
  }
}

// The correction is not made without both Reynolds numbers.
TEST(Ptc10ConversionTest, NoReynoldsCorrectionWithoutAViscosity) {
  Conditions specified = SpecifiedGas();
  specified.viscosity = 0;
  const Converted c = JudgeTest(TestGas(), specified, Section(), true).converted;
  EXPECT_FALSE(c.reynoldsCorrected);
  EXPECT_NEAR(c.polytropicEfficiency, kTest.efficiency, 2e-6);
}

// What a real-gas path gives replaces the ideal-gas value it stands for, and only that one.
struct OverrideCase {
  std::string name;
  void (*set)(Conditions&);
  std::function<double(const Operation&)> get;
  double want;
};

TEST(Ptc10ConversionTest, RealGasValuesReplaceTheIdealGasOnes) {
  const OverrideCase cases[] = {
      {"speed of sound", [](Conditions& c) { c.suctionSoundSpeed = 301.5; },
       [](const Operation& o) { return o.machNumber; }, kTest.tipSpeed / 301.5},
      {"suction density", [](Conditions& c) { c.suctionDensity = 11.2; },
       [](const Operation& o) { return o.massFlow; }, 0.595 * 11.2},
      {"discharge density", [](Conditions& c) { c.dischargeDensity = 21.0; },
       [](const Operation& o) { return o.volumeRatio; }, 21.0 / 10.913786},
      {"head", [](Conditions& c) { c.polytropicHead = 56000; },
       [](const Operation& o) { return o.headCoefficient; },
       56000 / (4 * kTest.tipSpeed * kTest.tipSpeed)},
      {"efficiency", [](Conditions& c) { c.polytropicEfficiency = 0.8; },
       [](const Operation& o) { return o.workCoefficient; }, kTest.headCoefficient / 0.8},
      {"mass flow in place of volume flow",
       [](Conditions& c) {
         c.volumeFlow = 0;
         c.massFlow = 6.0;
       },
       [](const Operation& o) { return o.volumeFlow; }, 6.0 / 10.913786},
  };
  for (const OverrideCase& c : cases) {
    Conditions test = TestGas();
    c.set(test);
    const Operation op = OperationOf(test, Section());
    EXPECT_NEAR(c.get(op) / c.want, 1, 1e-6) << c.name;
  }
}

struct BadCase {
  std::string field;
  void (*spoil)(Conditions&, Machine&);
};

TEST(Ptc10ConversionTest, ValuesItCannotWorkWithNameTheirField) {
  const BadCase cases[] = {
      {"suctionPressure", [](Conditions& c, Machine&) { c.suctionPressure = 0; }},
      {"suctionTemperature", [](Conditions& c, Machine&) { c.suctionTemperature = -1; }},
      {"molarMass", [](Conditions& c, Machine&) { c.molarMass = 0; }},
      {"speed", [](Conditions& c, Machine&) { c.speed = 0; }},
      {"volumeFlow", [](Conditions& c, Machine&) { c.volumeFlow = 0; }},
      {"tipDiameter", [](Conditions&, Machine& m) { m.tipDiameter = 0; }},
      {"impellers", [](Conditions&, Machine& m) { m.impellers = 0; }},
      {"k", [](Conditions& c, Machine&) { c.k = 1; }},
      {"dischargePressure", [](Conditions& c, Machine&) { c.dischargePressure = 600; }},
      // Heated so far that the gas leaves less dense than it came.
      {"dischargeTemperature", [](Conditions& c, Machine&) { c.dischargeTemperature = 800; }},
  };
  for (const BadCase& c : cases) {
    Conditions test = TestGas();
    Machine m = Section();
    c.spoil(test, m);
    try {
      OperationOf(test, m);
      ADD_FAILURE() << c.field << ": no error";
    } catch (const InputError& e) {
      EXPECT_EQ(e.field, c.field);
    }
  }
}

// Wilcox (2007), Table 6: a six-impeller hydrogen recycle compressor, 23 in tip diameter,
// 7940 rpm, gas of molecular weight 7.2, tested from 150 psia, 80 F to 248 psia, 191 F;
// as tested, polytropic head coefficient 0.545 and volume ratio 1.367. The table gives no
// compressibility; at Z = 1 the hand calculation gives vi/vd = (248/150)(539.67/650.67) =
// 1.37129, n = 1.59238, Hp = 191424 J/kg, U = 242.874 m/s, mu_p = Hp / (6 U^2) = 0.54086:
// within 0.8 % and 0.4 % of the published values, the departure a Z slightly above 1
// accounts for.
TEST(Ptc10ConversionTest, PublishedFieldTestHeadCoefficientAndVolumeRatio) {
  constexpr double kPsi = 6.894757293168;  // kPa
  const Conditions c{.suctionPressure = 150 * kPsi,
                     .suctionTemperature = (80 + 459.67) / 1.8,
                     .molarMass = 7.2,
                     .k = 1.33,
                     .dischargePressure = 248 * kPsi,
                     .dischargeTemperature = (191 + 459.67) / 1.8,
                     .speed = 7940,
                     .massFlow = 18.9};
  const Machine m{.tipDiameter = 23 * 0.0254, .impellers = 6};
  const Operation op = OperationOf(c, m);
  EXPECT_NEAR(op.headCoefficient / 0.545, 1, 0.01);
  EXPECT_NEAR(op.volumeRatio / 1.367, 1, 0.005);
  EXPECT_EQ(op.reynoldsNumber, 0);  // no width, no viscosity: not asked
}

}  // namespace
}  // namespace velox::ptc10
