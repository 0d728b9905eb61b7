#include "calc/Checked.h"

#include <cmath>

#include "format/RunTimeError.h"

namespace velox {

namespace {

[[noreturn]] void Raise(int type, std::uint32_t place) {
  throw RunTimeError(type, place);
}

}  // namespace

double CheckFinite(double x, std::uint32_t place) {
  if (std::isnan(x)) Raise(kErrIllegalFunctionCall, place);
  if (std::isinf(x)) Raise(kErrOverflow, place);
  return x;
}

double CheckedDivide(double a, double b, std::uint32_t place) {
  CheckFinite(a, place);
  CheckFinite(b, place);
  if (b == 0.0) Raise(kErrDivisionByZero, place);
  return CheckFinite(a / b, place);
}

double CheckedPower(double base, double exponent, std::uint32_t place) {
  CheckFinite(base, place);
  CheckFinite(exponent, place);
  if (base < 0.0 && std::trunc(exponent) != exponent) Raise(kErrIllegalFunctionCall, place);
  if (base == 0.0 && exponent < 0.0) Raise(kErrDivisionByZero, place);
  return CheckFinite(std::pow(base, exponent), place);
}

double CheckedSqrt(double x, std::uint32_t place) {
  CheckFinite(x, place);
  if (x < 0.0) Raise(kErrIllegalFunctionCall, place);
  return std::sqrt(x);
}

double CheckedCubeRoot(double x, std::uint32_t place) {
  CheckFinite(x, place);
  const double third = 1.0 / 3.0;
  if (x < 0.0) return -std::pow(-x, third);
  return std::pow(x, third);
}

}  // namespace velox
