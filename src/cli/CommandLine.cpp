#include "cli/CommandLine.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <iostream>
#include <nlohmann/json.hpp>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CaseFile.h"
#include "engine/FileNames.h"
#include "engine/InputRules.h"
#include "engine/CaseJson.h"
#include "cli/CaseRun.h"
#include "engine/CaseSettings.h"
#include "cli/Errors.h"
#include "cli/Init.h"
#include "cli/InputText.h"
#include "cli/ManPages.h"
#include "cli/Output.h"
#include "engine/Results.h"
#include "cli/Sweep.h"
#include "engine/Steps.h"
#include "engine/SweepPoints.h"
#include "engine/UnitSystem.h"
#include "format/Letters.h"
#include "engine/GasFile.h"
#include "model/FaultPlace.h"
#include "engine/ReportFiles.h"
#include "engine/ReportPdf.h"
#include "engine/VectorPlot.h"
#include "files/Files.h"
#include "files/Install.h"

namespace velox::cli {
namespace {

// The years of the copyright --version states.
constexpr const char* kCopyrightYears = "2026";

// What the command line asked for.
struct Request {
  std::vector<std::string> files;
  std::string file;  // plot and sweep take one case
  bool csv = false, json = false, save = false, raw = false, pdf = false;
  bool examples = false;  // init --examples
  std::string routine;
  std::string output;
  std::string paper;   // report --pdf: a4 or letter; empty: by the locale
  std::string format;  // plot: png, svg or pdf; empty: by the name of -o
  std::string size;    // plot: WxH; empty: the screen's picture (PNG) or the default size
  std::vector<std::string> vary;
  std::string gasDatabase;  // --gas-database
  std::vector<std::string> set;  // --set NAME=VALUE
  std::vector<CaseSetting> settings;
  int jobs = 0;  // --jobs; 0: the cores this process may use
  std::string jsonFile;  // import: the JSON it reads (r.file: the case file it makes)
  std::string units;  // --units, or VELOX_UNITS when not given
};

// The units of the results: --units, else the environment's VELOX_UNITS, else US.
UnitSystem UnitsOf(const Request& r) {
  std::string name = r.units;
  if (name.empty()) {
    const char* env = std::getenv("VELOX_UNITS");
    if (env == nullptr || *env == '\0') return UnitSystem::kUs;
    name = env;
    if (!UnitSystemNamed(name)) {
      throw UsageError("VELOX_UNITS=" + name + ": expected us or si");
    }
  }
  return UnitSystemNamed(name).value_or(UnitSystem::kUs);
}

Format FormatOf(const Request& r) {
  if (r.csv) return Format::kCsv;
  if (r.json) return Format::kJson;
  return Format::kTable;
}

// Where the messages of one run go.
class Messages {
 public:
  explicit Messages(std::ostream& err) : err_(err) {}
  void CaseFailed(const std::string& file, const RunTimeError& e) {
    err_ << "velox: " << VisibleText(ErrorLine(file, e)) << '\n';
    failed_ = true;
  }
  void Failed(const std::string& text) {
    err_ << "velox: " << VisibleText(text) << '\n';
    failed_ = true;
  }
  // Notices collected for a case, each line prefixed with the file.
  void Notices(const std::string& file, const std::string& lines) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
      err_ << "velox: " << VisibleText(file) << ": " << line << '\n';
  }
  int Status() const { return failed_ ? kExitCaseFailed : kExitDone; }
  std::ostream& stream() { return err_; }

 private:
  std::ostream& err_;
  bool failed_ = false;
};

// Whether a file's name (without its folder) is a case file's or the gas database's.
bool HasCaseFileExt(const std::string& name) {
  const std::string base = UpperAscii(BaseName(name));
  const std::string ext = kCaseFileExt;
  return base.size() >= ext.size() && base.compare(base.size() - ext.size(), ext.size(), ext) == 0;
}
bool IsGasDatabaseName(const std::string& name) {
  return UpperAscii(BaseName(name)) == kGasFileName;
}

// The file `name` finds (in any letter case), followed through symbolic links: its path and
// identity. False when there is none.
bool ExistingFile(const std::string& name, std::string& real, struct stat& st) {
  const std::string found = FindFileNoCase(name);
  if (found.empty() || ::stat(found.c_str(), &st) != 0) return false;
  char* resolved = ::realpath(found.c_str(), nullptr);
  real = resolved != nullptr ? resolved : found;
  std::free(resolved);
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A file named for output is never a case file or the gas database: a case file is written
// only by --save, and the database only by the gas screens and init. Refused are a name with
// the case files' extension, the database's name (in any letter case), and a name that leads
// to such a file or to one of the command's case files, also through a symbolic link (the
// safe replace writes the file a link names).
void RefuseDataFileAsOutput(const std::string& output, const std::vector<std::string>& cases) {
  std::string real;
  struct stat outSt {};
  const bool exists = ExistingFile(output, real, outSt);
  auto isFile = [&](const std::string& name) {
    std::string r;
    struct stat st {};
    return exists && ExistingFile(name, r, st) && SameFile(st, outSt);
  };
  if (IsGasDatabaseName(output) || (exists && IsGasDatabaseName(real)) || isFile(kGasFileName)) {
    throw UsageError("-o " + output + " names the gas database");
  }
  bool isCase = HasCaseFileExt(output) || (exists && HasCaseFileExt(real));
  for (const std::string& c : cases) isCase = isCase || isFile(c);
  if (isCase) {
    throw UsageError("-o " + output + " names a case file; a case file is written only by --save");
  }
}

// ----- the commands -----

int Init(const Request& r, std::ostream& out, Messages& msg) {
  // The database, and with --examples the example cases: each named, copied or not.
  std::vector<std::pair<std::string, std::string>> files = {
      {kGasFileName, DeliveredGasDatabase()}};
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

int Design(const Request& r, std::ostream& out, Messages& msg) {
  GasDatabase db(r.gasDatabase, &msg.stream());
  // The table starts with the first case done: a run without one shows no empty header.
  std::unique_ptr<DesignWriter> writer;
  auto writerNow = [&]() -> DesignWriter& {
    if (!writer) writer = MakeDesignWriter(FormatOf(r), out, UnitsOf(r));
    return *writer;
  };
  if (FormatOf(r) != Format::kTable) writerNow();
  for (const std::string& file : r.files) {
    try {
      LoadedCase c = ReadCase(file, db);
      ApplyCaseSettings(r.settings, c.rec);
      std::ostringstream notices;
      DesignSteps(c, db, notices);
      msg.Notices(file, notices.str());
      if (r.save) SaveCaseTo(file, c, db);
      const DesignResult result = DesignResultOf(c.rec);
      writerNow().Add(file, result);
      if (FormatOf(r) == Format::kTable) {
        msg.Notices(file, WarningLines(result.warnings, UnitsOf(r)));
      }
    } catch (const RunTimeError& e) {
      msg.CaseFailed(file, e);
    } catch (const InputError& e) {
      // A setting this case's flow units cannot hold.
      msg.Failed(file + ": " + InputErrorText(e, r.set, r.vary));
    }
  }
  if (writer) writer->Finish();
  return msg.Status();
}

int Curves(const Request& r, CurveKind kind, std::ostream& out, Messages& msg) {
  GasDatabase db(r.gasDatabase, &msg.stream());
  std::unique_ptr<CurveWriter> writer;
  auto writerNow = [&]() -> CurveWriter& {
    if (!writer) writer = MakeCurveWriter(FormatOf(r), kind, out, UnitsOf(r));
    return *writer;
  };
  if (FormatOf(r) != Format::kTable) writerNow();
  for (const std::string& file : r.files) {
    try {
      LoadedCase c = ReadCase(file, db);
      ApplyCaseSettings(r.settings, c.rec);
      if (kind == CurveKind::kTest) {
        TestSteps(c);
      } else {
        PerformanceSteps(c);
      }
      if (r.save) SaveCaseTo(file, c, db);
      const CurveResult result =
          kind == CurveKind::kTest ? TestResultOf(c.rec) : PerformanceResultOf(c.rec);
      writerNow().Add(file, result);
      if (FormatOf(r) == Format::kTable) {
        msg.Notices(file, WarningLines(result.warnings, UnitsOf(r)));
      }
    } catch (const RunTimeError& e) {
      msg.CaseFailed(file, e);
    } catch (const InputError& e) {
      // A setting this case's flow units cannot hold.
      msg.Failed(file + ": " + InputErrorText(e, r.set, r.vary));
    }
  }
  if (writer) writer->Finish();
  return msg.Status();
}

Routine RoutineNamed(const std::string& name) {
  if (name == "design") return Routine::kCompressorDesign;
  if (name == "performance") return Routine::kPerformanceAnalysis;
  if (name == "test") return Routine::kTestingPerformance;
  return Routine::kGasMixture;
}

// The case taken through `routine` for its report or plot.
void RunRoutine(Routine routine, LoadedCase& c, GasDatabase& db, std::ostream& notices) {
  switch (routine) {
    case Routine::kCompressorDesign:
      DesignSteps(c, db, notices);
      break;
    case Routine::kPerformanceAnalysis:
      PerformanceSteps(c);
      break;
    case Routine::kTestingPerformance:
      TestSteps(c);
      break;
    default:
      GasSteps(c, db, notices);
      break;
  }
}

// The -o that names standard output.
constexpr const char* kStandardOutput = "-";

int Report(const Request& r, std::ostream& out, Messages& msg) {
  if (r.pdf && r.output.empty()) {
    throw UsageError("--pdf writes a file: name it with -o FILE.pdf (- for standard output)");
  }
  const bool toStandardOutput = r.output.empty() || r.output == kStandardOutput;
  if (!toStandardOutput) RefuseDataFileAsOutput(r.output, r.files);
  const Routine routine = RoutineNamed(r.routine);
  const bool needsGas = routine == Routine::kCompressorDesign || routine == Routine::kGasMixture;
  GasDatabase db(r.gasDatabase, &msg.stream());
  const ReportForm form = r.pdf ? ReportForm::kPdf : r.raw ? ReportForm::kPrinterBytes
                                                           : ReportForm::kText;
  const Paper paper = r.paper.empty()      ? PaperFromEnvironment()
                      : r.paper == "letter" ? Paper::kLetter
                                            : Paper::kA4;
  std::optional<ReportDocument> doc;
  try {
    doc.emplace(form, paper);
  } catch (const RunTimeError& e) {
    msg.CaseFailed(r.output, e);
    return msg.Status();
  }
  for (const std::string& file : r.files) {
    try {
      LoadedCase c = ReadCase(file, db);
      ApplyCaseSettings(r.settings, c.rec);
      std::ostringstream notices;
      RunRoutine(routine, c, db, notices);
      msg.Notices(file, notices.str());
      const GasTable& gas = needsGas ? db.Require() : db.TableOrEmpty();
      doc->Add(c.rec, gas, routine);
      // A text goes out report by report, as each is done.
      if (toStandardOutput && form != ReportForm::kPdf) out << doc->Finish();
    } catch (const RunTimeError& e) {
      msg.CaseFailed(file, e);
    } catch (const InputError& e) {
      // A setting this case's flow units cannot hold.
      msg.Failed(file + ": " + InputErrorText(e, r.set, r.vary));
    }
  }
  // Without a single report the file named by -o is left as it is.
  if (doc->count() > 0 && (form == ReportForm::kPdf || !toStandardOutput)) {
    try {
      const std::string bytes = doc->Finish();
      if (toStandardOutput) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      } else {
        ReplaceFileSafely(r.output, bytes, kPlacePrinter);
      }
    } catch (const RunTimeError& e) {
      msg.CaseFailed(r.output, e);
    }
  }
  out.flush();
  return msg.Status();
}

int Plot(const Request& r, std::ostream& out, Messages& msg) {
  const bool toStandardOutput = r.output == kStandardOutput;
  // --format, or else the name of the file (standard output gets PNG).
  const VectorFormat format = r.format == "svg"   ? VectorFormat::kSvg
                              : r.format == "pdf" ? VectorFormat::kPdf
                              : r.format == "png" ? VectorFormat::kPng
                                                  : PictureFormatOfName(r.output);
  std::optional<PictureSize> size;
  if (!r.size.empty()) {
    size = PictureSizeOf(r.size);
    if (!size) {
      throw UsageError("--size " + r.size + ": expected WIDTHxHEIGHT, each " +
                       std::to_string(kPlotPictureMinSide) + " to " +
                       std::to_string(kPlotPictureMaxSide));
    }
  }
  if (!toStandardOutput) RefuseDataFileAsOutput(r.output, {r.file});
  const Routine routine = RoutineNamed(r.routine);
  GasDatabase db(r.gasDatabase, &msg.stream());
  try {
    LoadedCase c = ReadCase(r.file, db);
    if (!HoldsCurve(c.rec, routine)) {
      msg.Failed("no performance curve in " + r.file);
      return msg.Status();
    }
    std::ostringstream notices;
    RunRoutine(routine, c, db, notices);
    const std::string picture = PlotPictureBytes(c.rec, routine, format, size);
    if (toStandardOutput) {
      // A failed write is found when the output is flushed at the end.
      out.write(picture.data(), static_cast<std::streamsize>(picture.size()));
      return msg.Status();
    }
    try {
      ReplaceFileSafely(r.output, picture, kPlacePlot);
    } catch (const RunTimeError& e) {
      msg.CaseFailed(r.output, e);
    }
  } catch (const RunTimeError& e) {
    msg.CaseFailed(r.file, e);
  }
  return msg.Status();
}

// Set by Ctrl-C during a sweep: the sweep ends after the rows written so far.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnInterrupt(int) {
  interrupted.store(true);
}

// SIGINT sets `interrupted` while the object lives, unless the signal was ignored when the
// program started (a background job of a shell without job control stays deaf to it).
class InterruptHandler {
 public:
  InterruptHandler() {
    interrupted.store(false);
    struct sigaction act {};
    act.sa_handler = OnInterrupt;
    sigemptyset(&act.sa_mask);
    installed_ = ::sigaction(SIGINT, nullptr, &old_) == 0 && old_.sa_handler != SIG_IGN &&
                 ::sigaction(SIGINT, &act, nullptr) == 0;
  }
  ~InterruptHandler() {
    if (installed_) ::sigaction(SIGINT, &old_, nullptr);
  }
  InterruptHandler(const InterruptHandler&) = delete;
  InterruptHandler& operator=(const InterruptHandler&) = delete;

 private:
  struct sigaction old_ {};
  bool installed_ = false;
};

int Sweep(const Request& r, std::ostream& out, Messages& msg) {
  std::vector<SweepRange> ranges;
  for (const std::string& arg : r.vary) ranges.push_back(ParseSweepRange(arg));
  const SweepPlan plan(ranges, r.settings, UnitsOf(r));
  const std::int64_t points = plan.count();
  GasDatabase db(r.gasDatabase, &msg.stream());
  try {
    LoadedCase c = ReadCase(r.file, db);
    InputsAsTheyStand steps([&db]() -> const GasTable& { return db.Require(); }, c.fileGasCount);
    c.rec = plan.Base(c.rec, steps);
    std::string notices;
    for (const Notice& n : steps.notices()) notices += NoticeText(n) + '\n';
    msg.Notices(r.file, notices);
    SweepOptions options;
    options.jobs = r.jobs > 0 ? r.jobs : UsableCores();
    options.stop = &interrupted;
    options.units = UnitsOf(r);
    options.messages = &msg.stream();
    // The progress line only on a terminal, never in what a script reads.
    if (&msg.stream() == &std::cerr && ::isatty(STDERR_FILENO) == 1) options.progress = &std::cerr;
    SweepOutcome outcome;
    {
      const InterruptHandler handler;
      outcome = RunSweep(c.rec, plan.axes(), ApplyProcessDefaults, FormatOf(r), out, options);
    }
    out.flush();
    if (outcome.failed > 0) {
      msg.Failed(r.file + ": the design failed at " + std::to_string(outcome.failed) + " of " +
                 std::to_string(outcome.stopped ? outcome.written : points) +
                 " points (the rows name the errors)");
    }
    if (outcome.stopped) {
      msg.Failed(r.file + ": interrupted after " + std::to_string(outcome.written) + " of " +
                 std::to_string(points) + " points");
      return kExitInterrupted;
    }
  } catch (const RunTimeError& e) {
    msg.CaseFailed(r.file, e);
  }
  return msg.Status();
}

// The whole case as JSON (CaseJson.h) on standard output.
int Export(const Request& r, std::ostream& out, Messages& msg) {
  try {
    const std::string bytes = ReadWholeFile(r.file, kPlaceCaseLoad);
    out << CaseFileToJson(bytes, r.file).dump(2) << '\n';
  } catch (const RunTimeError& e) {
    msg.CaseFailed(r.file, e);
  }
  return msg.Status();
}

// A case file from its JSON, replaced safely; never the gas database.
int Import(const Request& r, Messages& msg) {
  const std::string caseName = CaseNameOf(r.file);
  if (caseName.empty()) {
    throw UsageError(r.file + ": not a case file name (at most 8 characters and .VX)");
  }
  std::string real;
  struct stat st {};
  if (ExistingFile(r.file, real, st)) {
    std::string dbReal;
    struct stat dbSt {};
    if (IsGasDatabaseName(real) ||
        (ExistingFile(kGasFileName, dbReal, dbSt) && SameFile(st, dbSt))) {
      throw UsageError(r.file + " names the gas database");
    }
  }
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

// ----- the parser -----

// `unit` is what a row or object stands for: "case", or "point" in a sweep.
void AddFormatOptions(CLI::App* cmd, Request& r, const std::string& unit = "case") {
  CLI::Option* csv = cmd->add_flag("--csv", r.csv, "One row per " + unit + ", with a header row.");
  CLI::Option* json =
      cmd->add_flag("--json", r.json, "A JSON array of one object per " + unit + ".");
  csv->excludes(json);
}

void AddUnits(CLI::App* cmd, Request& r) {
  cmd->add_option("--units", r.units,
                  "The units of the results: us (psia, F, ICFM, lb/min, ft, HP;\n"
                  "the default) or si (kPa, C, m3/h, kg/s, kJ/kg, kW). Without it\n"
                  "the environment's VELOX_UNITS, if set, decides.")
      ->option_text("UNITS")
      ->check(CLI::IsMember({"us", "si"}, CLI::ignore_case));
}

void AddCaseFiles(CLI::App* cmd, Request& r) {
  cmd->add_option("CASE.VX", r.files,
                  "The case files, found in any letter case; a folder in front\nis allowed.")
      ->required();
}

void AddGasDatabase(CLI::App* cmd, Request& r) {
  cmd->add_option("--gas-database", r.gasDatabase,
                  "The gas database when the current folder has no VELOX4.DTA\n"
                  "(before VELOX_GAS_DATABASE and the delivered one); never\n"
                  "written.")
      ->option_text("PATH");
}

void AddSet(CLI::App* cmd, Request& r) {
  cmd->add_option("--set", r.set,
                  "Change one input for this run, as if typed on its screen (0\n"
                  "takes the default); given as often as needed. NAME is an\n"
                  "input of the process screen (as --vary names it), an\n"
                  "operating condition (designInletP ... actualSpeed) or a code\n"
                  "(flowUnits, gasDataMode, stageChoice). A number is in the\n"
                  "units of --units (the inlet flow in the case's flow units,\n"
                  "or with a unit: 25MMSCFD, 700000Sm3/d, 700000Sm3/d-ISO) and\n"
                  "within its field's range. No file is changed unless the case\n"
                  "is saved.")
      ->option_text("NAME=VALUE")
      ->allow_extra_args(false);
}

void AddSave(CLI::App* cmd, Request& r) {
  cmd->add_flag("--save", r.save,
                "Write each case that was computed back to its file, as the\n"
                "routine saves it (replaced safely). Without it no case file is\n"
                "written.");
}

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

// The commands that recompute case files: design, performance and test.
CLI::App* AddCaseCommand(CLI::App& app, Request& r, const char* name, const char* what) {
  CLI::App* cmd = app.add_subcommand(name, what);
  AddFormatOptions(cmd, r);
  AddUnits(cmd, r);
  AddSave(cmd, r);
  AddSet(cmd, r);
  AddGasDatabase(cmd, r);
  AddCaseFiles(cmd, r);
  return cmd;
}

CLI::App* AddReportCommand(CLI::App& app, Request& r) {
  CLI::App* report = app.add_subcommand("report", "print reports as text or PDF");
  report
      ->add_option("--routine", r.routine,
                   "The report of the routine: design (Compressor Design),\n"
                   "performance (Performance Analysis), test (Testing\n"
                   "Performance) or gas (Gas Mixture Properties).")
      ->option_text("ROUTINE")
      ->required()
      ->check(CLI::IsMember({"design", "performance", "test", "gas"}));
  CLI::Option* raw =
      report->add_flag("--raw", r.raw, "The printer's bytes (ESC/P, code page 437) instead of text.");
  CLI::Option* pdf = report->add_flag(
      "--pdf", r.pdf,
      "One PDF document of the reports, written to the file of -o: for\n"
      "each case the report as printed, the curve plot (performance and\n"
      "test) and the inputs of the run.");
  pdf->excludes(raw);
  report
      ->add_option("--paper", r.paper,
                   "The paper of --pdf: a4 or letter. Without it the locale decides\n"
                   "(LC_ALL, LC_PAPER or LANG): Letter in the US, Canada, Mexico and\n"
                   "the other countries that use it, A4 elsewhere.")
      ->option_text("PAPER")
      ->check(CLI::IsMember({"a4", "letter"}))
      ->needs(pdf);
  report
      ->add_option("-o,--output", r.output,
                   "Write the reports to FILE instead of standard output; FILE is\n"
                   "replaced safely, and never a case file (.VX) or VELOX4.DTA.\n"
                   "With - they go to standard output (the PDF of --pdf too).")
      ->option_text("FILE");
  AddSet(report, r);
  AddGasDatabase(report, r);
  AddCaseFiles(report, r);
  return report;
}

CLI::App* AddPlotCommand(CLI::App& app, Request& r) {
  CLI::App* plot = app.add_subcommand("plot", "save the curve plot as a picture");
  plot->add_option("--routine", r.routine,
                   "The plot of the routine: performance (the design curve and the\n"
                   "curve at the actual conditions) or test (the test points at the\n"
                   "design conditions).")
      ->option_text("ROUTINE")
      ->required()
      ->check(CLI::IsMember({"performance", "test"}));
  plot->add_option("--format", r.format,
                   "The form of the picture: png, svg or pdf. Without it the name of\n"
                   "FILE decides (.svg, .pdf; anything else is PNG).")
      ->option_text("FORMAT")
      ->check(CLI::IsMember({"png", "svg", "pdf"}));
  plot->add_option("--size", r.size,
                   "The size of the picture drawn as vectors: pixels for PNG and SVG,\n"
                   "points for PDF, each side 64 to 8192; 800x600 by default. A PNG\n"
                   "without --size is the screen's own picture, 640 x 400 pixels.")
      ->option_text("WxH");
  plot->add_option("-o,--output", r.output,
                   "The file to write, replaced safely; never a case file (.VX) or\n"
                   "VELOX4.DTA. With - the picture goes to standard output.")
      ->option_text("FILE")
      ->required();
  AddGasDatabase(plot, r);
  plot->add_option("CASE.VX", r.file, "The case file.")->required();
  return plot;
}

CLI::App* AddSweepCommand(CLI::App& app, Request& r) {
  CLI::App* sweep = app.add_subcommand("sweep", "recompute a design over a grid of inputs");
  sweep->add_option("--vary", r.vary, "An input and its values; given once or twice.")
      ->option_text("NAME=FROM:TO:STEP")
      ->allow_extra_args(false)  // one value each time: the case file follows
      ->required();
  AddFormatOptions(sweep, r, "point");
  sweep
      ->add_option("--jobs", r.jobs,
                   "Compute the points on N threads (default: every core this\n"
                   "process may use). The output is the same whatever N.")
      ->option_text("N")
      ->check(CLI::Range(1, 4096));
  AddSet(sweep, r);
  AddGasDatabase(sweep, r);
  AddUnits(sweep, r);
  sweep->add_option("CASE.VX", r.file, "The case file.")->required();
  return sweep;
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
};

Commands AddCommands(CLI::App& app, Request& r) {
  Commands c;
  c.init = app.add_subcommand("init", "copy the delivered gas database here");
  c.init->add_flag("--examples", r.examples,
                   "Copy the example cases of the manual too: COMPR.VX (a design),\n"
                   "PERF.VX and SPEED.VX (performance curves), FIELD.VX (a field\n"
                   "test). A file that is here already is never replaced: it is\n"
                   "named, and the status is 1.");
  c.design = AddCaseCommand(app, r, "design", "recompute the design of case files");
  c.performance = AddCaseCommand(app, r, "performance", "convert performance curves");
  c.test = AddCaseCommand(app, r, "test", "convert field test data");
  c.report = AddReportCommand(app, r);
  c.plot = AddPlotCommand(app, r);
  c.sweep = AddSweepCommand(app, r);
  c.exportCase = app.add_subcommand("export", "write a case as JSON");
  c.exportCase->add_option("CASE.VX", r.file, "The case file.")->required();
  c.importCase = app.add_subcommand("import", "make a case file from JSON");
  c.importCase
      ->add_option("FILE.json", r.jsonFile,
                   "The case as velox export writes it; inletTempF, interstageTempF,\n"
                   "the named codes and a composition by gas name are taken too.")
      ->required();
  c.importCase
      ->add_option("NAME.VX", r.file,
                   "The case file to write, replaced safely; never VELOX4.DTA.")
      ->required();
  AddGasDatabase(c.importCase, r);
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
  if (c.init->parsed()) return Init(r, out, msg);
  if (c.design->parsed()) return Design(r, out, msg);
  if (c.performance->parsed()) return Curves(r, CurveKind::kPerformance, out, msg);
  if (c.test->parsed()) return Curves(r, CurveKind::kTest, out, msg);
  if (c.report->parsed()) return Report(r, out, msg);
  if (c.plot->parsed()) return Plot(r, out, msg);
  if (c.sweep->parsed()) return Sweep(r, out, msg);
  if (c.exportCase->parsed()) return Export(r, out, msg);
  if (c.importCase->parsed()) return Import(r, msg);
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
