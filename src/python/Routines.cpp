#include "python/Routines.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/CaseSettings.h"
#include "engine/FileNames.h"
#include "engine/Results.h"
#include "engine/RoutineRun.h"
#include "engine/ResultsJson.h"
#include "engine/Steps.h"
#include "engine/UnitSystem.h"
#include "python/Cases.h"
#include "python/Convert.h"
#include "python/TestSimilarity.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace velox::python {

UnitSystem UnitsArg(const std::string& units) {
  const std::optional<UnitSystem> u = UnitSystemNamed(units);
  if (!u) throw py::value_error("units must be \"us\" or \"si\", not \"" + units + "\"");
  return *u;
}

namespace {

std::string TypeName(py::handle v) {
  return py::str(v.get_type().attr("__name__")).cast<std::string>();
}

}  // namespace

double InputNumber(py::handle v, const std::string& name) {
  if (py::isinstance<py::bool_>(v) || !PyNumber_Check(v.ptr())) {
    throw py::type_error(name + ": a number, not " + TypeName(v));
  }
  if (PyLong_Check(v.ptr())) {
    const double d = PyLong_AsDouble(v.ptr());
    if (d == -1.0 && PyErr_Occurred() != nullptr) {
      PyErr_Clear();
      const bool negative = PyObject_RichCompareBool(v.ptr(), py::int_(0).ptr(), Py_LT) == 1;
      return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return d;
  }
  const double d = PyFloat_AsDouble(v.ptr());
  if (d == -1.0 && PyErr_Occurred() != nullptr) throw py::error_already_set();
  return d;
}

std::vector<CaseSetting> SettingsOf(const py::kwargs& inputs, UnitSystem u) {
  std::vector<CaseSetting> settings;
  for (const auto& item : inputs) {
    const std::string name = item.first.cast<std::string>();
    const py::handle v = item.second;
    const SettableInput* input = SettableInputNamed(name);
    if (input != nullptr && input->code != nullptr) {
      // A code: its character, or a digit as an int (stageChoice=3).
      if (py::isinstance<py::str>(v)) {
        settings.push_back(CodeSetting(name, v.cast<std::string>()));
      } else if (PyLong_Check(v.ptr()) && !py::isinstance<py::bool_>(v)) {
        settings.push_back(CodeSetting(name, py::str(v).cast<std::string>()));
      } else {
        throw py::type_error(name + ": a code (str), not " + TypeName(v));
      }
      continue;
    }
    // The inlet flow in a standard flow unit: (25, "MMSCFD").
    if (input != nullptr && input->number == &CaseRecord::inletFlow &&
        py::isinstance<py::tuple>(v)) {
      const py::tuple pair = py::reinterpret_borrow<py::tuple>(v);
      if (pair.size() != 2 || !py::isinstance<py::str>(pair[1])) {
        throw py::type_error(name + ": a number, or (number, unit) with a unit MMSCFD, Sm3/d or "
                             "Sm3/d-ISO");
      }
      const std::string unitName = pair[1].cast<std::string>();
      const std::optional<StdFlowUnit> unit = StdFlowUnitNamed(unitName);
      if (!unit) {
        throw py::value_error(name + ": no flow unit \"" + unitName +
                              "\"; the units are MMSCFD, Sm3/d and Sm3/d-ISO");
      }
      settings.push_back(StdFlowSetting(InputNumber(pair[0], name), *unit));
      continue;
    }
    if (input != nullptr && py::isinstance<py::str>(v)) {
      throw py::value_error(name + " takes a number, not the str " +
                            py::repr(v).cast<std::string>());
    }
    settings.push_back(NumberSetting(name, input == nullptr ? 0 : InputNumber(v, name), u));
  }
  return settings;
}

Prepared Prepare(const PyCase& c, RunDatabase& gas, const std::vector<CaseSetting>& settings) {
  // The case is held as its file would hold it (checked and rounded as the file is on every
  // change), so it is taken as it stands: the name it is saved again under, the count of the
  // file it came from, if any.
  Prepared p = HeldCase(c.data.rec, c.fileGasCount ? std::optional<int>(c.data.gasCount)
                                                   : std::nullopt,
                        gas, CaseNameOf(c.path));
  ApplyCaseSettings(settings, p.rec);
  return p;
}

RealGasOptions RealGasArgs(py::handle method, py::handle path) {
  auto name = [](py::handle v, const char* keyword) -> std::string {
    if (v.is_none()) return {};
    if (!py::isinstance<py::str>(v)) {
      throw py::type_error(std::string(keyword) + ": a str, not " + TypeName(v));
    }
    return v.cast<std::string>();
  };
  try {
    return RealGasOptionsNamed(name(method, "method"), name(path, "path"));
  } catch (const InputError& e) {
    throw py::value_error(e.input + ": " + e.what());
  }
}

void WarnTexts(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) {
    if (PyErr_WarnEx(PyExc_UserWarning, t.c_str(), 1) != 0) throw py::error_already_set();
  }
}

void WarnNotices(const std::vector<Notice>& notices) {
  for (const Notice& n : notices) {
    if (PyErr_WarnEx(PyExc_UserWarning, NoticeText(n).c_str(), 1) != 0) {
      throw py::error_already_set();
    }
  }
}

namespace {

py::dict Run(Routine routine, const PyCase& c, const std::string& units, py::handle gases,
             py::handle method, py::handle path, const py::kwargs& inputs,
             const SimilarityInputs* similarity = nullptr) {
  const UnitSystem u = UnitsArg(units);
  const RealGasOptions realGas = RealGasArgs(method, path);
  const std::vector<CaseSetting> settings = SettingsOf(inputs, u);
  RunDatabase gas = CallDatabase(OptionalPath(gases));
  const RoutineRun run = RunRoutine(routine, Prepare(c, gas, {}), gas, settings, realGas);
  WarnNotices(run.notices);
  nlohmann::ordered_json result =
      run.design ? DesignResultJson(c.path, *run.design, u)
                 : CurveResultJson(c.path, *run.curve,
                                   routine == Routine::kTestingPerformance ? CurveKind::kTest
                                                                           : CurveKind::kPerformance,
                                   u);
  if (similarity != nullptr) result["similarity"] = SimilarityJson(JudgeTestRun(run.rec, *similarity), u);
  return ToPython(result).cast<py::dict>();
}

}  // namespace

void BindRoutines(py::module_& m) {
  m.def(
      "design",
      [](const PyCase& c, const std::string& units, py::handle gases, py::handle method,
         py::handle path, const py::kwargs& inputs) {
        return Run(Routine::kCompressorDesign, c, units, gases, method, path, inputs);
      },
      "case"_a, py::kw_only(), "units"_a = "us", "gases"_a = py::none(),
      "method"_a = py::none(), "path"_a = py::none(),
      R"(Compressor Design of the case, as ``velox design --json`` computes it: the dict of its
one object, with the same keys and the same numbers. Every input screen is left as it
stands (an input of 0 takes its default); a composition is mixed with the gas database
(``gases``: a path, or None for the database the command line finds: the VELOX4.DTA of
the current folder, else VELOX_GAS_DATABASE, else the delivered one), with a UserWarning for
what the screen would have said. ``units="si"`` is ``--units si``. Keyword arguments set
inputs as ``--set NAME=VALUE`` does, for this call only, in the units ``units``:
``outletPressure=150`` (psia, or kPa with ``units="si"``), ``stageChoice="A"``, and the
inlet flow also in a standard flow unit, ``inletFlow=(25, "MMSCFD")``, ``"Sm3/d"`` or
``"Sm3/d-ISO"`` (the program's standard, 14.7 psia and 520 R, or ISO 13443's, 15 C and
101.325 kPa), which makes the case's flow units SCFM. A value its field on the screen cannot
hold raises ValueError naming the input and its range. A design that
fails raises VeloxError (91: more than five stages needed).

``method`` is the property method, as ``--method`` takes it: None or ``"standard"`` (the
program's own), ``"peng-robinson"`` or ``"gerg-2008"``; ``path`` the real-gas path,
``"schultz"`` (the default with a real-gas method) or ``"multistep"``. A real-gas method
leaves the program's own results as they are and adds ``r["realGas"]`` (the methods, the
estimated gases, the totals) and each stage's ``"realGas"`` dict (phases, Z, density,
discharge temperature, enthalpy rise, head, its difference to the program's own, gas power,
n, kv, kT, speed of sound), and the real-gas checks to ``"warnings"``. A gas the method
cannot take raises ValueError naming it.

>>> import velox
>>> r = velox.design(velox.load_case("COMPR.VX"), outletPressure=150)
>>> r["routine"], r["results"]["stageCount"], round(r["results"]["totalGasHP_hp"], 1)
('design', 2, 2581.5)
>>> round(velox.design(velox.load_case("COMPR.VX"), units="si")["results"]["totalHead_kJ_kg"], 2)
195.89
>>> g = velox.design(velox.load_case("COMPR.VX"), method="gerg-2008", path="multistep")
>>> g["realGas"]["model"], g["stages"][0]["realGas"]["suctionPhase"]
('GERG-2008', 'vapour')
>>> abs(g["stages"][0]["realGas"]["headDifference_percent"]) < 2
True
)");
  m.def(
      "performance",
      [](const PyCase& c, const std::string& units, py::handle method, py::handle path,
         const py::kwargs& inputs) {
        return Run(Routine::kPerformanceAnalysis, c, units, py::none(), method, path, inputs);
      },
      "case"_a, py::kw_only(), "units"_a = "us", "method"_a = py::none(), "path"_a = py::none(),
      R"(Performance Analysis of the case, as ``velox performance --json`` computes it: the
manufacturer's curve converted from the design to the actual conditions. Units and inputs
as for design(). ``method`` and ``path`` take only the program's own (None or
``"standard"``); a real-gas method raises ValueError: the conversion takes the Z, k and MW
typed for the conditions and knows no gas composition.

>>> import velox
>>> r = velox.performance(velox.load_case("PERF.VX"))
>>> r["routine"], r["pointCount"], sorted(r["conditions"])
('performance', 3, ['actual', 'design'])
)");
  m.def(
      "test",
      [](const PyCase& c, const std::string& units, py::handle method, py::handle path,
         py::kwargs inputs) {
        const std::optional<SimilarityInputs> similarity =
            TakeSimilarityArgs(inputs, UnitsArg(units));
        return Run(Routine::kTestingPerformance, c, units, py::none(), method, path, inputs,
                   similarity ? &*similarity : nullptr);
      },
      "case"_a, py::kw_only(), "units"_a = "us", "method"_a = py::none(), "path"_a = py::none(),
      R"(Testing Performance of the case, as ``velox test --json`` computes it: the field test
points converted back to the design conditions. Units, inputs, ``method`` and ``path`` as
for performance().

With the machine's geometry the test is also judged by ASME PTC 10-1997 (Type 2), as
``velox test --tip-diameter ...`` judges it: the dict's "similarity" holds, per test point,
the test's and the specified groups, the checks of the specific volume ratio, flow
coefficient and machine Mach and Reynolds numbers with their limits and verdicts, and the
results converted to the specified conditions. ``tip_diameter`` (in, or mm with
``units="si"``) asks for it; ``impellers`` (default 1); ``tip_width`` (in or mm) with
``viscosity`` (cP or mPa s, one number or the design's and the test's) give the Reynolds
number and its correction; ``roughness`` (microinch or um, default 125 microinches). The test
efficiency comes from ``discharge_temperatures`` (F or C, one per test point, measured) or
``test_efficiency`` (%, every point); one of them is needed. ``specified_flow`` (ICFM or
m3/h) is the specified operating point's inlet flow at the design speed, against which each
point's flow coefficient is judged; without it that check is "not asked". What cannot be judged with
raises ValueError.

>>> import velox
>>> r = velox.test(velox.load_case("FIELD.VX"))
>>> r["routine"], r["pointCount"]
('test', 3)
>>> s = velox.test(velox.load_case("FIELD.VX"), tip_diameter=24, impellers=8, tip_width=1.1,
...                viscosity=(0.0108, 0.0112), discharge_temperatures=[392, 374, 347])["similarity"]
>>> [p["checks"]["volumeRatio"]["verdict"] for p in s["points"]], s["similar"]
(['fail', 'pass', 'pass'], False)
>>> round(s["points"][1]["converted"]["polytropicEff_percent"], 2)
77.71
)");
  BindSweep(m);
}

}  // namespace velox::python
