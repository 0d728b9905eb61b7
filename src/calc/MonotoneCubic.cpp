#include "calc/MonotoneCubic.h"

#include <cmath>

namespace velox {

namespace {

// The end slope of the three-point formula, kept of the sign of the end secant and within
// three times it, so that the end interval stays monotone.
double EndSlope(double h0, double h1, double del0, double del1) {
  double d = ((2 * h0 + h1) * del0 - h0 * del1) / (h0 + h1);
  if (d * del0 <= 0) return 0;
  if (del0 * del1 <= 0 && std::fabs(d) > std::fabs(3 * del0)) return 3 * del0;
  return d;
}

}  // namespace

void MonotoneSlopes(const double* x, const double* y, std::size_t n, double* d) {
  if (n < 2) {
    if (n == 1) d[0] = 0;
    return;
  }
  if (n == 2) {
    d[0] = d[1] = (y[1] - y[0]) / (x[1] - x[0]);
    return;
  }
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double h0 = x[i] - x[i - 1];
    const double h1 = x[i + 1] - x[i];
    const double del0 = (y[i] - y[i - 1]) / h0;
    const double del1 = (y[i + 1] - y[i]) / h1;
    if (del0 * del1 <= 0) {
      d[i] = 0;  // a local extreme of the data (or a flat piece): a flat tangent
      continue;
    }
    const double w1 = 2 * h1 + h0;
    const double w2 = h1 + 2 * h0;
    d[i] = (w1 + w2) / (w1 / del0 + w2 / del1);
  }
  d[0] = EndSlope(x[1] - x[0], x[2] - x[1], (y[1] - y[0]) / (x[1] - x[0]),
                  (y[2] - y[1]) / (x[2] - x[1]));
  const std::size_t m = n - 1;
  d[m] = EndSlope(x[m] - x[m - 1], x[m - 1] - x[m - 2], (y[m] - y[m - 1]) / (x[m] - x[m - 1]),
                  (y[m - 1] - y[m - 2]) / (x[m - 1] - x[m - 2]));
}

std::size_t IntervalOf(const double* x, std::size_t n, double v) {
  std::size_t lo = 0;
  std::size_t hi = n - 1;  // x[lo] <= v < x[hi] once inside
  if (v <= x[0]) return 0;
  if (v >= x[n - 1]) return n - 2;
  while (hi - lo > 1) {
    const std::size_t mid = (lo + hi) / 2;
    if (x[mid] <= v) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

double MonotoneAt(const double* x, const double* y, const double* d, std::size_t n, double v) {
  const std::size_t i = IntervalOf(x, n, v);
  const double h = x[i + 1] - x[i];
  const double t = (v - x[i]) / h;
  const double t2 = t * t;
  const double t3 = t2 * t;
  const double h00 = 2 * t3 - 3 * t2 + 1;
  const double h10 = t3 - 2 * t2 + t;
  const double h01 = -2 * t3 + 3 * t2;
  const double h11 = t3 - t2;
  return h00 * y[i] + h10 * h * d[i] + h01 * y[i + 1] + h11 * h * d[i + 1];
}

}  // namespace velox
