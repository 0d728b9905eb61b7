#pragma once
// Checked arithmetic for the calculations. Each helper tests its operands and its result and
// throws RunTimeError at once, so a fault abandons the calculation where it happens and every
// value that reaches the case record is finite:
//   division by zero (also 0 to a negative power)                -> kErrDivisionByZero (11)
//   a result too large to hold (infinite)                        -> kErrOverflow (6)
//   an invalid operation: a real power of a negative number with
//   a non-integer exponent, the square root of a negative number -> kErrIllegalFunctionCall (5)
// An operand that is already infinite counts as an overflow, one that is not a number as an
// invalid operation. The checks test values, not floating-point status flags, so they give the
// same error whatever the optimisation level. `place` identifies the step of the calculation.
#include <cstdint>

namespace velox {

// Returns x when it is finite; throws kErrOverflow for an infinity, kErrIllegalFunctionCall
// for a NaN.
double CheckFinite(double x, std::uint32_t place);

// a / b.
double CheckedDivide(double a, double b, std::uint32_t place);

// base raised to a real exponent. A negative base is allowed only with a whole exponent.
double CheckedPower(double base, double exponent, std::uint32_t place);

// The square root of x >= 0.
double CheckedSqrt(double x, std::uint32_t place);

// The real cube root: x^(1/3) for x >= 0 (1/3 computed as 1 divided by 3) and -((-x)^(1/3))
// for x < 0, the signed real root.
double CheckedCubeRoot(double x, std::uint32_t place);

}  // namespace velox
