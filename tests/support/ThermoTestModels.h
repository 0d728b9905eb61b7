#pragma once
// Small equations of state with closed-form properties, for the calculations' tests and
// benchmarks: a gas whose volume is v = RT/P + B(T) with the van der Waals second virial
// coefficient B = b - a/(RT), on an ideal gas of polynomial heat capacity
// cp0 = c0 + c1 T + c2 T^2 + c3 T^3. With a = b = 0 it is an ideal gas.
//
// The departures follow from v(T, P) exactly (integrals over P at constant T):
//   h - h0 = P (B - T B'),   s - s0 = -P B',   cp = cp0 - P T B''.
#include <cmath>
#include <string>
#include <utility>

#include "thermo/Thermo.h"

namespace velox::testkit {

struct GasConstants {
  double molarMass = 16.043;              // [g/mol]
  double c0 = 0, c1 = 0, c2 = 0, c3 = 0;  // cp0 [J/(mol K)] polynomial in T [K]
  double a = 0;                           // [kPa dm6/mol2]
  double b = 0;                           // [dm3/mol]
};

class VirialTestGas : public thermo::Model {
 public:
  explicit VirialTestGas(GasConstants g, std::string name = "virial test gas")
      : g_(g), name_(std::move(name)) {}

  thermo::State AtTP(double T, double P) const override {
    constexpr double R = thermo::kMolarGasConstant;
    if (!(T > 0 && P > 0)) throw thermo::ThermoError{"T and P must be positive"};
    const double B = g_.b - g_.a / (R * T);
    const double B1 = g_.a / (R * T * T);
    const double B2 = -2 * g_.a / (R * T * T * T);
    const double v = R * T / P + B;  // [dm3/mol]
    if (!(v > 0)) throw thermo::ThermoError{"no gas volume at this state"};
    thermo::State st;
    st.T = T;
    st.P = P;
    st.density = 1 / v;
    st.Z = P * v / (R * T);
    st.molarMass = g_.molarMass;
    st.h = IdealH(T) + P * (B - T * B1);
    st.s = IdealS(T) - R * std::log(P / kP0) - P * B1;
    st.cp = IdealCp(T) - P * T * B2;
    const double dvdT = R / P + B1;        // (dv/dT)_P
    const double dvdP = -R * T / (P * P);  // (dv/dP)_T
    st.cv = st.cp + T * dvdT * dvdT / dvdP;
    st.kT = 1 / (1 - P * dvdT / st.cp);
    const double dvdPs = dvdP + T * dvdT * dvdT / st.cp;  // (dv/dP)_s
    st.kv = -v / (P * dvdPs);
    st.w = std::sqrt(st.kv * P * v / (g_.molarMass * 1e-3));
    return st;
  }
  double DewPointPressure(double) const override { return 0; }
  const char* Name() const override { return name_.c_str(); }

  double IdealCp(double T) const { return g_.c0 + T * (g_.c1 + T * (g_.c2 + T * g_.c3)); }
  // The ideal gas's enthalpy from 298.15 K and its entropy integral cp0/T from there.
  double IdealH(double T) const { return H(T) - H(kT0); }
  double IdealS(double T) const { return S(T) - S(kT0); }

 private:
  static constexpr double kT0 = 298.15, kP0 = 101.325;
  double H(double T) const {
    return T * (g_.c0 + T * (g_.c1 / 2 + T * (g_.c2 / 3 + T * g_.c3 / 4)));
  }
  double S(double T) const {
    return g_.c0 * std::log(T) + T * (g_.c1 + T * (g_.c2 / 2 + T * g_.c3 / 3));
  }
  GasConstants g_;
  std::string name_;
};

// An ideal gas of constant cp = k R / (k - 1).
inline GasConstants ConstantCpGas(double k, double molarMass) {
  GasConstants g;
  g.molarMass = molarMass;
  g.c0 = k * thermo::kMolarGasConstant / (k - 1);
  return g;
}

// Methane's ideal-gas heat capacity as the cubic of Reid, Prausnitz and Poling, "The
// Properties of Gases and Liquids", 4th ed., Appendix A (J/(mol K), T in K), and with
// a, b its van der Waals constants (Tc 190.56 K, Pc 4599 kPa: a = 27 R^2 Tc^2 / (64 Pc),
// b = R Tc / (8 Pc)).
inline GasConstants MethaneLike(bool real) {
  GasConstants g;
  g.molarMass = 16.043;
  g.c0 = 19.25;
  g.c1 = 5.213e-2;
  g.c2 = 1.197e-5;
  g.c3 = -1.132e-8;
  if (real) {
    constexpr double R = thermo::kMolarGasConstant, Tc = 190.56, Pc = 4599;
    g.a = 27 * R * R * Tc * Tc / (64 * Pc);
    g.b = R * Tc / (8 * Pc);
  }
  return g;
}

// Carbon dioxide's, from the same table (Tc 304.13 K, Pc 7377 kPa).
inline GasConstants CarbonDioxideLike(bool real) {
  GasConstants g;
  g.molarMass = 44.010;
  g.c0 = 19.80;
  g.c1 = 7.344e-2;
  g.c2 = -5.602e-5;
  g.c3 = 1.715e-8;
  if (real) {
    constexpr double R = thermo::kMolarGasConstant, Tc = 304.13, Pc = 7377;
    g.a = 27 * R * R * Tc * Tc / (64 * Pc);
    g.b = R * Tc / (8 * Pc);
  }
  return g;
}

}  // namespace velox::testkit
