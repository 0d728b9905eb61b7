#pragma once
// A case file taken through a routine without its screens: read as the project screen
// loads it, run by the engine (engine/RoutineRun.h) and, when asked, saved.
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/GasSource.h"
#include "engine/RoutineRun.h"
#include "engine/Steps.h"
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

// Reads the case file `path` (the system's name, UTF-8, found without regard to case) all or
// nothing, for a run (engine/RoutineRun.h). caseFileName becomes the file's name without its
// extension, in code page 437 (empty when it has no such form). Throws RunTimeError: a
// missing file 53, a damaged one 90 with the file and the line in its detail.
LoadedCase ReadCase(const std::string& path, GasDatabase& db);

// The notices of a run as lines of text, each ended by a newline.
std::string NoticeLines(const std::vector<Notice>& notices);

// Writes the case `run` computed back to `path` (the file it was read from) through the safe replace,
// with the database's gas count (the file's own without a database). The file's name must
// be a case name (at most 8 characters of code page 437 and ".VX"), or nothing is written
// (52 bad file name).
void SaveCaseTo(const std::string& path, const RoutineRun& run, GasDatabase& db);

}  // namespace velox::cli
