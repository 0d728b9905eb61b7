// velox report: the reports F7 prints after a routine, as text, as the printer's bytes or
// as one PDF document, to standard output or a file replaced safely.
#include <optional>
#include <string>

#include "cli/CaseRun.h"
#include "cli/Commands.h"
#include "cli/InputText.h"
#include "cli/Options.h"
#include "cli/TestSimilarityOutput.h"
#include "engine/ReportFiles.h"
#include "engine/ReportPdf.h"
#include "engine/RoutineRun.h"
#include "files/Files.h"
#include "model/FaultPlace.h"

namespace velox::cli {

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
  CLI::Option* raw = report->add_flag(
      "--raw", r.raw, "The printer's bytes (ESC/P, code page 437) instead of text.");
  CLI::Option* pdf =
      report->add_flag("--pdf", r.pdf,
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
  AddSimilarityOptions(report, r.similarity);
  AddSet(report, r);
  AddGasDatabase(report, r);
  AddRealGas(report, r);
  AddCaseFiles(report, r);
  return report;
}

int ReportCommand(const Request& r, std::ostream& out, Messages& msg) {
  if (r.pdf && r.output.empty()) {
    throw UsageError("--pdf writes a file: name it with -o FILE.pdf (- for standard output)");
  }
  const bool toStandardOutput = r.output.empty() || r.output == kStandardOutput;
  if (!toStandardOutput) RefuseDataFileAsOutput(r.output, r.files);
  const Routine routine = RoutineNamed(r.routine);
  std::optional<SimilarityInputs> similarity;
  if (r.similarity.Given()) {
    if (!r.pdf || routine != Routine::kTestingPerformance) {
      throw UsageError(
          "--tip-diameter adds the page of the test's judgement to a PDF report: "
          "report --pdf --routine test");
    }
    similarity = SimilarityInputsOf(r.similarity, UnitSystem::kUs);
  }
  if (r.realGas.active() && routine != Routine::kCompressorDesign) {
    throw InputError("method", NoRealGasText(routine));
  }
  const bool needsGas = routine == Routine::kCompressorDesign || routine == Routine::kGasMixture;
  GasDatabase db(r.gasDatabase, &msg.stream());
  const ReportForm form = r.pdf   ? ReportForm::kPdf
                          : r.raw ? ReportForm::kPrinterBytes
                                  : ReportForm::kText;
  const Paper paper = r.paper.empty()       ? PaperFromEnvironment()
                      : r.paper == "letter" ? Paper::kLetter
                                            : Paper::kA4;
  std::optional<ReportDocument> doc;
  try {
    doc.emplace(form, paper);
  } catch (const RunTimeError& e) {
    msg.CaseFailed(r.output, e);
    return msg.Status();
  }
  ForEachCaseFile(r, msg, [&](const std::string& file) {
    const RoutineRun run = RunRoutine(routine, ReadCase(file, db), db, r.settings, r.realGas);
    msg.Notices(file, NoticeLines(run.notices));
    const GasTable& gas = needsGas ? db.Require() : db.TableOrEmpty();
    if (similarity) {
      doc->Add(run.rec, gas, routine, JudgeTestRun(run.rec, *similarity));
    } else {
      doc->Add(run.rec, gas, routine,
               run.design && run.design->realGas ? &*run.design->realGas : nullptr);
    }
    // A text goes out report by report, as each is done.
    if (toStandardOutput && form != ReportForm::kPdf) out << doc->Finish();
  });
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

}  // namespace velox::cli
