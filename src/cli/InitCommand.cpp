// velox init: the delivered gas database (and with --examples the example cases) copied
// into the current folder, never over a file that is there.
#include <string>
#include <utility>
#include <vector>

#include "cli/Commands.h"
#include "cli/Init.h"
#include "engine/GasFile.h"
#include "model/FaultPlace.h"

namespace velox::cli {

CLI::App* AddInitCommand(CLI::App& app, Request& r) {
  CLI::App* init = app.add_subcommand("init", "copy the delivered gas database here");
  init->add_flag("--examples", r.examples,
                 "Copy the example cases of the manual too: COMPR.VX (a design),\n"
                 "PERF.VX and SPEED.VX (performance curves), FIELD.VX (a field\n"
                 "test). A file that is here already is never replaced: it is\n"
                 "named, and the status is 1.");
  return init;
}

int InitCommand(const Request& r, std::ostream& out, Messages& msg) {
  // The database, and with --examples the example cases: each named, copied or not.
  std::vector<std::pair<std::string, std::string>> files = {{kGasFileName, DeliveredGasDatabase()}};
  if (r.examples) {
    for (const char* name : kExampleCases) files.emplace_back(name, DeliveredExample(name));
  }
  for (const auto& [name, from] : files) {
    if (from.empty()) {
      msg.Failed("init: the delivered " +
                 (name == kGasFileName ? "gas database (share/velox/" + name + ")"
                                       : "example " + name + " (share/velox/examples)") +
                 " is not installed");
      continue;
    }
    try {
      const InitOutcome o =
          CopyNewFile(from, ".", name, name == kGasFileName ? kPlaceGasSave : kPlaceCaseSave);
      if (o.copied) {
        out << "velox: " << o.message << '\n';
      } else {
        msg.Failed("init: " + o.message);
      }
    } catch (const RunTimeError& e) {
      msg.CaseFailed(name, e);
    }
  }
  return msg.Status();
}

}  // namespace velox::cli
