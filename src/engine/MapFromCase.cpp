#include "engine/MapFromCase.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/Performance.h"
#include "engine/Results.h"
#include "engine/UnitSystem.h"
#include "model/FaultPlace.h"

namespace velox {
namespace {

constexpr double kJoulesPerFootOfHead = kMetresPerFoot * kStandardGravity;
constexpr double kCubicMetresPerSecondPerCfm = kCubicMetresPerCubicFoot / 60;

struct CurveHead {
  int point;    // in the case, from 1
  double flow;  // [ICFM]
  double head;  // [ft]
};

// The points of one line in order of flow, in the units of the map.
SpeedLine LineOf(std::vector<CurveHead> points, double speed, double eff) {
  std::stable_sort(points.begin(), points.end(),
                   [](const CurveHead& a, const CurveHead& b) { return a.flow < b.flow; });
  SpeedLine line;
  line.speed = speed;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const CurveHead& p = points[i];
    const std::string where = "point " + std::to_string(p.point);
    if (!std::isfinite(p.flow) || !(p.flow > 0)) throw MapFileError(where, "the flow must be above 0");
    if (!std::isfinite(p.head) || !(p.head > 0)) {
      throw MapFileError(where, "the head must be above 0 (a discharge pressure above the inlet pressure)");
    }
    if (i > 0 && p.flow == points[i - 1].flow) {
      throw MapFileError(where, "the flow of point " + std::to_string(points[i - 1].point) +
                                    ": a line has one head at a flow");
    }
    line.points.push_back({p.flow * kCubicMetresPerSecondPerCfm, p.head * kJoulesPerFootOfHead, eff});
  }
  return line;
}

}  // namespace

MapFile MapFromCase(const CaseRecord& rec, double efficiencyPercent) {
  if (!std::isfinite(efficiencyPercent) || !(efficiencyPercent > 0) || efficiencyPercent > 100) {
    throw MapFileError("efficiency", "the polytropic efficiency must be above 0 and at most 100 %");
  }
  const int count = PointsInUse(rec);
  if (count < 2) throw MapFileError("", "a performance curve of at least two points is needed");
  const performance::Conditions design{rec.designInletP, rec.designInletTF, rec.designMolWeight,
                                       rec.designK,      rec.designAvgZ,    rec.designSpeed};
  const bool twoSpeeds = rec.actualSpeed != rec.designSpeed;
  std::vector<CurveHead> designLine, actualLine;
  for (int i = 1; i <= count; ++i) {
    const auto& row = rec.designCurve[static_cast<std::size_t>(i)];
    // The conversion writes the heads only when the speeds differ; at one speed the design
    // head is the same formula's.
    const double head =
        twoSpeeds ? row[CaseRecord::kCurveHead]
                  : performance::PointHead(design,
                                           performance::ExponentRatio(design.k, kPlacePerfSpeedExponents),
                                           row[CaseRecord::kCurvePressure], kPlacePerfHead);
    designLine.push_back({i, row[CaseRecord::kCurveFlow], head});
    if (twoSpeeds) actualLine.push_back({i, row[CaseRecord::kCurveFlow], row[CaseRecord::kCurveConvertedHead]});
  }
  MapFile m;
  const std::string compressor = ProjectTextsOf(rec).compressorTitle;
  m.title = "Performance curve" + (compressor.empty() ? std::string() : ": " + compressor);
  const double eff = efficiencyPercent / 100;
  m.data.lines.push_back(LineOf(designLine, rec.designSpeed, eff));
  if (twoSpeeds) m.data.lines.push_back(LineOf(actualLine, rec.actualSpeed, eff));
  MapConditions& c = m.data.conditions;
  c.P = rec.designInletP * kKpaPerPsi;
  c.T = (rec.designInletTF + 459.67) / 1.8;
  c.molarMass = rec.designMolWeight;
  c.Z = rec.designAvgZ;
  c.k = rec.designK;
  const std::vector<std::string> faults = CheckMap(m.data);
  if (!faults.empty()) throw MapFileError("", faults.front());
  return m;
}

}  // namespace velox
