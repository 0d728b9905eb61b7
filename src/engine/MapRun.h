#pragma once
// The operating point of a map for a front end: the map of a file with the property method and
// the compression path of the run, the operating inputs in the units of the run, the point and
// the map's lines as the objects of the output schema (mapPoint, mapLine), and a sweep of the
// operating inputs on every core.
//
//   MapRun run(ReadMapFile("ngmap.json"), {.method = "peng-robinson"});
//   MapInputs in{.speed = 9500, .given = OperatingInput::kInletFlow, .value = 3200};
//   nlohmann::ordered_json j = MapPointJson(run, run.Point(in, UnitSystem::kUs), UnitSystem::kUs);
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "calc/Map.h"
#include "calc/OperatingPoint.h"
#include "engine/MapFile.h"
#include "engine/SweepPoints.h"
#include "engine/SweepRun.h"
#include "engine/UnitSystem.h"
#include "thermo/Thermo.h"

namespace velox {

// How a map run computes, named as RealGasOptionsNamed names them: the property method
// ("standard", the program's own: the polytropic path of an ideal gas with the suction Z, k
// and molecular weight; "peng-robinson", "gerg-2008") and the path ("standard" with the
// program's method; "schultz", the default of a real-gas method, or "multistep").
struct MapMethod {
  std::string method = "standard";
  std::string path;  // empty: the method's default path
};

// The operating inputs of a request, in the units of the run: the speed, one of inlet flow
// (ICFM, m3/h), mass flow (lb/min, kg/s) or discharge pressure (psia, kPa), and the suction
// pressure and temperature (psia, F; kPa, C), the map's conditions where not given.
struct MapInputs {
  double speed = 0;
  OperatingInput given = OperatingInput::kInletFlow;
  double value = 0;
  std::optional<double> suctionP, suctionT;
  std::optional<double> controlMargin;  // [%]; the map's where not given
};

// A map ready to give operating points: built once (the map checked, the real-gas model made),
// then used on any thread.
class MapRun {
 public:
  // Throws InputError (input "method" or "path") as RealGasOptionsNamed does, and
  // MapFileError for a real-gas method the map's gas cannot be given to (no composition, a gas
  // the method has no data for).
  MapRun(MapFile file, const MapMethod& method);
  ~MapRun();
  MapRun(const MapRun&) = delete;
  MapRun& operator=(const MapRun&) = delete;

  const MapFile& file() const { return file_; }
  const CompressorMap& map() const { return map_; }
  const CompressionPathFn& path() const { return *path_; }
  // "standard", "peng-robinson", "gerg-2008"; and "standard" or "schultz", "multistep".
  const std::string& methodName() const { return methodName_; }
  const std::string& pathName() const { return pathName_; }

  // The suction state at P [kPa] and T [K]: the molecular weight, Z and k of the map's
  // conditions for the ideal gas; Z of the model's state (and its k) for a real gas. Throws
  // MapError where the model gives no state.
  SuctionState Suction(double P, double T) const;
  // The request of `in` in the units `u`, checked. Throws InputError naming the input.
  OperatingRequest Request(const MapInputs& in, UnitSystem u) const;
  // The operating point. Throws InputError, MapError (worded in the units `u`).
  OperatingPoint Point(const MapInputs& in, UnitSystem u) const;
  // The operating point of a request. Throws MapError worded in the units `u`.
  OperatingPoint PointOf(const OperatingRequest& r, UnitSystem u) const;
  // The speed that meets a flow and a discharge pressure (in.value is the inlet flow; the
  // pressure given apart). Throws InputError, MapError.
  OperatingPoint SpeedFor(const MapInputs& in, double dischargeP, UnitSystem u) const;

 private:
  MapFile file_;
  CompressorMap map_;
  std::unique_ptr<thermo::Model> model_;
  std::unique_ptr<CompressionPathFn> path_;
  std::string methodName_, pathName_;
};

// The warnings of a point as the outputs name them: "beyond-surge", "near-surge",
// "beyond-stonewall", "off-speed-range", "beyond-speed-limit".
const char* MapWarningCode(MapWarning w);
// A map's error in words, its numbers in the units `u`.
std::string MapErrorWords(const MapError& e, UnitSystem u);
// A warning in words, in the units `u`.
std::string MapWarningWords(MapWarning w, const OperatingPoint& p, UnitSystem u);

// The objects of the output schema: mapPointUs / mapPointSi for a point (with the suction it
// was computed at), mapLineUs / mapLineSi for each line of a map.
nlohmann::ordered_json MapPointJson(const MapRun& run, const OperatingPoint& p,
                                    const SuctionState& suction, UnitSystem u);
// A point of a sweep that failed: its inputs (in the units `u`), the other numbers null, the
// error.
nlohmann::ordered_json MapFailedPointJson(const MapRun& run, const MapInputs& in,
                                          const std::string& error, UnitSystem u);
nlohmann::ordered_json MapLinesJson(const MapFile& map, UnitSystem u);

// The numbers of a point in the order of MapPointKeys, in the units `u` (NaN off the map).
inline constexpr std::size_t kMapPointValues = 13;
std::vector<std::string> MapPointKeys(UnitSystem u);
void MapPointValues(const OperatingPoint& p, const SuctionState& suction, UnitSystem u,
                    double out[kMapPointValues]);

// ---- sweeps ----

// The operating inputs a sweep may vary: "speed", "flow", "massFlow", "dischargePressure",
// "suctionPressure", "suctionTemp". An axis of flow, massFlow or dischargePressure is the
// request's operating input.
enum class MapSweepInput : std::uint8_t {
  kSpeed,
  kFlow,
  kMassFlow,
  kDischargePressure,
  kSuctionPressure,
  kSuctionTemp
};
const char* MapSweepInputName(MapSweepInput i);

struct MapSweepAxis {
  MapSweepInput input = MapSweepInput::kSpeed;
  SweepAxis values;  // its values (values.input unused)
};

// A sweep of a map's operating point over one or two axes, checked: the base inputs with every
// axis applied give the inputs of each point, the first axis outermost.
class MapSweepPlan {
 public:
  // Throws InputError (axis its index): a name that is none of MapSweepInputName's; a step
  // that is 0 (unless from = to), not finite or pointing away from `to`; values not above 0
  // (temperatures: above absolute zero); two axes of one input, or of two operating inputs;
  // more than kMaxSweepPoints points; a grid without an operating input given
  // by the base or an axis, or without a speed. `given` names the inputs of `base` the caller
  // gave (their values in `base`); refused (input the second named, or the axis): more than
  // one operating input given, an input both given and varied, an operating input varied
  // while another is given.
  MapSweepPlan(const std::vector<SweepRange>& ranges, MapInputs base,
               const std::vector<MapSweepInput>& given, UnitSystem u);
  std::int64_t count() const { return count_; }
  const std::vector<MapSweepAxis>& axes() const { return axes_; }
  UnitSystem units() const { return units_; }
  // The inputs of point i, and the axes' values.
  MapInputs InputsOf(std::int64_t i, double values[2]) const;
  // The column names of the axes, with their units ("speed_rpm", "inletFlow_ICFM").
  std::vector<std::string> AxisKeys() const;

 private:
  std::vector<MapSweepAxis> axes_;
  MapInputs base_;
  UnitSystem units_;
  std::int64_t count_ = 1;
};

// One computed point of a map sweep as a sink sees it, valid for the call.
struct MapSweepPoint {
  std::int64_t index = 0;
  const double* axisValues = nullptr;
  const OperatingPoint* point = nullptr;  // null when the point failed
  const SuctionState* suction = nullptr;
  const std::string* error = nullptr;  // why it failed, or null
};

class MapSweepSink : public SweepChunks {
 public:
  virtual void Point(int slot, const MapSweepPoint& point) = 0;
};

// Computes every point of the plan on the threads of `options` (RunSweepWork) into `sink`.
SweepRunOutcome RunMapSweep(const MapRun& run, const MapSweepPlan& plan, MapSweepSink& sink,
                            const SweepRunOptions& options);

}  // namespace velox
