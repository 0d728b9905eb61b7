#include "cli/ManPages.h"

#include <sstream>

namespace velox::cli {
namespace {

constexpr const char* kIndent = "       ";
constexpr const char* kOptionIndent = "              ";

// Each line of `text` indented; empty lines stay empty.
std::string Indented(const std::string& text, const char* indent) {
  std::string out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    out += line.empty() ? "\n" : indent + line + "\n";
  }
  return out;
}

const std::map<std::string, ManPage>& Pages() {
  static const std::map<std::string, ManPage> pages = {
      {"init",
       {"velox init - copy the delivered gas database into the current folder",
        "velox init [--examples]",
        "Copies the gas database delivered with VELOX (share/velox/VELOX4.DTA\n"
        "of the installation) into the current folder, so that VELOX can be\n"
        "used there. A VELOX4.DTA that is already there, in any letter case,\n"
        "is never replaced: nothing is copied then, and the status is 1.\n"
        "With --examples the example cases of this manual come too\n"
        "(share/velox/examples: COMPR.VX, PERF.VX, SPEED.VX, FIELD.VX, and\n"
        "the map ngmap.json with its CSV form ngmap.csv), each never over a\n"
        "file of its name.",
        "mkdir project && cd project && velox init\n"
        "mkdir try && cd try && velox init --examples && velox design COMPR.VX"}},
      {"design",
       {"velox design - recompute the design of case files",
        "velox design [--csv | --json] [--units us|si] [--save]\n"
        "             [--method METHOD [--path PATH]] CASE.VX...",
        "Takes each case through the Compressor Design routine without its\n"
        "screens: the case is loaded, every input left at 0 gets its default\n"
        "as on the process screen, the gas data of the case's gas data mode is\n"
        "prepared (typed properties: the gas constant; a composition: mixed\n"
        "with the gas database, see velox --help), and the\n"
        "design is computed. One table shows the stages of every case with\n"
        "their pressures, temperatures, heads and horsepowers, the totals,\n"
        "and the standard and mass flows. --csv gives one row per case,\n"
        "--json one object per case, with the same keys for every case, each\n"
        "with its unit in its name (totalGasHP_hp, stage1_dischargeTemp_F;\n"
        "the inlet flow's unit in inletFlowUnits); velox(1) names every key.\n"
        "The warnings of the engineering checks are a list in JSON, a column\n"
        "in CSV and lines on standard error beside the table.\n"
        "\n"
        "With --method peng-robinson or gerg-2008 each stage is also computed\n"
        "along a real-gas path (--path schultz, the default, or multistep) on\n"
        "one equation of state of the case's gas, from the stage's suction\n"
        "state and pressures; the program's own results stay as they are.\n"
        "The table adds a real-gas block, JSON a realGas object per stage\n"
        "(Z, density, discharge temperature, enthalpy rise, head and its\n"
        "difference to the program's own, gas power, n, kv, kT, speed of\n"
        "sound, phases), CSV the same as columns; the checks add the phase,\n"
        "the dew point, the difference to the program's own method and\n"
        "GERG-2008's range. Typed gas properties and added gases are\n"
        "estimated components (Peng-Robinson only, with a warning).\n"
        "\n"
        "A case that cannot be read or computed is named on standard error\n"
        "and the others are still done. No case file is written unless\n"
        "--save is given.",
        "velox design COMPR.VX\n"
        "velox design --method peng-robinson --path multistep COMPR.VX\n"
        "velox design *.VX --csv > designs.csv\n"
        "velox design --save *.VX"}},
      {"performance",
       {"velox performance - convert the performance curves of case files",
        "velox performance [--csv | --json] [--units us|si] [--save] CASE.VX...",
        "Takes each case through the Performance Analysis routine without\n"
        "its screens: operating conditions and design curve as the case\n"
        "holds them (zeros get their defaults as on the screens), the curve\n"
        "converted from the design to the actual conditions. The table shows\n"
        "each point's flow, its flow scaled by the speed ratio (the fan law's;\n"
        "the curve itself keeps its flows) and the design and the actual\n"
        "discharge pressure; --csv (one row per point) and --json add the\n"
        "operating conditions and, when the speeds differ, the heads. A\n"
        "real-gas --method is refused: the conversion takes the Z, k and MW\n"
        "typed for the conditions and knows no gas composition.",
        "velox performance COMPR.VX\n"
        "velox performance *.VX --json"}},
      {"test",
       {"velox test - convert the field test data of case files",
        "velox test [--csv | --json] [--units us|si] [--save] CASE.VX...\n"
        "velox test --tip-diameter D [--impellers N] [--tip-width B\n"
        "           --viscosity MU[,MU_TEST] [--roughness E]]\n"
        "           --discharge-temperature T1,T2,... | --test-efficiency PERCENT\n"
        "           [--specified-flow Q] [--csv | --json] [--units us|si]\n"
        "           CASE.VX...",
        "Takes each case through the Testing Performance routine without its\n"
        "screens: the test points (SCFM, psig) converted to inlet flows and\n"
        "to discharge pressures at the design conditions. The table shows\n"
        "each point's test flow, converted flow, its flow scaled by the speed\n"
        "ratio, test pressure and design-case pressure; --csv (one row per\n"
        "point) and --json add the operating conditions and, when the speeds\n"
        "differ, the heads.\n"
        "\n"
        "With the machine's geometry the test is also judged as ASME PTC\n"
        "10-1997 judges a Type 2 test. Each test point is an operation at the\n"
        "test conditions (the case's test column, the point's converted flow\n"
        "and discharge pressure, its discharge temperature); its specified\n"
        "operation is the design column at the design speed and the same flow\n"
        "coefficient, with the head coefficient and efficiency carried over.\n"
        "The specific volume ratio (95 to 105 % of the specified), the flow\n"
        "coefficient (96 to 104 % of the specified operating point's, from its\n"
        "inlet flow --specified-flow Q in ICFM or m3/h at the design speed;\n"
        "without it \"not asked\"), the machine Mach number (Figure 3.3) and,\n"
        "with --tip-width and --viscosity, the machine Reynolds number\n"
        "(Figure 3.5) are each said pass or fail, with the limits; then the\n"
        "head, efficiency, flow, discharge and gas power converted to the\n"
        "specified conditions, the efficiency corrected for the Reynolds\n"
        "number (section 5.6) where both are known. The code's test\n"
        "efficiency needs the measured discharge temperatures, one per test\n"
        "point (--discharge-temperature); without them a test efficiency may\n"
        "be given (--test-efficiency), and the discharge temperatures follow\n"
        "from it. One of the two is required. The gas is that of the\n"
        "operating conditions: k and the average Z of each column. The table\n"
        "adds a block per case after the points, --csv the judgement's\n"
        "columns after each point's, --json a \"similarity\" object per case.",
        "velox test FIELD.VX\n"
        "velox test FIELD.VX --csv\n"
        "velox test FIELD.VX --tip-diameter 24 --impellers 8 --tip-width 1.1 \\\n"
        "    --viscosity 0.0108,0.0112 --discharge-temperature 392,374,347"}},
      {"report",
       {"velox report - print the reports of case files as text or PDF",
        "velox report --routine design|performance|test|gas [--raw] [-o FILE]\n"
        "             CASE.VX...\n"
        "velox report --routine ROUTINE --pdf [--paper a4|letter] -o FILE.pdf\n"
        "             CASE.VX...",
        "Computes each case as the routine would and writes the report that\n"
        "F7 prints there, one after another, each ended by a form feed: as\n"
        "UTF-8 text, or with --raw as the printer's own bytes (ESC/P, code\n"
        "page 437). The reports go to standard output, or with -o to FILE,\n"
        "which is then replaced safely; -o - is standard output.\n"
        "\n"
        "With --pdf the reports become one PDF document in FILE.pdf (with\n"
        "-o - on standard output), as\n"
        "VELOX_PRINTER=pdf prints them: for each case the report exactly as\n"
        "the text lays it out (as text, in the embedded font DejaVu Sans\n"
        "Mono), for performance and test a page of the curve plot drawn as\n"
        "vectors, and a page of every input the run used. The paper is Letter\n"
        "where the locale (LC_ALL, LC_PAPER or LANG) is of the US, Canada,\n"
        "Mexico or another country that uses it, else A4; --paper chooses.\n"
        "A test's PDF report with the machine's geometry (the options of\n"
        "velox test, in US units) has a page of its judgement by ASME PTC\n"
        "10-1997 after the plot.\n"
        "\n"
        "With --method and --path (a design, as velox design takes them) the\n"
        "PDF's inputs page names the property method and path and sets each\n"
        "stage's head and discharge temperature beside the real-gas path's;\n"
        "the printed report stays the program's own.",
        "velox report --routine design *.VX > reports.txt\n"
        "velox report --routine gas COMPR.VX\n"
        "velox report --routine performance --raw COMPR.VX | lp -o raw\n"
        "velox report --routine performance --pdf -o curves.pdf *.VX"}},
      {"plot",
       {"velox plot - save the curve plot of a case as a picture",
        "velox plot --routine performance|test [--format png|svg|pdf]\n"
        "           [--size WxH] -o FILE CASE.VX",
        "Computes the case as the routine would and saves its curve plot, the\n"
        "picture the screen shows after the result screen. A PNG is the\n"
        "screen's own picture of 640 x 400 pixels; SVG, PDF and a PNG with\n"
        "--size are drawn as vectors from the same drawing: the same axes,\n"
        "grid, labels and legend, round circles and square squares, the\n"
        "second curve dashed, black on white. Without --format the name of\n"
        "FILE decides (.svg, .pdf; anything else is PNG). FILE is replaced\n"
        "safely; with -o - the picture goes to standard output. A case that\n"
        "holds no curve (no point in its file) is refused: \"no performance\n"
        "curve in CASE.VX\" on standard error, status 1.",
        "velox plot --routine performance -o curve.png PERF.VX\n"
        "velox plot --routine performance -o curve.svg PERF.VX\n"
        "velox plot --routine test --format pdf --size 720x540 -o t.pdf FIELD.VX\n"
        "velox plot --routine test -o - FIELD.VX | display"}},
      {"export",
       {"velox export - write a case as JSON", "velox export CASE.VX",
        "Writes the whole case file as one JSON object on standard output,\n"
        "for scripts that make or change cases. The keys are the case\n"
        "record's field names, in the order of the file, with what the file\n"
        "holds: caseFileName, company, engineer, projectTitle,\n"
        "compressorTitle, gasMixtureTitle, caseDate (texts); volPercent (one\n"
        "percentage per gas of the file); mixCritPressure, mixCritTempR,\n"
        "mixMolWeight, mixK, mixGasConstant; inletPressure, inletTempR,\n"
        "inletFlow, flowUnits, outletPressure, gasDataMode, polytropicEff,\n"
        "stageChoice, interstageTempR (temperatures in R, as the file keeps\n"
        "them; the codes as texts); stageCount and the stage tables\n"
        "stageSuctP, stageSuctTR, stageDischP, stageDischTR, stageSuctZ,\n"
        "stageDischZ, stageAvgZ, stageHead, stageGasHP, stageSuctACFM,\n"
        "stageDischACFM (stageCount numbers each, stage 1 first); flowLbMin,\n"
        "flowSCFM, totalHead, totalGasHP; the operating conditions\n"
        "designInletP ... actualAvgZ; curvePointCount, designCurve\n"
        "(curvePointCount rows of 5 columns: flow, pressure, converted\n"
        "pressure, head, converted head) and testCurve (rows of 2: test flow\n"
        "[SCFM], test pressure [psig]). velox import makes the same file from\n"
        "it again, byte for byte.",
        "velox export COMPR.VX > compr.json"}},
      {"import",
       {"velox import - make a case file from JSON", "velox import FILE.json NAME.VX",
        "Writes the case file NAME.VX (replaced safely) from a JSON object as\n"
        "velox export writes it; a key left out is 0, an empty text or an\n"
        "empty table. It also takes the named forms: inletTempF and\n"
        "interstageTempF [F] for the R fields, flowUnits \"ICFM\", \"lb/min\" or\n"
        "\"SCFM\", gasDataMode \"properties\" or \"composition\", stageChoice\n"
        "\"auto\" or 1 to 4 (null for not entered), and volPercent as an object\n"
        "by gas name ({\"METHANE\": 80, \"ETHANE\": 20}), matched with the gas\n"
        "database (--gas-database). The case is refused as the program refuses\n"
        "a damaged case file (a negative input or one larger than its field\n"
        "holds, a code it does not offer, a text longer than its field or with\n"
        "a character a case file cannot hold: outside code page 437, a control\n"
        "character or a double quote; a table longer than its count allows),\n"
        "and also for a key that is no field or is given twice, a value of the\n"
        "wrong type or a number too large: one line names the value by its\n"
        "JSON path ($.stageSuctP[1]), status 1, and no file is written. The\n"
        "case is written under the name NAME; NAME.VX is never VELOX4.DTA, also\n"
        "not through a link.",
        "velox export COMPR.VX > compr.json\n"
        "velox import compr.json NEW.VX"}},
      {"map",
       {"velox map - a compressor map: its lines, an operating point, a sweep",
        "velox map [--csv | --json] [--units us|si] MAP\n"
        "velox map --speed N --flow Q | --mass-flow M | --discharge-pressure P\n"
        "          [--suction-pressure P] [--suction-temp T] [--control-margin PCT]\n"
        "          [--method METHOD [--path PATH]] [--csv | --json] MAP\n"
        "velox map --speed-for --flow Q --discharge-pressure P MAP\n"
        "velox map --vary NAME=FROM:TO:STEP [--vary ...] [--jobs N] MAP\n"
        "velox map --plot [--size COLSxROWS] [operating point] MAP\n"
        "velox map -o FILE [--format png|svg|pdf] [--size WxH] [operating point] MAP\n"
        "velox map --pdf [--paper a4|letter] -o FILE [operating point] MAP\n"
        "velox map --from-case CASE.VX --efficiency PCT [any of the above]",
        "Reads a compressor map (speed lines of actual inlet flow, polytropic\n"
        "head and polytropic efficiency with the suction conditions and gas\n"
        "they hold at; velox(1) describes the JSON and CSV forms) and, without\n"
        "an operating input, lists its lines. With --speed and one of --flow,\n"
        "--mass-flow and --discharge-pressure it gives the operating point: the\n"
        "other two, the head, efficiency, discharge temperature and gas power,\n"
        "the surge and stonewall flows at the speed and the surge margin, as a\n"
        "share of the flow: (Q - Qsurge) / Q. Warnings (beyond surge, within the\n"
        "control margin of surge, beyond stonewall, off the speed lines, beyond\n"
        "the fan-law limit of 5 %) are lines on standard error beside the table\n"
        "and a list in JSON. --speed-for gives the speed that meets a flow and a\n"
        "discharge pressure. --vary sweeps one or two of speed, flow, massFlow,\n"
        "dischargePressure, suctionPressure and suctionTemp on --jobs threads,\n"
        "one row per point in order; a point that cannot be had names its\n"
        "error in its row. The method is the program's ideal gas (the suction\n"
        "Z, k and molecular weight of the map) unless --method names\n"
        "peng-robinson or gerg-2008 (the map's gas by composition), along the\n"
        "Schultz path or, with --path multistep, the multistep one. Ctrl-C\n"
        "ends a sweep after the rows written so far.\n"
        "\n"
        "--plot draws the map (head and efficiency against flow, a line a\n"
        "speed, the surge and stonewall lines, the operating point when one is\n"
        "asked) in braille, in colour when standard output is a terminal and\n"
        "TERM is not dumb, as wide as the terminal and as high less the line\n"
        "of the prompt (COLUMNS and LINES off a terminal, else 100 x 40).\n"
        "-o FILE saves the same map as a picture: PNG, SVG or PDF by --format\n"
        "or the name of FILE, 800 x 800 unless --size; with - it goes to\n"
        "standard output. --pdf -o FILE writes a PDF report instead: a page of\n"
        "the map and, with an operating point, a page of its figures and\n"
        "warnings, under the map's title block. FILE is never a case file, the\n"
        "map itself or VELOX4.DTA.\n"
        "\n"
        "--from-case takes the map from a case's performance curve in place of\n"
        "a map file: the case goes through Performance Analysis, its design\n"
        "curve becomes the line at the design speed (the polytropic head of\n"
        "each point at the design conditions) and, when the actual speed\n"
        "differs, the converted curve the line at the actual speed (the heads\n"
        "scaled by the square of the speed ratio, the flows kept); every point\n"
        "has the polytropic efficiency of --efficiency. The map's suction\n"
        "conditions are the design column's; it names no gas, so its method is\n"
        "the ideal gas.",
        "velox map ngmap.json\n"
        "velox map ngmap.json --speed 9500 --flow 3000\n"
        "velox map ngmap.csv --speed 9500 --discharge-pressure 700 --method gerg-2008\n"
        "velox map ngmap.json --speed-for --flow 3000 --discharge-pressure 700\n"
        "velox map ngmap.json --speed 9000 --vary flow=2000:4400:100 --csv\n"
        "velox map ngmap.json --plot --speed 9500 --flow 3000\n"
        "velox map ngmap.json --speed 9500 --flow 3000 -o map.svg\n"
        "velox map ngmap.json --speed 9500 --flow 3000 --pdf -o map-report.pdf\n"
        "velox map --from-case SPEED.VX --efficiency 78 --speed 6300 --flow 12000"}},
      {"sweep",
       {"velox sweep - recompute a design over a grid of inputs",
        "velox sweep --vary NAME=FROM:TO:STEP [--vary NAME=FROM:TO:STEP]\n"
        "            [--csv | --json] [--units us|si]\n"
        "            [--method METHOD [--path PATH]] CASE.VX",
        "Recomputes the design of one case for every value of one input, or for\n"
        "every pair of values of two inputs (the first --vary outermost), one\n"
        "row per point: the input values, the number of stages, the mass and\n"
        "standard flows, the total head and horsepower and the discharge\n"
        "temperature of every stage (the table leaves out the flows and shows\n"
        "the first stage's temperature). NAME is a numeric input of the process\n"
        "screen as the case record names it: inletPressure, inletTemp (or\n"
        "inletTempF), inletFlow, outletPressure, polytropicEff or\n"
        "interstageTemp (or interstageTempF), in the units of --units (the\n"
        "flow in the case's flow units). The values are FROM + i x STEP up to\n"
        "TO, at the decimals typed, and are taken as the process screen takes\n"
        "typed values: 0 becomes the default, and the row shows the default. A\n"
        "point whose design fails (more than five stages needed, an arithmetic\n"
        "fault) shows the error's name in its row; the status is then 1.\n"
        "\n"
        "With --method peng-robinson or gerg-2008 (and --path, as velox\n"
        "design takes them) every point is also computed along the real-gas\n"
        "path on one model of the case's gas, built once and shared by the\n"
        "threads: the rows add the real-gas total head and horsepower and each\n"
        "stage's real-gas discharge temperature and head.\n"
        "\n"
        "The points are computed on --jobs threads, by default one per core the\n"
        "process may use; the output is the same byte for byte whatever their\n"
        "number. On a terminal a sweep that runs over a second shows a progress\n"
        "line on standard error (points done, points per second, time left).\n"
        "Ctrl-C stops it after whole rows (a JSON array is closed), names the\n"
        "points written on standard error, and velox ends by SIGINT.",
        "velox sweep COMPR.VX --vary outletPressure=100:1000:50\n"
        "velox sweep COMPR.VX --vary outletPressure=100:1000:100 \\\n"
        "    --vary inletFlow=5000:20000:5000 --csv > grid.csv\n"
        "velox sweep COMPR.VX --vary outletPressure=60:140:20 --method gerg-2008"}},
      {"state",
       {"velox state - the properties of a gas at a temperature and a pressure",
        "velox state --gas NAME=AMOUNT... --temp T|FROM:TO:STEP\n"
        "            --pressure P|FROM:TO:STEP [--method peng-robinson|gerg-2008]\n"
        "            [--csv | --json] [--units us|si] [--gas-database PATH]",
        "Computes the real-gas properties of a mixture at one state, or at\n"
        "every pair of a grid of temperatures and pressures (the temperatures\n"
        "outermost, FROM + i x STEP up to TO at the decimals typed, as --vary\n"
        "of velox sweep takes them), by Peng-Robinson or GERG-2008: Z, the\n"
        "density by mass and by moles, the molar mass, enthalpy and entropy\n"
        "per mass (zero for the ideal gas at 25 C and 101.325 kPa; the\n"
        "International Table Btu), Cp and Cv, the isentropic exponents kv and\n"
        "kT, the speed of sound, the phase (vapour, liquid, two-phase), the\n"
        "dew point pressure at the temperature (empty or null above the\n"
        "cricondentherm) and, for GERG-2008, where the state lies in its\n"
        "range of validity (normal, extended, outside). The table leaves out\n"
        "the molar density, the molar mass, Cv and kT; --csv gives one row\n"
        "and --json one object per state with every key, its unit in its\n"
        "name (density_lb_ft3, enthalpy_kJ_kg).\n"
        "\n"
        "The composition names each gas as the gas database writes it, in any\n"
        "letter case (METHANE, \"carbon dioxide\", N-OCTANE, N-NONANE and\n"
        "N-DECANE too); the amounts are percentages or fractions and are\n"
        "normalised, with a line on standard error where they sum to neither\n"
        "100 nor 1. A gas the user added to the gas database is estimated\n"
        "from its molecular weight, critical point and k (Peng-Robinson only),\n"
        "with a line on standard error that says so; the database is read\n"
        "only for such a gas. GERG-2008 tells a liquid-like from a gas-like\n"
        "state, not two phases. A state the equation cannot solve names its\n"
        "error in its row; the status is then 1.",
        "velox state --gas METHANE=90 --gas ETHANE=10 --temp 60 --pressure 1000\n"
        "velox state --gas METHANE=90 --gas ETHANE=10 --temp 60 \\\n"
        "    --pressure 100:2000:100 --method gerg-2008 --csv > z.csv\n"
        "velox state --gas propane=1 --temp 15.6 --pressure 500 --units si --json"}},
  };
  return pages;
}

}  // namespace

const char* const kExitStatusText =
    "0   everything was done.\n"
    "1   a case could not be read or computed, or a file could not be\n"
    "    written; the other cases were still done. Each such case is\n"
    "    named on standard error in one line: the file, the line of the\n"
    "    file where it went wrong, and the run-time error.\n"
    "2   the command line is wrong; nothing was done.\n"
    "A sweep stopped by Ctrl-C ends by SIGINT (130 in the shell), its\n"
    "rows so far written whole.";

const char* const kReportingBugsText =
    "Report bugs to " VELOX_MAINTAINER ",\n"
    "with the command line, the case files and what velox wrote.";

const ManPage& RootManPage() {
  static const ManPage page = {
      "velox - centrifugal compressor calculations",
      "velox\n"
      "velox COMMAND [OPTIONS] CASE.VX...\n"
      "velox --version",
      "Without arguments VELOX is the full-screen program. With a command it\n"
      "works on case files (*.VX) from the command line, with the same\n"
      "calculations, case file and reports:\n"
      "\n"
      "  init         copy the delivered gas database into the current folder\n"
      "  design       recompute the design of case files\n"
      "  performance  convert the performance curves of case files\n"
      "  test         convert the field test data of case files\n"
      "  report       print the reports of case files as text or PDF\n"
      "  plot         save the curve plot of a case as PNG, SVG or PDF\n"
      "  sweep        recompute a design over a grid of inputs\n"
      "  export       write a case as JSON\n"
      "  import       make a case file from JSON\n"
      "  map          a compressor map: its lines, an operating point, a sweep\n"
      "  state        the properties of a gas at a temperature and a pressure\n"
      "\n"
      "velox COMMAND --help shows the help of a command. The case files are\n"
      "named on the command line. The gas database is the VELOX4.DTA of the\n"
      "current folder; without one the file --gas-database names, else the\n"
      "file the environment variable VELOX_GAS_DATABASE names, else the\n"
      "delivered one (share/velox/VELOX4.DTA), which is then named on\n"
      "standard error. No command but init ever writes a gas database.",
      "velox init --examples\n"
      "velox design *.VX\n"
      "velox sweep COMPR.VX --vary outletPressure=100:1000:50 --csv"};
  return page;
}

const ManPage& CommandManPage(const std::string& command) {
  return Pages().at(command);
}

std::string ManFormatter::make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const {
  const bool root = app->get_parent() == nullptr;
  const ManPage& page = root ? RootManPage() : CommandManPage(app->get_name());
  std::string out;
  out += "NAME\n" + Indented(page.name, kIndent) + "\n";
  out += "SYNOPSIS\n" + Indented(page.synopsis, kIndent) + "\n";
  out += "DESCRIPTION\n" + Indented(page.description, kIndent) + "\n";
  out += "OPTIONS\n";
  for (const CLI::Option* opt : app->get_options()) {
    std::string names = opt->get_positional() && opt->nonpositional() == false
                            ? opt->get_name(true, false)
                            : opt->get_name(false, true);
    for (std::size_t at = 0; (at = names.find(',', at)) != std::string::npos; at += 2) {
      names.replace(at, 1, ", ");
    }
    if (!opt->get_option_text().empty()) names += " " + opt->get_option_text();
    out += kIndent + names + "\n" + Indented(opt->get_description(), kOptionIndent);
  }
  out += "\nEXIT STATUS\n" + Indented(kExitStatusText, kIndent) + "\n";
  out += "EXAMPLES\n" + Indented(page.examples, kIndent);
  out += "\nREPORTING BUGS\n" + Indented(kReportingBugsText, kIndent);
  return out;
}

}  // namespace velox::cli
