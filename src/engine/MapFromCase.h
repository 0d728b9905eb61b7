#pragma once
// A compressor map made from a case's performance curve: the manufacturer's curve after
// Performance Analysis read as speed lines of actual inlet flow and polytropic head, with
// one efficiency for every point (the curve gives none).
//
// The design curve is a line at the design speed, each point's head the polytropic head at
// the design conditions; when the actual speed differs, the converted curve is a second
// line at the actual speed, each point's head the converted head (the fan law's N^2). Both
// keep the curve's flows, which are actual inlet volume flows (ICFM) at their conditions, as
// the conversion keeps them. The map's conditions are the design column's (pressure,
// temperature, molecular weight, Z and k); it names no gas by composition, so its operating
// points are those of the standard method.
#include <string>

#include "engine/MapFile.h"
#include "model/CaseRecord.h"

namespace velox {

// The map of a case that Performance Analysis has converted (its curvePointCount and head
// columns written). `efficiencyPercent` is the polytropic efficiency of every point [%],
// above 0 and at most 100. Points are taken in order of flow. Throws MapFileError: where
// "efficiency" for an efficiency out of range, "point N" (the point's number in the case)
// for a point without a flow above 0 or a head above 0 or a flow another point has, "" for a
// curve of fewer than two points or conditions the map cannot be read at.
MapFile MapFromCase(const CaseRecord& rec, double efficiencyPercent);

}  // namespace velox
