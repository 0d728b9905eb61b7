#include "engine/SweepPoints.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "calc/Design.h"
#include "engine/CaseRules.h"
#include "engine/Results.h"
#include "format/NumberFormat.h"
#include "model/Units.h"

namespace velox {
namespace {

// The largest values the process screen's fields take.
constexpr double kFieldLargest = case_range::kProcess.largest;
constexpr double kFlowFieldLargest = case_range::kInletFlow.largest;

}  // namespace

const std::vector<SweepInput>& SweepInputs() {
  static const std::vector<SweepInput> inputs = {
      {"inletPressure", &CaseRecord::inletPressure, kFieldLargest, "inletPressure",
       Quantity::kPressure},
      {"inletTempF", &CaseRecord::inletTempF, kFieldLargest, "inletTemp", Quantity::kTemperature},
      {"inletTemp", &CaseRecord::inletTempF, kFieldLargest, "inletTemp", Quantity::kTemperature},
      {"inletFlow", &CaseRecord::inletFlow, kFlowFieldLargest, "inletFlow", Quantity::kInletFlow},
      {"outletPressure", &CaseRecord::outletPressure, kFieldLargest, "outletPressure",
       Quantity::kPressure},
      {"polytropicEff", &CaseRecord::polytropicEff, kFieldLargest, "polytropicEff",
       Quantity::kPercent},
      {"interstageTempF", &CaseRecord::interstageTempF, kFieldLargest, "interstageTemp",
       Quantity::kTemperature},
      {"interstageTemp", &CaseRecord::interstageTempF, kFieldLargest, "interstageTemp",
       Quantity::kTemperature},
  };
  return inputs;
}

Quantity SweepQuantity(const SweepInput& input, const std::string& flowUnits) {
  return input.field == &CaseRecord::inletFlow ? FlowQuantityOf(flowUnits) : input.quantity;
}

std::string SweepColumnName(const SweepInput& input, UnitSystem u) {
  if (input.field == &CaseRecord::inletFlow) return input.key;
  return KeyOf(input.key, input.quantity, u);
}

double SweepAxis::Value(std::int64_t i) const {
  const double v = from + step * static_cast<double>(i);
  if (decimals < 0 || decimals > 15) return v;
  // The quotient of two integers is the double nearest the decimal value, whose shortest
  // text is that of the typed decimals.
  static constexpr double kScales[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const double scale = kScales[decimals];
  const double scaled = std::round(v * scale);
  return std::abs(scaled) < 1e15 ? scaled / scale : v;
}

int DecimalsOfNumbers(std::initializer_list<double> numbers) {
  int most = 0;
  for (double v : numbers) {
    if (!std::isfinite(v)) return -1;
    // The shortest digits and the decimal exponent: "1.25e+02".
    char text[64];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, v,
                                                 std::chars_format::scientific);
    const std::string_view digits(text, static_cast<std::size_t>(r.ptr - text));
    const std::size_t e = digits.find('e');
    const int exponent = std::atoi(std::string(digits.substr(e + 1)).c_str());
    if (v != 0 && (exponent < -4 || exponent >= 16)) return -1;
    std::string_view mantissa = digits.substr(0, e);
    if (!mantissa.empty() && mantissa[0] == '-') mantissa.remove_prefix(1);
    const int significant = static_cast<int>(mantissa.size()) - (mantissa.size() > 1 ? 1 : 0);
    most = std::max(most, significant - 1 - exponent);
  }
  return most;
}

namespace {

InputError AxisError(const std::string& name, int axis, const std::string& message) {
  InputError e(name, message);
  e.axis = axis;
  return e;
}

// Whether `value` is one the input's field holds in the units `u`; the inlet flow under SI
// waits for the case's flow units, and is refused here only below 0.
bool FieldHolds(const SettableInput& input, double value, UnitSystem u) {
  if (input.quantity == Quantity::kInletFlow && u == UnitSystem::kSi) {
    return std::isfinite(value) && value >= 0;
  }
  return InRange(input, value, u, "");
}

SweepAxis AxisOf(const SweepRange& range, UnitSystem u, int index) {
  SweepAxis axis;
  axis.units = u;
  for (const SweepInput& in : SweepInputs()) {
    if (range.name == in.name) axis.input = &in;
  }
  if (axis.input == nullptr) {
    std::string names;
    for (const SweepInput& in : SweepInputs())
      names += std::string(names.empty() ? "" : ", ") + in.name;
    throw AxisError(range.name, index,
                    "no input named \"" + range.name + "\" that a sweep varies; the inputs are " +
                        names);
  }
  const SettableInput& settable = *SettableInputNamed(axis.input->name);
  axis.from = range.from;
  axis.to = range.to;
  axis.step = range.step;
  axis.decimals = range.decimals;
  for (double v : {axis.from, axis.to}) {
    if (!FieldHolds(settable, v, u)) {
      throw AxisError(range.name, index,
                      range.name + " takes " + AnyCaseRangeText(settable, u));
    }
  }
  if (!std::isfinite(axis.step)) {
    throw AxisError(range.name, index, "the step of " + range.name + " is not a finite number");
  }
  if (axis.from == axis.to) {
    axis.count = 1;
    return axis;
  }
  if (axis.step == 0 || (axis.to > axis.from) != (axis.step > 0)) {
    throw AxisError(range.name, index,
                    "the step of " + range.name + " must lead from " + NumberText(axis.from) +
                        " to " + NumberText(axis.to));
  }
  // Steps that divide the range reach `to` whatever the rounding of the division.
  const double steps = std::floor((axis.to - axis.from) / axis.step * (1 + 1e-12));
  if (steps + 1 > static_cast<double>(kMaxSweepPoints)) {
    throw AxisError(range.name, index,
                    range.name + " takes more than " + std::to_string(kMaxSweepPoints) +
                        " values");
  }
  axis.count = static_cast<std::int64_t>(steps) + 1;
  return axis;
}

}  // namespace

SweepAxis SweepAxisOf(const SweepRange& range, UnitSystem u) {
  return AxisOf(range, u, -1);
}

SweepPlan::SweepPlan(const std::vector<SweepRange>& ranges, std::vector<CaseSetting> settings,
                     UnitSystem u, RealGasOptions realGas)
    : settings_(std::move(settings)), units_(u), realGas_(realGas) {
  if (ranges.empty() || ranges.size() > 2) {
    throw InputError("", "a sweep varies one or two inputs");
  }
  for (std::size_t a = 0; a < ranges.size(); ++a) {
    axes_.push_back(AxisOf(ranges[a], u, static_cast<int>(a)));
    count_ *= axes_.back().count;
  }
  if (axes_.size() == 2 && axes_[0].input->field == axes_[1].input->field) {
    throw AxisError(axes_[1].input->name, 1,
                    std::string(axes_[0].input->name) + " and " + axes_[1].input->name +
                        " are one input, varied twice");
  }
  for (std::size_t i = 0; i < settings_.size(); ++i) {
    for (const SweepAxis& a : axes_) {
      if (settings_[i].input->number != a.input->field) continue;
      InputError e(settings_[i].name(), std::string(settings_[i].name()) +
                                            " is set, and the sweep varies it (" +
                                            a.input->name + ")");
      e.setting = static_cast<int>(i);
      throw e;
    }
  }
  if (count_ > kMaxSweepPoints) {
    throw InputError("", "the sweep has more than " + std::to_string(kMaxSweepPoints) +
                             " points");
  }
}

CaseRecord SweepPlan::Base(CaseRecord loaded, CaseInputs& steps) const {
  ApplyCaseSettings(settings_, loaded);
  for (std::size_t a = 0; a < axes_.size(); ++a) {
    const SweepAxis& axis = axes_[a];
    const SettableInput& settable = *SettableInputNamed(axis.input->name);
    for (double v : {axis.from, axis.to}) {
      if (!InRange(settable, v, units_, loaded.flowUnits)) {
        throw AxisError(axis.input->name, static_cast<int>(a),
                        std::string(axis.input->name) + " takes " +
                            RangeText(settable, units_, loaded.flowUnits));
      }
    }
  }
  const CaseRecord asSet = loaded;
  DesignInputSteps(loaded, steps);
  CopyProcessInputs(asSet, loaded);
  return loaded;
}

std::optional<RealGasModel> SweepPlan::RealGasModelFor(const CaseRecord& base,
                                                       const GasTable& gas) const {
  if (!realGas_.active()) return std::nullopt;
  return RealGasModelOf(base, gas, *realGas_.method, realGas_.path);
}

std::vector<std::string> RealGasResultKeys(UnitSystem u) {
  std::vector<std::string> keys;
  for (const NumberField& f : RealGasTotals(RealGasDesign{})) {
    keys.push_back("realGas_" + KeyOf(f.name, f.quantity, u));
  }
  for (int s = 1; s <= CaseRecord::kStages; ++s) {
    const std::string prefix = "stage" + std::to_string(s) + "_realGas_";
    keys.push_back(prefix + KeyOf("dischargeTemp", Quantity::kTemperature, u));
    keys.push_back(prefix + KeyOf("head", Quantity::kHead, u));
  }
  return keys;
}

std::array<double, kRealGasResultValues> RealGasResultValues(const RealGasDesign& d,
                                                             UnitSystem u) {
  std::array<double, kRealGasResultValues> v;
  v.fill(std::numeric_limits<double>::quiet_NaN());
  const std::vector<NumberField> totals = RealGasTotals(d);
  for (std::size_t i = 0; i < 2; ++i) {
    if (totals[i].value) v[i] = ToUnits(totals[i].quantity, u, *totals[i].value);
  }
  for (const RealGasStage& s : d.stages) {
    if (!s.ok() || s.stage < 1 || s.stage > CaseRecord::kStages) continue;
    const auto at = static_cast<std::size_t>(2 + 2 * (s.stage - 1));
    v[at] = ToUnits(Quantity::kTemperature, u, s.result.discharge.T * 1.8 - kRankineOffsetShown);
    v[at + 1] = ToUnits(Quantity::kHead, u, s.result.head * kFeetPerJKg);
  }
  return v;
}

namespace {

// The results of a point after the stage count, in column order.
struct ResultColumn {
  const char* name;
  Quantity quantity;
  double CaseRecord::*field;
};
constexpr ResultColumn kResults[] = {
    {"stdFlow", Quantity::kStdFlow, &CaseRecord::flowSCFM},
    {"massFlow", Quantity::kMassFlow, &CaseRecord::flowLbMin},
    {"totalHead", Quantity::kHead, &CaseRecord::totalHead},
    {"totalGasHP", Quantity::kPower, &CaseRecord::totalGasHP},
};

}  // namespace

std::vector<std::string> ResultKeys(UnitSystem u) {
  std::vector<std::string> keys = {KeyOf("actualFlow", Quantity::kInletFlow, u)};
  for (const ResultColumn& c : kResults) keys.push_back(KeyOf(c.name, c.quantity, u));
  return keys;
}

std::array<double, kSweepResultValues> ResultValues(const CaseRecord& rec, UnitSystem u) {
  static_assert(1 + std::size(kResults) == kSweepResultValues);
  std::array<double, kSweepResultValues> v{};
  v[0] = ToUnits(Quantity::kInletFlow, u, rec.stageSuctACFM[1]);
  for (std::size_t i = 0; i < std::size(kResults); ++i) {
    v[i + 1] = ToUnits(kResults[i].quantity, u, rec.*(kResults[i].field));
  }
  return v;
}

std::string DischargeTempKey(int stage, UnitSystem u) {
  return "stage" + std::to_string(stage) + "_" + KeyOf("dischargeTemp", Quantity::kTemperature, u);
}

double DischargeTemp(const CaseRecord& rec, int stage, UnitSystem u) {
  return ToUnits(Quantity::kTemperature, u,
                 rec.stageDischTR[static_cast<std::size_t>(stage)] - kRankineOffsetShown);
}

void CopyProcessInputs(const CaseRecord& from, CaseRecord& to) {
  for (const SweepInput& in : SweepInputs()) to.*(in.field) = from.*(in.field);
}

SweepLayout SweepLayoutOf(const CaseRecord& base, const std::vector<SweepAxis>& axes,
                          UnitSystem u) {
  SweepLayout layout;
  layout.units = u;
  layout.flowUnits = FlowUnitsName(FlowQuantityOf(base.flowUnits), u);
  for (const SweepAxis& a : axes) {
    layout.axisNames.push_back(SweepColumnName(*a.input, u));
    layout.axisQuantities.push_back(SweepQuantity(*a.input, base.flowUnits));
  }
  return layout;
}

SweepPoints::SweepPoints(const CaseRecord& base, const std::vector<SweepAxis>& axes,
                         ProcessRule leave, UnitSystem u, const RealGasModel* realGas)
    : base_(base),
      axes_(axes),
      leave_(leave),
      layout_(SweepLayoutOf(base, axes, u)),
      realGas_(realGas) {
  layout_.realGas = realGas != nullptr;
  outer_ = axes.empty() ? 1 : axes[0].count;
  inner_ = axes.size() < 2 ? 1 : axes[1].count;
}

std::optional<RunTimeError> SweepPoints::Compute(std::int64_t p, CaseRecord& rec,
                                                 double values[2],
                                                 RealGasDesign* realGas) const {
  rec = base_;
  double set[2] = {0, 0};
  for (std::size_t a = 0; a < axes_.size(); ++a) {
    values[a] = axes_[a].Value(a == 0 ? p / inner_ : p % inner_);
    set[a] = FromUnits(layout_.axisQuantities[a], axes_[a].units, values[a]);
    rec.*(axes_[a].input->field) = set[a];
  }
  leave_(rec);
  for (std::size_t a = 0; a < axes_.size(); ++a) {
    const double took = rec.*(axes_[a].input->field);
    if (took != set[a]) values[a] = ToUnits(layout_.axisQuantities[a], layout_.units, took);
  }
  try {
    DesignCalc(rec);
  } catch (const RunTimeError& e) {
    return e;
  }
  if (realGas_ != nullptr && realGas != nullptr) ComputeRealGasStages(rec, *realGas_, *realGas);
  return std::nullopt;
}

}  // namespace velox
