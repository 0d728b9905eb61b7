#include "cli/CaseRun.h"

#include "cli/Errors.h"
#include "cli/Init.h"

#include "engine/CaseFile.h"
#include "engine/FileNames.h"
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

std::string NoticeLines(const std::vector<Notice>& notices) {
  std::string lines;
  for (const Notice& n : notices) lines += NoticeText(n) + '\n';
  return lines;
}

void SaveCaseTo(const std::string& path, const RoutineRun& run, GasDatabase& db) {
  if (run.rec.caseFileName.empty()) {
    throw RunTimeError(kErrBadFileName, kPlaceCaseSave,
                       "not a case file name (at most 8 characters and .VX); not saved");
  }
  // As the routine saves: as many percentages as the database has gases.
  const int gasCount = db.Available() ? db.TableOrEmpty().gasCount : run.fileGasCount;
  WriteCaseFile(path, CaseFileBytes(run.rec, gasCount));
}

}  // namespace velox::cli
