#pragma once
// The coefficient tables of GERG-2008 (O. Kunz and W. Wagner, "The GERG-2008 wide-range
// equation of state for natural gases and other mixtures: an expansion of GERG-2004",
// J. Chem. Eng. Data 57 (2012) 3032-3091), in the equation's own component order. Only the
// model of Gerg2008.cpp reads them.
#include <array>
#include <span>

namespace velox::thermo::gerg {

inline constexpr int kComponents = 21;
inline constexpr int kPairs = kComponents * (kComponents - 1) / 2;  // 210

// The molar gas constant the equation was fitted with, and the one of its ideal-gas heat
// capacities (R*); J/(mol K).
inline constexpr double kR = 8.314472;
inline constexpr double kRStar = 8.31451;

// The ideal gas's zero of enthalpy and entropy.
inline constexpr double kT0 = 298.15;   // K
inline constexpr double kP0 = 101.325;  // kPa

// One term n δ^d τ^t exp(-δ^c) of a pure fluid's residual part; c = 0: no exponential.
struct PureExponents {
  int d;
  double t;
  int c;
};

// One component: its constants, its ideal part and its residual part.
//
// The ideal part in temperature form (T in K, ρ in mol/dm3), per mole of the component:
//   α0 = ln ρ + (R*/R) [a1 + (a2 + T0) / T − n3 ln T + n4 ln|sinh(θ4/T)| − n5 ln cosh(θ5/T)
//                       + n6 ln|sinh(θ6/T)| − n7 ln cosh(θ7/T)] − T0 / T − ln ρ0
// with ρ0 = p0 / (R T0): a1 and a2 are the publication's integration constants n1, n2 recast
// to temperature form, so that the ideal gas has h = 0 and s = 0 at T0 and p0. n3 is the
// publication's n_o3 (the constant of cp0/R* less 1); θ are in K (the publication's ϑ times
// Tc); a term with θ = 0 is absent.
struct Pure {
  const char* name;
  double molarMass;  // g/mol
  double Tc;         // K, the reducing temperature
  double rhoc;       // mol/dm3, the reducing density
  double a1, a2, n3;
  std::array<double, 4> n;      // n4..n7
  std::array<double, 4> theta;  // θ4..θ7 [K]
  std::span<const double> coef;
  std::span<const PureExponents> exponents;
  // Only for the starting point of the dew-point search (Wilson's K): critical pressure
  // [kPa] and acentric factor, from the usual compilations.
  double Pc;
  double omega;
};
extern const std::array<Pure, kComponents> kPure;

// The reducing functions' parameters of one pair (i < j in the table's own orientation;
// the reversed pair has 1/β and the same γ). Components are numbered 1..21.
struct Binary {
  int i, j;
  double betaV, gammaV, betaT, gammaT;
};
extern const std::array<Binary, kPairs> kBinary;

// One term n δ^d τ^t exp(-η(δ-ε)² - β(δ-γ)) of a departure function; η = β = 0: none.
struct DepartureTerm {
  double n;
  int d;
  double t;
  double eta, epsilon, beta, gamma;
};
// The departure functions: the seven specific ones and the generalized one.
inline constexpr int kDepartureFunctions = 8;
extern const std::array<std::span<const DepartureTerm>, kDepartureFunctions> kDepartureFunction;

// The pairs with a departure function, its factor F and which function (index into
// kDepartureFunction).
struct Departure {
  int i, j;
  double F;
  int function;
};
inline constexpr int kDepartures = 15;
extern const std::array<Departure, kDepartures> kDeparture;

}  // namespace velox::thermo::gerg
