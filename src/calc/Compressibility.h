#pragma once
// Real-gas compressibility factor Z by the Redlich-Kwong equation of state in reduced form,
// solved in closed form (Cardano) for the real root: no iteration, no start value.
#include <cstdint>

namespace velox {

// Fault places of Compressibility, reported with a RunTimeError.

// Z at absolute temperature T and pressure P of a gas with critical temperature Tc and
// critical pressure Pc (T and Tc in one absolute unit, P and Pc in one unit; only P / Pc and
// Tc / T enter). T = 0 or Pc = 0 raises a division by zero.
//
// The coefficients have a few digits each, no more (so at P = 0 Z is
// 1.0000037, not 1). Below the critical temperature the cubic has three real roots and
// the discriminant is clamped to 0; the value so obtained is the result. A negative cube-root
// radicand (p > 0, near the critical point) takes the signed real cube root.
double Compressibility(double T, double P, double Tc, double Pc);

}  // namespace velox
