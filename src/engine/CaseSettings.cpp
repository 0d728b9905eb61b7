#include "engine/CaseSettings.h"

#include <cmath>

#include "engine/CaseRules.h"
#include "engine/Results.h"
#include "engine/SweepPoints.h"
#include "format/NumberFormat.h"

namespace velox {
namespace {

// The largest value the operating conditions screen's fields take.
constexpr double kConditionLargest = case_range::kCondition.largest;

std::vector<SettableInput> MakeSettableInputs() {
  std::vector<SettableInput> inputs;
  for (const SweepInput& in : SweepInputs()) {
    inputs.push_back(
        {.name = in.name, .number = in.field, .largest = in.largest, .quantity = in.quantity});
  }
  struct Condition {
    const char* name;
    double CaseRecord::*field;
    Quantity quantity;
  };
  for (const Condition& c : {
           Condition{"designInletP", &CaseRecord::designInletP, Quantity::kPressure},
           Condition{"actualInletP", &CaseRecord::actualInletP, Quantity::kPressure},
           Condition{"designInletTF", &CaseRecord::designInletTF, Quantity::kTemperature},
           Condition{"actualInletTF", &CaseRecord::actualInletTF, Quantity::kTemperature},
           Condition{"designMolWeight", &CaseRecord::designMolWeight, Quantity::kNone},
           Condition{"actualMolWeight", &CaseRecord::actualMolWeight, Quantity::kNone},
           Condition{"designK", &CaseRecord::designK, Quantity::kNone},
           Condition{"actualK", &CaseRecord::actualK, Quantity::kNone},
           Condition{"designAvgZ", &CaseRecord::designAvgZ, Quantity::kNone},
           Condition{"actualAvgZ", &CaseRecord::actualAvgZ, Quantity::kNone},
           Condition{"designSpeed", &CaseRecord::designSpeed, Quantity::kSpeed},
           Condition{"actualSpeed", &CaseRecord::actualSpeed, Quantity::kSpeed},
       }) {
    inputs.push_back(
        {.name = c.name, .number = c.field, .largest = kConditionLargest, .quantity = c.quantity});
  }
  // The codes, with the characters their fields take (as the case file takes them).
  inputs.push_back({.name = "flowUnits", .code = &CaseRecord::flowUnits, .codes = "123"});
  inputs.push_back({.name = "gasDataMode", .code = &CaseRecord::gasDataMode, .codes = "12"});
  inputs.push_back({.name = "stageChoice", .code = &CaseRecord::stageChoice, .codes = "1234A"});
  return inputs;
}

// The quantity of an input's value in a case with the flow units code `flowUnits`.
Quantity QuantityOf(const SettableInput& input, const std::string& flowUnits) {
  return input.quantity == Quantity::kInletFlow ? FlowQuantityOf(flowUnits) : input.quantity;
}

bool IsInletFlow(const SettableInput& input) {
  return input.number == &CaseRecord::inletFlow;
}

// "1, 2, 3 or 0": the characters of a code.
std::string CodesText(const SettableInput& input) {
  std::string text;
  for (const char* c = input.codes; *c != '\0'; ++c) {
    text += std::string(text.empty() ? "" : ", ") + *c;
  }
  return text + " or 0";
}

}  // namespace

const std::vector<SettableInput>& SettableInputs() {
  static const std::vector<SettableInput> inputs = MakeSettableInputs();
  return inputs;
}

const SettableInput* SettableInputNamed(std::string_view name) {
  for (const SettableInput& in : SettableInputs()) {
    if (name == in.name) return &in;
  }
  return nullptr;
}

std::string SettableNamesText() {
  std::string names;
  for (const SettableInput& in : SettableInputs()) {
    names += std::string(names.empty() ? "" : ", ") + in.name;
  }
  return names;
}

std::string RangeText(const SettableInput& input, UnitSystem u, const std::string& flowUnits) {
  const Quantity q = QuantityOf(input, flowUnits);
  const double lowest = std::ceil(ToUnits(q, u, 0) * 100) / 100;
  const double largest = std::floor(ToUnits(q, u, input.largest) * 100) / 100;
  const std::string unit = UnitText(q, u);
  return NumberText(lowest) + " to " + NumberText(largest) + (unit.empty() ? "" : " " + unit);
}

std::string AnyCaseRangeText(const SettableInput& input, UnitSystem u) {
  if (!IsInletFlow(input)) return RangeText(input, u, "");
  if (u == UnitSystem::kUs) {
    return RangeText(input, u, "1") + ", " + UnitText(Quantity::kMassFlow, u) + " or " +
           UnitText(Quantity::kStdFlow, u);
  }
  return RangeText(input, u, "1") + ", " + RangeText(input, u, "2") + " or " +
         RangeText(input, u, "3");
}

bool InRange(const SettableInput& input, double value, UnitSystem u, const std::string& flowUnits) {
  if (!std::isfinite(value)) return false;
  const double recorded = RecordValue(input, value, u, flowUnits);
  return recorded >= 0 && recorded <= input.largest;
}

double RecordValue(const SettableInput& input, double value, UnitSystem u,
                   const std::string& flowUnits) {
  return FromUnits(QuantityOf(input, flowUnits), u, value);
}

CaseSetting NumberSetting(std::string_view name, double value, UnitSystem u) {
  const SettableInput* input = SettableInputNamed(name);
  if (input == nullptr) {
    throw InputError(std::string(name), "no input named \"" + std::string(name) +
                                            "\"; the inputs are " + SettableNamesText());
  }
  if (input->number == nullptr) {
    throw InputError(input->name, std::string(input->name) + " is a code: " + CodesText(*input) +
                                      ", not a number");
  }
  // The inlet flow's largest value under SI waits for the case's flow units; a negative or
  // non-finite flow is refused in any units.
  const bool rangeKnown = !IsInletFlow(*input) || u == UnitSystem::kUs;
  const bool refused =
      rangeKnown ? !InRange(*input, value, u, "") : !(std::isfinite(value) && value >= 0);
  if (refused) {
    throw InputError(input->name,
                     std::string(input->name) + " takes " + AnyCaseRangeText(*input, u));
  }
  CaseSetting s;
  s.input = input;
  s.value = value;
  s.units = u;
  return s;
}

CaseSetting StdFlowSetting(double value, StdFlowUnit unit) {
  const SettableInput& input = *SettableInputNamed("inletFlow");
  const double scfm = ScfmOf(unit, value);
  if (!(std::isfinite(scfm) && scfm >= 0 && scfm <= input.largest)) {
    throw InputError(input.name,
                     std::string(input.name) + " takes 0 to " +
                         NumberText(std::floor(FromScfm(unit, input.largest) * 100) / 100) + " " +
                         StdFlowUnitText(unit));
  }
  CaseSetting s;
  s.input = &input;
  s.value = value;
  s.stdFlow = unit;
  return s;
}

CaseSetting CodeSetting(std::string_view name, std::string_view code) {
  const SettableInput* input = SettableInputNamed(name);
  if (input == nullptr) {
    throw InputError(std::string(name), "no input named \"" + std::string(name) +
                                            "\"; the inputs are " + SettableNamesText());
  }
  if (input->code == nullptr) {
    throw InputError(input->name, std::string(input->name) + " is a number, not a code");
  }
  CaseSetting s;
  s.input = input;
  if (code == "0" || code.empty()) return s;  // not entered: the screen's default
  if (code.size() != 1 || std::string_view(input->codes).find(code[0]) == std::string_view::npos) {
    throw InputError(input->name, std::string(input->name) + " takes " + CodesText(*input));
  }
  s.code = std::string(code);
  return s;
}

void ApplyCaseSettings(const std::vector<CaseSetting>& settings, CaseRecord& rec) {
  std::string flowUnits = rec.flowUnits;
  bool stdFlow = false;
  for (const CaseSetting& s : settings) {
    if (s.input->code == &CaseRecord::flowUnits) flowUnits = s.code;
    stdFlow = stdFlow || s.stdFlow.has_value();
  }
  if (stdFlow) flowUnits = "3";
  for (std::size_t i = 0; i < settings.size(); ++i) {
    const CaseSetting& s = settings[i];
    if (s.input->number != nullptr && !s.stdFlow &&
        !InRange(*s.input, s.value, s.units, flowUnits)) {
      InputError e(s.name(),
                   std::string(s.name()) + " takes " + RangeText(*s.input, s.units, flowUnits));
      e.setting = static_cast<int>(i);
      throw e;
    }
  }
  for (const CaseSetting& s : settings) {
    if (s.input->code != nullptr) rec.*(s.input->code) = s.code;
  }
  if (stdFlow) rec.flowUnits = flowUnits;
  for (const CaseSetting& s : settings) {
    if (s.stdFlow) {
      rec.*(s.input->number) = ScfmOf(*s.stdFlow, s.value);
    } else if (s.input->number != nullptr) {
      rec.*(s.input->number) = RecordValue(*s.input, s.value, s.units, flowUnits);
    }
  }
}

}  // namespace velox
