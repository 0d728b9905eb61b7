#pragma once
// A case file taken through a routine without its screens: read as the project screen
// loads it, every input screen left as it stands (its zeros become defaults, as on leaving
// it with Escape), the routine's calculation, and, when asked, the save.
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "engine/GasSource.h"
#include "model/CaseRecord.h"
#include "model/GasTable.h"
#include "model/Routine.h"
#include "model/RunTimeError.h"

namespace velox::cli {

// The gas database of a command: the engine's lookup (engine/GasSource.h) with the
// command line's --gas-database (`option`, empty: none) and its delivered database, read the
// first time a case needs it and kept for the command; never written. The database used is
// named on `notices` when it is not the current folder's.
class GasDatabase : public RunDatabase {
 public:
  explicit GasDatabase(std::string option = {}, std::ostream* notices = nullptr);
};

// A case read from its file.
struct LoadedCase {
  CaseRecord rec;
  int fileGasCount = 0;  // how many percentages the file holds
};

// Reads the case file `path` (the system's name, UTF-8, found without regard to case) all or
// nothing. caseFileName becomes the file's name without its extension, in code page 437
// (empty when it has no such form). Throws RunTimeError: a missing file 53, a
// damaged one 90 with the file and the line in its detail.
LoadedCase ReadCase(const std::string& path, GasDatabase& db);

// The steps of each routine after the case load; `notices` gets a line for anything a
// screen would have told the user on the way (the composition normalised, a case whose gas
// percentages do not match the database). Each throws the RunTimeError of a failed step.
//
// Compressor Design: process screen left, the gas step of the gas data mode (typed
// properties: the gas constant; composition: checked and mixed with the database), design.
void DesignSteps(LoadedCase& c, GasDatabase& db, std::ostream& notices);
// The same without the design: the inputs of a sweep.
void DesignInputSteps(LoadedCase& c, GasDatabase& db, std::ostream& notices);
// Performance Analysis: operating conditions and design curve screens left (zeros to
// defaults, empty points moved to the end), the curve converted from the design to the
// actual conditions.
void PerformanceSteps(LoadedCase& c);
// Testing Performance: operating conditions and test curve screens left, the test points
// (and only they) converted to the design conditions, and the data move of the test
// result screen.
void TestSteps(LoadedCase& c);
// Gas Mixture Properties: the composition checked and mixed with the database.
void GasSteps(LoadedCase& c, GasDatabase& db, std::ostream& notices);

// Writes the case back to `path` (the file it was read from) through the safe replace,
// with the database's gas count (the file's own without a database). The file's name must
// be a case name (at most 8 characters of code page 437 and ".VX"), or nothing is written
// (52 bad file name).
void SaveCaseTo(const std::string& path, LoadedCase& c, GasDatabase& db);

}  // namespace velox::cli
