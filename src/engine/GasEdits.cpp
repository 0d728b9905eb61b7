#include "engine/GasEdits.h"

#include <cstddef>
#include <cstdint>

#include "engine/GasFile.h"
#include "model/FaultPlace.h"
#include "model/RunTimeError.h"

namespace velox {

namespace {

std::size_t Slot(int record) { return static_cast<std::size_t>(record); }

}  // namespace

int FindGas(const GasTable& gas, const std::string& name) {
  for (int i = 1; i <= gas.gasCount; ++i) {
    if (gas.gases[Slot(i)].name == name) return i;
  }
  return 0;
}

int FindUserGas(const GasTable& gas, const std::string& name) {
  for (int i = GasTable::kCoreGases + 1; i <= gas.gasCount; ++i) {
    if (gas.gases[Slot(i)].name == name) return i;
  }
  return 0;
}

void AppendGas(GasTable& gas, CaseRecord& rec, const GasRecord& added) {
  const int n = ++gas.gasCount;
  gas.gases[Slot(n)] = added;
  rec.volPercent[Slot(n)] = 0;
}

void RemoveGas(GasTable& gas, CaseRecord& rec, int record) {
  const int last = gas.gasCount--;
  for (int j = record; j < last; ++j) {
    gas.gases[Slot(j)] = gas.gases[Slot(j + 1)];
    rec.volPercent[Slot(j)] = rec.volPercent[Slot(j + 1)];
  }
  gas.gases[Slot(last)] = GasRecord{};
  rec.volPercent[Slot(last)] = 0;
}

bool SameGases(const GasTable& a, const GasTable& b) {
  if (a.gasCount != b.gasCount) return false;
  for (int i = 1; i <= a.gasCount; ++i) {
    if (!(a.gases[Slot(i)] == b.gases[Slot(i)])) return false;
  }
  return true;
}

void FollowChangedGases(const GasTable& before, const GasTable& after, CaseRecord& rec) {
  const auto old = rec.volPercent;
  rec.volPercent.fill(0);
  int from = 1;
  for (int j = 1; j <= after.gasCount; ++j) {
    for (int i = from; i <= before.gasCount; ++i) {
      if (before.gases[Slot(i)] == after.gases[Slot(j)]) {
        rec.volPercent[Slot(j)] = old[Slot(i)];
        from = i + 1;
        break;
      }
    }
  }
}

namespace {

// Throws while the file could not be read: a file the user may want to repair is not
// replaced.
void RefuseWhileUnreadable(const GasTable& gas) {
  if (gas.fileUnreadable) {
    throw RunTimeError(kErrDamagedDataFile, kPlaceGasSave,
                       std::string(kGasFileName) + " unreadable; not written");
  }
}

// What the file holds now, read under the lock.
GasTable ReadAgain(GasTable& gas) {
  GasTable now;
  try {
    LoadGasDatabase(now);
  } catch (const RunTimeError& e) {
    if (e.type() == kErrFileNotFound && gas.gasCount == 0) return GasTable{};
    if (now.fileUnreadable) gas.fileUnreadable = true;
    throw;
  } catch (...) {
    gas.fileUnreadable = true;
    throw;
  }
  return now;
}

// The table and the percentages of an edit: as the file held them, and as the edit leaves
// them. Of the record only the percentages are taken back into memory.
struct EditState {
  GasTable gas;
  CaseRecord rec;
};

void Take(GasTable& gas, CaseRecord& rec, const EditState& s) {
  gas = s.gas;
  rec.volPercent = s.rec.volPercent;
}

// Reads the file again and starts the edit from what it holds, the percentages moved to
// its records when it changed.
EditState Start(GasTable& gas, const CaseRecord& rec, GasEdit& edit) {
  EditState s{ReadAgain(gas), rec};
  edit.fileChanged = !SameGases(gas, s.gas);
  if (edit.fileChanged) FollowChangedGases(gas, s.gas, s.rec);
  return s;
}

// Writes the edited table and takes it into memory. A failed write leaves in memory what
// the file still holds (`read`); one whose new file is in place keeps the edit.
void Write(GasTable& gas, CaseRecord& rec, const EditState& read, EditState& edited) {
  try {
    // Memory holds what a read of the new file gives, so that the next edit finds the file
    // unchanged.
    ReadGasDatabase(edited.gas, GasDatabaseBytes(edited.gas));
    SaveGasDatabase(edited.gas);
  } catch (const SavedNotFlushed&) {
    Take(gas, rec, edited);
    throw;
  } catch (...) {
    Take(gas, rec, read);
    throw;
  }
  Take(gas, rec, edited);
}

}  // namespace

GasEdit RoomForGas(GasTable& gas, CaseRecord& rec, int lockWaitMs) {
  RefuseWhileUnreadable(gas);
  const FolderLock lock(kGasFileName, kPlaceGasSave, lockWaitMs);
  GasEdit edit;
  const EditState read = Start(gas, rec, edit);
  Take(gas, rec, read);
  edit.outcome = read.gas.gasCount >= GasTable::kCapacity ? GasEdit::Outcome::kFull
                                                          : GasEdit::Outcome::kRoom;
  return edit;
}

GasEdit AddGasToDatabase(GasTable& gas, CaseRecord& rec, const GasRecord& added, int lockWaitMs) {
  RefuseWhileUnreadable(gas);
  const FolderLock lock(kGasFileName, kPlaceGasSave, lockWaitMs);
  GasEdit edit;
  const EditState read = Start(gas, rec, edit);
  if (read.gas.gasCount >= GasTable::kCapacity) {
    edit.outcome = GasEdit::Outcome::kFull;
    Take(gas, rec, read);
    return edit;
  }
  EditState edited = read;
  AppendGas(edited.gas, edited.rec, added);
  edit.outcome = GasEdit::Outcome::kAdded;
  edit.record = edited.gas.gasCount;
  Write(gas, rec, read, edited);
  return edit;
}

GasEdit DeleteGasFromDatabase(GasTable& gas, CaseRecord& rec, const std::string& name,
                              int lockWaitMs) {
  RefuseWhileUnreadable(gas);
  const FolderLock lock(kGasFileName, kPlaceGasSave, lockWaitMs);
  GasEdit edit;
  const EditState read = Start(gas, rec, edit);
  const int found = FindUserGas(read.gas, name);
  if (found == 0) {
    edit.outcome = FindGas(read.gas, name) == 0 ? GasEdit::Outcome::kNotFound
                                                : GasEdit::Outcome::kCoreGas;
    Take(gas, rec, read);
    return edit;
  }
  EditState edited = read;
  RemoveGas(edited.gas, edited.rec, found);
  edit.outcome = GasEdit::Outcome::kDeleted;
  edit.record = found;
  Write(gas, rec, read, edited);
  return edit;
}

}  // namespace velox
