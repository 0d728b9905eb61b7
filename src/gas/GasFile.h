#pragma once
// The gas property database file "VELOX4.DTA" in the current directory.
#include "gas/GasTable.h"

namespace velox {

// Reads "VELOX4.DTA" into the table and sets gasCount.
void LoadGasDatabase(GasTable& gas);
// Writes records 1 to gasCount to "VELOX4.DTA", replacing the file safely.
void SaveGasDatabase(const GasTable& gas);

}  // namespace velox
