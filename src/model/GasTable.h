#pragma once
// The gas property table: records 1 to gasCount (at most 30), each a name, a formula, the
// molecular weight, the critical pressure [psia], the critical temperature [R] and k.
// Records 1 to 21 are the core gases; record 15 is Air. Slot 0 is never used.
#include <array>
#include <cstdint>
#include <string>

namespace velox {

struct GasRecord {
  std::string name{};     // at most 15 characters, upper case
  std::string formula{};  // at most 8 characters, upper case
  double molWeight = 0;
  double critPressure = 0;  // psia
  double critTempR = 0;     // R
  double k = 0;             // ratio of specific heats
  bool operator==(const GasRecord&) const = default;
};

struct GasTable {
  static constexpr int kCapacity = 30;
  static constexpr int kCoreGases = 21;
  static constexpr int kAirRecord = 15;

  std::array<GasRecord, kCapacity + 1> gases{};
  std::int16_t gasCount = 0;
  // Set when the last load found "VELOX4.DTA" but could not read it (damaged, refused by
  // the system, too large, not a regular file), cleared by a load that succeeds. While it
  // is set the file is never written: gases can be neither added nor deleted, so a file the
  // user may want to repair is not replaced by the table in memory. A missing file does
  // not set it.
  bool fileUnreadable = false;
};

}  // namespace velox
