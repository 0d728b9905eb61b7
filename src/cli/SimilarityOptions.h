#pragma once
// The options that give a test the machine's geometry for its similarity judgement (velox
// test, velox report --pdf --routine test), as parsed: each empty where it was not given.
#include <optional>
#include <vector>

namespace velox::cli {

struct SimilarityOptions {
  std::optional<double> tipDiameter;       // --tip-diameter
  std::optional<int> impellers;            // --impellers
  std::optional<double> tipWidth;          // --tip-width
  std::vector<double> viscosity;           // --viscosity DESIGN[,TEST]
  std::optional<double> roughness;         // --roughness
  std::vector<double> dischargeTemperatures;  // --discharge-temperature T1,T2,...
  std::optional<double> testEfficiency;    // --test-efficiency
  std::optional<double> specifiedFlow;     // --specified-flow
  // Whether the judgement was asked for: the tip diameter given (every other of these
  // options needs it).
  bool Given() const { return tipDiameter.has_value(); }
};

}  // namespace velox::cli
