#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Commands.h"
#include "cli/Errors.h"
#include "cli/InputText.h"
#include "cli/ManPages.h"
#include "cli/Request.h"
#include "cli/TestSimilarityOutput.h"
#include "engine/CaseSettings.h"
#include "files/Install.h"

namespace velox::cli {
namespace {

// The years of the copyright --version states.
constexpr const char* kCopyrightYears = "2026";

// The line after a usage error: where the help of the command is.
std::string UsageHint(const CLI::App& app) {
  for (const CLI::App* sub : app.get_subcommands({})) {
    if (sub->parsed()) return "velox: see 'velox " + sub->get_name() + " --help'\n";
  }
  return "velox: see 'velox --help'\n";
}

// What --version shows: the version, the copyright and where the licence is stated.
std::string VersionText() {
  std::string copyright = InstalledDocument("copyright");
  if (copyright.empty()) copyright = "/usr/share/doc/velox/copyright";
  return std::string("velox ") + VELOX_VERSION + "\n" + "Copyright (C) " + kCopyrightYears +
         " The VELOX Project\n" + "Licence: see " + copyright + "\n";
}

// What was written to standard output but could not be (a full disk, a closed or broken
// pipe behind it) is a failure: `status`, or 1 with its line on standard error.
int Written(std::ostream& out, std::ostream& err, int status) {
  out.flush();
  if (out) return status;
  err << "velox: standard output: the results could not be written\n";
  return kExitCaseFailed;
}

// Every command of velox, each with its options.
struct Commands {
  CLI::App* init = nullptr;
  CLI::App* design = nullptr;
  CLI::App* performance = nullptr;
  CLI::App* test = nullptr;
  CLI::App* report = nullptr;
  CLI::App* plot = nullptr;
  CLI::App* sweep = nullptr;
  CLI::App* exportCase = nullptr;
  CLI::App* importCase = nullptr;
  CLI::App* map = nullptr;
  CLI::App* state = nullptr;
};

Commands AddCommands(CLI::App& app, Request& r) {
  Commands c;
  c.init = AddInitCommand(app, r);
  c.design = AddCaseCommand(app, r, "design", "recompute the design of case files");
  c.performance = AddCaseCommand(app, r, "performance", "convert performance curves");
  c.test = AddCaseCommand(app, r, "test", "convert field test data");
  AddSimilarityOptions(c.test, r.similarity);
  c.report = AddReportCommand(app, r);
  c.plot = AddPlotCommand(app, r);
  c.sweep = AddSweepCommand(app, r);
  c.exportCase = AddExportCommand(app, r);
  c.importCase = AddImportCommand(app, r);
  c.map = AddMapCommand(app, r);
  c.state = AddStateCommand(app, r);
  return c;
}

// The command that was parsed, run.
int RunCommand(const Commands& c, Request& r, std::ostream& out, Messages& msg) {
  // The values of --set are in the units of the results; a report has those of the printed
  // report.
  if (!r.set.empty()) {
    const UnitSystem u = c.report->parsed() ? UnitSystem::kUs : UnitsOf(r);
    for (const std::string& arg : r.set) r.settings.push_back(ParseCaseSetting(arg, u));
  }
  r.realGas = RealGasOptionsNamed(r.method, r.path);
  if (c.init->parsed()) return InitCommand(r, out, msg);
  if (c.design->parsed()) return DesignCommand(r, out, msg);
  if (c.performance->parsed()) return CurvesCommand(r, CurveKind::kPerformance, out, msg);
  if (c.test->parsed()) return CurvesCommand(r, CurveKind::kTest, out, msg);
  if (c.report->parsed()) return ReportCommand(r, out, msg);
  if (c.plot->parsed()) return PlotCommand(r, out, msg);
  if (c.sweep->parsed()) return SweepCommand(r, out, msg);
  if (c.exportCase->parsed()) return ExportCommand(r, out, msg);
  if (c.importCase->parsed()) return ImportCommand(r, msg);
  if (c.map->parsed()) return MapCommand(r, out, msg);
  if (c.state->parsed()) return StateCommand(r, out, msg);
  return kExitUsage;
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"VELOX", "velox"};
  app.formatter(std::make_shared<ManFormatter>());
  app.set_help_flag("-h,--help", "Show this help and exit.");
  // Taken before the parse, wherever it stands; declared for the help.
  bool version = false;
  app.add_flag("--version", version, "Show the version, the copyright and the licence, and exit.");
  app.require_subcommand(1);

  Request r;
  const Commands commands = AddCommands(app, r);

  // Every command and option that exists; CLI11 takes the others as extras, named below.
  app.allow_extras();
  for (CLI::App* sub : app.get_subcommands({})) sub->allow_extras();

  std::vector<std::string> commandNames;
  for (const CLI::App* sub : app.get_subcommands({})) commandNames.push_back(sub->get_name());
  auto isCommand = [&](const std::string& word) {
    for (const std::string& n : commandNames) {
      if (n == word) return true;
    }
    return false;
  };
  auto usage = [&](const std::string& text) {
    err << "velox: " << VisibleText(text) << '\n' << UsageHint(app);
    return kExitUsage;
  };
  // An argument that is not taken: an option that does not exist, or one word too many.
  auto notTaken = [&](const std::string& arg) {
    return usage(arg.size() > 1 && arg[0] == '-' ? "unknown option " + arg
                                                 : "unexpected argument \"" + arg + "\"");
  };

  // --version, wherever it stands, shows the version; beside it only a command may be named.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--version") continue;
    bool commandSeen = false;
    for (int j = 1; j < argc; ++j) {
      const std::string arg = argv[j];
      if (j == i) continue;
      if (!commandSeen && j == 1 && isCommand(arg)) {
        commandSeen = true;
        continue;
      }
      return notTaken(arg);
    }
    out << VersionText();
    return Written(out, err, kExitDone);
  }
  if (argc > 1) {
    const std::string first = argv[1];
    if (first.size() > 1 && first[0] == '-' && first != "-h" && first != "--help") {
      // Only the help and the version are options of velox itself.
      return notTaken(first);
    }
    // A first word that is no command would only be called a missing command.
    if (first[0] != '-' && !isCommand(first)) {
      std::string names;
      for (const std::string& n : commandNames) names += (names.empty() ? "" : ", ") + n;
      return usage("no command \"" + first + "\"; the commands are " + names);
    }
  }

  try {
    app.parse(argc, argv);
    const std::vector<std::string> extras = app.remaining(true);
    if (!extras.empty()) return notTaken(extras.front());
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return Written(out, err, kExitDone);
  } catch (const CLI::ParseError& e) {
    // An option that does not exist is named before what it left missing.
    const std::vector<std::string> extras = app.remaining(true);
    if (!extras.empty()) return notTaken(extras.front());
    std::string what = e.what();
    if (what.empty()) what = e.get_name();
    return usage(what);
  }

  Messages msg(err);
  int status = kExitUsage;
  try {
    status = RunCommand(commands, r, out, msg);
  } catch (const UsageError& e) {
    err << "velox: " << VisibleText(e.what()) << '\n' << UsageHint(app);
    return kExitUsage;
  } catch (const InputError& e) {
    err << "velox: " << VisibleText(InputErrorText(e, r.set, r.vary)) << '\n' << UsageHint(app);
    return kExitUsage;
  }
  return Written(out, err, status);
}

}  // namespace velox::cli
