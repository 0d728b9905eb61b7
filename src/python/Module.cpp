// The Python module `velox`: the engine's case files, gas database, routines and sweeps for
// scripts and notebooks. Results are the dicts of the command line's JSON output (the same
// keys and the same numbers); whatever fails raises velox.VeloxError.
#include <pybind11/eval.h>
#include <pybind11/pybind11.h>

#include <string>

#include "python/Bindings.h"

namespace py = pybind11;

PYBIND11_MODULE(velox, m) {
  m.doc() = R"(Compressor design, performance and test conversion of the VELOX engine.

Cases are read from and written to VELOX case files (NAME.VX); the gas database is the
one the command line finds (the current folder's VELOX4.DTA, VELOX_GAS_DATABASE, the
delivered one) unless a path is given. Every result is a dict with the
keys of the command line's JSON output (`velox design --json`), every error a VeloxError.
)";
  velox::python::BindErrors(m);
  velox::python::BindGases(m);
  velox::python::BindCases(m);
  velox::python::BindRoutines(m);
  velox::python::BindReports(m);
  velox::python::BindMaps(m);
  velox::python::BindState(m);
  m.attr("__version__") = VELOX_VERSION;
  // velox.test is a routine of the program, not a test of pytest's: a function of Python's
  // own, so that it can say so (__test__) to a test file that imports it.
  py::dict scope;
  scope["__name__"] = "velox";
  scope["_routine"] = m.attr("test");
  py::exec(R"(
def test(case, *, units="us", **inputs):
    return _routine(case, units=units, **inputs)
test.__doc__ = _routine.__doc__.split("\n\n", 1)[1]
test.__test__ = False
)",
           scope);
  m.attr("test") = scope["test"];
}
