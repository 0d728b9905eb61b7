#include "cli/CaseRun.h"

#include "calc/Design.h"
#include "calc/Performance.h"
#include "calc/TestPoints.h"
#include "case/CaseFile.h"
#include "case/CaseScreens.h"
#include "case/FileNames.h"
#include "case/PerformanceScreens.h"
#include "format/Letters.h"
#include "format/NumberFormat.h"
#include "gas/GasFile.h"
#include "gas/GasScreens.h"
#include "model/FaultPlace.h"
#include "output/PerformanceResults.h"
#include "platform/Files.h"

namespace velox::cli {

void GasDatabase::Load() {
  if (tried_) return;
  tried_ = true;
  try {
    LoadGasDatabase(gas_);
  } catch (const RunTimeError& e) {
    error_ = e;
  }
}

const GasTable& GasDatabase::Require() {
  Load();
  if (error_) throw *error_;
  return gas_;
}

bool GasDatabase::Available() {
  Load();
  return !error_;
}

int GasDatabase::CountForCases() {
  Load();
  return error_ ? GasTable::kCapacity : gas_.gasCount;
}

const GasTable& GasDatabase::TableOrEmpty() {
  Load();
  static const GasTable empty;
  return error_ ? empty : gas_;
}

namespace {

// The file's name without its folder.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The case name of a file name: the name without a ".VX" extension (in any letter case);
// empty when the file name is no case name (at most 8 characters and ".VX").
std::string CaseNameOf(const std::string& path) {
  const std::string base = BaseName(path);
  const std::size_t ext = std::string_view(kCaseFileExt).size();
  if (base.size() <= ext) return {};
  if (UpperAscii(base.substr(base.size() - ext)) != kCaseFileExt) return {};
  const std::string name = base.substr(0, base.size() - ext);
  if (name.size() > kFileNameWidth || !IsCaseFileName(name) || TrimBlanks(name) != name) return {};
  return name;
}

// The composition screen left as it stands: the sum checked as the screen checks it, a sum
// that is not 100 normalised (the answer the screen's question takes unless the user asks
// to edit), and the mixture mixed.
void MixComposition(LoadedCase& c, GasDatabase& db, std::ostream& notices) {
  const GasTable& gas = db.Require();
  if (c.fileGasCount != gas.gasCount) {
    notices << "this case was saved with " << c.fileGasCount << " gases; VELOX4.DTA now holds "
            << gas.gasCount << "; please check the gas composition\n";
  }
  double sum = 0;
  switch (CheckComposition(gas, c.rec, sum)) {
    case CompositionSum::kNoAir:
      notices << "no composition, and the gas database holds no Air (record 15); the mixture "
                 "properties are not changed\n";
      return;
    case CompositionSum::kAir:
      notices << "no composition: 100 % Air\n";
      break;
    case CompositionSum::kNotHundred:
      notices << "the volume percentages add up to" << GeneralFormat(sum) << "%; normalised\n";
      NormaliseComposition(gas, c.rec, sum);
      break;
    case CompositionSum::kHundred:
      break;
  }
  MixGasProperties(gas, c.rec);
}

}  // namespace

LoadedCase ReadCase(const std::string& path, GasDatabase& db) {
  LoadedCase c;
  // The name the case is saved again under; the record keeps it through the read.
  c.rec.caseFileName = CaseNameOf(path);
  const std::string bytes = ReadWholeFile(path, kPlaceCaseLoad);
  c.fileGasCount = ReadCaseFile(bytes, path, db.CountForCases(), c.rec);
  return c;
}

void LeaveProcessScreen(CaseRecord& rec) {
  ApplyProcessDefaults(rec);
}

void DesignInputSteps(LoadedCase& c, GasDatabase& db, std::ostream& notices) {
  ApplyProcessDefaults(c.rec);
  if (c.rec.gasDataMode == "1") {
    SetTypedGasConstant(c.rec);
  } else if (c.rec.gasDataMode == "2") {
    MixComposition(c, db, notices);
  }
}

void DesignSteps(LoadedCase& c, GasDatabase& db, std::ostream& notices) {
  DesignInputSteps(c, db, notices);
  DesignCalc(c.rec);
}

void GasSteps(LoadedCase& c, GasDatabase& db, std::ostream& notices) {
  MixComposition(c, db, notices);
}

void PerformanceSteps(LoadedCase& c) {
  ApplyOperatingDefaults(c.rec);
  LeaveCurve(c.rec.designCurve);
  PerformanceCalc(c.rec, Column::kDesign, Column::kActual);
}

void TestSteps(LoadedCase& c) {
  ApplyOperatingDefaults(c.rec);
  LeaveCurve(c.rec.testCurve);
  ConvertTestPoints(c.rec);
  MoveTestPressures(c.rec);
}

void SaveCaseTo(const std::string& path, LoadedCase& c, GasDatabase& db) {
  if (c.rec.caseFileName.empty()) {
    throw RunTimeError(kErrBadFileName, kPlaceCaseSave,
                       "not a case file name (at most 8 characters and .VX); not saved");
  }
  // As the routine saves: as many percentages as the database has gases.
  const int gasCount = db.Available() ? db.TableOrEmpty().gasCount : c.fileGasCount;
  ReplaceFileSafely(path, CaseFileBytes(c.rec, gasCount), kPlaceCaseSave);
}

}  // namespace velox::cli
