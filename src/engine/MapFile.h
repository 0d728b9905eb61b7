#pragma once
// The map file: a compressor map as a front end reads it, in JSON or in CSV, with the units
// of each number in its key (the output schema's way: "suctionPressure_psia", "head_ft").
// data/velox-map.schema.json describes the JSON form; velox(1) and the README both forms.
//
// JSON:
//   {
//     "title": "Natural gas, 3 lines",               (optional)
//     "suctionPressure_psia": 400,                    (or _kPa)
//     "suctionTemp_F": 80,                            (or _C)
//     "gas": {"METHANE": 90, "ETHANE": 6, ...},       (mole %, normalised; optional)
//     "molecularWeight": 18.6, "Z": 0.94, "k": 1.27,  (optional where "gas" is given)
//     "controlMargin_percent": 10,                    (optional; 10 unless given)
//     "lines": [ {"speed_rpm": 9000,
//                 "flow_ICFM": [...], "head_ft": [...], "efficiency_percent": [...]}, ...],
//     "surgeLine": [ {"speed_rpm": 9000, "flow_ICFM": 2900}, ... ]        (optional)
//   }
// The flow of a line or a surge point is flow_ICFM or flow_m3_h (actual inlet volume), or a
// mass flow (flow_lb_min, flow_kg_s) or a standard flow (flow_SCFM, flow_Sm3_h at the
// design's standard of 14.7 psia and 520 R; flow_MMSCFD), converted to the actual inlet flow
// at the map's suction conditions with its Z and molecular weight. The head is head_ft
// (ft.lbf/lb) or head_kJ_kg.
//
// CSV: a header block of "# key: value" lines with the same keys (gas as "METHANE 90,
// ETHANE 6"; surgeLine as "9000 2900, 10000 3250" of speed and flow in the flow column's
// unit), then a header row naming the columns speed_rpm, flow_<unit>, head_<unit> and
// efficiency_percent in any order, then one row per point; the points of one speed form its
// line, in the order of the rows.
//
// A gas given by composition alone gets its molecular weight from the component table and
// its Z and k (the isentropic volume exponent) from Peng-Robinson at the suction conditions.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "calc/Map.h"
#include "calc/OperatingPoint.h"
#include "thermo/Thermo.h"

namespace velox {

// A map file refused: `where` is the JSON path ("lines[1].head_ft[2]") or the CSV line
// ("line 7"), empty for the file as a whole; `what` says what is wrong.
struct MapFileError : std::runtime_error {
  MapFileError(std::string place, const std::string& message)
      : std::runtime_error(place.empty() ? message : place + ": " + message),
        where(std::move(place)),
        what_(message) {}
  std::string where;
  const std::string& message() const { return what_; }

 private:
  std::string what_;
};

// The flow units of a map's numbers, by their key suffix.
enum class MapFlowUnit : std::uint8_t { kIcfm, kM3h, kLbMin, kKgS, kScfm, kSm3h, kMmscfd };
// "ICFM", "m3_h", "lb_min", "kg_s", "SCFM", "Sm3_h", "MMSCFD".
const char* MapFlowSuffix(MapFlowUnit u);

// A map as its file gives it, in the units of calc/Map.h.
struct MapFile {
  std::string title;
  MapData data;
  thermo::Mixture gas;  // by the gas database's names, fractions summing to 1; may be empty
  double controlMargin = kSurgeControlMargin;  // [%]
  MapFlowUnit flowUnit = MapFlowUnit::kIcfm;  // of its first line, as the file gave it
  bool headInFeet = true;                     // as the file gave it
};

// The map of a JSON document. Throws MapFileError.
MapFile MapFromJson(const nlohmann::ordered_json& j);
// The map of a CSV text. Throws MapFileError.
MapFile MapFromCsv(std::string_view text);
// The map of a text: JSON when its first character that is no blank is '{', else CSV.
MapFile MapFromText(std::string_view text);
// The map of the file `path`. Throws MapFileError (a file that cannot be read names it).
MapFile ReadMapFile(const std::string& path);

// The actual inlet flow [m3/s] of a flow in `unit` at the suction state `s`, and back.
double ActualFlowOf(MapFlowUnit unit, double value, const SuctionState& s);
double FlowInUnit(MapFlowUnit unit, double actual, const SuctionState& s);

// The suction state of the map's conditions.
SuctionState MapSuction(const MapFile& map);

}  // namespace velox
