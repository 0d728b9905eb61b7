#include "python/Cases.h"

#include <string>

#include "engine/CaseFile.h"
#include "engine/CaseJson.h"
#include "engine/FileNames.h"
#include "files/Files.h"
#include "format/Cp437.h"
#include "model/FaultPlace.h"
#include "python/Convert.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace velox::python {

const GasTable& PyCase::Gases() {
  if (!gases) gases = std::make_shared<const GasTable>(GasesOf(gasesArg));
  return *gases;
}

const GasTable* PyCase::GasesToName() {
  for (int i = 1; i <= data.gasCount; ++i) {
    if (data.rec.volPercent[static_cast<std::size_t>(i)] != 0) return &Gases();
  }
  return gases.get();
}

nlohmann::ordered_json PyCase::Named() { return CaseToNamedJson(data, GasesToName()); }

namespace {

// The refusal of the engine in Python's words: TypeError for a value of the wrong type or a
// name that is no field, ValueError for a value out of its range; the field named by its
// path without "$.".
[[noreturn]] void RaiseRefusal(const CaseJsonRefusal& e) {
  const std::string field = e.path.rfind("$.", 0) == 0 ? e.path.substr(2) : e.path;
  const std::string message = field + ": " + e.why;
  if (e.wrongType) throw py::type_error(message);
  throw py::value_error(message);
}

// The two names of one temperature: setting one drops the other.
const char* OtherName(const std::string& key) {
  if (key == "inletTempR") return "inletTempF";
  if (key == "inletTempF") return "inletTempR";
  if (key == "interstageTempR") return "interstageTempF";
  if (key == "interstageTempF") return "interstageTempR";
  return nullptr;
}

// A value of a field as JSON, TypeError or ValueError naming the field.
nlohmann::ordered_json FieldValue(const std::string& key, py::handle value) {
  try {
    return FromPython(value);
  } catch (const py::type_error& e) {
    throw py::type_error(key + ": " + e.what());
  } catch (const py::value_error& e) {
    throw py::value_error(key + ": " + e.what());
  }
}

// The case of `fields` in either form, with the database `gases` for a composition by name.
PyCase FromFields(const nlohmann::ordered_json& fields, py::object gasesArg,
                  std::shared_ptr<const GasTable> gases, std::string path) {
  PyCase c;
  c.gasesArg = std::move(gasesArg);
  c.gases = std::move(gases);
  c.path = std::move(path);
  const auto percent = fields.find("volPercent");
  const bool byName = percent != fields.end() && percent->is_object();
  const bool byRecord = percent != fields.end() && percent->is_array();
  try {
    c.data = CaseFromJson(nlohmann::json(fields),
                          byName && !percent->empty() ? &c.Gases() : nullptr);
  } catch (const CaseJsonRefusal& e) {
    RaiseRefusal(e);
  }
  c.fileGasCount = byRecord;
  if (byName && !percent->empty()) c.data.gasCount = c.Gases().gasCount;
  return c;
}

// The case with the fields of `changes` changed, checked together. A composition that is not
// changed stays as it is, by record, with the count of its file.
PyCase Replaced(PyCase& c, const py::dict& changes) {
  nlohmann::ordered_json fields = CaseToNamedJson(c.data, nullptr);
  const bool newComposition = changes.contains("volPercent");
  fields.erase("volPercent");
  for (const auto& item : changes) {
    if (!py::isinstance<py::str>(item.first)) throw py::type_error("a field's name is a str");
    const std::string key = item.first.cast<std::string>();
    const char* other = OtherName(key);
    if (other != nullptr) fields.erase(other);
    if (!fields.contains(key) && other == nullptr && key != "volPercent") {
      throw py::attribute_error("a case has no field " + key);
    }
    fields[key] = FieldValue(key, item.second);
  }
  PyCase changed = FromFields(fields, c.gasesArg, c.gases, c.path);
  if (!newComposition) {
    changed.data.gasCount = c.data.gasCount;
    changed.fileGasCount = c.fileGasCount;
    changed.data.rec.volPercent = c.data.rec.volPercent;
  }
  return changed;
}

// The gas count a save writes: the file's, or the database's.
int CountForSave(PyCase& c) {
  if (c.fileGasCount) return c.data.gasCount;
  try {
    return c.Gases().gasCount;
  } catch (const RunTimeError&) {
    return c.data.gasCount;
  }
}

py::object Field(PyCase& c, const std::string& name) {
  nlohmann::ordered_json named = c.Named();
  const auto it = named.find(name);
  if (it == named.end()) throw py::attribute_error("a case has no field " + name);
  return ToPython(*it);
}

// The names of the fields, in the order of the case file.
py::list FieldNames(const PyCase& c) {
  const nlohmann::ordered_json named = CaseToNamedJson(c.data, nullptr);
  py::list names;
  for (const auto& item : named.items()) names.append(item.key());
  return names;
}

}  // namespace

PyCase LoadCase(const std::string& path, py::object gases) {
  PyCase c;
  c.data.gasCount = ReadCaseFile(ReadWholeFile(path, kPlaceCaseLoad), path,
                                 CaseRecord::kGasSlots, c.data.rec);
  c.data.rec.caseFileName = CaseNameOf(path);
  c.fileGasCount = true;
  c.path = path;
  c.gasesArg = std::move(gases);
  return c;
}

std::string CaseBytes(const PyCase& c, const std::string& caseName, int gasCount) {
  CaseRecord rec = c.data.rec;
  rec.caseFileName = caseName;
  return CaseFileBytes(rec, c.fileGasCount ? c.data.gasCount : gasCount);
}

void SaveCase(PyCase& c, const std::string& path) {
  const std::string name = CaseNameOf(path);
  if (name.empty()) {
    throw RunTimeError(kErrBadFileName, kPlaceCaseSave,
                       path + ": not a case file name (at most 8 characters and .VX); not saved");
  }
  WriteCaseFile(path, CaseBytes(c, name, CountForSave(c)));
}

void BindCases(py::module_& m) {
  py::class_<PyCase>(m, "Case", R"(A compressor case in an engineer's terms: the fields of a case
file by the names of the case record, with the process temperatures ``inletTempF`` and
``interstageTempF`` in F, ``flowUnits`` "ICFM", "lb/min" or "SCFM", ``gasDataMode``
"properties" or "composition", ``stageChoice`` "auto" or 1 to 4 (each None when not entered:
the screen's default), and ``volPercent`` the composition as a dict by gas name, as mix()
gives it. Pressures are in psia, flows in the case's flow units, ``mixCritTempR`` and the
stage temperatures in R. Fields are read and set as attributes; a value the case file would
not take (a negative pressure, more than its screen's field holds, a text with a character
outside code page 437, a table not as long as its count) raises ValueError naming the field
and its range (TypeError for a value of the wrong type) and leaves the case as it was. A
number is held as the case file holds it, to 16 significant digits (0.1 + 0.2 is held as
0.3), so a case computes as its saved file does.
Tables are lists of their rows in use: the stage tables ``stageCount`` numbers,
``designCurve`` and ``testCurve`` ``curvePointCount`` rows. ``case.to_dict()`` and
``velox.Case(d)`` convert to and from a dict; a dict of ``velox export`` (the file's forms:
``inletTempR``, codes "1", percentages by record) is taken too. ``gases`` is the gas database
the composition's names are matched with: None for the VELOX4.DTA of the current folder, a
path, or a list of records as gases() gives them; it is read once and kept with the case.

>>> import velox
>>> case = velox.load_case("COMPR.VX")
>>> case.outletPressure, case.inletTempF, case.flowUnits
(100.0, 60.0, 'ICFM')
>>> case.outletPressure = 150
>>> velox.Case(case.to_dict()) == case
True
>>> mixed = velox.Case(volPercent=velox.mix({"methane": 80, "ethane": 20})["volPercent"])
>>> mixed.volPercent, mixed.gasDataMode
({'METHANE': 80.0, 'ETHANE': 20.0}, None)
>>> case.polytropicEff = -1
Traceback (most recent call last):
...
ValueError: polytropicEff: a negative input (0 to 9999.99)
)")
      .def(py::init([](py::handle fields, py::kwargs more) {
             py::object gases = py::none();
             if (more.contains("gases")) {
               gases = more["gases"];
               PyDict_DelItemString(more.ptr(), "gases");
             }
             nlohmann::ordered_json j = nlohmann::ordered_json::object();
             if (!fields.is_none()) {
               if (!py::isinstance<py::dict>(fields)) {
                 throw py::type_error("fields: a dict of a case's fields, not " +
                                      py::str(fields.get_type().attr("__name__")).cast<std::string>());
               }
               for (const auto& item : fields.cast<py::dict>()) {
                 if (!py::isinstance<py::str>(item.first)) throw py::type_error("a field's name is a str");
                 const std::string key = item.first.cast<std::string>();
                 j[key] = FieldValue(key, item.second);
               }
             }
             for (const auto& item : more) {
               const std::string key = item.first.cast<std::string>();
               if (const char* other = OtherName(key)) j.erase(other);
               j[key] = FieldValue(key, item.second);
             }
             return FromFields(j, gases, nullptr, "");
           }),
           "fields"_a = py::none(),
           "A case from a dict of fields (and keyword arguments, and ``gases``); fields left out "
           "are 0, empty or not entered.")
      .def(
          "to_dict", [](PyCase& c) { return ToPython(c.Named()); },
          "The fields as a dict, in the order of the case file.")
      .def(
          "replace", [](PyCase& c, const py::kwargs& changes) { return Replaced(c, changes); },
          "A copy with the fields of the keyword arguments changed, checked together (a new "
          "stageCount with its tables).")
      .def(
          "copy", [](const PyCase& c) { return c; }, "A copy of the case.")
      .def_property_readonly(
          "fields",
          [](const PyCase& c) { return FieldNames(c); },
          "The names of the fields, in the order of the case file.")
      .def_readonly(
          "path", &PyCase::path,
          "The file the case was loaded from (its results name it); empty for a new case.")
      .def("__getattr__", &Field)
      .def("__setattr__",
           [](PyCase& c, const std::string& name, py::object value) {
             py::dict change;
             change[py::str(name)] = value;
             c = Replaced(c, change);
           })
      .def("__dir__",
           [](const PyCase& c) {
             py::list names = FieldNames(c);
             for (const char* n : {"to_dict", "replace", "copy", "fields", "path"}) names.append(n);
             return names;
           })
      .def("__eq__",
           [](const PyCase& a, py::handle b) -> py::object {
             if (!py::isinstance<PyCase>(b)) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
             const PyCase& other = b.cast<const PyCase&>();
             // The composition by record, whatever number of gases each was given with.
             return py::bool_(CaseToNamedJson(a.data, nullptr) ==
                              CaseToNamedJson(other.data, nullptr));
           })
      .def("__repr__", [](const PyCase& c) {
        const std::string name = Cp437StringToUtf8(c.data.rec.caseFileName);
        return "<velox.Case " + (name.empty() ? std::string("(no name)") : name) +
               (c.path.empty() ? "" : " from " + c.path) + ">";
      });

  m.def(
      "load_case",
      [](py::handle path, py::object gases) { return LoadCase(PathText(path), std::move(gases)); },
      "path"_a, py::kw_only(), "gases"_a = py::none(),
      R"(The case of a case file (NAME.VX), read whole or not at all: a missing file raises
VeloxError 53, a damaged one 90 with the file's name and line in its detail. ``gases`` is the
gas database its composition is named by (as for Case).

>>> import velox
>>> case = velox.load_case("COMPR.VX")
>>> case.inletPressure, case.flowUnits, case.stageChoice, case.stageCount
(14.69, 'ICFM', 'auto', 0)
)");
  m.def(
      "save_case", [](PyCase& c, py::handle path) { SaveCase(c, PathText(path)); }, "case"_a,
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
