#pragma once
// The physical constants of the program, named by what they are. Temperatures typed in F are
// held in R as F + 459.69, shown and printed as R - 459.67, and the performance and test
// formulas take F + 460; the gas constant R of a gas is a gas-law constant divided by its
// molecular weight.

namespace velox {

inline constexpr double kRankineOffsetShown = 459.67;  // F shown for R: R - 459.67
inline constexpr double kRankineOffsetTyped = 459.69;  // R held for F typed: F + 459.69
inline constexpr double kRankineOffsetCurves = 460;    // F + 460 in the curve formulas

// Universal gas constant [ft.lbf/(lb-mol.R)]: 1545 for mixed gases and the performance
// formulas, 1544 for typed gas properties.
inline constexpr double kGasLawConstant = 1545;
inline constexpr double kGasLawConstantTyped = 1544;

}  // namespace velox
