#pragma once
// Real-gas compressibility factor Z by the Redlich-Kwong equation of state in reduced form,
// solved in closed form (Cardano) for the real root: no iteration, no start value.
#include <cstdint>

namespace velox {

// Z at absolute temperature T and pressure P of a gas with critical temperature Tc and
// critical pressure Pc (T and Tc in one absolute unit, P and Pc in one unit; only P / Pc and
// Tc / T enter). T = 0 or Pc = 0 raises a division by zero; the faults are raised at the
// steps kPlaceZReducedPressure (6101) to kPlaceZRootV (6111) of model/FaultPlace.h.
//
// The products of the equation's coefficients and the constants of the cubic are held to a
// few digits (B^2 with 0.007506, A x B with 0.03704, 1/3 with 0.3333, 1/27 with 0.037), so
// at P = 0 Z is 1.0000037, not 1. Below the critical temperature the cubic has three real
// roots and the discriminant is clamped to 0; the value so obtained is the result. A
// negative cube-root radicand (p > 0, near the critical point) takes the signed real cube
// root.
double Compressibility(double T, double P, double Tc, double Pc);

}  // namespace velox
