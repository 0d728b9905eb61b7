#include "python/Cases.h"

#include <string>

#include "engine/CaseFile.h"
#include "engine/CaseJson.h"
#include "engine/FileNames.h"
#include "files/Files.h"
#include "model/FaultPlace.h"
#include "python/Convert.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace velox::python {

namespace {

// The name a case is checked under when it has none of its own that the file takes.
constexpr char kCheckName[] = "COMPR";

}  // namespace

PyCase PyCase::FromJson(const nlohmann::ordered_json& fields, std::string path) {
  if (!fields.is_object()) throw py::type_error("a case is a dict of its fields");
  // Every value as the loader takes it from a file: checked, and with the keys left out set
  // to 0 or empty, in the file's order.
  const std::string bytes = CaseFileBytesFromJson(nlohmann::json(fields), kCheckName);
  PyCase c;
  c.fields = CaseFileToJson(bytes, path.empty() ? "case" : path);
  const auto name = fields.find("caseFileName");
  c.fields["caseFileName"] = name != fields.end() && name->is_string() ? *name : "";
  c.path = std::move(path);
  return c;
}

PyCase LoadCase(const std::string& path) {
  PyCase c;
  c.fields = CaseFileToJson(ReadWholeFile(path, kPlaceCaseLoad), path);
  c.path = path;
  return c;
}

std::string CaseBytes(const PyCase& c, const std::string& caseName) {
  return CaseFileBytesFromJson(nlohmann::json(c.fields), caseName);
}

void SaveCase(const PyCase& c, const std::string& path) {
  const std::string name = CaseNameOf(path);
  if (name.empty()) {
    throw RunTimeError(kErrBadFileName, kPlaceCaseSave,
                       path + ": not a case file name (at most 8 characters and .VX); not saved");
  }
  WriteCaseFile(path, CaseBytes(c, name));
}

namespace {

py::object Field(const PyCase& c, const std::string& name) {
  const auto it = c.fields.find(name);
  if (it == c.fields.end()) {
    throw py::attribute_error("a case has no field " + name);
  }
  return ToPython(*it);
}

PyCase Replaced(const PyCase& c, const py::kwargs& changes) {
  nlohmann::ordered_json fields = c.fields;
  for (const auto& item : changes) {
    const std::string key = item.first.cast<std::string>();
    if (!fields.contains(key)) throw py::attribute_error("a case has no field " + key);
    fields[key] = FromPython(item.second);
  }
  return PyCase::FromJson(fields, c.path);
}

}  // namespace

void BindCases(py::module_& m) {
  py::class_<PyCase>(m, "Case", R"(A compressor case: every field of a case file, by the names of
``velox export`` (those of the case record: ``inletPressure`` [psia], ``inletTempR`` [R],
``stageHead``, ``designCurve``, ...). Fields are read and set as attributes; a value the case
file would not take (a negative pressure, a code that is not offered, a table not as long as
its count) raises VeloxError and leaves the case as it was. Tables are lists of their rows in
use: ``volPercent`` one percentage per gas of the file, the stage tables ``stageCount``
numbers, ``designCurve`` and ``testCurve`` ``curvePointCount`` rows. ``dict(case.to_dict())``
and ``velox.Case(d)`` convert to and from a dict.

>>> import velox
>>> case = velox.load_case("COMPR.VX")
>>> case.outletPressure
100.0
>>> case.outletPressure = 150
>>> velox.Case(case.to_dict()) == case
True
>>> case.polytropicEff = -1
Traceback (most recent call last):
...
velox.VeloxError: $.polytropicEff: a negative input: DAMAGED DATA FILE (error 90 at 5601)
)")
      .def(py::init([](py::handle fields, const py::kwargs& more) {
             nlohmann::ordered_json j =
                 fields.is_none() ? nlohmann::ordered_json::object() : FromPython(fields);
             if (!j.is_object()) throw py::type_error("a case is a dict of its fields");
             for (const auto& item : more)
               j[item.first.cast<std::string>()] = FromPython(item.second);
             return PyCase::FromJson(j, "");
           }),
           "fields"_a = py::none(),
           "A case from a dict of fields (and keyword arguments); fields left out are 0 or empty.")
      .def(
          "to_dict", [](const PyCase& c) { return ToPython(c.fields); },
          "The fields as a dict, in the order of the case file.")
      .def("replace", &Replaced,
           "A copy with the fields of the keyword arguments changed, checked together (a new "
           "stageCount with its tables).")
      .def(
          "copy", [](const PyCase& c) { return c; }, "A copy of the case.")
      .def_property_readonly(
          "fields",
          [](const PyCase& c) {
            py::list names;
            for (const auto& item : c.fields.items()) names.append(item.key());
            return names;
          },
          "The names of the fields, in the order of the case file.")
      .def_readonly(
          "path", &PyCase::path,
          "The file the case was loaded from (its results name it); empty for a new case.")
      .def("__getattr__", &Field)
      .def("__setattr__",
           [](py::object self, const std::string& name, py::object value) {
             PyCase& c = self.cast<PyCase&>();
             if (!c.fields.contains(name)) throw py::attribute_error("a case has no field " + name);
             py::kwargs change;
             change[py::str(name)] = value;
             c = Replaced(c, change);
           })
      .def("__dir__",
           [](const PyCase& c) {
             py::list names;
             for (const auto& item : c.fields.items()) names.append(item.key());
             for (const char* n : {"to_dict", "replace", "copy", "fields", "path"}) names.append(n);
             return names;
           })
      .def("__eq__", [](const PyCase& a, const PyCase& b) { return a.fields == b.fields; })
      .def("__repr__", [](const PyCase& c) {
        const std::string name = c.fields.value("caseFileName", "");
        return "<velox.Case " + (name.empty() ? std::string("(no name)") : name) +
               (c.path.empty() ? "" : " from " + c.path) + ">";
      });

  m.def(
      "load_case", [](py::handle path) { return LoadCase(PathText(path)); }, "path"_a,
      R"(The case of a case file (NAME.VX), read whole or not at all: a missing file raises
VeloxError 53, a damaged one 90 with the file's name and line in its detail.

>>> import velox
>>> case = velox.load_case("COMPR.VX")
>>> case.inletPressure, case.flowUnits, case.stageCount
(14.69, '1', 0)
)");
  m.def(
      "save_case", [](const PyCase& c, py::handle path) { SaveCase(c, PathText(path)); }, "case"_a,
      "path"_a,
      R"(Writes the case to a case file, replacing it safely (a failed save leaves the old file
whole). The file's name must be a case name: at most 8 characters and ".VX" (VeloxError 52
otherwise); the case is saved under that name.

>>> import velox
>>> case = velox.load_case("COMPR.VX")
>>> case.outletPressure = 200
>>> velox.save_case(case, "HIGHER.VX")
>>> velox.load_case("HIGHER.VX").outletPressure
200.0
)");
}

}  // namespace velox::python
