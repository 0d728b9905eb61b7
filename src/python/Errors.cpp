#include <pybind11/eval.h>

#include <limits>
#include <string>

#include "engine/CaseSettings.h"
#include "model/ErrorNames.h"
#include "model/RunTimeError.h"
#include "python/Bindings.h"

namespace py = pybind11;

namespace velox::python {

void BindErrors(py::module_& m) {
  // A class of Python's own, so that it takes attributes and pickles as an exception does.
  py::dict scope;
  scope["__name__"] = "velox";
  py::exec(R"(
class VeloxError(Exception):
    """A run-time error of the engine: a file that is missing or damaged, a case the design
cannot compute, an arithmetic fault.

A value of the case that no calculation takes (a specific heat ratio k at or below 1) is
a ValueError instead, naming the input ("designK: the design conditions' k is 1; k must be
above 1").

Its attributes: ``type`` the error's number (90 for a damaged file), ``name`` its name
("DAMAGED DATA FILE", empty for a type without one), ``place`` the address of the place
that raised it (5601 reading a case file) and ``detail`` what the engine said of it (the
file's name and line, for example).

>>> import velox
>>> try:
...     velox.load_case("NOSUCH.VX")
... except velox.VeloxError as e:
...     print(e.type, e.name, e.place)
53 FILE NOT FOUND 5601
"""

    def __init__(self, message, type, name, place, detail):
        super().__init__(message)
        self.type = type
        self.name = name
        self.place = place
        self.detail = detail

    def __reduce__(self):
        return (VeloxError, (str(self), self.type, self.name, self.place, self.detail))
)",
           scope);
  py::object error = scope["VeloxError"];
  error.attr("__module__") = "velox";
  m.attr("VeloxError") = error;
  // Kept for the translator, which runs after the module object may be gone from sys.modules.
  static py::handle errorClass = error.release();
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const RunTimeError& e) {
      if (e.type() == kErrInputOutOfRange) {
        // A value of the case that no calculation takes: the input is named, as a keyword
        // of the routines and a field of the case name it.
        const std::string input = InputNameAt(e.place());
        PyErr_SetString(PyExc_ValueError, ((input.empty() ? "" : input + ": ") + e.detail()).c_str());
        return;
      }
      const std::string name = ErrorName(e.type());
      const std::string shown = name.empty() ? "RUN-TIME ERROR " + std::to_string(e.type()) : name;
      std::string message = e.detail().empty() ? "" : e.detail() + ": ";
      message +=
          shown + " (error " + std::to_string(e.type()) + " at " + std::to_string(e.place()) + ")";
      // A file's name that is no UTF-8 keeps its bytes as surrogates, as os.fsdecode gives.
      auto text = [](const std::string& s) {
        return py::reinterpret_steal<py::str>(PyUnicode_DecodeUTF8(
            s.data(), static_cast<Py_ssize_t>(s.size()), "surrogateescape"));
      };
      py::object value = errorClass(text(message), static_cast<int>(e.type()), name,
                                    static_cast<unsigned>(e.place()), text(e.detail()));
      PyErr_SetObject(errorClass.ptr(), value.ptr());
    } catch (const InputError& e) {
      // An input the engine refuses: the message names it and its range in the call's units.
      PyErr_SetString(PyExc_ValueError, e.what());
    }
  });
}

std::string PathText(py::handle path) {
  const py::module_ os = py::module_::import("os");
  if (!py::isinstance<py::str>(path) && !py::hasattr(path, "__fspath__")) {
    throw py::type_error("path: a str or an os.PathLike, not " +
                         py::str(path.get_type().attr("__name__")).cast<std::string>());
  }
  if (!py::isinstance<py::str>(os.attr("fspath")(path))) {
    throw py::type_error("path: a str path, not bytes");
  }
  // The name's bytes as the system has them: a name that is no UTF-8 comes as surrogates.
  return os.attr("fsencode")(path).cast<std::string>();
}

double NumberArg(py::handle value, const std::string& what) {
  if (py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value) ||
      py::isinstance<py::bool_>(value) || !PyNumber_Check(value.ptr())) {
    throw py::type_error(what + ": a number, not " +
                         py::str(value.get_type().attr("__name__")).cast<std::string>());
  }
  const double v = PyFloat_AsDouble(value.ptr());
  if (v == -1.0 && PyErr_Occurred()) {
    if (!PyErr_ExceptionMatches(PyExc_OverflowError)) throw py::error_already_set();
    // A whole number beyond a double: infinite, which every range refuses.
    PyErr_Clear();
    return py::int_(py::reinterpret_borrow<py::object>(value)) < py::int_(0)
               ? -std::numeric_limits<double>::infinity()
               : std::numeric_limits<double>::infinity();
  }
  return v;
}

std::optional<std::string> OptionalPath(py::handle path) {
  if (path.is_none()) return std::nullopt;
  return PathText(path);
}

}  // namespace velox::python
