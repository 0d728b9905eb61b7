#include "cli/CaseRun.h"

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

GasLookup CommandLineLookup(std::string option) {
  GasLookup lookup;
  lookup.explicitPath = std::move(option);
  lookup.delivered = DeliveredGasDatabase();
  return lookup;
}

}  // namespace

GasDatabase::GasDatabase(std::string option, std::ostream* notices)
    : RunDatabase(std::make_shared<GasSource>(CommandLineLookup(std::move(option))),
                  [notices](const FoundGasDatabase& found) {
                    if (notices != nullptr) {
                      *notices << "velox: gas database " << VisibleText(found.path) << " ("
                               << found.namedBy << ")\n";
                    }
                  }) {}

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
