#include "engine/TestSimilarity.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace velox {
namespace {

using Json = nlohmann::ordered_json;

// ----- units -----

constexpr double kMetresPerInch = 0.0254;
constexpr double kZeroCelsius = 273.15;  // K

// The units of the machine's figures, which the results of the routines do not have.
enum class MachineUnit { kLength, kTipSpeed, kViscosity, kRoughness };

const char* MachineKeySuffix(MachineUnit m, UnitSystem u) {
  const bool si = u == UnitSystem::kSi;
  switch (m) {
    case MachineUnit::kLength: return si ? "mm" : "in";
    case MachineUnit::kTipSpeed: return si ? "m_s" : "ft_s";
    case MachineUnit::kViscosity: return si ? "mPa_s" : "cP";
    case MachineUnit::kRoughness: return si ? "um" : "uin";
  }
  return "";
}

const char* MachineUnitText(MachineUnit m, UnitSystem u) {
  const bool si = u == UnitSystem::kSi;
  switch (m) {
    case MachineUnit::kLength: return si ? "mm" : "in";
    case MachineUnit::kTipSpeed: return si ? "m/s" : "ft/s";
    case MachineUnit::kViscosity: return si ? "mPa s" : "cP";
    case MachineUnit::kRoughness: return si ? "um" : "microinch";
  }
  return "";
}

// A figure in the units `u` as SI [m, m/s, Pa s, m], and back.
double MachineToSi(MachineUnit m, UnitSystem u, double v) {
  const bool si = u == UnitSystem::kSi;
  switch (m) {
    case MachineUnit::kLength: return v * (si ? 1e-3 : kMetresPerInch);
    case MachineUnit::kTipSpeed: return v * (si ? 1 : kMetresPerFoot);
    case MachineUnit::kViscosity: return v * 1e-3;
    case MachineUnit::kRoughness: return v * (si ? 1e-6 : kMetresPerInch * 1e-6);
  }
  return v;
}
double MachineFromSi(MachineUnit m, UnitSystem u, double si) {
  return si / MachineToSi(m, u, 1);
}

// calc/Ptc10.h's SI figures in the program's SI units (kPa, C, m3/h, kg/s, kJ/kg, kW, %),
// then in the units `u`.
double QuantityOfSi(Quantity q, double si) {
  switch (q) {
    case Quantity::kTemperature: return si - kZeroCelsius;  // K in C
    case Quantity::kInletFlow: return si * 3600;            // m3/s in m3/h
    case Quantity::kHead:
    case Quantity::kPower: return si / 1000;                // J/kg, W
    case Quantity::kPercent: return si * 100;               // a fraction
    default: return si;
  }
}
double InUnits(Quantity q, UnitSystem u, double si) {
  const double programSi = QuantityOfSi(q, si);
  return u == UnitSystem::kSi ? programSi : FromUnits(q, UnitSystem::kSi, programSi);
}

// A US value of the case in calc's SI.
double PressureSi(double psia) { return ToUnits(Quantity::kPressure, UnitSystem::kSi, psia); }
double TemperatureSi(double fahrenheit) {
  return ToUnits(Quantity::kTemperature, UnitSystem::kSi, fahrenheit) + kZeroCelsius;
}
double FlowSi(double icfm) { return icfm * kCubicMetresPerCubicFoot / 60; }

// A temperature typed in the units `u` in K.
double TypedTemperatureSi(UnitSystem u, double t) {
  return TemperatureSi(FromUnits(Quantity::kTemperature, u, t));
}

// ----- the judgement -----

bool PositiveFinite(double v) { return std::isfinite(v) && v > 0; }

void Refuse(const std::string& what) { throw SimilarityError(what); }

std::string Figure(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

ptc10::Machine MachineOf(const SimilarityInputs& in) {
  ptc10::Machine m;
  m.tipDiameter = MachineToSi(MachineUnit::kLength, in.units, in.tipDiameter);
  m.impellers = in.impellers;
  m.tipWidth = MachineToSi(MachineUnit::kLength, in.units, in.tipWidth);
  if (in.roughness > 0) m.roughness = MachineToSi(MachineUnit::kRoughness, in.units, in.roughness);
  return m;
}

// One column of the operating conditions as the suction and speed of an operation.
ptc10::Conditions ColumnOf(double inletP, double inletTF, double molWeight, double k, double Z,
                           double speed, double viscosity, UnitSystem u) {
  ptc10::Conditions c;
  c.suctionPressure = PressureSi(inletP);
  c.suctionTemperature = TemperatureSi(inletTF);
  c.molarMass = molWeight;
  c.k = k;
  c.suctionZ = Z;
  c.dischargeZ = Z;
  c.speed = speed;
  c.viscosity = MachineToSi(MachineUnit::kViscosity, u, viscosity);
  return c;
}

}  // namespace

const char* EfficiencySourceName(EfficiencySource s) {
  return s == EfficiencySource::kGiven ? "given" : "discharge temperatures";
}

bool SimilarityResult::Passes() const {
  for (const SimilarityPoint& p : points) {
    if (!p.judgement.similarity.Passes()) return false;
  }
  return true;
}

void CheckSimilarityInputs(const SimilarityInputs& in) {
  if (!PositiveFinite(in.tipDiameter)) {
    Refuse("the tip diameter " + Figure(in.tipDiameter) + " is not a positive number");
  }
  if (in.impellers < 1) {
    Refuse("the number of impellers " + std::to_string(in.impellers) + " is below 1");
  }
  auto positiveIfGiven = [](double v, const char* what) {
    if (v != 0 && !PositiveFinite(v)) {
      Refuse(std::string("the ") + what + " " + Figure(v) + " is not a positive number");
    }
  };
  positiveIfGiven(in.tipWidth, "tip width");
  positiveIfGiven(in.designViscosity, "design viscosity");
  positiveIfGiven(in.testViscosity, "test viscosity");
  positiveIfGiven(in.roughness, "roughness");
  positiveIfGiven(in.specifiedFlow, "specified flow");
  if (in.tipWidth >= in.tipDiameter) {
    Refuse("the tip width " + Figure(in.tipWidth) + " is not below the tip diameter " +
           Figure(in.tipDiameter));
  }
  const bool viscosity = in.designViscosity > 0 && in.testViscosity > 0;
  if ((in.designViscosity > 0) != (in.testViscosity > 0)) {
    Refuse("the viscosity is given for one column only: the design and the test suction "
           "both need one");
  }
  if ((in.tipWidth > 0) != viscosity) {
    Refuse(in.tipWidth > 0
               ? "the tip width is given without the viscosity: the machine Reynolds number "
                 "needs both"
               : "the viscosity is given without the tip width: the machine Reynolds number "
                 "needs both");
  }
  if (in.roughness > 0 && !viscosity) {
    Refuse("the roughness is given without the tip width and the viscosity: the Reynolds "
           "correction needs all three");
  }
  const bool temperatures = !in.dischargeTemperatures.empty();
  if (temperatures && in.testEfficiency) {
    Refuse("both the discharge temperatures and a test efficiency are given: the test "
           "efficiency is one or the other");
  }
  if (!temperatures && !in.testEfficiency) {
    Refuse("the test efficiency needs the measured discharge temperature of each test point, "
           "or a test efficiency is to be given");
  }
  for (double t : in.dischargeTemperatures) {
    if (!std::isfinite(t)) Refuse("a discharge temperature is not a number");
  }
  if (in.testEfficiency && !(*in.testEfficiency > 0 && *in.testEfficiency <= 100)) {
    Refuse("the test efficiency " + Figure(*in.testEfficiency) + " % is not above 0 and at "
           "most 100 %");
  }
}

SimilarityResult JudgeTestRun(const CaseRecord& rec, const SimilarityInputs& in) {
  CheckSimilarityInputs(in);
  const int count = PointsInUse(rec);
  const std::size_t temperatures = in.dischargeTemperatures.size();
  if (temperatures > 0 && temperatures != static_cast<std::size_t>(count)) {
    Refuse("the case has " + std::to_string(count) + " test points and " +
           std::to_string(temperatures) +
           " discharge temperatures are given: one for each point, in their order");
  }
  SimilarityResult r;
  r.inputs = in;
  r.machine = MachineOf(in);
  r.source = temperatures > 0 ? EfficiencySource::kDischargeTemperatures
                              : EfficiencySource::kGiven;
  const ptc10::Conditions test =
      ColumnOf(rec.actualInletP, rec.actualInletTF, rec.actualMolWeight, rec.actualK,
               rec.actualAvgZ, rec.actualSpeed, in.testViscosity, in.units);
  const ptc10::Conditions specified =
      ColumnOf(rec.designInletP, rec.designInletTF, rec.designMolWeight, rec.designK,
               rec.designAvgZ, rec.designSpeed, in.designViscosity, in.units);
  for (int i = 1; i <= count; ++i) {
    const auto& row = rec.testCurve[static_cast<std::size_t>(i)];
    ptc10::Conditions t = test;
    t.volumeFlow =
        FlowSi(rec.designCurve[static_cast<std::size_t>(i)][CaseRecord::kCurveFlow]);
    t.dischargePressure = PressureSi(AsTyped(row[CaseRecord::kTestPressure] + kGaugeBasePsia));
    if (temperatures > 0) {
      t.dischargeTemperature =
          TypedTemperatureSi(in.units, in.dischargeTemperatures[static_cast<std::size_t>(i - 1)]);
    } else if (t.dischargePressure > 0 && t.suctionPressure > 0 && t.k > 1) {
      // The ideal-gas path of the test k at the given efficiency: T2 = T1 r^((k-1)/(k eta)).
      const double sigma = (t.k - 1) / (t.k * *in.testEfficiency / 100);
      t.dischargeTemperature =
          t.suctionTemperature * std::pow(t.dischargePressure / t.suctionPressure, sigma);
    }
    SimilarityPoint p;
    p.point = i;
    ptc10::Judgement& j = p.judgement;
    try {
      j.test = ptc10::OperationOf(t, r.machine);
      // At the test's flow coefficient: the flow in proportion to the speed.
      ptc10::Conditions s = specified;
      if (t.speed > 0) s.volumeFlow = t.volumeFlow * s.speed / t.speed;
      j.converted = ptc10::ConvertToSpecified(j.test, s, r.machine, true);
      s.volumeFlow = j.converted.volumeFlow;
      s.dischargePressure = j.converted.dischargePressure;
      s.dischargeTemperature = j.converted.dischargeTemperature;
      j.specified = ptc10::OperationOf(s, r.machine);
      j.similarity = ptc10::JudgeSimilarity(j.test, j.specified);
      // The flow coefficient of the specified operating point at the design speed: the
      // converted point has the test's own by construction.
      ptc10::Check& phi = j.similarity.flowCoefficient;
      if (in.specifiedFlow > 0) {
        ptc10::Operation point = j.specified;
        const double flow = in.units == UnitSystem::kSi ? in.specifiedFlow / 3600
                                                        : FlowSi(in.specifiedFlow);
        point.flowCoefficient =
            flow / (std::numbers::pi / 4 * r.machine.tipDiameter * r.machine.tipDiameter *
                    point.tipSpeed);
        phi = ptc10::JudgeSimilarity(j.test, point).flowCoefficient;
      } else {
        phi = ptc10::Check{};
        phi.test = j.test.flowCoefficient;
      }
      p.specifiedDischargePressure = s.dischargePressure;
      p.specifiedDischargeTemperature = s.dischargeTemperature;
    } catch (const ptc10::InputError& e) {
      Refuse("test point " + std::to_string(i) + ": " + e.what);
    }
    p.testDischargePressure = t.dischargePressure;
    p.testDischargeTemperature = t.dischargeTemperature;
    r.points.push_back(p);
  }
  return r;
}

// ----- the outputs -----

namespace {

// A figure of the outputs: its name, what it measures and its SI value (calc's units).
struct OutputFigure {
  const char* name;
  Quantity quantity = Quantity::kNone;
  std::optional<MachineUnit> machine;
  std::optional<double> si;
  std::optional<double> given = std::nullopt;  // as typed, in the units of the output
};

std::string KeyOfFigure(const OutputFigure& f, UnitSystem u) {
  if (f.machine) return std::string(f.name) + "_" + MachineKeySuffix(*f.machine, u);
  return KeyOf(f.name, f.quantity, u);
}

std::optional<double> ValueOf(const OutputFigure& f, UnitSystem u) {
  if (f.given) return *f.given;
  if (!f.si) return std::nullopt;
  if (f.machine) return MachineFromSi(*f.machine, u, *f.si);
  return InUnits(f.quantity, u, *f.si);
}

// A figure that was typed in the units `u` reads back as typed, not through SI.
void AsGiven(std::vector<OutputFigure>& figures, const char* name, double typed) {
  for (OutputFigure& f : figures) {
    if (std::string(f.name) == name) f.given = typed;
  }
}

// The roughness of the code's reference reads as its own figure: 125 microinches.
constexpr double kReferenceMicroinches = 125;

std::optional<double> IfKnown(double v) {
  return v > 0 ? std::optional<double>(v) : std::nullopt;
}

std::vector<OutputFigure> OperationFigures(const ptc10::Operation& op, double dischargeP,
                                      double dischargeT) {
  return {{"flow", Quantity::kInletFlow, {}, op.volumeFlow},
          {"massFlow", Quantity::kMassFlow, {}, op.massFlow},
          {"dischargePressure", Quantity::kPressure, {}, dischargeP},
          {"dischargeTemp", Quantity::kTemperature, {}, dischargeT},
          {"tipSpeed", Quantity::kNone, MachineUnit::kTipSpeed, op.tipSpeed},
          {"volumeRatio", Quantity::kNone, {}, op.volumeRatio},
          {"flowCoefficient", Quantity::kNone, {}, op.flowCoefficient},
          {"machNumber", Quantity::kNone, {}, op.machNumber},
          {"reynoldsNumber", Quantity::kNone, {}, IfKnown(op.reynoldsNumber)},
          {"polytropicExponent", Quantity::kNone, {}, op.polytropicExponent},
          {"polytropicHead", Quantity::kHead, {}, op.polytropicHead},
          {"polytropicEff", Quantity::kPercent, {}, op.polytropicEfficiency},
          {"headCoefficient", Quantity::kNone, {}, op.headCoefficient},
          {"workCoefficient", Quantity::kNone, {}, op.workCoefficient},
          {"gasPower", Quantity::kPower, {}, op.gasPower}};
}

std::vector<OutputFigure> ConvertedFigures(const ptc10::Converted& c) {
  return {{"polytropicEff", Quantity::kPercent, {}, c.polytropicEfficiency},
          {"headCoefficient", Quantity::kNone, {}, c.headCoefficient},
          {"workCoefficient", Quantity::kNone, {}, c.workCoefficient},
          {"polytropicHead", Quantity::kHead, {}, c.polytropicHead},
          {"flow", Quantity::kInletFlow, {}, c.volumeFlow},
          {"massFlow", Quantity::kMassFlow, {}, c.massFlow},
          {"gasPower", Quantity::kPower, {}, c.gasPower},
          {"pressureRatio", Quantity::kNone, {}, c.pressureRatio},
          {"dischargePressure", Quantity::kPressure, {}, c.dischargePressure},
          {"dischargeTemp", Quantity::kTemperature, {}, c.dischargeTemperature}};
}

// The machine as it was given: its figures in the units they were given in as typed.
std::vector<OutputFigure> MachineFigures(const SimilarityResult& r) {
  const SimilarityInputs& in = r.inputs;
  auto si = [&](MachineUnit m, double v) {
    return v > 0 ? std::optional<double>(MachineToSi(m, in.units, v)) : std::nullopt;
  };
  const bool reynolds = r.machine.tipWidth > 0;
  return {{"tipDiameter", Quantity::kNone, MachineUnit::kLength,
           si(MachineUnit::kLength, in.tipDiameter)},
          {"tipWidth", Quantity::kNone, MachineUnit::kLength, si(MachineUnit::kLength, in.tipWidth)},
          {"roughness", Quantity::kNone, MachineUnit::kRoughness,
           reynolds ? std::optional<double>(r.machine.roughness) : std::nullopt},
          {"designViscosity", Quantity::kNone, MachineUnit::kViscosity,
           si(MachineUnit::kViscosity, in.designViscosity)},
          {"testViscosity", Quantity::kNone, MachineUnit::kViscosity,
           si(MachineUnit::kViscosity, in.testViscosity)}};
}

Json FiguresJson(const std::vector<OutputFigure>& figures, UnitSystem u) {
  Json j = Json::object();
  for (const OutputFigure& f : figures) {
    const std::optional<double> v = ValueOf(f, u);
    j[KeyOfFigure(f, u)] = v ? Json(*v) : Json(nullptr);
  }
  return j;
}

// The checks by their names in the outputs.
struct NamedCheck {
  const char* name;   // key
  const char* words;  // in the table
  const ptc10::Check* check;
};
std::vector<NamedCheck> ChecksOf(const ptc10::Similarity& s) {
  return {{"volumeRatio", "specific volume ratio", &s.volumeRatio},
          {"flowCoefficient", "flow coefficient", &s.flowCoefficient},
          {"machNumber", "machine Mach number", &s.machNumber},
          {"reynoldsNumber", "machine Reynolds number", &s.reynoldsNumber}};
}

// Whether a check has its limits: made, and within the figure.
bool HasLimits(const ptc10::Check& c) {
  return c.verdict == ptc10::Verdict::kPass || c.verdict == ptc10::Verdict::kFail;
}

Json CheckJson(const ptc10::Check& c) {
  const bool made = c.verdict != ptc10::Verdict::kNotAsked;
  auto known = [](double v) { return v > 0 ? Json(v) : Json(nullptr); };
  return Json{{"test", made ? Json(c.test) : known(c.test)},
              {"specified", made ? Json(c.specified) : known(c.specified)},
              {"measure", made ? Json(c.measure) : Json(nullptr)},
              {"lower", HasLimits(c) ? Json(c.limits.lower) : Json(nullptr)},
              {"upper", HasLimits(c) ? Json(c.limits.upper) : Json(nullptr)},
              {"verdict", ptc10::VerdictName(c.verdict)}};
}

std::string Printf(const char* format, double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// A figure of a check: ratios with four decimals, a Reynolds number in the form 1.234e+06.
std::string CheckFigure(double v, bool reynolds, bool sign = false) {
  if (reynolds) return Printf("%.3e", v);
  return Printf(sign ? "%+.4f" : "%.4f", v);
}

std::string Pad(const std::string& s, std::size_t width, bool right = true) {
  if (s.size() >= width) return s;
  const std::string blanks(width - s.size(), ' ');
  return right ? blanks + s : s + blanks;
}

}  // namespace

Json SimilarityJson(const SimilarityResult& r, UnitSystem u) {
  Json j;
  j["edition"] = ptc10::kEdition;
  j["testType"] = "Type 2";
  std::vector<OutputFigure> machine = MachineFigures(r);
  if (u == r.inputs.units) {
    const SimilarityInputs& in = r.inputs;
    AsGiven(machine, "tipDiameter", in.tipDiameter);
    if (in.tipWidth > 0) AsGiven(machine, "tipWidth", in.tipWidth);
    if (in.designViscosity > 0) AsGiven(machine, "designViscosity", in.designViscosity);
    if (in.testViscosity > 0) AsGiven(machine, "testViscosity", in.testViscosity);
    if (in.roughness > 0) AsGiven(machine, "roughness", in.roughness);
  }
  if (r.inputs.roughness == 0 && r.machine.tipWidth > 0) {
    AsGiven(machine, "roughness",
            u == UnitSystem::kSi ? kReferenceMicroinches * 0.0254 : kReferenceMicroinches);
  }
  Json machineJson = FiguresJson(machine, u);
  machineJson["impellers"] = r.machine.impellers;
  j["machine"] = machineJson;
  j["efficiencyFrom"] = EfficiencySourceName(r.source);
  j["similar"] = r.Passes();
  Json points = Json::array();
  for (const SimilarityPoint& p : r.points) {
    const ptc10::Judgement& jd = p.judgement;
    Json pt;
    pt["point"] = p.point;
    pt["similar"] = jd.similarity.Passes();
    std::vector<OutputFigure> test =
        OperationFigures(jd.test, p.testDischargePressure, p.testDischargeTemperature);
    if (r.source == EfficiencySource::kDischargeTemperatures && u == r.inputs.units) {
      AsGiven(test, "dischargeTemp",
              r.inputs.dischargeTemperatures[static_cast<std::size_t>(p.point - 1)]);
    }
    pt["test"] = FiguresJson(test, u);
    pt["specified"] = FiguresJson(OperationFigures(jd.specified, p.specifiedDischargePressure,
                                                   p.specifiedDischargeTemperature),
                                  u);
    Json checks = Json::object();
    for (const NamedCheck& c : ChecksOf(jd.similarity)) checks[c.name] = CheckJson(*c.check);
    pt["checks"] = checks;
    Json converted = FiguresJson(ConvertedFigures(jd.converted), u);
    converted["reynoldsCorrected"] = jd.converted.reynoldsCorrected;
    pt["converted"] = converted;
    points.push_back(pt);
  }
  j["points"] = points;
  return j;
}

std::vector<std::string> SimilarityTableLines(const SimilarityResult& r, UnitSystem u) {
  std::vector<std::string> lines;
  const ptc10::Machine& m = r.machine;
  auto length = [&](double si) {
    return Figure(MachineFromSi(MachineUnit::kLength, u, si)) + " " +
           MachineUnitText(MachineUnit::kLength, u);
  };
  lines.push_back(std::string("Similarity by ") + ptc10::kEdition + ", Type 2 test");
  std::string machine = "Tip diameter " + length(m.tipDiameter) + ", " +
                        std::to_string(m.impellers) +
                        (m.impellers == 1 ? " impeller" : " impellers");
  if (m.tipWidth > 0) {
    machine += ", tip width " + length(m.tipWidth) + ", roughness " +
               Figure(MachineFromSi(MachineUnit::kRoughness, u, m.roughness)) + " " +
               MachineUnitText(MachineUnit::kRoughness, u);
  }
  lines.push_back(machine);
  lines.push_back(r.source == EfficiencySource::kGiven
                      ? "Test efficiency given: " + Figure(*r.inputs.testEfficiency) +
                            " % at every point"
                      : std::string("Test efficiency from the measured discharge temperatures"));
  lines.push_back("");
  lines.push_back("Point  Check                        Test   Specified     Measure"
                  "              Limits  Verdict");
  for (const SimilarityPoint& p : r.points) {
    const ptc10::Similarity& s = p.judgement.similarity;
    for (const NamedCheck& c : ChecksOf(s)) {
      const ptc10::Check& k = *c.check;
      const bool re = c.check == &s.reynoldsNumber;
      const bool mach = c.check == &s.machNumber;
      const bool made = k.verdict != ptc10::Verdict::kNotAsked;
      std::string line = Pad(std::to_string(p.point), 5) + "  " + Pad(c.words, 24, false);
      line += Pad(made || k.test > 0 ? CheckFigure(k.test, re) : "", 11);
      line += Pad(made || k.specified > 0 ? CheckFigure(k.specified, re) : "", 12);
      line += Pad(made ? CheckFigure(k.measure, false, mach) : "", 12);
      line += Pad(HasLimits(k) ? CheckFigure(k.limits.lower, false, mach) + " to " +
                                     CheckFigure(k.limits.upper, false, mach)
                               : "",
                  20);
      line += std::string("  ") + ptc10::VerdictName(k.verdict);
      lines.push_back(line);
    }
    lines.push_back(Pad("", 7) + (s.Passes() ? "similar: pass" : "similar: fail"));
  }
  lines.push_back("");
  lines.push_back(std::string("Converted to the specified conditions") +
                  (r.Passes() ? "" : " (the test is not similar: read them with care)"));
  auto unit = [&](Quantity q) { return std::string("[") + UnitText(q, u) + "]"; };
  lines.push_back("Point  Test eff  Conv eff       Flow     Disch P   Disch T        Head"
                  "      Gas power  Reynolds");
  lines.push_back("            [%]       [%]" + Pad(unit(Quantity::kInletFlow), 11) +
                  Pad(unit(Quantity::kPressure), 12) + Pad(unit(Quantity::kTemperature), 10) +
                  Pad(unit(Quantity::kHead), 12) + Pad(unit(Quantity::kPower), 15));
  for (const SimilarityPoint& p : r.points) {
    const ptc10::Judgement& jd = p.judgement;
    const ptc10::Converted& c = jd.converted;
    auto in = [&](Quantity q, double si) { return InUnits(q, u, si); };
    std::string line = Pad(std::to_string(p.point), 5);
    line += Pad(Printf("%.2f", in(Quantity::kPercent, jd.test.polytropicEfficiency)), 10);
    line += Pad(Printf("%.2f", in(Quantity::kPercent, c.polytropicEfficiency)), 10);
    line += Pad(Printf("%.0f", in(Quantity::kInletFlow, c.volumeFlow)), 11);
    line += Pad(Printf("%.2f", in(Quantity::kPressure, c.dischargePressure)), 12);
    line += Pad(Printf("%.1f", in(Quantity::kTemperature, c.dischargeTemperature)), 10);
    line += Pad(Printf(u == UnitSystem::kSi ? "%.2f" : "%.0f", in(Quantity::kHead, c.polytropicHead)), 12);
    line += Pad(Printf("%.1f", in(Quantity::kPower, c.gasPower)), 15);
    line += c.reynoldsCorrected ? "  corrected" : "  not asked";
    lines.push_back(line);
  }
  return lines;
}

namespace {

// The CSV columns of a point: the checks' and the converted results' figures.
struct CsvColumn {
  std::string key;
  std::optional<double> value;
  std::string text;  // for the verdicts; a number column has none
  bool isText = false;
};

std::vector<CsvColumn> CsvColumns(const SimilarityResult* r, const SimilarityPoint* p,
                                  UnitSystem u) {
  std::vector<CsvColumn> cols;
  const ptc10::Judgement empty{};
  const ptc10::Judgement& jd = p != nullptr ? p->judgement : empty;
  cols.push_back({"similar", {}, p ? (jd.similarity.Passes() ? "pass" : "fail") : "", true});
  for (const NamedCheck& c : ChecksOf(jd.similarity)) {
    const ptc10::Check& k = *c.check;
    const bool made = p != nullptr && k.verdict != ptc10::Verdict::kNotAsked;
    auto num = [&](bool has, double v) { return has ? std::optional<double>(v) : std::nullopt; };
    const std::string base = c.name;
    cols.push_back({base + "_test", num(p && (made || k.test > 0), k.test), "", false});
    cols.push_back({base + "_specified", num(p && (made || k.specified > 0), k.specified), "", false});
    cols.push_back({base + "_measure", num(made, k.measure), "", false});
    cols.push_back({base + "_lower", num(p && HasLimits(k), k.limits.lower), "", false});
    cols.push_back({base + "_upper", num(p && HasLimits(k), k.limits.upper), "", false});
    cols.push_back({base + "_verdict", {}, p ? ptc10::VerdictName(k.verdict) : "", true});
  }
  auto add = [&](const std::string& prefix, const std::vector<OutputFigure>& figures) {
    for (const OutputFigure& f : figures) {
      cols.push_back({prefix + KeyOfFigure(f, u), p ? ValueOf(f, u) : std::nullopt, "", false});
    }
  };
  std::vector<OutputFigure> test = {
      {"polytropicEff", Quantity::kPercent, {}, jd.test.polytropicEfficiency},
      {"polytropicHead", Quantity::kHead, {}, jd.test.polytropicHead},
      {"dischargeTemp", Quantity::kTemperature, {}, p ? p->testDischargeTemperature : 0}};
  if (p != nullptr && r != nullptr && r->source == EfficiencySource::kDischargeTemperatures &&
      u == r->inputs.units) {
    AsGiven(test, "dischargeTemp",
            r->inputs.dischargeTemperatures[static_cast<std::size_t>(p->point - 1)]);
  }
  add("test_", test);
  add("converted_", ConvertedFigures(jd.converted));
  cols.push_back({"converted_reynoldsCorrected", {},
                  p ? (jd.converted.reynoldsCorrected ? "true" : "false") : "", true});
  return cols;
}

// The shortest text that reads back as the same double, as every CSV number.
std::string Shortest(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace

std::string SimilarityCsvNames(UnitSystem u) {
  std::string h;
  for (const CsvColumn& c : CsvColumns(nullptr, nullptr, u)) h += "," + c.key;
  return h;
}

std::string SimilarityCsvFields(const SimilarityResult& r, int point, UnitSystem u) {
  const SimilarityPoint* p = nullptr;
  for (const SimilarityPoint& q : r.points) {
    if (q.point == point) p = &q;
  }
  std::string row;
  for (const CsvColumn& c : CsvColumns(&r, p, u)) {
    row += ',';
    if (c.isText) {
      row += c.text;
    } else if (c.value) {
      row += Shortest(*c.value);
    }
  }
  return row;
}

}  // namespace velox
