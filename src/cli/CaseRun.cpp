#include "cli/CaseRun.h"

#include <cstdlib>

#include "cli/Errors.h"
#include "cli/Init.h"

#include "engine/CaseFile.h"
#include "engine/FileNames.h"
#include "engine/Steps.h"
#include "format/Cp437.h"
#include "format/Letters.h"
#include "engine/GasFile.h"
#include "model/FaultPlace.h"
#include "files/Files.h"

namespace velox::cli {
namespace {

// What a file service's detail says of `path` ("Cannot read PATH: file not found"): the
// reason alone.
std::string Reason(const RunTimeError& e, const std::string& path) {
  const std::string named = path + ": ";
  const std::size_t at = e.detail().find(named);
  return at == std::string::npos ? e.detail() : e.detail().substr(at + named.size());
}

}  // namespace

GasDatabaseSource FindGasDatabase(const std::string& option, const char* environment,
                                  const std::string& delivered) {
  const std::string here = FindFileNoCase(kGasFileName);
  if (!here.empty()) return {here, ""};
  if (!option.empty()) return {option, "--gas-database"};
  if (environment != nullptr && *environment != '\0') return {environment, "VELOX_GAS_DATABASE"};
  if (!delivered.empty()) return {delivered, "delivered"};
  return {};
}

void GasDatabase::Load() {
  if (tried_) return;
  tried_ = true;
  const GasDatabaseSource source =
      FindGasDatabase(option_, std::getenv("VELOX_GAS_DATABASE"), DeliveredGasDatabase());
  if (source.path.empty()) {
    error_ = RunTimeError(kErrFileNotFound, kPlaceGasLoad,
                          std::string("no ") + kGasFileName +
                              " here and none installed ('velox init' copies one here, "
                              "--gas-database PATH names one)");
    return;
  }
  try {
    if (source.namedBy.empty()) {
      LoadGasDatabase(gas_);
      return;
    }
    GasTable table;
    ReadGasDatabase(table, ReadWholeFile(source.path, kPlaceGasLoad));
    gas_ = table;
    if (notices_ != nullptr) {
      *notices_ << "velox: gas database " << VisibleText(source.path) << " ("
                << source.namedBy << ")\n";
    }
  } catch (const RunTimeError& e) {
    // The database another than the current folder's is named with what named it.
    error_ = source.namedBy.empty()
                 ? e
                 : RunTimeError(e.type(), e.place(),
                                "gas database " + source.path + " (" + source.namedBy +
                                    "): " + Reason(e, source.path));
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

LoadedCase ReadCase(const std::string& path, GasDatabase& db) {
  LoadedCase c;
  // The name the case is saved again under; the record keeps it through the read.
  c.rec.caseFileName = CaseNameOf(path);
  const std::string bytes = ReadWholeFile(path, kPlaceCaseLoad);
  c.fileGasCount = ReadCaseFile(bytes, path, db.CountForCases(), c.rec);
  return c;
}

namespace {

// Runs `steps` with every screen left as it stands and writes what they say to `notices`.
template <class Steps>
void RunAsTheyStand(LoadedCase& c, GasDatabase& db, std::ostream& notices, Steps steps) {
  InputsAsTheyStand inputs([&db]() -> const GasTable& { return db.Require(); }, c.fileGasCount);
  steps(c.rec, inputs);
  for (const Notice& n : inputs.notices()) notices << NoticeText(n) << '\n';
}

}  // namespace

void DesignInputSteps(LoadedCase& c, GasDatabase& db, std::ostream& notices) {
  RunAsTheyStand(c, db, notices, velox::DesignInputSteps);
}

void DesignSteps(LoadedCase& c, GasDatabase& db, std::ostream& notices) {
  RunAsTheyStand(c, db, notices, velox::DesignSteps);
}

void GasSteps(LoadedCase& c, GasDatabase& db, std::ostream& notices) {
  RunAsTheyStand(c, db, notices, velox::GasSteps);
}

// The curve routines take no gas from the database.
void PerformanceSteps(LoadedCase& c) {
  InputsAsTheyStand inputs;
  velox::PerformanceSteps(c.rec, inputs);
}

void TestSteps(LoadedCase& c) {
  InputsAsTheyStand inputs;
  velox::TestSteps(c.rec, inputs);
}

void SaveCaseTo(const std::string& path, LoadedCase& c, GasDatabase& db) {
  if (c.rec.caseFileName.empty()) {
    throw RunTimeError(kErrBadFileName, kPlaceCaseSave,
                       "not a case file name (at most 8 characters and .VX); not saved");
  }
  // As the routine saves: as many percentages as the database has gases.
  const int gasCount = db.Available() ? db.TableOrEmpty().gasCount : c.fileGasCount;
  WriteCaseFile(path, CaseFileBytes(c.rec, gasCount));
}

}  // namespace velox::cli
