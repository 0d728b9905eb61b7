// velox.report and velox.plot: the report and the curve plot of a case, made by the engine
// as the command line's `velox report` and `velox plot` make them.
#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/CaseFile.h"
#include "engine/FileNames.h"
#include "engine/GasFile.h"
#include "engine/ReportFiles.h"
#include "engine/ReportPdf.h"
#include "engine/RoutineRun.h"
#include "engine/Steps.h"
#include "engine/VectorPlot.h"
#include "files/Files.h"
#include "format/Letters.h"
#include "model/FaultPlace.h"
#include "python/Bindings.h"
#include "python/Routines.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace velox::python {
namespace {

// A str argument that may be None; TypeError naming `what` for anything else.
std::optional<std::string> OptionalText(py::handle value, const char* what) {
  if (value.is_none()) return std::nullopt;
  if (!py::isinstance<py::str>(value)) {
    throw py::type_error(std::string(what) + ": a str or None, not " +
                         py::str(value.get_type().attr("__name__")).cast<std::string>());
  }
  return value.cast<std::string>();
}

// size: None or (width, height) of whole numbers.
std::optional<std::pair<int, int>> SizeArg(py::handle value) {
  if (value.is_none()) return std::nullopt;
  auto bad = [] { return py::type_error("size: a (width, height) pair of int, or None"); };
  if (!py::isinstance<py::sequence>(value) || py::isinstance<py::str>(value)) throw bad();
  const py::sequence seq = py::reinterpret_borrow<py::sequence>(value);
  if (seq.size() != 2) throw bad();
  std::pair<int, int> sides;
  int* out[2] = {&sides.first, &sides.second};
  for (std::size_t i = 0; i < 2; ++i) {
    const py::object v = seq[i];
    if (!py::isinstance<py::int_>(v) || py::isinstance<py::bool_>(v)) throw bad();
    const long long n = v.cast<long long>();
    *out[i] = n < 0 ? -1 : n > 100000 ? 100000 : static_cast<int>(n);
  }
  return sides;
}

Routine RoutineArg(const std::string& name, bool plot) {
  if (name == "performance") return Routine::kPerformanceAnalysis;
  if (name == "test") return Routine::kTestingPerformance;
  if (!plot && name == "design") return Routine::kCompressorDesign;
  if (!plot && name == "gas") return Routine::kGasMixture;
  throw py::value_error(std::string("routine must be ") +
                        (plot ? "\"performance\" or \"test\"" :
                                "\"design\", \"performance\", \"test\" or \"gas\"") +
                        ", not \"" + name + "\"");
}

// A file named for a report or a plot is never a case file or the gas database.
void RefuseDataFile(const std::string& path) {
  const std::string base = UpperAscii(BaseName(path));
  const std::string ext = kCaseFileExt;
  if (base == kGasFileName) throw py::value_error(path + " names the gas database");
  if (base.size() >= ext.size() && base.compare(base.size() - ext.size(), ext.size(), ext) == 0) {
    throw py::value_error(path + " names a case file; a case file is written only by save_case");
  }
}

// The case taken through `routine` as the command line takes it (the engine's one run), its
// notices as warnings.
RoutineRun RunForOutput(Routine routine, LoadedCase c, RunDatabase& gas,
                        const std::vector<CaseSetting>& settings,
                        const RealGasOptions& realGas = {}) {
  RoutineRun run = RunRoutine(routine, std::move(c), gas, settings, realGas);
  WarnNotices(run.notices);
  return run;
}

// The bytes to `path` (replaced safely; None returned), or back to the caller: as str for
// a text, as bytes otherwise.
py::object Deliver(const std::string& bytes, py::handle path, bool text, std::uint32_t place) {
  if (path.is_none()) {
    if (text) return py::str(bytes);
    return py::bytes(bytes);
  }
  const std::string name = PathText(path);
  ReplaceFileSafely(name, bytes, place);
  return py::none();
}

py::object Report(const PyCase& c, py::handle path, const std::string& routineName, bool pdf,
                  bool raw, py::handle paperArg, py::handle gases, py::handle method,
                  py::handle pathMethod, const py::kwargs& inputs) {
  const Routine routine = RoutineArg(routineName, false);
  const RealGasOptions realGas = RealGasArgs(method, pathMethod);
  const std::optional<std::string> paperName = OptionalText(paperArg, "paper");
  if (pdf && raw) throw py::value_error("pdf and raw: a report is one or the other");
  std::optional<Paper> paper;
  if (paperName) {
    if (*paperName == "a4") paper = Paper::kA4;
    else if (*paperName == "letter") paper = Paper::kLetter;
    else throw py::value_error("paper must be \"a4\" or \"letter\", not \"" + *paperName + "\"");
  }
  if (!path.is_none()) RefuseDataFile(PathText(path));
  // As on the command line, a report's inputs are in the units of the printed report.
  const std::vector<CaseSetting> settings = SettingsOf(inputs, UnitSystem::kUs);
  RunDatabase gas = CallDatabase(OptionalPath(gases));
  const RoutineRun run = RunForOutput(routine, Prepare(c, gas, {}), gas, settings, realGas);
  const bool needsGas =
      routine == Routine::kCompressorDesign || routine == Routine::kGasMixture;
  const GasTable& table = needsGas ? gas.Require() : gas.TableOrEmpty();
  const ReportForm form = pdf ? ReportForm::kPdf : raw ? ReportForm::kPrinterBytes
                                                       : ReportForm::kText;
  ReportDocument doc(form, paper.value_or(PaperFromEnvironment()));
  doc.Add(run.rec, table, routine,
          run.design && run.design->realGas ? &*run.design->realGas : nullptr);
  return Deliver(doc.Finish(), path, form == ReportForm::kText, kPlacePrinter);
}

py::object Plot(const PyCase& c, py::handle path, const std::string& routineName,
                py::handle formatArg, py::handle sizeArg, const py::kwargs& inputs) {
  const Routine routine = RoutineArg(routineName, true);
  const std::optional<std::string> formatName = OptionalText(formatArg, "format");
  const std::optional<std::pair<int, int>> size = SizeArg(sizeArg);
  VectorFormat format = VectorFormat::kPng;
  if (formatName) {
    if (*formatName == "svg") format = VectorFormat::kSvg;
    else if (*formatName == "pdf") format = VectorFormat::kPdf;
    else if (*formatName != "png") {
      throw py::value_error("format must be \"png\", \"svg\" or \"pdf\", not \"" + *formatName +
                            "\"");
    }
  } else if (!path.is_none()) {
    format = PictureFormatOfName(PathText(path));
  }
  std::optional<PictureSize> sides;
  if (size) {
    for (int side : {size->first, size->second}) {
      if (side < kPlotPictureMinSide || side > kPlotPictureMaxSide) {
        throw py::value_error("size: each side " + std::to_string(kPlotPictureMinSide) + " to " +
                              std::to_string(kPlotPictureMaxSide) + ", not " +
                              std::to_string(side));
      }
    }
    sides = PictureSize{size->first, size->second};
  }
  if (!path.is_none()) RefuseDataFile(PathText(path));
  const std::vector<CaseSetting> settings = SettingsOf(inputs, UnitSystem::kUs);
  RunDatabase gas = CallDatabase(std::nullopt);
  LoadedCase held = Prepare(c, gas, {});
  if (!HoldsCurve(held.rec, routine)) throw py::value_error("no performance curve in the case");
  const RoutineRun run = RunForOutput(routine, std::move(held), gas, settings);
  return Deliver(PlotPictureBytes(run.rec, routine, format, sides), path,
                 format == VectorFormat::kSvg, kPlacePlot);
}

}  // namespace

void BindReports(py::module_& m) {
  m.def("report", &Report, "case"_a, "path"_a = py::none(), py::kw_only(),
        "routine"_a = "design", "pdf"_a = false, "raw"_a = false, "paper"_a = py::none(),
        "gases"_a = py::none(), "method"_a = py::none(), "path_method"_a = py::none(),
        R"(The report of the case that F7 prints after ``routine`` ("design", "performance",
"test" or "gas"), made as ``velox report`` makes it: the readable text (a str), with
``raw=True`` the printer's own bytes, with ``pdf=True`` the PDF document of the report, its
plot and the inputs of the run, on ``paper`` "a4" or "letter" (None: the paper of the
locale). Written to ``path`` (replaced safely; never a case file or VELOX4.DTA) and None
returned, or without a path returned. The case is computed as design() computes it, the
keyword arguments setting inputs for this call only. ``method`` and ``path_method`` (the
``method`` and ``path`` of design(); ``path`` here is the file) name the property method and
path of a design on the PDF's inputs page, with each stage's head and discharge temperature
against the real-gas path's; the printed report is the program's own.

>>> import velox
>>> text = velox.report(velox.load_case("PERF.VX"), routine="performance")
>>> [line.split()[:4] for line in text.splitlines() if "Point #" in line][0]
['│', 'Point', '#', '1']
>>> velox.report(velox.load_case("COMPR.VX"), "compr.pdf", pdf=True, paper="a4")
>>> open("compr.pdf", "rb").read(5)
b'%PDF-'
)");
  m.def("plot", &Plot, "case"_a, "path"_a = py::none(), py::kw_only(),
        "routine"_a = "performance", "format"_a = py::none(), "size"_a = py::none(),
        R"(The curve plot of the case after ``routine`` ("performance" or "test"), as
``velox plot`` saves it: ``format`` "png", "svg" or "pdf" (None: by the name of ``path``,
.svg and .pdf, else PNG). A PNG without ``size`` is the screen's own picture of 640 x 400
pixels; the other forms, and a PNG with ``size`` (width, height: pixels, points for PDF,
64 to 8192 each; 800 x 600 by default), are drawn as vectors. Written to ``path`` (replaced
safely) and None returned, or returned: bytes, a str for SVG. A case that holds no curve
raises ValueError.

>>> import velox
>>> velox.plot(velox.load_case("PERF.VX"))[:8]
b'\x89PNG\r\n\x1a\n'
>>> velox.plot(velox.load_case("FIELD.VX"), "field.svg", routine="test", size=(400, 300))
>>> "<svg" in open("field.svg").read()
True
)");
}

}  // namespace velox::python
