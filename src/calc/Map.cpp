#include "calc/Map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "calc/MonotoneCubic.h"

namespace velox {

namespace {

std::string Num(double v) {
  std::ostringstream s;
  s.precision(6);
  s << v;
  return s.str();
}

std::string LineName(const SpeedLine& line, std::size_t i) {
  return "speed line " + std::to_string(i + 1) + " (" + Num(line.speed) + " rpm)";
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

std::vector<std::string> CheckMap(const MapData& data) {
  std::vector<std::string> faults;
  if (data.lines.empty()) faults.push_back("the map has no speed line");
  for (std::size_t i = 0; i < data.lines.size(); ++i) {
    const SpeedLine& line = data.lines[i];
    const std::string name = LineName(line, i);
    if (!(line.speed > 0) || !std::isfinite(line.speed)) {
      faults.push_back(name + ": the speed must be above 0");
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (data.lines[j].speed == line.speed) {
        faults.push_back(name + ": the same speed as speed line " + std::to_string(j + 1));
        break;
      }
    }
    if (line.points.size() < 2) {
      faults.push_back(name + ": a line needs at least two points, it has " +
                       std::to_string(line.points.size()));
    }
    for (std::size_t j = 0; j < line.points.size(); ++j) {
      const MapPoint& p = line.points[j];
      const std::string at = name + ", point " + std::to_string(j + 1) + ": ";
      if (!(p.flow > 0) || !std::isfinite(p.flow)) {
        faults.push_back(at + "the flow must be above 0");
      } else if (j > 0 && !(p.flow > line.points[j - 1].flow)) {
        faults.push_back(at + "the flow " + Num(p.flow) +
                         " m3/s must be above the previous point's " +
                         Num(line.points[j - 1].flow) + " m3/s (flows rise along a line)");
      }
      if (!(p.head > 0) || !std::isfinite(p.head)) {
        faults.push_back(at + "the head must be above 0");
      }
      if (!(p.eff > 0 && p.eff <= 1)) {
        faults.push_back(at + "the efficiency " + Num(p.eff) + " must be above 0 and at most 1");
      }
    }
  }
  for (std::size_t i = 0; i < data.surgeLine.size(); ++i) {
    const SurgePoint& p = data.surgeLine[i];
    const std::string at = "surge line point " + std::to_string(i + 1) + ": ";
    if (!(p.speed > 0) || !std::isfinite(p.speed))
      faults.push_back(at + "the speed must be above 0");
    if (!(p.flow > 0) || !std::isfinite(p.flow)) faults.push_back(at + "the flow must be above 0");
    for (std::size_t j = 0; j < i; ++j) {
      if (data.surgeLine[j].speed == p.speed) {
        faults.push_back(at + "the same speed as surge line point " + std::to_string(j + 1));
        break;
      }
    }
  }
  const MapConditions& c = data.conditions;
  if (c.P != 0) {
    if (!(c.P > 0)) faults.push_back("map conditions: the suction pressure must be above 0");
    if (!(c.T > 0)) faults.push_back("map conditions: the suction temperature must be above 0 K");
    if (!(c.molarMass > 0)) faults.push_back("map conditions: the molar mass must be above 0");
    if (!(c.Z > 0)) faults.push_back("map conditions: the compressibility Z must be above 0");
    if (!(c.k > 1)) faults.push_back("map conditions: k must be above 1");
  }
  return faults;
}

SpeedBracket BracketSpeed(const double* speeds, std::size_t n, double speed) {
  if (speed <= speeds[0]) return {0, 0, 0};
  if (speed >= speeds[n - 1]) return {n - 1, n - 1, 0};
  const std::size_t a = IntervalOf(speeds, n, speed);
  return {a, a + 1, (speed - speeds[a]) / (speeds[a + 1] - speeds[a])};
}

CompressorMap::CompressorMap(MapData data) : data_(std::move(data)) {
  const std::vector<std::string> faults = CheckMap(data_);
  if (!faults.empty()) {
    std::string what = "the map cannot be used: " + faults[0];
    for (std::size_t i = 1; i < faults.size(); ++i) what += "; " + faults[i];
    throw MapError{what};
  }
  std::vector<const SpeedLine*> lines;
  for (const SpeedLine& l : data_.lines) lines.push_back(&l);
  std::sort(lines.begin(), lines.end(),
            [](const SpeedLine* x, const SpeedLine* y) { return x->speed < y->speed; });
  start_.push_back(0);
  for (const SpeedLine* l : lines) {
    speeds_.push_back(l->speed);
    const double n = l->speed;
    for (const MapPoint& p : l->points) {
      phi_.push_back(p.flow / n);
      psi_.push_back(p.head / (n * n));
      eta_.push_back(p.eff);
    }
    start_.push_back(phi_.size());
  }
  dpsi_.resize(phi_.size());
  deta_.resize(phi_.size());
  for (std::size_t i = 0; i < speeds_.size(); ++i) {
    const std::size_t s = start_[i];
    const std::size_t n = start_[i + 1] - s;
    MonotoneSlopes(&phi_[s], &psi_[s], n, &dpsi_[s]);
    MonotoneSlopes(&phi_[s], &eta_[s], n, &deta_[s]);
  }
  std::vector<SurgePoint> surge = data_.surgeLine;
  std::sort(surge.begin(), surge.end(),
            [](const SurgePoint& x, const SurgePoint& y) { return x.speed < y.speed; });
  for (const SurgePoint& p : surge) {
    surgeSpeed_.push_back(p.speed);
    surgePhi_.push_back(p.flow / p.speed);
  }
}

CompressorMap::Line CompressorMap::LineAt(std::size_t i) const {
  const std::size_t s = start_[i];
  return {&phi_[s], &psi_[s], &eta_[s], &dpsi_[s], &deta_[s], start_[i + 1] - s};
}

double CompressorMap::PointPosition(std::size_t i, std::size_t j) const {
  const Line l = LineAt(i);
  return (l.phi[j] - l.phi[0]) / (l.phi[l.n - 1] - l.phi[0]);
}

SpeedPlace CompressorMap::PlaceOfSpeed(double speed) const {
  if (speed >= MinSpeed() && speed <= MaxSpeed()) return SpeedPlace::kInside;
  if (speed < MinSpeed() * (1 - kSpeedExtrapolationLimit) ||
      speed > MaxSpeed() * (1 + kSpeedExtrapolationLimit)) {
    return SpeedPlace::kBeyondLimit;
  }
  return SpeedPlace::kOutside;
}

SpeedBracket CompressorMap::BracketOf(double speed) const {
  return BracketSpeed(speeds_.data(), speeds_.size(), speed);
}

double CompressorMap::GivenSurgeCoefficient(double speed) const {
  const std::size_t n = surgeSpeed_.size();
  if (n == 1 || speed <= surgeSpeed_[0]) return surgePhi_[0];
  if (speed >= surgeSpeed_[n - 1]) return surgePhi_[n - 1];
  const SpeedBracket b = BracketSpeed(surgeSpeed_.data(), n, speed);
  return surgePhi_[b.a] + b.w * (surgePhi_[b.b] - surgePhi_[b.a]);
}

double CompressorMap::SurgeFlow(double speed) const {
  if (!surgeSpeed_.empty()) return speed * GivenSurgeCoefficient(speed);
  return LineLowFlow(speed);
}

double CompressorMap::LineLowFlow(double speed) const {
  const SpeedBracket b = BracketSpeed(speeds_.data(), speeds_.size(), speed);
  const double lo = phi_[start_[b.a]];
  return speed * (lo + b.w * (phi_[start_[b.b]] - lo));
}

double CompressorMap::StonewallFlow(double speed) const {
  const SpeedBracket b = BracketSpeed(speeds_.data(), speeds_.size(), speed);
  const double hi = phi_[start_[b.a + 1] - 1];
  return speed * (hi + b.w * (phi_[start_[b.b + 1] - 1] - hi));
}

namespace {

struct LineValue {
  double psi;
  double eta;
};

// A line at relative position s; beyond its ends (extend) the head coefficient goes on along
// the end tangent and the efficiency keeps its end value.
template <class L>
LineValue ValueAt(const L& l, double s) {
  const double lo = l.phi[0];
  const double hi = l.phi[l.n - 1];
  const double phi = lo + s * (hi - lo);
  if (s < 0) return {l.psi[0] + l.dpsi[0] * (phi - lo), l.eta[0]};
  if (s > 1) return {l.psi[l.n - 1] + l.dpsi[l.n - 1] * (phi - hi), l.eta[l.n - 1]};
  return {MonotoneAt(l.phi, l.psi, l.dpsi, l.n, phi), MonotoneAt(l.phi, l.eta, l.deta, l.n, phi)};
}

}  // namespace

MapReading CompressorMap::Read(double flow, double speed, bool extend) const {
  MapReading r;
  r.speed = PlaceOfSpeed(speed);
  const SpeedBracket b = BracketSpeed(speeds_.data(), speeds_.size(), speed);
  const Line la = LineAt(b.a);
  const Line lb = LineAt(b.b);
  const double lo = la.phi[0] + b.w * (lb.phi[0] - la.phi[0]);
  const double hi = la.phi[la.n - 1] + b.w * (lb.phi[lb.n - 1] - la.phi[la.n - 1]);
  r.lineLowFlow = lo * speed;
  r.lineHighFlow = hi * speed;
  r.surgeFlow = surgeSpeed_.empty() ? r.lineLowFlow : speed * GivenSurgeCoefficient(speed);
  const double phi = flow / speed;
  r.position = (phi - lo) / (hi - lo);
  // A flow given as a line's end flow, scaled to another speed, lands on the end within
  // rounding; that is on the line.
  constexpr double kEndTolerance = 1e-12;
  if (r.position < -kEndTolerance) {
    r.line = LinePlace::kBeyondSurge;
  } else if (r.position > 1 + kEndTolerance) {
    r.line = LinePlace::kBeyondStonewall;
  }
  if (r.line != LinePlace::kOnLine && !extend) {
    r.head = kNaN;
    r.eff = kNaN;
    return r;
  }
  double s = r.position;
  if (r.line == LinePlace::kOnLine) s = std::clamp(s, 0.0, 1.0);
  const LineValue va = ValueAt(la, s);
  double psi = va.psi;
  double eta = va.eta;
  if (b.b != b.a) {
    const LineValue vb = ValueAt(lb, s);
    psi += b.w * (vb.psi - va.psi);
    eta += b.w * (vb.eta - va.eta);
  }
  r.head = psi * speed * speed;
  r.eff = eta;
  return r;
}

MapReading CompressorMap::At(double flow, double speed) const {
  return Read(flow, speed, false);
}

MapReading CompressorMap::Extended(double flow, double speed) const {
  return Read(flow, speed, true);
}

}  // namespace velox
