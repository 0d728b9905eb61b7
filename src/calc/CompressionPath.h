#pragma once
// Real-gas compression of one stage on an equation of state: from a suction state, a
// discharge pressure and a polytropic efficiency, the discharge state, the polytropic head,
// the gas power and the polytropic exponent, by two paths:
//
//  - Schultz: the polytropic work with the Schultz polytropic work factor, as ASME PTC 10-1997
//    (section 5) evaluates it, after J. M. Schultz, "The Polytropic Analysis of Centrifugal
//    Compressors", J. Eng. Power 84(1), 1962, 69-82:
//      isentropic discharge        s(T2s, P2) = s1,
//      isentropic volume exponent  ns = ln(P2/P1) / ln(v1/v2s),
//      polytropic work factor      f  = (h2s - h1) / [ns/(ns-1) (P2 v2s - P1 v1)],
//      polytropic volume exponent  n  = ln(P2/P1) / ln(v1/v2),
//      polytropic head             Hp = f n/(n-1) (P2 v2 - P1 v1),
//    with the discharge temperature T2 the one at which h(T2, P2) - h1 = Hp / etaP (n and v2
//    depend on T2: the equation is solved for it). The compressibility functions
//      X = (T/v)(dv/dT)_P - 1,   Y = -(P/v)(dv/dP)_T
//    give the first estimate of T2 (Schultz's temperature exponent m = (ZR/cp)(1/etaP + X)),
//    the slope of that equation and the last small correction of each solved state (within
//    1e-4 T): the result depends on them only through that correction, by about 1e-4 of
//    their error.
//
//  - multistep: dh = v dP / etaP integrated along the path in N steps of equal pressure
//    ratio, the trapezoidal rule in ln P on P v, each step's end temperature solved from its
//    enthalpy with Newton's method. N is doubled (1, 2, 4, ...) and the heads are extrapolated
//    in N (the trapezoidal rule's error runs in even powers of the step) until the head
//    changes by less than the tolerance (1e-6 relative). The head is etaP (h2 - h1), the
//    discharge state the one at P2 and h1 + Hp/etaP.
//
// Both paths ask the model for states only through Model::AtTP, and count the calls. Units
// are the thermodynamic layer's (K, kPa, J/mol, mol/dm3) for states; heads are per mass
// [J/kg], mass flows [kg/s], powers [W].
#include <stdexcept>
#include <string>

#include "thermo/Thermo.h"

namespace velox {

// A compression path that cannot be computed: an input out of range, a state the model
// refused (its ThermoError's text is part of the message), a solve that did not converge, or
// a result that is not a finite number.
class PathError : public std::runtime_error {
 public:
  explicit PathError(const std::string& what) : std::runtime_error(what) {}
};

// What both paths are given.
struct PathInputs {
  double suctionT = 0;    // T1 [K]
  double suctionP = 0;    // P1 [kPa]
  double dischargeP = 0;  // P2 [kPa]; below P1 is an expansion with a negative head
  double etaP = 0;        // polytropic efficiency, a fraction in (0, 1]
  double massFlow = 0;    // [kg/s], for the gas power; 0 gives no power
};

// The compressibility functions of a state.
struct SchultzFunctions {
  double X = 0;  // (T/v)(dv/dT)_P - 1
  double Y = 0;  // -(P/v)(dv/dP)_T
};

// What both paths give.
struct PathResult {
  thermo::State suction;
  thermo::State discharge;
  double head = 0;          // polytropic head [J/kg]
  double enthalpyRise = 0;  // h2 - h1 = head / etaP [J/kg]
  double gasPower = 0;      // massFlow * enthalpyRise [W]
  double n = 0;             // polytropic volume exponent of the end states, ln(P2/P1)/ln(v1/v2)
  int stateCalls = 0;       // Model::AtTP calls made
};

// The two solved states of a Schultz point (the isentropic and the actual discharge) hold the
// solved temperature with its enthalpy, entropy, density and Z (carried from the last state
// the solve asked for, within 1e-4 T, by its derivatives: to about 1e-8 relative); their
// other properties (cp, cv, kv, kT, w, phase) are those of that last state.
struct SchultzResult : PathResult {
  thermo::State isentropicDischarge;
  double isentropicHead = 0;  // h2s - h1 [J/kg]
  double ns = 0;              // isentropic volume exponent of the end states
  double f = 1;               // polytropic work factor
  SchultzFunctions atSuction, atDischarge;
};

struct MultistepOptions {
  double tolerance = 1e-6;  // relative change of the head that ends the doubling
  int maxSteps = 1 << 14;   // the most steps tried before the path is reported as not converging
  bool extrapolate = true;  // extrapolate the heads in N; false: the plain step-doubling
};

// The discharge state of the multistep path is the model's at its solved temperature.
struct MultistepResult : PathResult {
  int steps = 0;  // N of the last path integrated
};

SchultzResult SchultzPath(const thermo::Model& model, const PathInputs& in);
MultistepResult MultistepPath(const thermo::Model& model, const PathInputs& in,
                              const MultistepOptions& opt = {});

// X and Y from what a state holds: with ZR = P v / T,
//   1 + X = cp (kT - 1) / (kT ZR),   Y = 1/kv + (1 + X)(kT - 1)/kT.
// Throws PathError where they are not finite.
SchultzFunctions SchultzFunctionsOf(const thermo::State& st);
// X and Y by central differences of the model's volume at (T, P): steps of relStep T and
// relStep P either side (4 AtTP calls). Throws PathError.
SchultzFunctions SchultzFunctionsByDifferences(const thermo::Model& model, double T, double P,
                                               double relStep = 1e-4);

// The state at pressure P [kPa] with molar enthalpy h [J/mol] (Newton's method on T with cp)
// or molar entropy s [J/(mol K)] (Newton on ln T with cp), from the temperature guess Tguess
// [K]: the model's state at a temperature within relTol of the solution. Throws PathError.
thermo::State StateAtPH(const thermo::Model& model, double P, double h, double Tguess,
                        double relTol = 1e-10);
thermo::State StateAtPS(const thermo::Model& model, double P, double s, double Tguess,
                        double relTol = 1e-10);

// The mixture's ratio of specific heats at a state as the equation of state gives it: the
// isentropic volume exponent kv = -(v/P)(dP/dv)_s (the k of P v^k = const along an isentrope;
// for a real gas it is not cp/cv, which a state holds as cp and cv).
double MixtureK(const thermo::State& st);

}  // namespace velox
