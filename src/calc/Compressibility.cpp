#include "calc/Compressibility.h"

#include <cmath>

#include "model/Checked.h"
#include "model/FaultPlace.h"

namespace velox {

namespace {

// Redlich-Kwong in reduced form, with pr = P / Pc and tau = Tc / T = 1 / Tr:
//   A = Omega_a pr tau^2.5,  B = Omega_b pr tau,
//   Z^3 - Z^2 + (A - B - B^2) Z - A B = 0.
// With Z = x + 1/3 the cubic becomes x^3 + p x + q = 0 (Cardano), where
//   p = A - B - B^2 - 1/3  and  q = p / 3 - A B + 1/27.
constexpr double kOmegaA = 0.42748;
constexpr double kOmegaB = 0.08664;
constexpr double kOmegaBSquared = 0.007506;       // Omega_b x Omega_b, to four digits
constexpr double kOmegaAOmegaB = 0.03704;         // Omega_a x Omega_b, to four digits
constexpr double kOneThirdShort = 0.3333;         // 1/3 in p, to four digits
constexpr double kOneTwentySeventhShort = 0.037;  // 1/27 in q, to three digits

}  // namespace

double Compressibility(double T, double P, double Tc, double Pc) {
  const double pr = CheckedDivide(P, Pc, kPlaceZReducedPressure);  // reduced pressure
  const double tau = CheckedDivide(Tc, T, kPlaceZReducedTemp);     // inverse reduced temperature

  // The products may overflow; each is checked before it meets another, so that two
  // infinities can never cancel into a value that is not a number.
  const double a =
      CheckFinite(kOmegaA * pr * CheckedPower(tau, 2.5, kPlaceZTermA), kPlaceZTermA);  // A
  const double c1 =
      CheckFinite(-kOmegaBSquared * pr * pr * tau * tau, kPlaceZTermBSquared);        // -B^2
  const double c2 = CheckFinite(-kOmegaB * tau * pr - kOneThirdShort, kPlaceZTermB);  // -B - 1/3
  const double p = CheckFinite((c1 + a) + c2, kPlaceZCubicP);
  const double q =
      CheckFinite(p / 3 - kOmegaAOmegaB * CheckedPower(tau, 3.5, kPlaceZCubicQ) * pr * pr +
                      kOneTwentySeventhShort,
                  kPlaceZCubicQ);

  // Discriminant q^2/4 + p^3/27, clamped to 0 where the cubic has three real roots.
  double d = CheckFinite(
      CheckedPower(q, 2, kPlaceZDiscriminant) / 4 + CheckedPower(p, 3, kPlaceZDiscriminant) / 27,
      kPlaceZDiscriminant);
  if (d < 0) d = 0;
  // From here nothing can fault but the sums under the cube roots: d is finite and not
  // negative, and a cube root of a finite value is far from overflowing.
  const double root = std::sqrt(d);
  const double halfQ = -q / 2;
  const double u = CheckedCubeRoot(halfQ + root, kPlaceZRootU);
  const double v = CheckedCubeRoot(halfQ - root, kPlaceZRootV);
  return v + u + 1.0 / 3.0;
}

}  // namespace velox
