#include <pybind11/numpy.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "engine/Checks.h"
#include "engine/InputRules.h"
#include "engine/Results.h"
#include "engine/SweepPoints.h"
#include "engine/SweepRun.h"
#include "model/ErrorNames.h"
#include "python/Routines.h"
#include "python/SweepArrays.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace velox::python {
namespace {

std::string ErrorTextOf(int type) {
  const std::string name = ErrorName(type);
  return name.empty() ? "RUN-TIME ERROR " + std::to_string(type) : name;
}

// The bytes a point of a sweep takes: a float64 in each number column, and in each text
// column a reference to one of a few shared str objects; the error's type besides while the
// sweep runs.
std::size_t BytesAPoint(std::size_t axes, bool flowAxis, bool realGas) {
  const std::size_t numbers = axes + 1 + kSweepResultValues + CaseRecord::kStages +
                              (realGas ? kRealGasResultValues : 0);
  const std::size_t texts = 2 + (flowAxis ? 1 : 0);
  return 8 * numbers + sizeof(PyObject*) * texts + sizeof(std::int16_t);
}

// The columns of a sweep as the command line's CSV has them, made at their final size before
// the points and filled in place by the threads that compute them. The warnings' texts (few
// points have any) are made into str objects by the calling thread as the chunks come in.
// Made, used after the points and destroyed with the interpreter lock held.
class ArraySink : public SweepSink {
 public:
  ArraySink(const SweepLayout& layout, std::int64_t n) : n_(n), units_(layout.units) {
    for (std::size_t a = 0; a < layout.axisNames.size(); ++a) Column(layout.axisNames[a], axes_);
    Column("stageCount", single_);
    for (const std::string& key : ResultKeys(units_)) Column(key, results_);
    for (int s = 1; s <= CaseRecord::kStages; ++s) Column(DischargeTempKey(s, units_), temps_);
    if (layout.realGas) {
      for (const std::string& key : RealGasResultKeys(units_)) Column(key, realGas_);
    }
    errorCells_ = Texts(errorArray_);
    warningCells_ = Texts(warningArray_);
    errors_.assign(static_cast<std::size_t>(n), 0);
    stageCount_ = single_[0];
  }

  void Start(int, int, int slots) override {
    slotWarnings_.resize(static_cast<std::size_t>(slots));
  }
  void Point(int slot, const SweepPoint& p) override {
    const std::int64_t i = p.index;
    for (std::size_t a = 0; a < axes_.size(); ++a) axes_[a][i] = p.axisValues[a];
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (p.error != nullptr) {
      errors_[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(p.error->type());
      stageCount_[i] = nan;
      for (double* c : results_) c[i] = nan;
      for (double* c : temps_) c[i] = nan;
      for (double* c : realGas_) c[i] = nan;
      return;
    }
    const CaseRecord& rec = *p.rec;
    stageCount_[i] = rec.stageCount;
    const auto r = ResultValues(rec, units_);
    for (std::size_t k = 0; k < r.size(); ++k) results_[k][i] = r[k];
    for (int s = 1; s <= CaseRecord::kStages; ++s) {
      temps_[static_cast<std::size_t>(s - 1)][i] =
          s <= rec.stageCount ? DischargeTemp(rec, s, units_) : nan;
    }
    std::vector<CheckWarning> checks = DesignChecks(rec);
    if (p.realGas != nullptr) {
      const auto v = RealGasResultValues(*p.realGas, units_);
      for (std::size_t k = 0; k < v.size(); ++k) realGas_[k][i] = v[k];
      const std::vector<CheckWarning> more = RealGasPointChecks(rec, *p.realGas);
      checks.insert(checks.end(), more.begin(), more.end());
    }
    if (checks.empty()) return;
    std::string text;
    for (const CheckWarning& w : checks) text += (text.empty() ? "" : "; ") + WarningText(w, units_);
    slotWarnings_[static_cast<std::size_t>(slot)].emplace_back(i, std::move(text));
  }
  bool Chunk(int slot, std::int64_t, std::int64_t) override {
    auto& w = slotWarnings_[static_cast<std::size_t>(slot)];
    for (auto& e : w) pending_.push_back(std::move(e));
    w.clear();
    return true;
  }
  // Every 20 ms: the signals (Ctrl-C), and the warnings so far into str objects.
  bool Cancelled() override {
    if (!signals_.Due()) return false;
    const py::gil_scoped_acquire hold;
    TakeWarnings();
    return signals_.Raised();
  }

  // Raises the exception of a signal handler that ended the sweep (KeyboardInterrupt).
  void RaiseIfInterrupted() { signals_.RaiseIfRaised(); }

  // The columns, named as the command line's CSV names them.
  py::dict Columns(const SweepLayout& layout) {
    TakeWarnings();
    const py::str none("");
    for (std::int64_t i = 0; i < n_; ++i) {
      if (warningCells_[i] == nullptr || warningCells_[i] == Py_None) SetCell(warningCells_, i, none);
    }
    std::map<std::int16_t, py::str> names;
    names.emplace(0, none);
    for (std::int64_t i = 0; i < n_; ++i) {
      const std::int16_t type = errors_[static_cast<std::size_t>(i)];
      auto it = names.find(type);
      if (it == names.end()) it = names.emplace(type, py::str(ErrorTextOf(type))).first;
      SetCell(errorCells_, i, it->second);
    }
    std::vector<std::int16_t>().swap(errors_);
    py::dict out;
    std::size_t column = 0;
    for (std::size_t a = 0; a < layout.axisNames.size(); ++a) {
      out[py::str(layout.axisNames[a])] = arrays_[column++];
      if (layout.axisNames[a] == "inletFlow") {
        py::array units = ObjectArray(n_);
        auto** cells = static_cast<PyObject**>(units.mutable_data());
        const py::str name(layout.flowUnits);
        for (std::int64_t i = 0; i < n_; ++i) SetCell(cells, i, name);
        out["inletFlowUnits"] = units;
      }
    }
    for (; column < arrays_.size(); ++column) out[py::str(names_[column])] = arrays_[column];
    out["error"] = errorArray_;
    out["warnings"] = warningArray_;
    return out;
  }

 private:
  void Column(const std::string& name, std::vector<double*>& into) {
    py::array_t<double> a(static_cast<py::ssize_t>(n_));
    into.push_back(a.mutable_data());
    arrays_.push_back(std::move(a));
    names_.push_back(name);
  }
  PyObject** Texts(py::array& into) {
    into = ObjectArray(n_);
    return static_cast<PyObject**>(into.mutable_data());
  }
  void TakeWarnings() {
    for (auto& [i, text] : pending_) SetCell(warningCells_, i, py::str(text));
    pending_.clear();
  }

  std::int64_t n_;
  UnitSystem units_;
  std::vector<py::array_t<double>> arrays_;
  std::vector<std::string> names_;
  std::vector<double*> axes_, single_, results_, temps_, realGas_;
  double* stageCount_ = nullptr;
  py::array errorArray_, warningArray_;
  PyObject** errorCells_ = nullptr;
  PyObject** warningCells_ = nullptr;
  std::vector<std::int16_t> errors_;  // the error's type of each point; 0: none
  std::vector<std::vector<std::pair<std::int64_t, std::string>>> slotWarnings_;
  std::vector<std::pair<std::int64_t, std::string>> pending_;
  SignalCheck signals_;
};

py::dict Sweep(const PyCase& c, const py::dict& vary, py::object jobsArg, const std::string& units,
               py::handle gases, py::handle method, py::handle path, const py::kwargs& inputs) {
  const UnitSystem u = UnitsArg(units);
  const RealGasOptions realGas = RealGasArgs(method, path);
  int jobs = 0;
  if (jobsArg.is_none()) {
    jobs = UsableCores();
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
  const SweepPlan plan(ranges, SettingsOf(inputs, u), u, realGas);
  const std::vector<SweepAxis>& axes = plan.axes();

  RunDatabase gas = CallDatabase(OptionalPath(gases));
  Prepared p = Prepare(c, gas, {});
  InputsAsTheyStand steps([&gas]() -> const GasTable& { return gas.Require(); }, p.fileGasCount);
  p.rec = plan.Base(p.rec, steps);
  WarnNotices(steps.notices());
  // One model of the gas for every point and thread; its estimated gases said once.
  const std::optional<RealGasModel> model = plan.RealGasModelFor(p.rec, gas.TableOrEmpty());
  if (model) {
    RealGasDesign none;
    none.modelName = model->model->Name();
    none.estimated = model->estimated;
    std::vector<std::string> texts;
    for (const CheckWarning& w : RealGasChecks(p.rec, none, *model->model)) {
      texts.push_back(WarningText(w, u));
    }
    WarnTexts(texts);
  }

  const SweepPoints points(p.rec, axes, ApplyProcessDefaults, u, model ? &*model : nullptr);
  const SweepLayout& layout = points.layout();
  const std::int64_t n = points.count();
  bool flowAxis = false;
  for (const std::string& name : layout.axisNames) flowAxis = flowAxis || name == "inletFlow";
  NeedMemoryFor(n, BytesAPoint(axes.size(), flowAxis, layout.realGas));
  ArraySink sink(layout, n);
  SweepRunOptions options;
  options.jobs = jobs;
  SweepRunOutcome outcome;
  {
    const py::gil_scoped_release released;
    outcome = RunSweepPoints(points, sink, options);
  }
  sink.RaiseIfInterrupted();
  WarnThreadsStarted("velox.sweep", outcome);
  return sink.Columns(layout);
}

}  // namespace

void BindSweep(py::module_& m) {
  m.def("sweep", &Sweep, "case"_a, "vary"_a, py::kw_only(), "jobs"_a = py::none(), "units"_a = "us",
        "gases"_a = py::none(), "method"_a = py::none(), "path"_a = py::none(),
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

``method`` and ``path`` as for design(): with a real-gas method every point is also computed
along the path, on one model of the case's gas shared by every thread, and the columns add
``realGas_totalHead_ft``, ``realGas_totalGasHP_hp`` and each stage's
``stageN_realGas_dischargeTemp_F`` and ``stageN_realGas_head_ft`` (12 more float64 columns,
96 bytes a point); the estimated gases are said once as a UserWarning.

The arrays are made at their final size before the first point and filled in place: 8 bytes a
point in each column (the texts are references to one str object per distinct text), 114
bytes a point for one axis, at most 130 for two with the flow among them; a point with
warnings holds their text besides. A sweep whose arrays would not fit in the memory this
process can have (the system's available memory, its address-space limit) raises MemoryError
before it starts, naming the bytes needed. Ctrl-C (KeyboardInterrupt) stops a sweep within a
fraction of a second. Threads that cannot be started are done without, with a
RuntimeWarning that says on how many the points were computed.

>>> import velox
>>> s = velox.sweep(velox.load_case("COMPR.VX"), vary={"outletPressure": (100, 1000, 1)})
>>> len(s["outletPressure_psia"]), s["outletPressure_psia"][:3]
(901, array([100., 101., 102.]))
>>> int(s["stageCount"][0]), int(s["stageCount"][-1])
(2, 4)
>>> r = velox.sweep(velox.load_case("COMPR.VX"), vary={"outletPressure": (60, 140, 20)},
...                 method="peng-robinson")
>>> len(r["realGas_totalHead_ft"]), bool((r["realGas_totalHead_ft"] > 0).all())
(5, True)
)");
}

}  // namespace velox::python
