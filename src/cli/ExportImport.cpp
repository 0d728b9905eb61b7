// velox export and import: a case file as JSON on standard output, and a case file made from
// its JSON (the file's names or the named forms), replaced safely.
#include <nlohmann/json.hpp>
#include <string>

#include "cli/CaseRun.h"
#include "cli/Commands.h"
#include "cli/InputText.h"
#include "cli/Options.h"
#include "engine/CaseFile.h"
#include "engine/CaseJson.h"
#include "engine/FileNames.h"
#include "files/Files.h"
#include "model/FaultPlace.h"

namespace velox::cli {

CLI::App* AddExportCommand(CLI::App& app, Request& r) {
  CLI::App* exportCase = app.add_subcommand("export", "write a case as JSON");
  exportCase->add_option("CASE.VX", r.file, "The case file.")->required();
  return exportCase;
}

CLI::App* AddImportCommand(CLI::App& app, Request& r) {
  CLI::App* importCase = app.add_subcommand("import", "make a case file from JSON");
  importCase
      ->add_option("FILE.json", r.jsonFile,
                   "The case as velox export writes it; inletTempF, interstageTempF,\n"
                   "the named codes and a composition by gas name are taken too.")
      ->required();
  importCase
      ->add_option("NAME.VX", r.file, "The case file to write, replaced safely; never VELOX4.DTA.")
      ->required();
  AddGasDatabase(importCase, r);
  return importCase;
}

// The whole case as JSON (CaseJson.h) on standard output.
int ExportCommand(const Request& r, std::ostream& out, Messages& msg) {
  try {
    const std::string bytes = ReadWholeFile(r.file, kPlaceCaseLoad);
    out << CaseFileToJson(bytes, r.file).dump(2) << '\n';
  } catch (const RunTimeError& e) {
    msg.CaseFailed(r.file, e);
  }
  return msg.Status();
}

// A case file from its JSON, replaced safely; never the gas database.
int ImportCommand(const Request& r, Messages& msg) {
  const std::string caseName = CaseNameOf(r.file);
  if (caseName.empty()) {
    throw UsageError(r.file + ": not a case file name (at most 8 characters and .VX)");
  }
  if (NamesTheGasDatabase(r.file)) throw UsageError(r.file + " names the gas database");
  std::string bytes;
  try {
    const std::string text = ReadWholeFile(r.jsonFile, kPlaceCaseLoad);
    const nlohmann::json json = ParseCaseJson(text);
    // A composition by gas name is matched with the gas database of the command.
    const auto percent = json.is_object() ? json.find("volPercent") : json.end();
    GasDatabase db(r.gasDatabase, &msg.stream());
    const GasTable* gases = nullptr;
    if (json.is_object() && percent != json.end() && percent->is_object()) gases = &db.Require();
    bytes = CaseFileBytesFromJson(json, caseName, gases);
  } catch (const RunTimeError& e) {
    msg.CaseFailed(r.jsonFile, e);
    return msg.Status();
  }
  try {
    WriteCaseFile(r.file, bytes);
  } catch (const RunTimeError& e) {
    msg.CaseFailed(r.file, e);
  }
  return msg.Status();
}

}  // namespace velox::cli
