#pragma once
// The gas property table: records 1 to gasCount (at most 30) of name, formula, molecular
// weight, critical pressure [psia], critical temperature [R] and k. Records 1 to 21 are the
// core gases; record 15 is Air. Slot 0 is never used.
#include <array>
#include <cstdint>
#include <string>

namespace velox {

struct GasTable {
  static constexpr int kCapacity = 30;
  static constexpr int kCoreGases = 21;
  static constexpr int kAirRecord = 15;

  std::array<std::string, kCapacity + 1> gasName{};
  std::array<std::string, kCapacity + 1> gasFormula{};
  std::array<double, kCapacity + 1> gasMolWeight{};
  std::array<double, kCapacity + 1> gasCritPressure{};
  std::array<double, kCapacity + 1> gasCritTempR{};
  std::array<double, kCapacity + 1> gasK{};
  std::int16_t gasCount = 0;
  // Set when the last load found "VELOX4.DTA" but could not read it (damaged, or refused by
  // the system), cleared by a load that succeeds. While it is set the file is never
  // written: gases can be neither added nor deleted, so a file the user may want to repair
  // is not replaced by the table in memory. A missing file does not set it.
  bool fileUnreadable = false;
};

}  // namespace velox
