// The Python module `velox`: the engine's case files, gas database, routines and sweeps for
// scripts and notebooks. Results are the dicts of the command line's JSON output (the same
// keys and the same numbers); whatever fails raises velox.VeloxError.
#include <pybind11/pybind11.h>

#include <string>

#include "python/Bindings.h"

namespace py = pybind11;

PYBIND11_MODULE(velox, m) {
  m.doc() = R"(Compressor design, performance and test conversion of the VELOX engine.

Cases are read from and written to VELOX case files (NAME.VX); the gas database is the
VELOX4.DTA of the current folder unless a path is given. Every result is a dict with the
keys of the command line's JSON output (`velox design --json`), every error a VeloxError.
)";
  velox::python::BindErrors(m);
  velox::python::BindGases(m);
  velox::python::BindCases(m);
  velox::python::BindRoutines(m);
  velox::python::BindReports(m);
}
