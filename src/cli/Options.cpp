#include "cli/Options.h"

namespace velox::cli {

// `unit` is what a row or object stands for: "case", or "point" in a sweep.
void AddFormatOptions(CLI::App* cmd, Request& r, const std::string& unit) {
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

void AddRealGas(CLI::App* cmd, Request& r) {
  cmd->add_option("--method", r.method,
                  "The property method: standard (the program's own, the\n"
                  "default), peng-robinson or gerg-2008. A real-gas method also\n"
                  "computes each stage of a design along the path of --path, from\n"
                  "the composition of the case's gas (typed properties: one\n"
                  "component estimated from MW, Tc, Pc and k, peng-robinson\n"
                  "only), beside the program's own results. Design and sweep\n"
                  "only: performance and test refuse it.")
      ->option_text("METHOD");
  cmd->add_option("--path", r.path,
                  "The real-gas compression path: schultz (the default with a\n"
                  "real-gas method) or multistep; standard, the program's own,\n"
                  "goes with the standard method alone.")
      ->option_text("PATH");
}

}  // namespace velox::cli
