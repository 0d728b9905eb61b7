#pragma once
// The parts of the module, each adding its functions and types to it.
#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "engine/GasSource.h"
#include "model/GasTable.h"

namespace velox::python {

// velox.VeloxError and the translation of the engine's RunTimeError into it.
void BindErrors(pybind11::module_& m);
// velox.gases, velox.mix.
void BindGases(pybind11::module_& m);
// velox.Case, velox.load_case, velox.save_case.
void BindCases(pybind11::module_& m);
// velox.design, velox.performance, velox.test, velox.sweep.
void BindRoutines(pybind11::module_& m);
// velox.report, velox.plot.
void BindReports(pybind11::module_& m);
// velox.Map, velox.operating_point, velox.speed_for, velox.map_sweep (Maps.cpp).
void BindMaps(pybind11::module_& m);
// velox.state.
void BindState(pybind11::module_& m);

// The gas database of a call (engine/GasSource.h): the file `path` when one is given, else
// the lookup of every front end (the current folder's VELOX4.DTA, VELOX_GAS_DATABASE, the
// database delivered with the module). The module keeps one source for each, so a file is
// read again only when it changed.
RunDatabase CallDatabase(const std::optional<std::string>& path);

// The table of CallDatabase(path). Throws RunTimeError.
GasTable LoadGases(const std::optional<std::string>& path);
// The table of a `gases` argument: None (the current folder's database), a path, or a list
// of records as velox.gases() gives them, each checked as the gas screens check a gas.
// Throws RunTimeError for a database that cannot be read, TypeError or ValueError naming the
// record and its field.
GasTable GasesOf(pybind11::handle gases);

// A path argument (a str or an os.PathLike) as the system's name; TypeError for anything
// else.
std::string PathText(pybind11::handle path);
// A number argument (an int, a float, a NumPy number) as a double; TypeError naming `what`
// for anything else.
double NumberArg(pybind11::handle value, const std::string& what);
// PathText of an argument that may be None.
std::optional<std::string> OptionalPath(pybind11::handle path);

}  // namespace velox::python
