#pragma once
// Adding and deleting gases: the moves of the records and of the case's volume percentages,
// which belong to record positions, and the change of the database file under its lock.
#include <string>

#include "files/Files.h"
#include "model/CaseRecord.h"
#include "model/GasTable.h"

namespace velox {

// ---- The table and the percentages in memory ----------------------------------------------

// The first of records 1 to gasCount whose name is `name` exactly; 0 when none is.
int FindGas(const GasTable& gas, const std::string& name);

// The first user gas (records 22 to gasCount, the ones the delete screen lists) whose name is
// `name` exactly; 0 when none is. A user gas may have a core gas's name (a database may hold
// one): it is found here all the same, so that it can be deleted.
int FindUserGas(const GasTable& gas, const std::string& name);

// Puts `added` after the last record (the table must have room) with a percentage of 0.
void AppendGas(GasTable& gas, CaseRecord& rec, const GasRecord& added);

// Removes record `record` (1 to gasCount): the later records and their percentages move down
// by one, and the slot that falls free is cleared, its percentage 0.
void RemoveGas(GasTable& gas, CaseRecord& rec, int record);

// Records 1 to gasCount and the count are the same in both tables.
bool SameGases(const GasTable& a, const GasTable& b);

// The percentages, which belonged to the records of `before`, moved to the records of
// `after`, a table that another program made of it: each record of `after` takes the
// percentage of the record of `before` equal to it (name, formula and the four numbers),
// searched in order from the one after the last found, so that records keep their order and
// two equal records are taken one by one; a record not found there, a new one, gets 0, and
// the percentage of a record that is no longer there is dropped.
void FollowChangedGases(const GasTable& before, const GasTable& after, CaseRecord& rec);

// ---- The database file ----------------------------------------------------------------------

// What an add or a delete of the database file did.
struct GasEdit {
  enum class Outcome {
    kAdded,     // the gas is the last record, `record`
    kDeleted,   // record `record` was deleted
    kFull,      // the file holds 30 gases: nothing added
    kRoom,      // the file has room for a gas (RoomForGas): nothing changed
    kNotFound,  // no record has the name: nothing deleted
    kCoreGas,   // the name is first found among the core gases: nothing deleted
  };
  Outcome outcome = Outcome::kNotFound;
  int record = 0;
  // The file no longer held the table in memory when it was read again: another program had
  // changed it. The table now holds what the file holds, and the percentages followed their
  // records (FollowChangedGases).
  bool fileChanged = false;
};

// Both change "VELOX4.DTA" as the file holds it now, never as it was read before: under the
// folder lock (FolderLock, waiting up to `lockWaitMs`) they read the file again, apply the
// one add or delete to what it holds, write the result through the safe replace and take it
// into memory, table and percentages. A missing file counts as an empty table only while the
// table in memory is empty too (the start-up found none); otherwise it throws 53 file not
// found. A file that cannot be read sets fileUnreadable and throws; while fileUnreadable is
// set both throw kErrDamagedDataFile at once. A failed write throws and leaves memory as the
// file still holds it (read again); a write whose new file is in place and only its flush
// failed (SavedNotFlushed) keeps the new table, then throws.

// Whether the database file has room for another gas, as it holds it now: under the folder
// lock the file is read again and taken into memory as an edit takes it (table and
// percentages; fileChanged says whether it had changed). Throws as the edits do. The add
// itself decides again under its own lock.
GasEdit RoomForGas(GasTable& gas, CaseRecord& rec, int lockWaitMs = kFolderLockWaitMs);

// Adds `added` as the last record.
GasEdit AddGasToDatabase(GasTable& gas, CaseRecord& rec, const GasRecord& added,
                         int lockWaitMs = kFolderLockWaitMs);

// Deletes the first user gas named `name` (exactly, FindUserGas); kCoreGas when only a core
// gas has the name.
GasEdit DeleteGasFromDatabase(GasTable& gas, CaseRecord& rec, const std::string& name,
                              int lockWaitMs = kFolderLockWaitMs);

}  // namespace velox
