#pragma once
// The parts of the module, each adding its functions and types to it.
#include <pybind11/pybind11.h>

#include <optional>
#include <string>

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

// The gas database of `path`, or of the current folder's VELOX4.DTA (found without regard
// to case) when there is none. Throws RunTimeError.
GasTable LoadGases(const std::optional<std::string>& path);

// A path argument (a str or an os.PathLike) as the system's name; TypeError for anything
// else.
std::string PathText(pybind11::handle path);
// A number argument (an int, a float, a NumPy number) as a double; TypeError naming `what`
// for anything else.
double NumberArg(pybind11::handle value, const std::string& what);
// PathText of an argument that may be None.
std::optional<std::string> OptionalPath(pybind11::handle path);

}  // namespace velox::python
