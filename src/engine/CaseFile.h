#pragma once
// The case file NAME.VX in the current directory: the whole case record as data file text,
// item by item in one fixed order (the order is the format):
//   the case name / six project texts / gasCount n / n percentages, one a line /
//   mixture Pc, Tc, MW, k, R / inlet p, inlet T [R], flow, flow units, outlet p, gas data
//   mode / efficiency, stage choice, interstage T [R], stageCount s / three lines a stage
//   (suction p, T, discharge p, T / Zs, Zd, Zavg, head, HP / suction and discharge ACFM) /
//   lb/min, SCFM / total head, total HP / eight and four operating conditions /
//   curvePointCount p / p design-curve lines of five / p test-curve lines of two.
#include <string>
#include <string_view>

#include "model/CaseRecord.h"
#include "model/GasTable.h"

namespace velox {

// What the screens let the user type, and so what a case file may hold.
inline constexpr std::size_t kProjectTextWidth = 25;  // company, engineer, titles
inline constexpr std::size_t kDateWidth = 10;
inline constexpr std::size_t kFileNameWidth = 8;

// The file's bytes for the record, with `gasCount` percentages (the gas database's count).
// Counts outside their tables are written as the nearest count that fits. A value that is
// not finite throws RunTimeError before anything is written.
std::string CaseFileBytes(const CaseRecord& rec, int gasCount);

// Reads a case file's bytes into `rec`, all or nothing: the record changes only when the
// whole file has been read and found sound. Returns the file's gas count. The percentages
// of the records both the file and the database (of `databaseGasCount` gases) have are
// taken, all others set to 0. A stored temperature of 0 R is "not entered" and gives 0 F;
// any other gives R - 459.69. caseFileName stays as it is: the case is saved again under
// the name it was loaded by. A file that is damaged throws RunTimeError kErrDamagedDataFile
// with `fileName` and the line in its detail: it ends early, holds a value that is not a
// number, a count below 0 or above its table (30 gases, 5 stages, 10 curve points), a code
// outside its set (flow units "1" to "3", gas data mode "1" or "2", stage choice "1" to
// "4" or "A", each also empty), a text longer than its field or with a character no text of
// a case holds, an input that is negative or more than its field holds (CaseRules.h; the
// design-curve heads may be negative, the results any finite number), a first line that is
// no case name (FileNames.h), or more items than its counts say. Rows of the stage and curve
// tables beyond the file's counts are emptied, so nothing of the previous case is left.
int ReadCaseFile(std::string_view bytes, const std::string& fileName, int databaseGasCount,
                 CaseRecord& rec);

// Reads the file of rec.caseFileName into rec (ReadCaseFile); returns the file's gas count.
// A name typed with ".VX" loads the same file, and the record keeps the name without it.
// A bad name throws kErrBadFileName (52), a missing file kErrFileNotFound (53), a file that
// is there but cannot be read kErrDamagedDataFile (90); the record is then unchanged.
int LoadCaseFile(CaseRecord& rec, int databaseGasCount);

// Writes a case file's bytes to `path` through the safe replace: the one way every front end
// saves a case. A case is never written over a gas database, whatever names it: the file
// the save would replace (a symbolic link followed to the end of its chain) is refused with
// kErrPermissionDenied (70), nothing written, when it is named VELOX4.DTA (in any letter
// case), when it is the same file (device and inode, a hard link too) as the VELOX4.DTA of
// the current folder or of its own folder, or when its bytes read as a gas database. No case
// file reads as one (its first item is its quoted name, never the count a database starts
// with), so no case is refused for what it holds; a copy of a database is, and so is a
// damaged database through its identity.
void WriteCaseFile(const std::string& path, const std::string& bytes);

// Writes the record to the file of rec.caseFileName, "COMPR" when the name is empty (the
// record keeps that name; a name typed with ".VX" is kept, and written, without it),
// replacing the file safely (WriteCaseFile): a failed save throws RunTimeError
// and leaves the previous file whole. A bad name throws kErrBadFileName (52) before
// anything is written. A name that matches an existing file without regard to case
// replaces that file; a new file is made in upper case.
void SaveCase(CaseRecord& rec, const GasTable& gas);

// Whether the routine loads a case after the project screen: company, engineer and project
// title are all empty and the file name holds more than blanks.
bool WantsCaseLoad(const CaseRecord& rec);

}  // namespace velox
