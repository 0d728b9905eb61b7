#include "thermo/Components.h"

#include <cmath>

namespace velox::thermo {

namespace {

// The polynomial's Cp/R, its integral and its integral over T, from t0 to t1 (both within its
// range).
double PolyCp(const double* a, double t) {
  return a[0] + t * (a[1] + t * (a[2] + t * (a[3] + t * a[4])));
}
double PolyH(const double* a, double t) {
  return t * (a[0] + t * (a[1] / 2 + t * (a[2] / 3 + t * (a[3] / 4 + t * a[4] / 5))));
}
double PolyS(const double* a, double t) {
  return a[0] * std::log(t) + t * (a[1] + t * (a[2] / 2 + t * (a[3] / 3 + t * a[4] / 4)));
}

double Clamp(const IdealGasCp& c, double T) {
  if (T < c.tMin) return c.tMin;
  if (T > c.tMax) return c.tMax;
  return T;
}

// The integrals from the reference temperature to T with Cp held at the ends' values
// outside the range.
double HFromZero(const IdealGasCp& c, double T) {
  const double t = Clamp(c, T);
  return PolyH(c.a, t) + PolyCp(c.a, t) * (T - t);
}
double SFrom(const IdealGasCp& c, double T) {
  const double t = Clamp(c, T);
  return PolyS(c.a, t) + PolyCp(c.a, t) * std::log(T / t);
}

}  // namespace

double IdealGasCp::CpR(double T) const {
  return PolyCp(a, Clamp(*this, T));
}

double IdealGasCp::HR(double T) const {
  return HFromZero(*this, T) - HFromZero(*this, kReferenceT);
}

double IdealGasCp::SR(double T) const {
  return SFrom(*this, T) - SFrom(*this, kReferenceT);
}

const ComponentData* FindComponent(std::string_view name) {
  for (const ComponentData& c : ComponentTable()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

ComponentData EstimatedComponent(std::string name, double molarMass, double Tc, double Pc,
                                 double k) {
  if (!(molarMass > 0) || !(Tc > 0) || !(Pc > 0) || !(k > 1) || !std::isfinite(molarMass) ||
      !std::isfinite(Tc) || !std::isfinite(Pc) || !std::isfinite(k)) {
    throw ThermoError{"the gas " + name +
                      " needs a positive molecular weight, critical temperature and pressure and a "
                      "k above 1"};
  }
  ComponentData c;
  c.name = std::move(name);
  c.molarMass = molarMass;
  c.Tc = Tc;
  c.Pc = Pc;
  c.omega = 0;
  c.cp.a[0] = k / (k - 1);
  c.cp.tMin = 0;
  c.cp.tMax = 1e300;
  c.estimated = true;
  return c;
}

Mixture ExpandAir(const Mixture& mix) {
  Mixture out;
  out.reserve(mix.size() + 3);
  auto add = [&out](const std::string& name, double x) {
    for (Part& p : out) {
      if (p.name == name) {
        p.x += x;
        return;
      }
    }
    out.push_back(Part{name, x});
  };
  for (const Part& p : mix) {
    if (p.name == "AIR") {
      add("NITROGEN", p.x * kAirNitrogen);
      add("OXYGEN", p.x * kAirOxygen);
      add("ARGON", p.x * kAirArgon);
    } else {
      add(p.name, p.x);
    }
  }
  return out;
}

}  // namespace velox::thermo
