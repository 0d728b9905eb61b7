#pragma once
// Shape-preserving piecewise cubic Hermite interpolation (Fritsch-Carlson, with the
// Fritsch-Butland weighted harmonic mean of the neighbouring secant slopes at the inner
// knots, Brodlie's weights for unequal spacing). Between two knots the curve never leaves
// the range of their values, and where the data rise or fall the curve rises or falls too:
// a measured head curve that falls with flow stays falling, and no efficiency peak is made
// up between test points.
#include <cstddef>

namespace velox {

// The knot slopes of the interpolant through (x[i], y[i]), i = 0 .. n - 1, x strictly
// increasing, n >= 2, written to d[0 .. n - 1]. With two knots the curve is the straight line.
void MonotoneSlopes(const double* x, const double* y, std::size_t n, double* d);

// The interpolant at v, on the interval [x[i], x[i + 1]] that holds it. A v outside
// [x[0], x[n - 1]] continues the end interval's cubic; callers keep v inside.
double MonotoneAt(const double* x, const double* y, const double* d, std::size_t n, double v);

// The index i of the interval [x[i], x[i + 1]] that holds v (0 below x[0], n - 2 above
// x[n - 1]); n >= 2.
std::size_t IntervalOf(const double* x, std::size_t n, double v);

}  // namespace velox
