#include "calc/Ptc10.h"

#include <cmath>
#include <numbers>

#include "thermo/Thermo.h"

namespace velox::ptc10 {

namespace {

constexpr double kR = thermo::kMolarGasConstant;  // J/(mol K)
constexpr double kFoot = 0.3048;                  // m
constexpr double kInch = 0.0254;                  // m

void Require(bool ok, const char* field, const char* what) {
  if (!ok) throw InputError{field, what};
}

// The fields every operation needs at its suction, with the speed.
void CheckSuction(const Conditions& c, const Machine& m) {
  Require(c.suctionPressure > 0, "suctionPressure", "the suction pressure is not positive");
  Require(c.suctionTemperature > 0, "suctionTemperature",
          "the suction temperature is not positive");
  Require(c.molarMass > 0, "molarMass", "the molar mass is not positive");
  Require(c.suctionZ > 0, "suctionZ", "the suction compressibility factor is not positive");
  Require(c.speed > 0, "speed", "the speed is not positive");
  Require(c.volumeFlow > 0 || c.massFlow > 0, "volumeFlow",
          "neither an inlet volume flow nor a mass flow is given");
  Require(m.tipDiameter > 0, "tipDiameter", "the tip diameter is not positive");
  Require(m.impellers >= 1, "impellers", "the section has no impeller");
}

double SuctionDensity(const Conditions& c) {
  return c.suctionDensity > 0
             ? c.suctionDensity
             : IdealGasDensity(c.suctionPressure, c.suctionTemperature, c.molarMass, c.suctionZ);
}

// The machine Reynolds number U b rho / mu, 0 where the width or the viscosity is missing.
double MachineReynolds(double tipSpeed, double tipWidth, double density, double viscosity) {
  if (tipWidth <= 0 || viscosity <= 0) return 0;
  return tipSpeed * tipWidth * density / viscosity;
}

Verdict Within(double measure, const Limits& l) {
  if (!l.inFigure) return Verdict::kOutsideFigure;
  return measure >= l.lower && measure <= l.upper ? Verdict::kPass : Verdict::kFail;
}

Check RatioCheck(double test, double specified, const Limits& l) {
  Check c{.test = test, .specified = specified, .measure = test / specified, .limits = l};
  c.verdict = Within(c.measure, l);
  return c;
}

// The Reynolds correction's terms at one machine Reynolds number.
double TermRA(double reynolds, double tipWidthFt) {
  const double exponent = 0.988 / std::pow(reynolds, 0.243);
  return 0.066 + 0.934 * std::pow(4.8e6 * tipWidthFt / reynolds, exponent);
}
double TermRB(double reynolds, double roughnessIn) {
  return std::log10(0.000125 + 13.67 / reynolds) / std::log10(roughnessIn + 13.67 / reynolds);
}

}  // namespace

double TipSpeed(double diameter, double speed) {
  return std::numbers::pi * diameter * speed / 60;
}

double IdealGasDensity(double pressure, double temperature, double molarMass, double Z) {
  return pressure * 1000 * (molarMass / 1000) / (Z * kR * temperature);
}

double IdealGasSoundSpeed(double k, double Z, double temperature, double molarMass) {
  return std::sqrt(k * Z * kR * temperature / (molarMass / 1000));
}

Operation OperationOf(const Conditions& c, const Machine& m) {
  CheckSuction(c, m);
  Require(c.dischargePressure > c.suctionPressure, "dischargePressure",
          "the discharge pressure is not above the suction pressure");
  Require(c.dischargeTemperature > 0, "dischargeTemperature",
          "the discharge temperature is not positive");
  Require(c.dischargeZ > 0, "dischargeZ", "the discharge compressibility factor is not positive");
  const bool idealGasK = c.suctionSoundSpeed <= 0 || c.polytropicEfficiency <= 0;
  Require(!idealGasK || c.k > 1, "k", "the isentropic exponent is not above 1");

  Operation op;
  op.suctionDensity = SuctionDensity(c);
  const double dischargeDensity =
      c.dischargeDensity > 0 ? c.dischargeDensity
                             : IdealGasDensity(c.dischargePressure, c.dischargeTemperature,
                                               c.molarMass, c.dischargeZ);
  op.volumeRatio = dischargeDensity / op.suctionDensity;
  Require(op.volumeRatio > 1, "dischargeTemperature",
          "the discharge is no denser than the suction");
  op.polytropicExponent =
      std::log(c.dischargePressure / c.suctionPressure) / std::log(op.volumeRatio);
  Require(op.polytropicExponent > 1, "dischargeTemperature",
          "the polytropic exponent is not above 1");

  // n/(n-1) (Pd vd - Pi vi), the pressures in Pa.
  const double nRatio = op.polytropicExponent / (op.polytropicExponent - 1);
  const double pvRise = 1000 * (c.dischargePressure / dischargeDensity -
                                c.suctionPressure / op.suctionDensity);
  op.polytropicHead = c.polytropicHead > 0 ? c.polytropicHead : nRatio * pvRise;
  op.polytropicEfficiency = c.polytropicEfficiency > 0 ? c.polytropicEfficiency
                                                       : nRatio / (c.k / (c.k - 1));

  op.tipSpeed = TipSpeed(m.tipDiameter, c.speed);
  const double sumU2 = m.impellers * op.tipSpeed * op.tipSpeed;
  if (c.volumeFlow > 0) {
    op.volumeFlow = c.volumeFlow;
    op.massFlow = c.volumeFlow * op.suctionDensity;
  } else {
    op.massFlow = c.massFlow;
    op.volumeFlow = c.massFlow / op.suctionDensity;
  }
  op.flowCoefficient =
      op.volumeFlow / (std::numbers::pi / 4 * m.tipDiameter * m.tipDiameter * op.tipSpeed);
  op.soundSpeed = c.suctionSoundSpeed > 0
                      ? c.suctionSoundSpeed
                      : IdealGasSoundSpeed(c.k, c.suctionZ, c.suctionTemperature, c.molarMass);
  op.machNumber = op.tipSpeed / op.soundSpeed;
  op.reynoldsNumber = MachineReynolds(op.tipSpeed, m.tipWidth, op.suctionDensity, c.viscosity);
  op.headCoefficient = op.polytropicHead / sumU2;
  op.workCoefficient = op.headCoefficient / op.polytropicEfficiency;
  op.gasPower = op.massFlow * op.polytropicHead / op.polytropicEfficiency;
  return op;
}

const char* VerdictName(Verdict v) {
  switch (v) {
    case Verdict::kPass: return "pass";
    case Verdict::kFail: return "fail";
    case Verdict::kOutsideFigure: return "outside the figure";
    case Verdict::kNotAsked: return "not asked";
  }
  return "not asked";
}

Limits VolumeRatioLimits() { return {.lower = 0.95, .upper = 1.05}; }

Limits FlowCoefficientLimits() { return {.lower = 0.96, .upper = 1.04}; }

Limits MachDepartureLimits(double specifiedMach) {
  const double m = specifiedMach;
  if (m < 0.214) return {.lower = -m, .upper = 0.286 - 0.25 * m};
  if (m < 0.86) return {.lower = 0.266 * m - 0.271, .upper = 0.286 - 0.25 * m};
  return {.lower = -0.042, .upper = 0.070};
}

Limits ReynoldsRatioLimits(double specifiedReynolds) {
  const double re = specifiedReynolds;
  if (!(re >= 9e4)) return {.inFigure = false};
  const double x = std::pow(re / 1e7, 0.3);
  return {.lower = re < 1e6 ? std::pow(0.01, x) : 0.1,
          .upper = re < 1e7 ? std::pow(100.0, x) : 100.0};
}

bool Similarity::Passes() const {
  const auto passed = [](const Check& c) { return c.verdict == Verdict::kPass; };
  const auto unless = [](const Check& c) {
    return c.verdict == Verdict::kPass || c.verdict == Verdict::kNotAsked;
  };
  return passed(volumeRatio) && unless(flowCoefficient) && passed(machNumber) &&
         unless(reynoldsNumber);
}

Similarity JudgeSimilarity(const Operation& test, const Operation& specified) {
  Similarity s;
  s.volumeRatio = RatioCheck(test.volumeRatio, specified.volumeRatio, VolumeRatioLimits());
  s.flowCoefficient =
      RatioCheck(test.flowCoefficient, specified.flowCoefficient, FlowCoefficientLimits());

  Check& mach = s.machNumber;
  mach.test = test.machNumber;
  mach.specified = specified.machNumber;
  mach.measure = test.machNumber - specified.machNumber;
  mach.limits = MachDepartureLimits(specified.machNumber);
  mach.verdict = Within(mach.measure, mach.limits);

  if (test.reynoldsNumber > 0 && specified.reynoldsNumber > 0) {
    s.reynoldsNumber = RatioCheck(test.reynoldsNumber, specified.reynoldsNumber,
                                  ReynoldsRatioLimits(specified.reynoldsNumber));
  } else {
    s.reynoldsNumber.test = test.reynoldsNumber;
    s.reynoldsNumber.specified = specified.reynoldsNumber;
  }
  return s;
}

ReynoldsCorrection CorrectForReynolds(double testEfficiency, double testReynolds,
                                      double specifiedReynolds, double tipWidth,
                                      double roughness) {
  Require(testReynolds > 0, "viscosity", "the test's machine Reynolds number is not known");
  Require(specifiedReynolds > 0, "viscosity",
          "the specified machine Reynolds number is not known");
  Require(tipWidth > 0, "tipWidth", "the tip width is not positive");
  Require(roughness > 0, "roughness", "the roughness is not positive");
  const double widthFt = tipWidth / kFoot;
  const double roughnessIn = roughness / kInch;
  ReynoldsCorrection r;
  r.raTest = TermRA(testReynolds, widthFt);
  r.raSpecified = TermRA(specifiedReynolds, widthFt);
  r.rbTest = TermRB(testReynolds, roughnessIn);
  r.rbSpecified = TermRB(specifiedReynolds, roughnessIn);
  r.efficiency =
      1 - (1 - testEfficiency) * (r.raSpecified / r.raTest) * (r.rbSpecified / r.rbTest);
  return r;
}

Converted ConvertToSpecified(const Operation& test, const Conditions& specified,
                             const Machine& m, bool reynoldsCorrection) {
  CheckSuction(specified, m);
  Require(specified.k > 1, "k", "the isentropic exponent is not above 1");
  const double density = SuctionDensity(specified);
  const double tipSpeed = TipSpeed(m.tipDiameter, specified.speed);

  Converted cv;
  cv.polytropicEfficiency = test.polytropicEfficiency;
  const double specifiedReynolds =
      MachineReynolds(tipSpeed, m.tipWidth, density, specified.viscosity);
  if (reynoldsCorrection && test.reynoldsNumber > 0 && specifiedReynolds > 0) {
    cv.polytropicEfficiency = CorrectForReynolds(test.polytropicEfficiency,
                                                 test.reynoldsNumber, specifiedReynolds,
                                                 m.tipWidth, m.roughness)
                                  .efficiency;
    cv.reynoldsCorrected = true;
  }
  cv.headCoefficient =
      test.headCoefficient * cv.polytropicEfficiency / test.polytropicEfficiency;
  cv.workCoefficient = cv.headCoefficient / cv.polytropicEfficiency;
  cv.polytropicHead = cv.headCoefficient * m.impellers * tipSpeed * tipSpeed;
  cv.volumeFlow = test.flowCoefficient * std::numbers::pi / 4 * m.tipDiameter *
                  m.tipDiameter * tipSpeed;
  cv.massFlow = cv.volumeFlow * density;
  cv.gasPower = cv.massFlow * cv.polytropicHead / cv.polytropicEfficiency;

  // The ideal-gas path: (n-1)/n = (k-1) / (k eta_p), Hp = n/(n-1) Pi vi (r^((n-1)/n) - 1).
  const double sigma = (specified.k - 1) / (specified.k * cv.polytropicEfficiency);
  const double pv = 1000 * specified.suctionPressure / density;  // J/kg
  cv.pressureRatio = std::pow(1 + sigma * cv.polytropicHead / pv, 1 / sigma);
  cv.volumeRatio = std::pow(cv.pressureRatio, 1 - sigma);
  cv.dischargePressure = specified.suctionPressure * cv.pressureRatio;
  cv.dischargeTemperature = specified.suctionTemperature * std::pow(cv.pressureRatio, sigma);
  return cv;
}

Judgement JudgeTest(const Conditions& test, const Conditions& specified, const Machine& m,
                    bool reynoldsCorrection) {
  Judgement j;
  j.test = OperationOf(test, m);
  j.specified = OperationOf(specified, m);
  j.similarity = JudgeSimilarity(j.test, j.specified);
  j.converted = ConvertToSpecified(j.test, specified, m, reynoldsCorrection);
  return j;
}

}  // namespace velox::ptc10
