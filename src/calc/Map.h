#pragma once
// A compressor map: lines of polytropic head and polytropic efficiency against actual inlet
// volume flow, one line per speed, with the suction conditions and gas it was measured or
// guaranteed at and, where given, its surge line.
//
// Units: flow [m3/s] of actual inlet volume, head [J/kg], efficiency as a fraction, speed
// [rpm], pressure [kPa], temperature [K], molar mass [g/mol].
//
// Between its points a line is a shape-preserving cubic in flow (MonotoneCubic.h): a falling
// head curve stays falling and nothing overshoots between test points. Between lines the map
// is read in the fan-law coefficients, flow / N and head / N^2: a point lies at a relative
// position s along its line (0 at the lowest-flow point, 1 at the highest), the line's ends
// in flow / N are interpolated linearly in N, and the coefficients of the two neighbouring
// lines at the same s are weighted linearly in N. Linear in N (not N^2) because the
// coefficients already carry the N^2 of the head; what is left between lines, the departure
// from similarity, follows the tip Mach number, which is proportional to N. Lines that are
// exact fan-law images of one another give the fan-law answer at every speed between them.
// Outside the lines' speeds the nearest line is scaled by the fan laws (flow with N, head
// with N^2, efficiency kept).
#include <cstddef>
#include <cstdint>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include <vector>

namespace velox {

// One measured or guaranteed point of a speed line.
struct MapPoint {
  double flow = 0;  // actual inlet volume flow [m3/s]
  double head = 0;  // polytropic head [J/kg]
  double eff = 0;   // polytropic efficiency [-], in (0, 1]
};

// A line at one speed, its points in increasing flow: the surge end first.
struct SpeedLine {
  double speed = 0;  // [rpm]
  std::vector<MapPoint> points;
};

// The suction conditions and gas a map was measured or guaranteed at.
struct MapConditions {
  double P = 0;          // suction pressure [kPa]
  double T = 0;          // suction temperature [K]
  double molarMass = 0;  // [g/mol]
  double Z = 1;          // suction compressibility [-]
  double k = 0;          // ratio of specific heats [-]
  std::string gas;       // the gas as the map names it
};

// A point of a given surge line.
struct SurgePoint {
  double speed = 0;  // [rpm]
  double flow = 0;   // [m3/s]
};

// A map as it is given: lines in any order of speed; an empty surgeLine means the surge line
// through the lowest-flow point of each line.
struct MapData {
  std::vector<SpeedLine> lines;
  MapConditions conditions;
  std::vector<SurgePoint> surgeLine;
};

// The kind of a number with a unit in a MapError's words, in the units of this layer.
enum class MapErrorQuantity : std::uint8_t { kPressure /* kPa */, kInletFlow /* m3/s */, kHead /* J/kg */ };

// A map, an operating point or a speed that cannot be given, with the reason in words.
struct MapError {
  explicit MapError(std::string w, std::string f = {}, std::vector<std::pair<MapErrorQuantity, double>> n = {})
      : what(std::move(w)), form(std::move(f)), numbers(std::move(n)) {}
  std::string what;  // numbers in kPa, m3/s and J/kg
  // `what` with "{0}", "{1}", ... where its numbers with units stand, and those numbers, for
  // words in other units; empty when `what` holds none.
  std::string form;
  std::vector<std::pair<MapErrorQuantity, double>> numbers;
};

// The error of `form` and its numbers, `what` in the units of this layer.
MapError MapErrorOf(std::string form, std::vector<std::pair<MapErrorQuantity, double>> numbers);

// What is wrong with a map, one sentence each; empty when it can be used. A map needs a
// line; every line a positive speed, distinct from the other lines', and at least two points
// with flows rising along the line, positive heads and efficiencies in (0, 1]; a given surge
// line positive speeds, distinct, and positive flows. The conditions, when given (P above 0),
// need a positive T, molar mass and Z, and k above 1.
std::vector<std::string> CheckMap(const MapData& data);

// How far outside the lines' speeds the fan-law scaling goes before a point is flagged as
// beyond the map's reach: 5 % of the lowest or the highest speed.
inline constexpr double kSpeedExtrapolationLimit = 0.05;

// Where a flow lies on the line of its speed.
enum class LinePlace : std::uint8_t {
  kOnLine,           // between the lowest-flow and the highest-flow ends
  kBeyondSurge,      // below the lowest flow: no head or efficiency is read there
  kBeyondStonewall,  // above the highest flow: no head or efficiency is read there
};

// Where a speed lies against the lines' speeds.
enum class SpeedPlace : std::uint8_t {
  kInside,       // within the lowest and the highest line's speed
  kOutside,      // outside them, within the extrapolation limit
  kBeyondLimit,  // outside them by more than the extrapolation limit
};

// The map read at a flow and a speed.
struct MapReading {
  double head = 0;          // [J/kg]; NaN off the line
  double eff = 0;           // [-]; NaN off the line
  double position = 0;      // relative position s along the line (0 surge end, 1 stonewall end)
  double lineLowFlow = 0;   // the line's lowest flow at this speed [m3/s]
  double lineHighFlow = 0;  // the line's highest flow at this speed (the stonewall) [m3/s]
  double surgeFlow = 0;     // the surge flow at this speed (given surge line or lineLowFlow)
  LinePlace line = LinePlace::kOnLine;
  SpeedPlace speed = SpeedPlace::kInside;
};

// Locates speed among the rising speeds[0 .. n-1]: the neighbouring lines a <= b and the weight
// w of b (0 when outside the lines: a = b is the nearest).
struct SpeedBracket {
  std::size_t a = 0;
  std::size_t b = 0;
  double w = 0;
};
SpeedBracket BracketSpeed(const double* speeds, std::size_t n, double speed);

// A checked map, prepared for reading: immutable once built, read on any thread; reading
// allocates nothing.
class CompressorMap {
 public:
  // Throws MapError naming every fault CheckMap finds.
  explicit CompressorMap(MapData data);

  // The map at actual inlet flow [m3/s] and speed [rpm], both positive.
  MapReading At(double flow, double speed) const;

  // As At, but off the line the head continues along the end tangent of the line in the
  // fan-law coefficients and the efficiency keeps its end value: a continuous surface for
  // root finding, never a result.
  MapReading Extended(double flow, double speed) const;

  // The surge flow (given line, else the lowest-flow ends) and the stonewall flow (the
  // highest-flow ends) at a speed [m3/s].
  double SurgeFlow(double speed) const;
  double StonewallFlow(double speed) const;
  // The lowest flow of the line at a speed [m3/s] (the surge flow unless one is given).
  double LineLowFlow(double speed) const;

  double MinSpeed() const { return speeds_.front(); }
  double MaxSpeed() const { return speeds_.back(); }
  SpeedPlace PlaceOfSpeed(double speed) const;
  // The lines a speed lies between (BracketSpeed over the lines' speeds).
  SpeedBracket BracketOf(double speed) const;

  // The relative positions s (in [0, 1]) of the points of line i (in order of speed), and
  // the lines' count; for the root finders that scan a line between its points.
  std::size_t LineCount() const { return speeds_.size(); }
  double LineSpeed(std::size_t i) const { return speeds_[i]; }
  std::size_t PointCount(std::size_t i) const { return start_[i + 1] - start_[i]; }
  double PointPosition(std::size_t i, std::size_t j) const;

  const MapData& data() const { return data_; }

 private:
  struct Line {
    const double* phi;  // flow / N
    const double* psi;  // head / N^2
    const double* eta;
    const double* dpsi;  // knot slopes
    const double* deta;
    std::size_t n;
  };
  Line LineAt(std::size_t i) const;
  MapReading Read(double flow, double speed, bool extend) const;
  double GivenSurgeCoefficient(double speed) const;

  MapData data_;
  std::vector<double> speeds_;      // line speeds, rising
  std::vector<std::size_t> start_;  // first knot of each line; start_[LineCount()] = knots
  std::vector<double> phi_, psi_, eta_, dpsi_, deta_;
  std::vector<double> surgeSpeed_, surgePhi_;  // the given surge line in flow / N
};

}  // namespace velox
