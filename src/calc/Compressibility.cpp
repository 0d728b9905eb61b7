#include "calc/Compressibility.h"

#include "model/Checked.h"

namespace velox {

double Compressibility(double T, double P, double Tc, double Pc) {
  constexpr std::uint32_t kAt = kPlaceCompressibility;
  const double pr = CheckedDivide(P, Pc, kAt + 1);   // reduced pressure
  const double tau = CheckedDivide(Tc, T, kAt + 2);  // inverse reduced temperature

  const double a = CheckFinite(0.42748 * pr * CheckedPower(tau, 2.5, kAt + 3), kAt + 3);
  const double c1 = CheckFinite(-0.007506 * pr * pr * tau * tau, kAt + 4);  // -B^2
  const double c2 = CheckFinite(-0.08664 * tau * pr - 0.3333, kAt + 5);     // -B - 1/3
  const double p = CheckFinite((c1 + a) + c2, kAt + 6);
  const double q = CheckFinite(
      CheckedDivide(p, 3, kAt + 7) - 0.03704 * CheckedPower(tau, 3.5, kAt + 7) * pr * pr + 0.037,
      kAt + 7);

  double d =
      CheckFinite(CheckedPower(q, 2, kAt + 8) / 4 + CheckedPower(p, 3, kAt + 8) / 27, kAt + 8);
  if (d < 0) d = 0;
  const double root = CheckedSqrt(d, kAt + 9);
  const double halfQ = CheckFinite(-q / 2, kAt + 9);
  const double u = CheckedCubeRoot(CheckFinite(halfQ + root, kAt + 10), kAt + 10);
  const double v = CheckedCubeRoot(CheckFinite(halfQ - root, kAt + 11), kAt + 11);
  return CheckFinite(v + u + 1.0 / 3.0, kAt + 12);
}

}  // namespace velox
