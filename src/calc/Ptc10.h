#pragma once
// A compressor test judged by ASME PTC 10-1997 (Type 2 test): how similar the test was to
// the specified operation (specific volume ratio, flow coefficient, machine Mach number,
// machine Reynolds number, each against its limit of the code's Table 3.2 and Figures 3.3
// and 3.5), and the test's results carried over to the specified conditions at the same
// flow coefficient, head coefficient and efficiency, with the code's Reynolds correction of
// the efficiency where it is asked for.
//
// Pure functions over small values; SI units throughout: kPa, K, g/mol, m, m3/s, kg/s,
// kg/m3, Pa s, J/kg, W, rpm. Callers convert at their edge.
//
// The dimensionless groups, for a section whose impellers share the first one's tip
// diameter D (tip speed U = pi D N / 60; the sum of U^2 over z impellers is z U^2):
//   flow coefficient           phi  = q / (pi/4 D^2 U)      (q the actual inlet volume flow)
//   polytropic head coefficient mu_p = Hp / (z U^2)
//   work input coefficient     Omega = (hd - hi) / (z U^2) = mu_p / eta_p
//   machine Mach number        Mm   = U / a                 (a the inlet speed of sound)
//   machine Reynolds number    Rem  = U b / nu              (b the first impeller's exit
//                                                            width, nu = mu / rho at inlet)
//   specific volume ratio      rv   = vi / vd
// The flow coefficient's constant factor is one choice among several in print; the code
// judges it only as the ratio of the test's to the specified, which no factor changes.
#include <cstdint>
#include <string>

namespace velox::ptc10 {

// The edition whose limits and correction these are, as the outputs name it.
inline constexpr const char* kEdition = "ASME PTC 10-1997";

// The reference roughness of the Reynolds correction, 125 microinches [m]: a machine of
// this roughness has a roughness term of 1 at every Reynolds number.
inline constexpr double kReferenceRoughness = 0.000125 * 0.0254;

// One operation of the machine, specified or tested: the gas at the suction and discharge
// flanges, the speed and the flow.
struct Conditions {
  double suctionPressure = 0;       // [kPa]
  double suctionTemperature = 0;    // [K]
  double molarMass = 0;             // [g/mol]
  double suctionZ = 1;              // compressibility factor at suction [-]
  double k = 0;                     // isentropic exponent at suction [-]
  double dischargePressure = 0;     // [kPa]
  double dischargeTemperature = 0;  // [K]
  double dischargeZ = 1;            // [-]
  double speed = 0;                 // [rpm]
  double volumeFlow = 0;            // actual inlet volume flow [m3/s]; when 0, from:
  double massFlow = 0;              // [kg/s]
  double viscosity = 0;             // dynamic viscosity at suction [Pa s]; 0: no Reynolds number
  // What a real-gas path gives for this operation; each left 0 where the ideal-gas value
  // from the fields above is meant (a = sqrt(k Z R T / M), rho = P M / (Z R T), the head
  // n/(n-1) (Pd vd - Pi vi) and the efficiency ((k-1)/k) / ((n-1)/n) with
  // n = ln(Pd/Pi) / ln(vi/vd)).
  double suctionSoundSpeed = 0;     // [m/s]
  double suctionDensity = 0;        // [kg/m3]
  double dischargeDensity = 0;      // [kg/m3]
  double polytropicHead = 0;        // [J/kg]
  double polytropicEfficiency = 0;  // [-]
};

// The machine as far as similarity needs it.
struct Machine {
  double tipDiameter = 0;                   // the first impeller's tip diameter [m]
  int impellers = 1;                        // impellers of that diameter in the section
  double tipWidth = 0;                      // the first impeller's exit width [m]; 0: no Reynolds number
  double roughness = kReferenceRoughness;   // surface roughness of the flow passages [m]
};

// A value that the functions below cannot work with: a pressure, temperature, molar mass,
// speed, diameter or flow that is not positive, a discharge no denser than the suction.
struct InputError {
  std::string field;  // the Conditions or Machine field at fault ("suctionPressure")
  std::string what;
};

// The groups of one operation on the machine.
struct Operation {
  double tipSpeed = 0;              // U [m/s]
  double volumeFlow = 0;            // q [m3/s]
  double massFlow = 0;              // [kg/s]
  double suctionDensity = 0;        // [kg/m3]
  double soundSpeed = 0;            // a at suction [m/s]
  double volumeRatio = 0;           // vi / vd [-]
  double flowCoefficient = 0;       // phi [-]
  double machNumber = 0;            // Mm [-]
  double reynoldsNumber = 0;        // Rem [-]; 0 where the viscosity or the tip width is not given
  double polytropicExponent = 0;    // n = ln(Pd/Pi) / ln(vi/vd) [-]
  double polytropicHead = 0;        // Hp [J/kg]
  double polytropicEfficiency = 0;  // eta_p [-]
  double headCoefficient = 0;       // mu_p [-]
  double workCoefficient = 0;       // Omega [-]
  double gasPower = 0;              // m Hp / eta_p [W]
};

// The tip speed pi D N / 60 [m/s] of diameter D [m] at N [rpm].
double TipSpeed(double diameter, double speed);
// The ideal-gas density P M / (Z R T) [kg/m3].
double IdealGasDensity(double pressure, double temperature, double molarMass, double Z);
// The ideal-gas speed of sound sqrt(k Z R T / M) [m/s].
double IdealGasSoundSpeed(double k, double Z, double temperature, double molarMass);

// The groups of an operation. Throws InputError.
Operation OperationOf(const Conditions& c, const Machine& m);

// How a test value stands against its limit.
enum class Verdict : std::uint8_t {
  kPass,           // within the limits (the limits themselves included)
  kFail,           // outside them
  kOutsideFigure,  // the specified value lies where the code's figure gives no limit
  kNotAsked,       // a value is missing (no Reynolds number without viscosity and width)
};
const char* VerdictName(Verdict v);  // "pass", "fail", "outside the figure", "not asked"

// The allowed range of a measure of departure.
struct Limits {
  double lower = 0;
  double upper = 0;
  bool inFigure = true;  // false: the specified value is outside the range the code covers
};

// Table 3.2: the test's specific volume ratio 95 % to 105 % of the specified.
Limits VolumeRatioLimits();
// Table 3.2: the test's flow coefficient 96 % to 104 % of the specified.
Limits FlowCoefficientLimits();
// Figure 3.3 (centrifugal compressors): the allowed Mm,test - Mm,sp at a specified machine
// Mach number, piecewise linear:
//   Mm,sp below 0.214:        -Mm,sp             to  0.286 - 0.25 Mm,sp
//   0.214 to below 0.86:      0.266 Mm,sp - 0.271 to 0.286 - 0.25 Mm,sp
//   0.86 and above:           -0.042             to  +0.070
Limits MachDepartureLimits(double specifiedMach);
// Figure 3.5 (centrifugal compressors): the allowed Rem,test / Rem,sp at a specified machine
// Reynolds number, with X = (Rem,sp / 10^7)^0.3:
//   upper  100^X from 9e4 to below 1e7, 100 from 1e7;
//   lower  0.01^X from 9e4 to below 1e6, 0.1 from 1e6;
// below 9e4 the figure gives no limit.
Limits ReynoldsRatioLimits(double specifiedReynolds);

// One test value against the specified with its limit.
struct Check {
  double test = 0;
  double specified = 0;
  double measure = 0;  // test / specified, or test - specified for the Mach number
  Limits limits;
  Verdict verdict = Verdict::kNotAsked;
};

struct Similarity {
  Check volumeRatio;
  Check flowCoefficient;
  Check machNumber;
  Check reynoldsNumber;
  // Every check that could be made passed (a flow coefficient or Reynolds number not asked
  // for does not count against the test; a Reynolds number outside the figure does).
  bool Passes() const;
};

// The test's groups against the specified ones.
Similarity JudgeSimilarity(const Operation& test, const Operation& specified);

// The Reynolds correction of section 5.6: the test's polytropic efficiency at the specified
// machine Reynolds number,
//   1 - eta_sp = (1 - eta_t) (RA_sp / RA_t) (RB_sp / RB_t)
//   RA = 0.066 + 0.934 (4.8e6 b / Rem)^C,  C = 0.988 / Rem^0.243   (b in ft)
//   RB = log10(0.000125 + 13.67 / Rem) / log10(e + 13.67 / Rem)   (roughness e in inches)
struct ReynoldsCorrection {
  double raTest = 0, raSpecified = 0;
  double rbTest = 0, rbSpecified = 0;
  double efficiency = 0;  // eta_sp
};
ReynoldsCorrection CorrectForReynolds(double testEfficiency, double testReynolds,
                                      double specifiedReynolds, double tipWidth,
                                      double roughness);

// The test carried over to the specified conditions (Type 2): the same flow coefficient and
// head coefficient at the specified tip speed, the efficiency kept or Reynolds-corrected
// (the head coefficient then in proportion to the efficiency, the work input coefficient
// kept). The discharge is that of the specified suction gas on the ideal-gas path of its k
// and Z at the converted head and efficiency.
struct Converted {
  double polytropicEfficiency = 0;  // [-]
  double headCoefficient = 0;       // mu_p [-]
  double workCoefficient = 0;       // Omega [-]
  double polytropicHead = 0;        // [J/kg]
  double volumeFlow = 0;            // [m3/s] at the specified suction
  double massFlow = 0;              // [kg/s]
  double gasPower = 0;              // [W]
  double pressureRatio = 0;         // [-]
  double volumeRatio = 0;           // vi / vd = r^(1/n) [-]
  double dischargePressure = 0;     // [kPa]
  double dischargeTemperature = 0;  // [K]
  bool reynoldsCorrected = false;
};
// Throws InputError. The correction is made where `reynoldsCorrection` is set and both
// machine Reynolds numbers are known.
Converted ConvertToSpecified(const Operation& test, const Conditions& specified,
                             const Machine& m, bool reynoldsCorrection);

// Both at once, for one test point.
struct Judgement {
  Operation test;
  Operation specified;
  Similarity similarity;
  Converted converted;
};
Judgement JudgeTest(const Conditions& test, const Conditions& specified, const Machine& m,
                    bool reynoldsCorrection);

}  // namespace velox::ptc10
