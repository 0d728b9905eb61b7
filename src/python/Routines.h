#pragma once
// What the routines and the sweep share: the case taken to a record as the command line
// reads its file, and the inputs of the keyword arguments.
#include <optional>
#include <string>
#include <vector>

#include "engine/CaseSettings.h"
#include "engine/RoutineRun.h"
#include "engine/Steps.h"
#include "engine/UnitSystem.h"
#include "model/CaseRecord.h"
#include "model/GasTable.h"
#include "model/RunTimeError.h"
#include "python/Bindings.h"
#include "python/Cases.h"

namespace velox::python {

// "us" or "si"; ValueError for anything else.
UnitSystem UnitsArg(const std::string& units);

// A Python number as a double for an input: an int too large for a double is an infinity of
// its sign, which no field holds (the engine refuses it with the field's range). TypeError
// for what is no number (a str, a bool).
double InputNumber(pybind11::handle v, const std::string& name);

// The keyword arguments as the inputs they set, their numbers in the units `u`: a number for
// a numeric input, a str of one character (or an int digit) for a code. TypeError for a
// value of another type; the engine's refusal of a value (InputError) becomes ValueError.
std::vector<CaseSetting> SettingsOf(const pybind11::kwargs& inputs, UnitSystem u);

// The case as a run takes it (HeldCase of engine/RoutineRun.h): as the command line would read
// the file it is saved to, named by the file it was loaded from, with the settings applied.
using Prepared = LoadedCase;
Prepared Prepare(const PyCase& c, RunDatabase& gas, const std::vector<CaseSetting>& settings);

// The keywords method= and path= (a str, or None for the program's own) as the engine takes
// them. TypeError for what is no str; ValueError for a name the engine refuses, naming the
// keyword.
RealGasOptions RealGasArgs(pybind11::handle method, pybind11::handle path);

// The real-gas warnings said once (a sweep's estimated gases) as UserWarnings.
void WarnTexts(const std::vector<std::string>& texts);

// The notices of the steps as UserWarnings.
void WarnNotices(const std::vector<Notice>& notices);

// velox.sweep.
void BindSweep(pybind11::module_& m);

}  // namespace velox::python
