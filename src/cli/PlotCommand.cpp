// velox plot: the curve plot of a case as a picture (the screen's PNG, or drawn as vectors:
// PNG, SVG, PDF), to standard output or a file replaced safely.
#include <optional>
#include <string>
#include <utility>

#include "cli/CaseRun.h"
#include "cli/Commands.h"
#include "cli/InputText.h"
#include "cli/Options.h"
#include "engine/ReportFiles.h"
#include "engine/RoutineRun.h"
#include "engine/VectorPlot.h"
#include "files/Files.h"
#include "model/FaultPlace.h"

namespace velox::cli {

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

int PlotCommand(const Request& r, std::ostream& out, Messages& msg) {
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
    LoadedCase loaded = ReadCase(r.file, db);
    if (!HoldsCurve(loaded.rec, routine)) {
      msg.Failed("no performance curve in " + r.file);
      return msg.Status();
    }
    const RoutineRun c = RunRoutine(routine, std::move(loaded), db, {});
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

}  // namespace velox::cli
