#include <pybind11/numpy.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <thread>

#include "engine/Checks.h"
#include "engine/InputRules.h"
#include "engine/Results.h"
#include "engine/SweepPoints.h"
#include "model/ErrorNames.h"
#include "python/Routines.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace velox::python {
namespace {

// The columns of a sweep as the command line's CSV has them, filled point by point.
struct Columns {
  std::vector<std::vector<double>> axes;            // one per axis
  std::vector<double> stageCount;                   // NaN where the design failed
  std::vector<std::vector<double>> results;         // kSweepResultValues
  std::vector<std::vector<double>> dischargeTemps;  // stages 1 to 5, NaN beyond the count
  std::vector<std::string> errors, warnings;

  Columns(std::size_t axisCount, std::size_t n)
      : axes(axisCount, std::vector<double>(n)),
        stageCount(n),
        results(kSweepResultValues, std::vector<double>(n)),
        dischargeTemps(CaseRecord::kStages, std::vector<double>(n)),
        errors(n),
        warnings(n) {}
};

std::string ErrorTextOf(const RunTimeError& e) {
  const std::string name = ErrorName(e.type());
  return name.empty() ? "RUN-TIME ERROR " + std::to_string(e.type()) : name;
}

// Points [begin, end) into the columns.
void ComputeRange(const SweepPoints& points, std::int64_t begin, std::int64_t end, Columns& out) {
  const double nan = std::nan("");
  const UnitSystem u = points.layout().units;
  CaseRecord rec;
  double values[2] = {0, 0};
  for (std::int64_t p = begin; p < end; ++p) {
    const auto i = static_cast<std::size_t>(p);
    const std::optional<RunTimeError> e = points.Compute(p, rec, values);
    for (std::size_t a = 0; a < out.axes.size(); ++a) out.axes[a][i] = values[a];
    if (e) {
      out.errors[i] = ErrorTextOf(*e);
      out.stageCount[i] = nan;
      for (auto& c : out.results) c[i] = nan;
      for (auto& c : out.dischargeTemps) c[i] = nan;
      continue;
    }
    out.stageCount[i] = rec.stageCount;
    const auto r = ResultValues(rec, u);
    for (std::size_t k = 0; k < r.size(); ++k) out.results[k][i] = r[k];
    for (int s = 1; s <= CaseRecord::kStages; ++s) {
      out.dischargeTemps[static_cast<std::size_t>(s - 1)][i] =
          s <= rec.stageCount ? DischargeTemp(rec, s, u) : nan;
    }
    std::string text;
    for (const CheckWarning& w : DesignChecks(rec)) {
      text += (text.empty() ? "" : "; ") + WarningText(w, u);
    }
    out.warnings[i] = std::move(text);
  }
}

py::array_t<double> Array(std::vector<double>&& v) {
  auto* held = new std::vector<double>(std::move(v));
  py::capsule owner(held, [](void* p) { delete static_cast<std::vector<double>*>(p); });
  return py::array_t<double>({static_cast<py::ssize_t>(held->size())}, held->data(), owner);
}

// The texts as an array of str objects; equal texts (most are empty or an error's name)
// share one object.
py::array Texts(const std::vector<std::string>& v) {
  py::array out(py::dtype("O"), std::vector<py::ssize_t>{static_cast<py::ssize_t>(v.size())});
  auto** cells = static_cast<PyObject**>(out.mutable_data());
  std::map<std::string, py::str> shared;
  for (std::size_t i = 0; i < v.size(); ++i) {
    auto it = shared.find(v[i]);
    if (it == shared.end()) it = shared.emplace(v[i], py::str(v[i])).first;
    // The new array holds None in every cell.
    Py_XDECREF(cells[i]);
    cells[i] = it->second.inc_ref().ptr();
  }
  return out;
}

py::dict Sweep(const PyCase& c, const py::dict& vary, py::object jobsArg, const std::string& units,
               py::handle gases, const py::kwargs& inputs) {
  const UnitSystem u = UnitsArg(units);
  int jobs = 0;
  if (jobsArg.is_none()) {
    jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  } else {
    if (!py::isinstance<py::int_>(jobsArg) || py::isinstance<py::bool_>(jobsArg)) {
      throw py::type_error("jobs: a whole number of threads, not " +
                           py::str(jobsArg.get_type().attr("__name__")).cast<std::string>());
    }
    jobs = static_cast<int>(std::clamp(PyLong_AsLongLong(jobsArg.ptr()), -1LL, 1LL << 20));
    if (PyErr_Occurred()) PyErr_Clear();
    if (jobs < 1) throw py::value_error("jobs must be 1 or more");
  }
  // Each axis as a name and three numbers, rounded to the decimals of their shortest forms.
  std::vector<SweepRange> ranges;
  for (const auto& item : vary) {
    if (!py::isinstance<py::str>(item.first)) {
      throw py::type_error("vary: an input is named by a str, not " +
                           py::str(item.first.get_type().attr("__name__")).cast<std::string>());
    }
    const std::string name = item.first.cast<std::string>();
    const py::sequence range = py::reinterpret_borrow<py::sequence>(item.second);
    if (!py::isinstance<py::sequence>(item.second) || py::isinstance<py::str>(item.second) ||
        range.size() != 3) {
      throw py::value_error(name + ": a range is (from, to, step)");
    }
    SweepRange r;
    r.name = name;
    r.from = InputNumber(range[0], name);
    r.to = InputNumber(range[1], name);
    r.step = InputNumber(range[2], name);
    r.decimals = DecimalsOfNumbers({r.from, r.to, r.step});
    ranges.push_back(std::move(r));
  }
  const SweepPlan plan(ranges, SettingsOf(inputs, u), u);
  const std::int64_t count = plan.count();
  const std::vector<SweepAxis>& axes = plan.axes();

  RunDatabase gas = CallDatabase(OptionalPath(gases));
  Prepared p = Prepare(c, gas, {});
  InputsAsTheyStand steps([&gas]() -> const GasTable& { return gas.Require(); }, p.fileGasCount);
  p.rec = plan.Base(p.rec, steps);
  WarnNotices(steps.notices());

  const SweepPoints points(p.rec, axes, ApplyProcessDefaults, u);
  const auto n = static_cast<std::size_t>(points.count());
  Columns columns(axes.size(), n);
  {
    py::gil_scoped_release released;
    const std::int64_t threads =
        std::min<std::int64_t>(jobs, std::max<std::int64_t>(1, count / 256));
    if (threads <= 1) {
      ComputeRange(points, 0, count, columns);
    } else {
      std::vector<std::thread> pool;
      for (std::int64_t t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
          ComputeRange(points, count * t / threads, count * (t + 1) / threads, columns);
        });
      }
      for (std::thread& th : pool) th.join();
    }
  }

  const SweepLayout& layout = points.layout();
  py::dict out;
  for (std::size_t a = 0; a < axes.size(); ++a) {
    out[py::str(layout.axisNames[a])] = Array(std::move(columns.axes[a]));
    if (layout.axisNames[a] == "inletFlow") {
      out["inletFlowUnits"] = Texts(std::vector<std::string>(n, layout.flowUnits));
    }
  }
  out["stageCount"] = Array(std::move(columns.stageCount));
  const std::vector<std::string> keys = ResultKeys(u);
  for (std::size_t k = 0; k < keys.size(); ++k)
    out[py::str(keys[k])] = Array(std::move(columns.results[k]));
  for (int s = 1; s <= CaseRecord::kStages; ++s) {
    out[py::str(DischargeTempKey(s, u))] =
        Array(std::move(columns.dischargeTemps[static_cast<std::size_t>(s - 1)]));
  }
  out["error"] = Texts(columns.errors);
  out["warnings"] = Texts(columns.warnings);
  return out;
}

}  // namespace

void BindSweep(py::module_& m) {
  m.def("sweep", &Sweep, "case"_a, "vary"_a, py::kw_only(), "jobs"_a = py::none(), "units"_a = "us",
        "gases"_a = py::none(),
        R"(The design of the case recomputed over a grid of one or two inputs, as
``velox sweep --csv`` computes it, into NumPy arrays named as its columns.

``vary`` maps an input of the process screen (``inletPressure``, ``inletTemp``,
``inletFlow``, ``outletPressure``, ``polytropicEff``, ``interstageTemp``) to its range
``(from, to, step)`` as ``--vary NAME=FROM:TO:STEP`` takes it, in the units ``units``; the
first input is the outer one. Points are computed on ``jobs`` threads (None: every core)
without holding the interpreter lock. Numbers are float64 arrays, NaN where a column has no
value (the stages beyond a point's stage count, every result of a point whose design
failed); ``error`` holds the error's name of a failed point and ``warnings`` the engineering
checks (arrays of str objects), empty where there are none. Other keyword arguments set inputs as for design().

>>> import velox
>>> s = velox.sweep(velox.load_case("COMPR.VX"), vary={"outletPressure": (100, 1000, 1)})
>>> len(s["outletPressure_psia"]), s["outletPressure_psia"][:3]
(901, array([100., 101., 102.]))
>>> int(s["stageCount"][0]), int(s["stageCount"][-1])
(2, 4)
)");
}

}  // namespace velox::python
