#pragma once
// The inputs a front end sets in a case for one run (the command line's --set, the Python
// module's keyword arguments), typed: an input, its value and the unit system the value is
// in. Each is set as if it were typed on its screen before the screen is left, so that the
// screen's leaving rule applies to it (a 0 becomes the default). Nothing is written unless
// the front end saves the case.
//
// The one conversion of a value to the case record's units is here (ApplyCaseSettings), and
// so is every check of a value: the range of its field on the screen, stated in the units of
// the run. A front end parses its own form of an input (text, a Python number) into a
// CaseSetting and formats an InputError in its own words.
//
//   std::vector<CaseSetting> settings = {NumberSetting("outletPressure", 700, UnitSystem::kSi),
//                                        CodeSetting("stageChoice", "A")};
//   ApplyCaseSettings(settings, rec);  // rec.outletPressure = 700 kPa in psia
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/UnitSystem.h"
#include "model/CaseRecord.h"

namespace velox {

// A value a front end gave for an input, refused: its message names the input and the
// values it takes in the units of the run ("outletPressure takes 0 to 68947.57 kPa"), and
// never how the front end spells the input (an option, a keyword).
struct InputError : std::invalid_argument {
  InputError(std::string inputName, const std::string& message)
      : std::invalid_argument(message), input(std::move(inputName)) {}
  std::string input;  // the input as the front end named it
  // Which of the front end's inputs it is about, when a check of several tells (-1: none):
  // the index of a setting among those applied, of an axis among a sweep's ranges.
  int setting = -1;
  int axis = -1;
};

// An input a front end may set: a number, with the largest value its field on the screen
// takes (no field takes a negative value) and the quantity of its unit, or a code, with the
// characters its field takes.
struct SettableInput {
  const char* name;                         // "outletPressure"
  double CaseRecord::*number = nullptr;     // a number, or
  std::string CaseRecord::*code = nullptr;  // a code
  double largest = 0;                       // in US units
  // The quantity of the value: kInletFlow for the inlet flow stands for the case's flow
  // units (flowUnits: ICFM, lb/min or SCFM and their SI units).
  Quantity quantity = Quantity::kNone;
  const char* codes = "";  // the characters of a code
};

// Every input a front end may set, in this order: the numbers of the process screen
// (inletPressure, inletTemp or inletTempF, inletFlow, outletPressure, polytropicEff,
// interstageTemp or interstageTempF), the operating conditions (designInletP, actualInletP,
// designInletTF, actualInletTF, designMolWeight, actualMolWeight, designK, actualK,
// designAvgZ, actualAvgZ, designSpeed, actualSpeed) and the codes flowUnits (1 to 3),
// gasDataMode (1, 2) and stageChoice (1 to 4, A). The temperatures are in F or C as the units
// of the run say, whatever their names.
const std::vector<SettableInput>& SettableInputs();
// The input named `name` (exactly as listed), or nullptr.
const SettableInput* SettableInputNamed(std::string_view name);
// "inletPressure, inletTempF, ...": the names, for a message.
std::string SettableNamesText();

// One input and its value. Made by NumberSetting or CodeSetting, which check it.
struct CaseSetting {
  const SettableInput* input = nullptr;
  double value = 0;  // a number, in `units`
  UnitSystem units = UnitSystem::kUs;
  std::string code;  // a code: "" (not entered: the screen's default) or one of its characters
  // The inlet flow given in a standard flow unit instead of the case's flow units: its value
  // is in that unit, and the case's flow units become SCFM.
  std::optional<StdFlowUnit> stdFlow;
  const char* name() const { return input->name; }
};

// A number for the input `name`, in the units `u`. Throws InputError for a name that is no
// input or names a code, and for a value its field cannot hold (a NaN or an infinity among
// them). The range of the inlet flow under SI depends on the case's flow units and is
// checked when the setting is applied.
CaseSetting NumberSetting(std::string_view name, double value, UnitSystem u);
// A code for the input `name`: one of its characters, or "" or "0" for not entered. Throws
// InputError for a name that is no code and for any other text.
CaseSetting CodeSetting(std::string_view name, std::string_view code);

// The inlet flow in the standard flow unit `unit` (MMSCFD, Sm3/d, Sm3/d at the ISO
// standard): set as SCFM at the design's standard, with the case's flow units SCFM. Throws
// InputError for a flow the SCFM field cannot hold ("inletFlow takes 0 to 1439.99 MMSCFD").
CaseSetting StdFlowSetting(double value, StdFlowUnit unit);

// The values an input takes in the units `u`, rounded inwards to two decimals, and its unit:
// "0 to 9999.99 psia", "-17.77 to 5537.77 C". `flowUnits` is the case's code for the inlet
// flow.
std::string RangeText(const SettableInput& input, UnitSystem u, const std::string& flowUnits);
// The same before the case is known: for the inlet flow the range in each of the flow
// units ("0 to 999999.99 ICFM, lb/min or SCFM", "0 to 1699010.79 m3/h, 0 to 7559.99 kg/s or
// 0 to 1699010.79 Sm3/h").
std::string AnyCaseRangeText(const SettableInput& input, UnitSystem u);
// Whether `value` in the units `u` is one the input's field can hold.
bool InRange(const SettableInput& input, double value, UnitSystem u, const std::string& flowUnits);
// `value` in the units `u` in the case record's units: the one conversion of an input.
double RecordValue(const SettableInput& input, double value, UnitSystem u,
                   const std::string& flowUnits);

// Sets each input of `settings` in the record: the codes first, in their order, then the
// numbers in theirs, each converted to the record's units (the inlet flow in the flow units
// the codes leave the case with; SCFM after a StdFlowSetting). Throws InputError (`setting` its
// index), before it changes the record, for an inlet flow that its field cannot hold in those
// units.
void ApplyCaseSettings(const std::vector<CaseSetting>& settings, CaseRecord& rec);

}  // namespace velox
