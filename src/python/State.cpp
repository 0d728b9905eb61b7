// velox.state: the properties of a gas at a temperature and a pressure, one state or NumPy
// arrays of them.
#include <pybind11/numpy.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/CaseSettings.h"
#include "engine/GasState.h"
#include "engine/SweepRun.h"
#include "format/Letters.h"
#include "python/Bindings.h"
#include "python/Convert.h"
#include "python/Routines.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace velox::python {
namespace {

// The points computed between two looks at the signals (Ctrl-C).
constexpr std::int64_t kPointsBetweenSignals = 1 << 16;

std::string TypeName(py::handle v) {
  return py::str(v.get_type().attr("__name__")).cast<std::string>();
}

thermo::PropertyMethod MethodArg(py::handle method) {
  if (!py::isinstance<py::str>(method)) {
    throw py::type_error("method: a str, not " + TypeName(method));
  }
  const std::string name = TextOf(method);
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  const std::optional<thermo::PropertyMethod> m = thermo::PropertyMethodNamed(lower);
  if (!m) {
    throw py::value_error("method must be \"peng-robinson\" or \"gerg-2008\", not \"" + name + "\"");
  }
  return *m;
}

std::vector<StateGas> CompositionArg(py::handle composition) {
  const py::object mapping = py::module_::import("collections.abc").attr("Mapping");
  if (!py::isinstance(composition, mapping)) {
    throw py::type_error("composition: a dict of gas names and amounts, not " +
                         TypeName(composition));
  }
  std::vector<StateGas> gases;
  const py::object items = composition.attr("items")();
  for (const py::handle item : items) {
    const py::tuple pair = py::reinterpret_borrow<py::tuple>(item);
    if (!py::isinstance<py::str>(pair[0])) {
      throw py::type_error("composition: a gas is named by a str, not " + TypeName(pair[0]));
    }
    const std::string name = TextOf(pair[0]);
    gases.push_back({name, NumberArg(pair[1], "composition[" + py::repr(pair[0]).cast<std::string>() + "]")});
  }
  return gases;
}

// The model of the call; the gas database is read only for a gas the models have no data of.
std::unique_ptr<GasStateModel> ModelOf(py::handle composition, py::handle method,
                                       const std::string& units, py::handle gasesArg) {
  StateRequest request;
  request.composition = CompositionArg(composition);
  request.method = MethodArg(method);
  request.units = UnitsArg(units);
  std::optional<GasTable> table;
  auto gases = [&]() -> const GasTable& {
    if (!table) table = GasesOf(gasesArg);
    return *table;
  };
  std::unique_ptr<GasStateModel> m;
  try {
    m = std::make_unique<GasStateModel>(request, gases);
  } catch (const InputError& e) {
    throw py::value_error(e.input + ": " + e.what());
  }
  for (const std::string& n : m->notices()) {
    if (PyErr_WarnEx(PyExc_UserWarning, n.c_str(), 2) != 0) throw py::error_already_set();
  }
  return m;
}

// A number, an int, a NumPy scalar: not an array.
bool IsScalar(py::handle v) {
  return !py::isinstance<py::array>(v) && !py::isinstance<py::str>(v) &&
         !py::isinstance<py::bytes>(v) && PyNumber_Check(v.ptr()) && !PySequence_Check(v.ptr());
}

py::dict OneState(const GasStateModel& m, double T, double P, bool dewPoint) {
  if (!m.TempRefusal(T).empty()) throw py::value_error("T: " + m.TempRefusal(T));
  if (!m.PressureRefusal(P).empty()) throw py::value_error("P: " + m.PressureRefusal(P));
  const StateValues v = m.At(T, P, dewPoint);
  if (!v.error.empty()) throw py::value_error("T, P: " + v.error);
  py::dict out;
  for (int f = 0; f < kStateFields; ++f) {
    const auto field = static_cast<StateField>(f);
    if (field == StateField::kDewPointPressure && !dewPoint) continue;
    const double x = v.values[static_cast<std::size_t>(f)];
    const py::str key(StateKey(field, m.units()));
    if (field == StateField::kDewPointPressure && std::isnan(x)) {
      out[key] = py::none();
    } else {
      out[key] = x;
    }
  }
  out["phase"] = StatePhaseName(v.phase);
  if (v.range) out["gergRange"] = GergRangeName(*v.range);
  return out;
}

// An argument as a float64 array: TypeError for what holds anything but real numbers.
py::array_t<double> RealArray(py::handle v, const char* name) {
  const py::module_ np = py::module_::import("numpy");
  py::array a;
  try {
    a = np.attr("asarray")(v);
  } catch (const py::error_already_set&) {
    throw py::type_error(std::string(name) + ": a number or an array of numbers");
  }
  const char kind = a.dtype().kind();
  if (kind != 'f' && kind != 'i' && kind != 'u') {
    throw py::type_error(std::string(name) + ": a number or an array of numbers, not an array of " +
                         py::str(a.dtype()).cast<std::string>());
  }
  return np.attr("ascontiguousarray")(a, "dtype"_a = "float64").cast<py::array_t<double>>();
}

// "T[3]" or "T[1, 2]": the place of a flat index in an array of that shape.
std::string Place(const char* name, const py::array& a, py::ssize_t flat) {
  std::vector<py::ssize_t> index(static_cast<std::size_t>(a.ndim()));
  for (py::ssize_t d = a.ndim() - 1; d >= 0; --d) {
    const py::ssize_t size = a.shape(d);
    index[static_cast<std::size_t>(d)] = flat % size;
    flat /= size;
  }
  std::string text = name;
  if (index.empty()) return text;
  text += "[";
  for (std::size_t i = 0; i < index.size(); ++i) text += (i ? ", " : "") + std::to_string(index[i]);
  return text + "]";
}

void CheckEach(const py::array_t<double>& a, const char* name,
               std::string (GasStateModel::*refusal)(double) const, const GasStateModel& m) {
  const double* x = a.data();
  for (py::ssize_t i = 0; i < a.size(); ++i) {
    const std::string why = (m.*refusal)(x[i]);
    if (!why.empty()) throw py::value_error(Place(name, a, i) + ": " + why);
  }
}

int JobsArg(py::handle jobs) {
  if (jobs.is_none()) return UsableCores();
  if (!py::isinstance<py::int_>(jobs) || py::isinstance<py::bool_>(jobs)) {
    throw py::type_error("jobs: a whole number of threads, not " + TypeName(jobs));
  }
  const long long n = std::clamp(PyLong_AsLongLong(jobs.ptr()), -1LL, 1LL << 20);
  if (PyErr_Occurred()) PyErr_Clear();
  if (n < 1) throw py::value_error("jobs must be 1 or more");
  return static_cast<int>(n);
}

py::dict ManyStates(const GasStateModel& m, py::handle Targ, py::handle Parg, bool dewPoint,
                    int jobs) {
  const py::module_ np = py::module_::import("numpy");
  const py::array_t<double> T0 = RealArray(Targ, "T");
  const py::array_t<double> P0 = RealArray(Parg, "P");
  CheckEach(T0, "T", &GasStateModel::TempRefusal, m);
  CheckEach(P0, "P", &GasStateModel::PressureRefusal, m);
  py::tuple both;
  try {
    both = np.attr("broadcast_arrays")(T0, P0);
  } catch (const py::error_already_set&) {
    throw py::value_error("T and P: arrays of shapes " + py::str(T0.attr("shape")).cast<std::string>() +
                          " and " + py::str(P0.attr("shape")).cast<std::string>() +
                          " do not broadcast to one shape");
  }
  const auto T = np.attr("ascontiguousarray")(both[0]).cast<py::array_t<double>>();
  const auto P = np.attr("ascontiguousarray")(both[1]).cast<py::array_t<double>>();
  std::vector<py::ssize_t> shape(T.shape(), T.shape() + T.ndim());
  const std::int64_t n = T.size();

  StateArrays a;
  a.n = n;
  a.T = T.data();
  a.P = P.data();
  py::dict out;
  std::vector<py::array_t<double>> columns;
  for (int f = 0; f < kStateFields; ++f) {
    const auto field = static_cast<StateField>(f);
    if (field == StateField::kDewPointPressure && !dewPoint) continue;
    py::array_t<double> c(shape);
    a.out[static_cast<std::size_t>(f)] = c.mutable_data();
    out[py::str(StateKey(field, m.units()))] = c;
    columns.push_back(std::move(c));
  }
  py::array_t<std::uint8_t> phase(shape);
  a.phase = phase.mutable_data();
  out["phase"] = phase;
  out["phaseNames"] = py::make_tuple(StatePhaseName(0), StatePhaseName(1), StatePhaseName(2),
                                     StatePhaseName(kStateNoState));
  std::optional<py::array_t<std::uint8_t>> range;
  if (m.method() == thermo::PropertyMethod::kGerg2008) {
    range.emplace(shape);
    a.range = range->mutable_data();
    std::fill(a.range, a.range + n, static_cast<std::uint8_t>(thermo::GergRange::kOutside));
    out["gergRange"] = *range;
    out["gergRangeNames"] = py::make_tuple(GergRangeName(thermo::GergRange::kNormal),
                                           GergRangeName(thermo::GergRange::kExtended),
                                           GergRangeName(thermo::GergRange::kOutside));
  }
  // Block by block, each without the interpreter lock, the signals looked at between them.
  std::int64_t failed = 0, firstFailed = -1;
  std::string firstError;
  int threads = 0, asked = 0;
  for (std::int64_t first = 0; first < n; first += kPointsBetweenSignals) {
    StateArrays block = a;
    block.n = std::min(kPointsBetweenSignals, n - first);
    block.T += first;
    block.P += first;
    for (double*& c : block.out) {
      if (c != nullptr) c += first;
    }
    block.phase += first;
    if (block.range != nullptr) block.range += first;
    StateRunOutcome r;
    {
      const py::gil_scoped_release released;
      r = ComputeStates(m, block, jobs);
    }
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    if (r.failed > 0 && firstFailed < 0) {
      firstFailed = first + r.firstFailed;
      firstError = r.firstError;
    }
    failed += r.failed;
    threads = std::max(threads, r.threads);
    asked = std::max(asked, r.asked);
  }
  if (threads < asked) {
    const std::string text = "velox.state: " + std::to_string(threads) + " of " +
                             std::to_string(asked) +
                             " threads could be started; the states were computed on " +
                             std::to_string(threads);
    if (PyErr_WarnEx(PyExc_RuntimeWarning, text.c_str(), 2) != 0) throw py::error_already_set();
  }
  if (failed > 0) {
    const std::string text = "velox.state: " + std::to_string(failed) + " of " +
                             std::to_string(n) +
                             " states could not be computed (NaN, phase code 3); the first, " +
                             Place("at", T, firstFailed) + ": " + firstError;
    if (PyErr_WarnEx(PyExc_RuntimeWarning, text.c_str(), 2) != 0) throw py::error_already_set();
  }
  return out;
}

py::dict State(py::handle composition, py::handle T, py::handle P, py::handle method,
               const std::string& units, py::handle gases, bool dewPoint, py::handle jobsArg) {
  const int jobs = JobsArg(jobsArg);
  const bool scalar = IsScalar(T) && IsScalar(P);
  // The arguments' types before the model is built.
  double t = 0, p = 0;
  if (scalar) {
    t = NumberArg(T, "T");
    p = NumberArg(P, "P");
  }
  const std::unique_ptr<GasStateModel> m = ModelOf(composition, method, units, gases);
  if (scalar) return OneState(*m, t, p, dewPoint);
  return ManyStates(*m, T, P, dewPoint, jobs);
}

}  // namespace

void BindState(py::module_& m) {
  m.def("state", &State, "composition"_a, "T"_a, "P"_a, py::kw_only(),
        "method"_a = "peng-robinson", "units"_a = "us", "gases"_a = py::none(),
        "dew_point"_a = true, "jobs"_a = py::none(),
        R"(The properties of a gas at temperature T and pressure P.

``composition`` maps gas names, as the gas database writes them in any letter case
(``"methane"``, ``"CARBON DIOXIDE"``, ``"H2 SULFIDE"``; n-octane, n-nonane and n-decane
too), to amounts in percent or in fractions; they are normalised, with a UserWarning where
they sum to neither 1 nor 100. A gas the user added to the database is estimated from its
molecular weight, critical point and k (Peng-Robinson only, with a UserWarning); ``gases``
is that database: None (the one gases() finds), a path, or records as gases() gives them,
read only for such a gas. ``method`` is ``"peng-robinson"`` or ``"gerg-2008"``. T and P
are in the units ``units``: ``"us"`` (F, psia) or ``"si"`` (C, kPa absolute).

With T and P numbers the result is a dict of floats: ``temp_F``, ``pressure_psia``,
``Z``, ``density_lb_ft3``, ``molarDensity_mol_L``, ``molarMass`` [g/mol],
``enthalpy_Btu_lb``, ``entropy_Btu_lbR``, ``cp_Btu_lbR``, ``cv_Btu_lbR``, ``kv`` and
``kT`` (the isentropic volume and temperature exponents), ``speedOfSound_ft_s``,
``dewPointPressure_psia`` (the dew point at T; None above the cricondentherm), and the
strs ``phase`` (``"vapour"``, ``"liquid"``, ``"two-phase"``) and, for GERG-2008,
``gergRange`` (``"normal"``, ``"extended"``, ``"outside"`` its range of validity; its phase
tells a liquid-like from a gas-like state, not two phases). In SI
the keys are ``temp_C``, ``pressure_kPa``, ``density_kg_m3``, ``enthalpy_kJ_kg``,
``entropy_kJ_kgK``, ``cp_kJ_kgK``, ``cv_kJ_kgK``, ``speedOfSound_m_s`` and
``dewPointPressure_kPa``. Enthalpy and entropy are zero for the ideal gas at 25 C and
101.325 kPa; a Btu is the International Table Btu. These are the keys of ``velox state
--json``.

With arrays (or lists) for T or P, broadcast against each other as NumPy broadcasts, every
number is a float64 array of that shape (the dew point NaN where there is none),
``phase`` a uint8 array of codes into the tuple ``phaseNames`` (0 vapour, 1 liquid, 2
two-phase, 3 none: a state the model could not compute, whose numbers are NaN, with a
RuntimeWarning), and for GERG-2008 ``gergRange`` a uint8 array of codes into
``gergRangeNames``. The states are computed on ``jobs`` threads (None: every core) without
holding the interpreter lock, the model built once. ``dew_point=False`` leaves the dew
point out, which is the dearest part of a state below the cricondentherm.

A temperature at or below absolute zero, a pressure not above 0 raise ValueError naming
the argument (and the place in its array).

>>> import velox
>>> s = velox.state({"methane": 90, "ethane": 10}, 60, 1000)
>>> round(s["Z"], 4), s["phase"]
(0.816, 'vapour')
>>> import numpy
>>> a = velox.state({"METHANE": 1}, 15, numpy.array([101.325, 5000]), units="si",
...                 method="gerg-2008")
>>> a["Z"].round(5), a["phaseNames"][a["phase"][0]], a["gergRangeNames"][a["gergRange"][1]]
(array([0.99802, 0.90548]), 'vapour', 'normal')
)");
}

}  // namespace velox::python
