// velox.Map, velox.operating_point, velox.speed_for and velox.map_sweep: the engine's map run
// (engine/MapRun.h) for scripts. A point is the dict of the command line's `velox map --json`;
// a sweep gives NumPy arrays, computed on every core without the interpreter lock. A map is
// drawn by Map.plot as `velox map -o` and `--plot` draw it, and made from a case's
// performance curve by Map.from_case as `velox map --from-case` makes it.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/CaseSettings.h"
#include "engine/FileNames.h"
#include "engine/GasFile.h"
#include "engine/MapFile.h"
#include "engine/MapFromCase.h"
#include "engine/MapPlot.h"
#include "engine/MapRun.h"
#include "engine/ReportFiles.h"
#include "engine/RoutineRun.h"
#include "engine/SweepRun.h"
#include "engine/VectorPlot.h"
#include "files/Files.h"
#include "format/Letters.h"
#include "model/FaultPlace.h"
#include "python/Bindings.h"
#include "python/Convert.h"
#include "python/Routines.h"
#include "python/SweepArrays.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace velox::python {
namespace {

// A map as the module holds it: the file, and its run for each method and path asked for
// (built once: a real-gas model is built when it is first asked for).
class PyMap {
 public:
  explicit PyMap(MapFile file) : file_(std::move(file)) {}
  // Moved, never copied: its runs are its own.
  PyMap(const PyMap&) = delete;
  PyMap& operator=(const PyMap&) = delete;
  PyMap(PyMap&&) = default;
  PyMap& operator=(PyMap&&) = default;
  const MapFile& file() const { return file_; }
  const MapRun& Run(const MapMethod& m) {
    for (const auto& r : runs_) {
      if (r.first.method == m.method && r.first.path == m.path) return *r.second;
    }
    runs_.emplace_back(m, std::make_unique<MapRun>(file_, m));
    return *runs_.back().second;
  }

 private:
  MapFile file_;
  std::vector<std::pair<MapMethod, std::unique_ptr<MapRun>>> runs_;
};

UnitSystem MapUnitsArg(const std::string& units) {
  const std::optional<UnitSystem> u = UnitSystemNamed(units);
  if (!u) throw py::value_error("units: \"us\" or \"si\", not \"" + units + "\"");
  return *u;
}

MapMethod MethodArg(const std::string& method, const std::optional<std::string>& path) {
  return MapMethod{method, path.value_or("")};
}

// The keyword of an input the engine names.
std::string KeywordOf(const std::string& input) {
  if (input == "massFlow") return "mass_flow";
  if (input == "dischargePressure") return "discharge_pressure";
  if (input == "suctionPressure") return "suction_pressure";
  if (input == "suctionTemp") return "suction_temp";
  if (input == "controlMargin") return "control_margin";
  return input;
}

// Runs `f`, the engine's refusals as ValueError naming the keyword.
template <typename F>
auto Refused(F f) -> decltype(f()) {
  try {
    return f();
  } catch (const MapFileError& e) {
    throw py::value_error(e.what());
  } catch (const MapError& e) {
    throw py::value_error(e.what);
  } catch (const InputError& e) {
    const std::string what = e.what();
    const std::string kw = KeywordOf(e.input);
    throw py::value_error(what.rfind(e.input, 0) == 0 ? kw + what.substr(e.input.size()) : kw + ": " + what);
  }
}

PyMap MapOf(py::handle source) {
  if (py::isinstance<py::dict>(source)) {
    const nlohmann::ordered_json j = FromPython(source);
    return Refused([&] { return PyMap(MapFromJson(j)); });
  }
  const std::string path = PathText(source);
  return Refused([&] { return PyMap(ReadMapFile(path)); });
}

struct PointArgs {
  MapInputs in;
  int given = 0;
  std::vector<MapSweepInput> inputs;  // those given, as a sweep names them
};

PointArgs ArgsOf(py::handle speed, py::handle flow, py::handle massFlow, py::handle dischargeP,
                 py::handle suctionP, py::handle suctionT, py::handle margin) {
  PointArgs a;
  if (!speed.is_none()) {
    a.in.speed = NumberArg(speed, "speed");
    a.inputs.push_back(MapSweepInput::kSpeed);
  }
  const struct {
    py::handle v;
    OperatingInput g;
    MapSweepInput input;
    const char* name;
  } inputs[] = {{flow, OperatingInput::kInletFlow, MapSweepInput::kFlow, "flow"},
                {massFlow, OperatingInput::kMassFlow, MapSweepInput::kMassFlow, "mass_flow"},
                {dischargeP, OperatingInput::kDischargePressure, MapSweepInput::kDischargePressure,
                 "discharge_pressure"}};
  for (const auto& i : inputs) {
    if (i.v.is_none()) continue;
    ++a.given;
    if (a.given == 1) {
      a.in.given = i.g;
      a.in.value = NumberArg(i.v, i.name);
    }
    a.inputs.push_back(i.input);
  }
  if (!suctionP.is_none()) {
    a.in.suctionP = NumberArg(suctionP, "suction_pressure");
    a.inputs.push_back(MapSweepInput::kSuctionPressure);
  }
  if (!suctionT.is_none()) {
    a.in.suctionT = NumberArg(suctionT, "suction_temp");
    a.inputs.push_back(MapSweepInput::kSuctionTemp);
  }
  if (!margin.is_none()) a.in.controlMargin = NumberArg(margin, "control_margin");
  return a;
}

// The bytes a point of a map sweep takes: a float64 in each number column, a bool for onMap,
// a reference in each of the two text columns (one shared str object per set of warnings) and
// the warnings' bits while the sweep runs.
constexpr std::size_t kMapSweepBytesAPoint = 8 * kMapPointValues + 1 + 2 * sizeof(PyObject*) + 1;

// The columns of a map sweep, made at their final size before the points and filled in place
// by the threads that compute them; the errors' texts (of the points that failed) are made into
// str objects by the calling thread as the chunks come in, the warnings' codes after the
// points. Made, used after the points and destroyed with the interpreter lock held.
class ArraySink final : public MapSweepSink {
 public:
  ArraySink(const MapSweepPlan& plan, UnitSystem u) : plan_(plan), n_(plan.count()), units_(u) {
    for (std::size_t k = 0; k < kMapPointValues; ++k) {
      py::array_t<double> a(static_cast<py::ssize_t>(n_));
      columns_[k] = a.mutable_data();
      arrays_.push_back(std::move(a));
    }
    onMapArray_ = py::array_t<bool>(static_cast<py::ssize_t>(n_));
    onMap_ = onMapArray_.mutable_data();
    errorArray_ = ObjectArray(n_);
    errorCells_ = static_cast<PyObject**>(errorArray_.mutable_data());
    warningArray_ = ObjectArray(n_);
    warningCells_ = static_cast<PyObject**>(warningArray_.mutable_data());
    bits_.assign(static_cast<std::size_t>(n_), 0);
  }
  void Start(int, int, int slots) override { slotErrors_.resize(static_cast<std::size_t>(slots)); }
  void Point(int slot, const MapSweepPoint& p) override {
    const std::int64_t i = p.index;
    if (p.point == nullptr) {
      // A point that failed keeps its inputs, those of its axes and of the call.
      const double nan = std::numeric_limits<double>::quiet_NaN();
      for (double* c : columns_) c[i] = nan;
      double values[2];
      const MapInputs in = plan_.InputsOf(i, values);
      columns_[0][i] = in.speed;
      if (in.given == OperatingInput::kInletFlow) columns_[1][i] = in.value;
      if (in.given == OperatingInput::kMassFlow) columns_[2][i] = in.value;
      if (in.given == OperatingInput::kDischargePressure) columns_[5][i] = in.value;
      onMap_[i] = false;
      slotErrors_[static_cast<std::size_t>(slot)].emplace_back(i, *p.error);
      return;
    }
    double v[kMapPointValues];
    MapPointValues(*p.point, *p.suction, units_, v);
    for (std::size_t k = 0; k < kMapPointValues; ++k) columns_[k][i] = v[k];
    onMap_[i] = p.point->onMap;
    bits_[static_cast<std::size_t>(i)] = p.point->warnings.bits;
  }
  bool Chunk(int slot, std::int64_t, std::int64_t) override {
    auto& e = slotErrors_[static_cast<std::size_t>(slot)];
    for (auto& x : e) pending_.push_back(std::move(x));
    e.clear();
    return true;
  }
  // Every 20 ms: the signals (Ctrl-C), and the errors so far into str objects.
  bool Cancelled() override {
    if (!signals_.Due()) return false;
    const py::gil_scoped_acquire hold;
    TakeErrors();
    return signals_.Raised();
  }
  void RaiseIfInterrupted() { signals_.RaiseIfRaised(); }

  py::dict Columns() {
    TakeErrors();
    const py::str empty("");
    std::map<std::uint8_t, py::str> codes;
    for (std::int64_t i = 0; i < n_; ++i) {
      if (errorCells_[i] == nullptr || errorCells_[i] == Py_None) SetCell(errorCells_, i, empty);
      const std::uint8_t b = bits_[static_cast<std::size_t>(i)];
      auto it = codes.find(b);
      if (it == codes.end()) {
        std::string text;
        for (std::uint8_t bit = 1; bit != 0 && bit <= 16; bit = static_cast<std::uint8_t>(bit << 1)) {
          if ((b & bit) != 0) text += (text.empty() ? "" : ";") + std::string(MapWarningCode(static_cast<MapWarning>(bit)));
        }
        it = codes.emplace(b, py::str(text)).first;
      }
      SetCell(warningCells_, i, it->second);
    }
    std::vector<std::uint8_t>().swap(bits_);
    py::dict out;
    const std::vector<std::string> keys = MapPointKeys(units_);
    for (std::size_t k = 0; k < kMapPointValues; ++k) out[py::str(keys[k])] = arrays_[k];
    out["onMap"] = onMapArray_;
    out["warnings"] = warningArray_;
    out["error"] = errorArray_;
    return out;
  }

 private:
  void TakeErrors() {
    for (auto& [i, text] : pending_) SetCell(errorCells_, i, py::str(text));
    pending_.clear();
  }

  const MapSweepPlan& plan_;
  std::int64_t n_;
  UnitSystem units_;
  std::vector<py::array_t<double>> arrays_;
  double* columns_[kMapPointValues] = {};
  py::array_t<bool> onMapArray_;
  bool* onMap_ = nullptr;
  py::array errorArray_, warningArray_;
  PyObject** errorCells_ = nullptr;
  PyObject** warningCells_ = nullptr;
  std::vector<std::uint8_t> bits_;
  std::vector<std::vector<std::pair<std::int64_t, std::string>>> slotErrors_;
  std::vector<std::pair<std::int64_t, std::string>> pending_;
  SignalCheck signals_;
};

constexpr const char* kMapDoc = R"(A compressor map, read from a map file (JSON or CSV) or a dict.

The dict has the keys of the JSON form: the suction conditions and the gas, and the
speed lines of actual inlet flow, polytropic head and efficiency, each key naming its
unit (velox(1) describes them). ValueError names the place of a fault.

>>> m = velox.Map("ngmap.json")
>>> [line["speed_rpm"] for line in m.lines()]
[8000.0, 9000.0, 10000.0]
>>> m.conditions["suctionPressure_psia"], round(m.conditions["Z"], 4)
(400.0, 0.9309)
>>> velox.Map({"suctionPressure_psia": 400, "suctionTemp_F": 80, "molecularWeight": 18,
...            "k": 1.28, "lines": [{"speed_rpm": 9000, "flow_ICFM": [2000, 1800],
...            "head_ft": [25000, 20000], "efficiency_percent": [78, 80]}]})
Traceback (most recent call last):
...
ValueError: lines[0].flow_ICFM[1]: the flows of a line must rise, from the surge end on
)";

constexpr const char* kPointDoc = R"(The operating point of a map at a speed and one of flow
(actual inlet: ICFM, m3/h), mass_flow (lb/min, kg/s) or discharge_pressure (psia, kPa),
in the units of `units`; the suction at the map's conditions unless suction_pressure or
suction_temp (F, C) are given. method: "standard" (the default), "peng-robinson" or
"gerg-2008"; path: "schultz" (the default of a real-gas method) or "multistep".

The dict has the keys of `velox map --speed N --flow Q --json`.

>>> p = velox.operating_point("ngmap.json", speed=9500, flow=3000)
>>> round(p["dischargePressure_psia"], 1), round(p["surgeMargin_percent"], 1)
(729.1, 24.0)
>>> [w["code"] for w in velox.operating_point("ngmap.json", speed=9500, flow=2400)["warnings"]]
['near-surge']
>>> round(velox.operating_point("ngmap.json", speed=9500, flow=3000,
...                             method="peng-robinson")["dischargeTemp_F"], 1)
175.7
)";

constexpr const char* kSpeedForDoc = R"(The speed at which a map meets a flow and a discharge
pressure, with its operating point: the dict of velox.operating_point.

>>> round(velox.speed_for("ngmap.json", flow=3000, discharge_pressure=700)["speed_rpm"])
9197
)";

constexpr const char* kSweepDoc = R"(Operating points of a map over one or two ranges of
its operating inputs, on every core: vary maps speed, flow, mass_flow,
discharge_pressure, suction_pressure or suction_temp to (FROM, TO, STEP), the first
outermost; the other inputs as velox.operating_point takes them. A dict of NumPy arrays
under the keys of velox.operating_point (NaN where a point has no value), onMap and
warnings (the codes of each point, ';' between) and error (the error of a point that
failed, or '').

The arrays are made at their final size before the first point and filled in place: 8 bytes a
point in each of the 13 number columns, 1 for onMap and a reference in each of warnings and
error (one shared str object for each set of warnings; a point that failed holds its error's
text besides): 122 bytes a point. A sweep whose arrays would not fit in the memory this
process can have raises MemoryError before it starts, naming the bytes needed; memory that
runs out during the sweep raises MemoryError too. Ctrl-C (KeyboardInterrupt) stops a sweep
between chunks. Threads that cannot be started are done without, with a RuntimeWarning that
says on how many the points were computed.

>>> s = velox.map_sweep("ngmap.json", vary={"speed": (8000, 10000, 500)}, flow=3000)
>>> s["speed_rpm"].tolist()
[8000.0, 8500.0, 9000.0, 9500.0, 10000.0]
>>> [round(x) for x in s["dischargePressure_psia"]]
[597, 638, 682, 729, 780]
)";

constexpr const char* kPlotDoc = R"(The map as a picture, as ``velox map -o`` saves it: the head and efficiency
lines against actual inlet flow, one per speed, the surge and stonewall lines and, when
asked, the operating point. ``format`` "png", "svg" or "pdf" (None: by the name of
``path``, .svg and .pdf, else PNG), of ``size`` (width, height: pixels, points for PDF, 64 to
8192 each; 800 x 800 by default); or "braille", the text ``velox map --plot`` draws on a
terminal (without colour), ``size`` its text cells (100 x 40 by default; 1 to 1000 each,
the map drawn at least 40 x 20).
The point is ``point``, a dict of velox.operating_point or velox.speed_for on this map, or
the keywords of velox.operating_point (speed and one of flow, mass_flow and
discharge_pressure; ``compression_path`` is its ``path``). Axes and point in the units of
``units``. Written to ``path`` (replaced safely; never a case file or VELOX4.DTA) and None
returned, or returned: bytes, a str for SVG and braille.

>>> m = velox.Map("ngmap.json")
>>> m.plot()[:8]
b'\x89PNG\r\n\x1a\n'
>>> m.plot("map.svg", speed=9500, flow=3000)
>>> "<svg" in open("map.svg").read()
True
>>> text = m.plot(format="braille", size=(60, 24), point=velox.operating_point(m, speed=9500, flow=3000))
>>> len(text.splitlines()), "Operating point: 9500 rpm" in text
(24, True)
)";

constexpr const char* kFromCaseDoc = R"(The map of a case's performance curve, as
``velox map --from-case`` makes it: the case is taken through Performance Analysis, the
design curve becomes the line at the design speed and, when the actual speed differs, the
converted curve the line at the actual speed (the heads scaled with the square of the speed
ratio, the flows kept); every point has the polytropic ``efficiency`` [%] given (the curve
gives none). The map's conditions are the design column's; it names no gas, so its points
are those of the standard method. A case without a curve raises ValueError.

>>> m = velox.Map.from_case(velox.load_case("SPEED.VX"), efficiency=78)
>>> [(line["speed_rpm"], round(line["head_ft"][0], 1)) for line in m.lines()]
[(6000.0, 54348.7), (6600.0, 65761.9)]
)";

// A file named for a picture is never a case file or the gas database.
void RefuseDataFilePath(const std::string& path) {
  const std::string base = UpperAscii(BaseName(path));
  const std::string ext = kCaseFileExt;
  if (base == kGasFileName) throw py::value_error(path + " names the gas database");
  if (base.size() >= ext.size() && base.compare(base.size() - ext.size(), ext.size(), ext) == 0) {
    throw py::value_error(path + " names a case file; a case file is written only by save_case");
  }
}

// size: None or (width, height) of whole numbers, each lo to hi.
std::optional<std::pair<int, int>> PlotSizeArg(py::handle value, int lo, int hi) {
  if (value.is_none()) return std::nullopt;
  auto bad = [] { return py::type_error("size: a (width, height) pair of int, or None"); };
  if (!py::isinstance<py::sequence>(value) || py::isinstance<py::str>(value)) throw bad();
  const py::sequence seq = py::reinterpret_borrow<py::sequence>(value);
  if (seq.size() != 2) throw bad();
  int sides[2];
  for (std::size_t i = 0; i < 2; ++i) {
    const py::object v = seq[i];
    if (!py::isinstance<py::int_>(v) || py::isinstance<py::bool_>(v)) throw bad();
    const long long n = v.cast<long long>();
    if (n < lo || n > hi) {
      throw py::value_error("size: each side " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " +
                            std::to_string(n));
    }
    sides[i] = static_cast<int>(n);
  }
  return std::pair<int, int>(sides[0], sides[1]);
}

// A number of a point's dict under one of its keys (the units in the key); NaN for None.
double PointNumber(const py::dict& d, std::initializer_list<const char*> keys, const char* what) {
  for (const char* k : keys) {
    if (!d.contains(k)) continue;
    const py::object v = d[k];
    if (v.is_none()) return std::numeric_limits<double>::quiet_NaN();
    return NumberArg(v, std::string("point[\"") + k + "\"]");
  }
  throw py::value_error(std::string("point: no ") + what + ": a dict of velox.operating_point is needed");
}

// The operating point of a dict of velox.operating_point, as the picture draws it: its speed,
// inlet flow, head and efficiency.
OperatingPoint PointOfDict(const py::dict& d) {
  const bool si = d.contains("units") && py::str(d["units"]).cast<std::string>() == "SI";
  const UnitSystem u = si ? UnitSystem::kSi : UnitSystem::kUs;
  OperatingPoint p;
  p.speed = PointNumber(d, {"speed_rpm"}, "speed_rpm");
  // Through US units, as the map run reads its inputs.
  const double flow = PointNumber(d, {si ? "inletFlow_m3_h" : "inletFlow_ICFM"}, "inlet flow");
  p.inletFlow = FromUnits(Quantity::kInletFlow, u, flow) * kCubicMetresPerCubicFoot / 60;
  const double head = PointNumber(d, {si ? "head_kJ_kg" : "head_ft"}, "head");
  p.head = FromUnits(Quantity::kHead, u, head) * kMetresPerFoot * kStandardGravity;
  p.eff = PointNumber(d, {"polytropicEff_percent"}, "polytropicEff_percent") / 100;
  p.onMap = std::isfinite(p.head);
  return p;
}

const char* AxisName(const std::string& keyword) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"speed", "speed"},
      {"flow", "flow"},
      {"mass_flow", "massFlow"},
      {"discharge_pressure", "dischargePressure"},
      {"suction_pressure", "suctionPressure"},
      {"suction_temp", "suctionTemp"}};
  for (const auto& [kw, name] : kNames) {
    if (keyword == kw) return name;
  }
  return nullptr;
}

}  // namespace

void BindMaps(py::module_& m) {
  py::class_<PyMap>(m, "Map", kMapDoc)
      .def(py::init([](py::handle source) { return MapOf(source); }), "source"_a)
      .def_property_readonly("title", [](const PyMap& p) { return p.file().title; })
      .def_property_readonly("conditions",
                             [](const PyMap& p) {
                               const MapConditions& c = p.file().data.conditions;
                               py::dict d;
                               d["suctionPressure_psia"] = c.P / kKpaPerPsi;
                               d["suctionTemp_F"] = std::round((c.T * 1.8 - 459.67) * 1e10) / 1e10;
                               d["molecularWeight"] = c.molarMass;
                               d["Z"] = c.Z;
                               d["k"] = c.k;
                               py::dict gas;
                               for (const auto& part : p.file().gas) gas[py::str(part.name)] = part.x * 100;
                               d["gas"] = gas;
                               d["controlMargin_percent"] = p.file().controlMargin;
                               return d;
                             })
      .def(
          "lines",
          [](const PyMap& p, const std::string& units) { return ToPython(MapLinesJson(p.file(), MapUnitsArg(units))); },
          py::kw_only(), "units"_a = "us",
          "The speed lines as dicts, in the units of `units`.\n\n>>> velox.Map(\"ngmap.json\").lines()[0][\"points\"]\n5\n")
      .def_static(
          "from_case",
          [](const PyCase& c, py::handle efficiency) {
            const double eff = NumberArg(efficiency, "efficiency");
            RunDatabase gas = CallDatabase(std::nullopt);
            LoadedCase held = Prepare(c, gas, {});
            if (!HoldsCurve(held.rec, Routine::kPerformanceAnalysis)) {
              throw py::value_error("no performance curve in the case");
            }
            const RoutineRun run = RunRoutine(Routine::kPerformanceAnalysis, std::move(held), gas, {});
            WarnNotices(run.notices);
            return Refused([&] { return PyMap(MapFromCase(run.rec, eff)); });
          },
          kFromCaseDoc, "case"_a, py::kw_only(), "efficiency"_a)
      .def(
          "plot",
          [](PyMap& pm, py::handle path, py::handle point, py::handle speed, py::handle flow, py::handle mass_flow,
             py::handle discharge_pressure, py::handle suction_pressure, py::handle suction_temp,
             py::handle control_margin, const std::optional<std::string>& formatName, py::handle size,
             const std::string& units, const std::string& method, const std::optional<std::string>& compressionPath) {
            const UnitSystem u = MapUnitsArg(units);
            const bool braille = formatName && *formatName == "braille";
            VectorFormat format = VectorFormat::kPng;
            if (formatName && !braille) {
              if (*formatName == "svg") format = VectorFormat::kSvg;
              else if (*formatName == "pdf") format = VectorFormat::kPdf;
              else if (*formatName != "png") {
                throw py::value_error("format must be \"png\", \"svg\", \"pdf\" or \"braille\", not \"" +
                                      *formatName + "\"");
              }
            } else if (!formatName && !path.is_none()) {
              format = PictureFormatOfName(PathText(path));
            }
            const std::optional<std::pair<int, int>> sides =
                braille ? PlotSizeArg(size, 1, 1000) : PlotSizeArg(size, kPlotPictureMinSide, kPlotPictureMaxSide);
            if (!path.is_none()) RefuseDataFilePath(PathText(path));
            const PointArgs a = ArgsOf(speed, flow, mass_flow, discharge_pressure, suction_pressure, suction_temp,
                                       control_margin);
            const bool keywords = !speed.is_none() || a.given > 0;
            if (!point.is_none() && keywords) {
              throw py::type_error("plot: the point is `point` or the keywords of operating_point, not both");
            }
            std::optional<OperatingPoint> p;
            if (!point.is_none()) {
              if (!py::isinstance<py::dict>(point)) throw py::type_error("point: a dict of velox.operating_point");
              p = PointOfDict(py::reinterpret_borrow<py::dict>(point));
            } else if (keywords) {
              if (speed.is_none()) throw py::type_error("plot: speed is needed for an operating point");
              if (a.given != 1) {
                throw py::type_error("plot: one of flow, mass_flow and discharge_pressure is needed");
              }
              p = Refused([&] {
                const MapRun& run = pm.Run(MethodArg(method, compressionPath));
                return run.PointOf(run.Request(a.in, u), u);
              });
            }
            const MapRun& run = Refused([&]() -> const MapRun& { return pm.Run(MapMethod{}); });
            MapLabels labels = DefaultMapLabels(run.map(), u);
            if (!pm.file().title.empty()) labels.title = pm.file().title;
            const OperatingPoint* at = p ? &*p : nullptr;
            std::string bytes;
            if (braille) {
              const std::pair<int, int> cells = sides.value_or(std::pair<int, int>(100, 40));
              bytes = MapBrailleText(run.map(), at, cells.first, cells.second, false, u, &labels);
            } else {
              MapPictureSize ps;
              if (sides) ps = {sides->first, sides->second};
              bytes = MapPictureBytes(run.map(), at, format, ps, u, &labels);
            }
            if (path.is_none()) {
              if (braille || format == VectorFormat::kSvg) return py::object(py::str(bytes));
              return py::object(py::bytes(bytes));
            }
            ReplaceFileSafely(PathText(path), bytes, kPlacePlot);
            return py::object(py::none());
          },
          kPlotDoc, "path"_a = py::none(), py::kw_only(), "point"_a = py::none(), "speed"_a = py::none(),
          "flow"_a = py::none(), "mass_flow"_a = py::none(), "discharge_pressure"_a = py::none(),
          "suction_pressure"_a = py::none(), "suction_temp"_a = py::none(), "control_margin"_a = py::none(),
          "format"_a = py::none(), "size"_a = py::none(), "units"_a = "us", "method"_a = "standard",
          "compression_path"_a = py::none());

  auto mapArg = [](py::handle map) -> PyMap* {
    if (py::isinstance<PyMap>(map)) return &map.cast<PyMap&>();
    return nullptr;
  };

  m.def(
      "operating_point",
      [mapArg](py::handle map, py::handle speed, py::handle flow, py::handle mass_flow, py::handle discharge_pressure,
               py::handle suction_pressure, py::handle suction_temp, py::handle control_margin,
               const std::string& units, const std::string& method, const std::optional<std::string>& path) {
        std::optional<PyMap> own;
        PyMap* pm = mapArg(map);
        if (pm == nullptr) pm = &own.emplace(MapOf(map));
        const PointArgs a = ArgsOf(speed, flow, mass_flow, discharge_pressure, suction_pressure, suction_temp,
                                   control_margin);
        if (speed.is_none()) throw py::type_error("operating_point: speed is needed");
        if (a.given != 1) {
          throw py::type_error("operating_point: one of flow, mass_flow and discharge_pressure is needed");
        }
        const UnitSystem u = MapUnitsArg(units);
        return Refused([&] {
          const MapRun& run = pm->Run(MethodArg(method, path));
          const OperatingRequest r = run.Request(a.in, u);
          const OperatingPoint p = run.PointOf(r, u);
          return ToPython(MapPointJson(run, p, r.suction, u));
        });
      },
      kPointDoc, "map"_a, py::kw_only(), "speed"_a = py::none(), "flow"_a = py::none(), "mass_flow"_a = py::none(),
      "discharge_pressure"_a = py::none(), "suction_pressure"_a = py::none(), "suction_temp"_a = py::none(),
      "control_margin"_a = py::none(), "units"_a = "us", "method"_a = "standard", "path"_a = py::none());

  m.def(
      "speed_for",
      [mapArg](py::handle map, py::handle flow, py::handle discharge_pressure, py::handle suction_pressure,
               py::handle suction_temp, py::handle control_margin, const std::string& units,
               const std::string& method, const std::optional<std::string>& path) {
        std::optional<PyMap> own;
        PyMap* pm = mapArg(map);
        if (pm == nullptr) pm = &own.emplace(MapOf(map));
        const PointArgs a =
            ArgsOf(py::none(), flow, py::none(), py::none(), suction_pressure, suction_temp, control_margin);
        const double pd = NumberArg(discharge_pressure, "discharge_pressure");
        const UnitSystem u = MapUnitsArg(units);
        return Refused([&] {
          const MapRun& run = pm->Run(MethodArg(method, path));
          MapInputs q = a.in;
          q.speed = run.map().MinSpeed();
          const OperatingRequest r = run.Request(q, u);
          const OperatingPoint p = run.SpeedFor(a.in, pd, u);
          return ToPython(MapPointJson(run, p, r.suction, u));
        });
      },
      kSpeedForDoc, "map"_a, py::kw_only(), "flow"_a, "discharge_pressure"_a, "suction_pressure"_a = py::none(),
      "suction_temp"_a = py::none(), "control_margin"_a = py::none(), "units"_a = "us", "method"_a = "standard",
      "path"_a = py::none());

  m.def(
      "map_sweep",
      [mapArg](py::handle map, const py::dict& vary, py::handle speed, py::handle flow, py::handle mass_flow,
               py::handle discharge_pressure, py::handle suction_pressure, py::handle suction_temp,
               py::handle control_margin, const std::string& units, const std::string& method,
               const std::optional<std::string>& path, std::optional<int> jobs) {
        std::optional<PyMap> own;
        PyMap* pm = mapArg(map);
        if (pm == nullptr) pm = &own.emplace(MapOf(map));
        const PointArgs a = ArgsOf(speed, flow, mass_flow, discharge_pressure, suction_pressure, suction_temp,
                                   control_margin);
        std::vector<SweepRange> ranges;
        for (const auto& [key, value] : vary) {
          const std::string kw = py::str(key).cast<std::string>();
          const char* name = AxisName(kw);
          if (name == nullptr) {
            throw py::value_error("vary: no input " + kw +
                                  ": speed, flow, mass_flow, discharge_pressure, suction_pressure, suction_temp");
          }
          const py::tuple t = py::tuple(py::reinterpret_borrow<py::object>(value));
          if (t.size() != 3) throw py::type_error("vary[" + kw + "]: (FROM, TO, STEP)");
          const double from = NumberArg(t[0], "vary[" + kw + "]"), to = NumberArg(t[1], "vary[" + kw + "]"),
                       step = NumberArg(t[2], "vary[" + kw + "]");
          ranges.push_back({name, from, to, step, DecimalsOfNumbers({from, to, step})});
        }
        const UnitSystem u = MapUnitsArg(units);
        if (jobs && *jobs < 1) throw py::value_error("jobs: 1 or more");
        return Refused([&] {
          const MapRun& run = pm->Run(MethodArg(method, path));
          const MapSweepPlan plan(ranges, a.in, a.inputs, u);
          NeedMemoryFor(plan.count(), kMapSweepBytesAPoint);
          ArraySink sink(plan, u);
          SweepRunOptions options;
          options.jobs = jobs.value_or(UsableCores());
          SweepRunOutcome outcome;
          {
            const py::gil_scoped_release release;
            outcome = RunMapSweep(run, plan, sink, options);
          }
          sink.RaiseIfInterrupted();
          WarnThreadsStarted("velox.map_sweep", outcome);
          return sink.Columns();
        });
      },
      kSweepDoc, "map"_a, py::kw_only(), "vary"_a, "speed"_a = py::none(), "flow"_a = py::none(),
      "mass_flow"_a = py::none(), "discharge_pressure"_a = py::none(), "suction_pressure"_a = py::none(),
      "suction_temp"_a = py::none(), "control_margin"_a = py::none(), "units"_a = "us", "method"_a = "standard",
      "path"_a = py::none(), "jobs"_a = py::none());
}

}  // namespace velox::python
