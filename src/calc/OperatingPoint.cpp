#include "calc/OperatingPoint.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calc/RootFind.h"
#include "thermo/Thermo.h"

namespace velox {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The specific gas constant [J/(kg K)] of a molar mass [g/mol].
double GasConstant(double molarMass) {
  return thermo::kMolarGasConstant * 1000 / molarMass;
}

std::string Num(double v) {
  std::ostringstream s;
  s.precision(6);
  s << v;
  return s.str();
}

bool Positive(double v) {
  return v > 0 && std::isfinite(v);
}

void CheckSuction(const SuctionState& s) {
  if (!Positive(s.P)) throw MapError{"the suction pressure must be above 0 kPa"};
  if (!Positive(s.T)) throw MapError{"the suction temperature must be above 0 K"};
  if (!Positive(s.molarMass)) throw MapError{"the molar mass must be above 0"};
  if (!Positive(s.Z)) throw MapError{"the suction compressibility Z must be above 0"};
  if (!(s.k > 1) || !std::isfinite(s.k)) throw MapError{"k must be above 1"};
}

void CheckSpeed(double speed) {
  if (!Positive(speed)) throw MapError{"the speed must be above 0 rpm"};
}

void CheckControlMargin(double margin) {
  if (!(margin >= 0) || !std::isfinite(margin)) {
    throw MapError{"the surge control margin must be 0 % or more"};
  }
}

// The polytropic exponent ratio (n - 1)/n of the ideal-gas path.
double ExponentRatio(double k, double etaP) {
  return (k - 1) / (k * etaP);
}

// Fills the point for an inlet flow at a speed from the map reading there; the discharge
// comes from the head (by the path's Discharge), or, when dischargeP is given, from Compress.
OperatingPoint PointAt(const CompressorMap& map, const CompressionPathFn& path,
                       const SuctionState& suction, double speed, double flow, double rho,
                       double controlMargin, double dischargeP) {
  OperatingPoint p;
  p.speed = speed;
  p.inletFlow = flow;
  p.massFlow = flow * rho;
  p.controlMargin = controlMargin;
  const MapReading r = map.At(flow, speed);
  p.surgeFlow = r.surgeFlow;
  p.stonewallFlow = r.lineHighFlow;
  p.surgeMargin = SurgeMargin(flow, r.surgeFlow);
  if (p.surgeMargin < 0 || r.line == LinePlace::kBeyondSurge) {
    p.warnings.Add(MapWarning::kBeyondSurge);
  } else if (p.surgeMargin < controlMargin) {
    p.warnings.Add(MapWarning::kNearSurge);
  }
  if (r.line == LinePlace::kBeyondStonewall) p.warnings.Add(MapWarning::kBeyondStonewall);
  if (r.speed != SpeedPlace::kInside) p.warnings.Add(MapWarning::kOffSpeedRange);
  if (r.speed == SpeedPlace::kBeyondLimit) p.warnings.Add(MapWarning::kBeyondSpeedLimit);
  if (r.line != LinePlace::kOnLine) {
    p.onMap = false;
    p.head = p.eff = p.dischargeP = p.dischargeT = p.gasPower = kNaN;
    return p;
  }
  p.head = r.head;
  p.eff = r.eff;
  if (dischargeP > 0) {
    const PathEnd c = path.Compress(suction, dischargeP, r.eff);
    p.dischargeP = dischargeP;
    p.dischargeT = c.T2;
  } else {
    const PathEnd d = path.Discharge(suction, r.head, r.eff);
    p.dischargeP = d.P2;
    p.dischargeT = d.T2;
  }
  p.gasPower = p.massFlow * p.head / p.eff;
  return p;
}

// The inlet flow at which the line of `speed` meets a discharge pressure: the highest flow
// where the map's head equals the path's.
double FlowForPressure(const CompressorMap& map, const CompressionPathFn& path,
                       const SuctionState& suction, double speed, double P2) {
  const SpeedBracket b = map.BracketOf(speed);
  const double qLow = map.LineLowFlow(speed);
  const double qHigh = map.StonewallFlow(speed);
  auto flowAt = [&](double s) { return qLow + s * (qHigh - qLow); };
  auto f = [&](double s) {
    const MapReading r = map.At(flowAt(s), speed);
    return r.head - path.Compress(suction, P2, r.eff).head;
  };
  double sPrev = 1;
  double fPrev = f(1);
  if (fPrev > 0) {
    throw MapErrorOf("a discharge pressure of {0} lies beyond stonewall at " + Num(speed) +
                         " rpm: the line gives more head than it needs even at its highest flow of {1}",
                     {{MapErrorQuantity::kPressure, P2}, {MapErrorQuantity::kInletFlow, qHigh}});
  }
  if (fPrev == 0) return qHigh;
  // Scan down the knots of the two lines, from the stonewall end to the surge end.
  std::size_t ia = map.PointCount(b.a) - 1;
  std::size_t ib = map.PointCount(b.b) - 1;
  while (ia > 0 || ib > 0) {
    const double pa = ia > 0 ? map.PointPosition(b.a, ia - 1) : -1;
    const double pb = ib > 0 ? map.PointPosition(b.b, ib - 1) : -1;
    double s = pa > pb ? pa : pb;
    if (pa >= pb && ia > 0) --ia;
    if (pb >= pa && ib > 0) --ib;
    if (s < 0) s = 0;
    if (s >= sPrev) continue;
    const double fs = f(s);
    if (fs >= 0) return flowAt(BrentRoot(f, s, sPrev, fs, fPrev, 1e-13));
    sPrev = s;
    fPrev = fs;
  }
  throw MapErrorOf("a discharge pressure of {0} lies beyond surge at " + Num(speed) +
                       " rpm: it needs more head than the line gives at its lowest flow of {1}",
                   {{MapErrorQuantity::kPressure, P2}, {MapErrorQuantity::kInletFlow, qLow}});
}

}  // namespace

double SuctionDensity(const SuctionState& s) {
  return s.P * s.molarMass / (s.Z * thermo::kMolarGasConstant * s.T);
}

double SurgeMargin(double flow, double surgeFlow) {
  return (flow - surgeFlow) / flow * 100;
}

PathEnd CompressionPathFn::Discharge(const SuctionState& suction, double head,
                                        double etaP) const {
  if (!(head > 0)) {
    throw MapErrorOf("a head of {0} gives no discharge pressure", {{MapErrorQuantity::kHead, head}});
  }
  // Bracket the pressure ratio, then solve in its logarithm.
  auto f = [&](double lnR) {
    return Compress(suction, suction.P * std::exp(lnR), etaP).head - head;
  };
  double lo = 0;
  double flo = -head;
  double hi = std::log(2.0);
  double fhi = f(hi);
  for (int i = 0; fhi < 0; ++i) {
    if (i == 60) throw MapErrorOf("no discharge pressure gives a head of {0}", {{MapErrorQuantity::kHead, head}});
    lo = hi;
    flo = fhi;
    hi *= 2;
    fhi = f(hi);
  }
  const double lnR = BrentRoot(f, lo, hi, flo, fhi, 1e-14);
  return Compress(suction, suction.P * std::exp(lnR), etaP);
}

PathEnd IdealGasPolytropicPath::Compress(const SuctionState& suction, double P2,
                                            double etaP) const {
  const double m = ExponentRatio(suction.k, etaP);
  const double rm = std::pow(P2 / suction.P, m);
  const double zrt = suction.Z * GasConstant(suction.molarMass) * suction.T;
  return {P2, zrt / m * (rm - 1), suction.T * rm};
}

PathEnd IdealGasPolytropicPath::Discharge(const SuctionState& suction, double head,
                                             double etaP) const {
  const double m = ExponentRatio(suction.k, etaP);
  const double zrt = suction.Z * GasConstant(suction.molarMass) * suction.T;
  const double rm = 1 + head * m / zrt;
  if (!(rm > 0)) {
    throw MapErrorOf("a head of {0} gives no discharge pressure", {{MapErrorQuantity::kHead, head}});
  }
  return {suction.P * std::pow(rm, 1 / m), head, suction.T * rm};
}

OperatingPoint OperatingPointOn(const CompressorMap& map, const CompressionPathFn& path,
                                const OperatingRequest& q) {
  CheckSuction(q.suction);
  CheckSpeed(q.speed);
  CheckControlMargin(q.controlMargin);
  const double rho = SuctionDensity(q.suction);
  switch (q.given) {
    case OperatingInput::kInletFlow:
      if (!Positive(q.value)) throw MapError{"the inlet flow must be above 0"};
      return PointAt(map, path, q.suction, q.speed, q.value, rho, q.controlMargin, 0);
    case OperatingInput::kMassFlow:
      if (!Positive(q.value)) throw MapError{"the mass flow must be above 0"};
      return PointAt(map, path, q.suction, q.speed, q.value / rho, rho, q.controlMargin, 0);
    case OperatingInput::kDischargePressure:
      break;
  }
  if (!(q.value > q.suction.P) || !std::isfinite(q.value)) {
    throw MapErrorOf("the discharge pressure {0} must be above the suction pressure {1}",
                     {{MapErrorQuantity::kPressure, q.value}, {MapErrorQuantity::kPressure, q.suction.P}});
  }
  const double flow = FlowForPressure(map, path, q.suction, q.speed, q.value);
  return PointAt(map, path, q.suction, q.speed, flow, rho, q.controlMargin, q.value);
}

OperatingPoint SpeedForFlowAndPressure(const CompressorMap& map, const CompressionPathFn& path,
                                       const SuctionState& suction, double inletFlow,
                                       double dischargeP, double controlMargin) {
  CheckSuction(suction);
  CheckControlMargin(controlMargin);
  if (!Positive(inletFlow)) throw MapError{"the inlet flow must be above 0"};
  if (!(dischargeP > suction.P) || !std::isfinite(dischargeP)) {
    throw MapErrorOf("the discharge pressure {0} must be above the suction pressure {1}",
                     {{MapErrorQuantity::kPressure, dischargeP}, {MapErrorQuantity::kPressure, suction.P}});
  }
  // Map head less path head at the flow, continued beyond the line's ends so that it is
  // continuous in speed; the root is then checked against the line.
  auto g = [&](double n) {
    const MapReading r = map.Extended(inletFlow, n);
    return r.head - path.Compress(suction, dischargeP, r.eff).head;
  };
  const double nLow = map.MinSpeed() * (1 - kSpeedExtrapolationLimit);
  const double nHigh = map.MaxSpeed() * (1 + kSpeedExtrapolationLimit);
  const double tol = 1e-10 * nHigh;
  constexpr int kSteps = 4;  // scan steps between neighbouring line speeds
  // The scan's nodes: nLow, every line speed, nHigh, each gap cut in kSteps.
  const std::size_t lines = map.LineCount();
  double nPrev = nLow;
  double gPrev = g(nLow);
  const double gLow = gPrev;
  LinePlace missed = LinePlace::kOnLine;
  double missedSpeed = 0;
  for (std::size_t i = 0; i <= lines; ++i) {
    const double nEnd = i < lines ? map.LineSpeed(i) : nHigh;
    const double gapStart = nPrev;
    for (int k = 1; k <= kSteps; ++k) {
      const double n = gapStart + (nEnd - gapStart) * k / kSteps;
      if (!(n > nPrev)) continue;
      const double gn = g(n);
      if ((gPrev <= 0) != (gn <= 0) || gn == 0) {
        const double root = gn == 0 ? n : BrentRoot(g, nPrev, n, gPrev, gn, tol);
        const MapReading r = map.At(inletFlow, root);
        if (r.line == LinePlace::kOnLine) {
          return PointAt(map, path, suction, root, inletFlow, SuctionDensity(suction),
                         controlMargin, dischargeP);
        }
        if (missed == LinePlace::kOnLine) {
          missed = r.line;
          missedSpeed = root;
        }
      }
      nPrev = n;
      gPrev = gn;
    }
  }
  const std::string duty = "an inlet flow of {0} at {1}";
  const std::vector<std::pair<MapErrorQuantity, double>> numbers = {{MapErrorQuantity::kInletFlow, inletFlow}, {MapErrorQuantity::kPressure, dischargeP}};
  if (missed != LinePlace::kOnLine) {
    throw MapErrorOf(duty + " is met only at " + Num(missedSpeed) + " rpm, where the flow lies " +
                         (missed == LinePlace::kBeyondSurge ? "beyond surge" : "beyond stonewall"),
                     numbers);
  }
  const std::string range = Num(nLow) + " to " + Num(nHigh) + " rpm";
  if (gLow > 0) {
    throw MapErrorOf(duty + " needs less than the lowest speed searched (" + range + ")", numbers);
  }
  throw MapErrorOf(duty + " needs more than the highest speed searched (" + range + ")", numbers);
}

MapError MapErrorOf(std::string form, std::vector<std::pair<MapErrorQuantity, double>> numbers) {
  static const char* const kUnits[] = {"kPa", "m3/s", "J/kg"};
  MapError e{form, std::move(form), std::move(numbers)};
  for (std::size_t i = 0; i < e.numbers.size(); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    const auto& [q, v] = e.numbers[i];
    const std::size_t at = e.what.find(mark);
    if (at != std::string::npos) {
      e.what.replace(at, mark.size(), Num(v) + " " + kUnits[static_cast<std::size_t>(q)]);
    }
  }
  return e;
}

std::string MapWarningText(MapWarning w, const OperatingPoint& p) {
  const std::string at = " at " + Num(p.speed) + " rpm";
  switch (w) {
    case MapWarning::kBeyondSurge:
      return "beyond surge: the flow of " + Num(p.inletFlow) + " m3/s is below the surge flow of " +
             Num(p.surgeFlow) + " m3/s" + at + " (surge margin " + Num(p.surgeMargin) + " %)";
    case MapWarning::kNearSurge:
      return "near surge: the surge margin of " + Num(p.surgeMargin) + " % is within the " +
             Num(p.controlMargin) + " % control margin" + at;
    case MapWarning::kBeyondStonewall:
      return "beyond stonewall: the flow of " + Num(p.inletFlow) +
             " m3/s is above the stonewall flow of " + Num(p.stonewallFlow) + " m3/s" + at;
    case MapWarning::kOffSpeedRange:
      return "off the map's speed range: " + Num(p.speed) +
             " rpm lies outside the speed lines, scaled from the nearest by the fan laws";
    case MapWarning::kBeyondSpeedLimit:
      return "beyond the fan-law limit: " + Num(p.speed) + " rpm lies more than " +
             Num(kSpeedExtrapolationLimit * 100) + " % outside the map's speed range";
  }
  return "";
}

}  // namespace velox
