#pragma once
// The operating point of a compressor on its map: from the suction state, the speed and one
// of inlet flow, mass flow or discharge pressure, the other two with the head, efficiency,
// discharge temperature, gas power and surge margin; and the speed that meets a flow and a
// discharge pressure. Pure functions of their inputs, safe on any thread; the operating
// point allocates nothing unless it refuses.
//
// Units: pressure [kPa], temperature [K], actual inlet flow [m3/s], mass flow [kg/s], head
// [J/kg], power [W], speed [rpm], molar mass [g/mol].
#include <cstdint>
#include <string>

#include "calc/Map.h"

namespace velox {

// The gas at the compressor's suction.
struct SuctionState {
  double P = 0;          // [kPa]
  double T = 0;          // [K]
  double molarMass = 0;  // [g/mol]
  double Z = 1;          // compressibility [-]
  double k = 0;          // ratio of specific heats [-]
};

// The suction density P M / (Z R T) [kg/m3].
double SuctionDensity(const SuctionState& s);

// One compression from a suction state: the discharge pressure, the polytropic head and the
// discharge temperature.
struct PathEnd {
  double P2 = 0;    // [kPa]
  double head = 0;  // [J/kg]
  double T2 = 0;    // [K]
};

// A compression path: how head, discharge pressure and discharge temperature belong together
// at a polytropic efficiency. Implementations are immutable and may be used on any thread.
class CompressionPathFn {
 public:
  virtual ~CompressionPathFn() = default;
  // The head and discharge temperature of compressing the suction gas to P2 at polytropic
  // efficiency etaP (a fraction).
  virtual PathEnd Compress(const SuctionState& suction, double P2, double etaP) const = 0;
  // The discharge pressure (and temperature) a head gives at etaP. This one solves Compress
  // for P2 (a bracket in the pressure ratio, then Brent's method); a path with a closed form
  // gives that instead. Throws MapError when no pressure gives the head.
  virtual PathEnd Discharge(const SuctionState& suction, double head, double etaP) const;
};

// The ideal-gas polytropic path with the suction Z, k and molar mass:
//   H = Z R T1 / m [(P2/P1)^m - 1], T2 = T1 (P2/P1)^m, m = (n - 1)/n = (k - 1)/(k etaP),
// R = molar gas constant / molar mass; its inverse in closed form.
class IdealGasPolytropicPath final : public CompressionPathFn {
 public:
  PathEnd Compress(const SuctionState& suction, double P2, double etaP) const override;
  PathEnd Discharge(const SuctionState& suction, double head, double etaP) const override;
};

// The surge margin [%] at the operating speed, as a share of the operating flow:
// (Q - Qsurge) / Q x 100. (The other definition in use, (Q - Qsurge) / Qsurge x 100, takes
// the surge flow as the base and reads larger for the same point.)
double SurgeMargin(double flow, double surgeFlow);

// The surge control margin a point is warned within unless another is given [%].
inline constexpr double kSurgeControlMargin = 10;

// The warnings an operating point can carry, as bits of MapWarnings.
enum class MapWarning : std::uint8_t {
  kBeyondSurge = 1,        // below the surge flow, or below the line's lowest flow
  kNearSurge = 2,          // on the stable side, within the control margin of surge
  kBeyondStonewall = 4,    // above the line's highest flow
  kOffSpeedRange = 8,      // speed outside the lines', fan-law scaled from the nearest line
  kBeyondSpeedLimit = 16,  // speed outside the lines' by more than the extrapolation limit
};

struct MapWarnings {
  std::uint8_t bits = 0;
  bool Has(MapWarning w) const { return (bits & static_cast<std::uint8_t>(w)) != 0; }
  void Add(MapWarning w) { bits |= static_cast<std::uint8_t>(w); }
  bool Any() const { return bits != 0; }
};

// Which operating input is given.
enum class OperatingInput : std::uint8_t { kInletFlow, kMassFlow, kDischargePressure };

struct OperatingRequest {
  SuctionState suction;
  double speed = 0;                                   // [rpm]
  OperatingInput given = OperatingInput::kInletFlow;  // what `value` is
  double value = 0;  // inlet flow [m3/s], mass flow [kg/s] or discharge pressure [kPa]
  double controlMargin = kSurgeControlMargin;  // [%]
};

// An operating point. Off the line (onMap false: a flow below the line's lowest or above its
// highest flow at this speed) the head, efficiency, discharge pressure and temperature and
// gas power are NaN; the flows, the surge margin and the warnings are given.
struct OperatingPoint {
  double speed = 0;                            // [rpm]
  double inletFlow = 0;                        // actual inlet volume flow [m3/s]
  double massFlow = 0;                         // [kg/s]
  double dischargeP = 0;                       // [kPa]
  double head = 0;                             // polytropic head [J/kg]
  double eff = 0;                              // polytropic efficiency [-]
  double dischargeT = 0;                       // [K]
  double gasPower = 0;                         // mass flow x head / efficiency [W]
  double surgeFlow = 0;                        // at this speed [m3/s]
  double stonewallFlow = 0;                    // at this speed [m3/s]
  double surgeMargin = 0;                      // [%], SurgeMargin
  double controlMargin = kSurgeControlMargin;  // [%] the margin the warnings took
  bool onMap = true;
  MapWarnings warnings;
};

// The operating point of a request on a map along a path. A discharge pressure is met at the
// highest flow of the line that gives it (the stable side of a head peak). Throws MapError for
// a request it cannot answer: a suction state or value that is not positive (k at or below
// 1), a negative control margin, a discharge pressure not above the suction pressure, or one the
// line reaches only beyond surge or beyond stonewall.
OperatingPoint OperatingPointOn(const CompressorMap& map, const CompressionPathFn& path,
                                const OperatingRequest& request);

// The speed at which the map meets an inlet flow [m3/s] and a discharge pressure [kPa], with
// that operating point. The search covers the lines' speeds widened by the extrapolation
// limit; the lowest speed that meets both on a line is taken. Throws MapError when no speed
// there does, saying whether the flow lies beyond surge or stonewall at the speed that gives
// the pressure, or whether the pressure needs more or less than the speeds searched.
OperatingPoint SpeedForFlowAndPressure(const CompressorMap& map, const CompressionPathFn& path,
                                       const SuctionState& suction, double inletFlow,
                                       double dischargeP,
                                       double controlMargin = kSurgeControlMargin);

// A warning in words, with the point's figures ("beyond surge: the flow is 12.3 % below the
// surge flow of 4.56 m3/s at 9000 rpm").
std::string MapWarningText(MapWarning w, const OperatingPoint& p);

}  // namespace velox
