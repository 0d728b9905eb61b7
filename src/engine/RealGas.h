#pragma once
// The real-gas inputs and results of a run, for every front end: the property method (the
// program's own, Peng-Robinson or GERG-2008) and the compression path (the program's own,
// Schultz or multistep), the model of the case's gas, and each stage of a design computed
// again along that path on the model from the stage's suction state and pressures, beside
// the program's own results, which a real-gas method leaves as they are.
//
//   const RealGasOptions opt = RealGasOptionsNamed("peng-robinson", "");  // Schultz
//   const RealGasModel m = RealGasModelOf(rec, gas, *opt.method, opt);    // once per run
//   RealGasDesign d = RealGasDesignOf(rec, m);                            // on any thread
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/CompressionPath.h"
#include "model/CaseRecord.h"
#include "model/GasTable.h"
#include "thermo/Models.h"
#include "thermo/Thermo.h"

namespace velox {

// How a stage is compressed: the program's own polytropic formulas, or along a real-gas path
// on the property method's equation of state (calc/CompressionPath.h).
enum class PathMethod : std::uint8_t { kStandard, kSchultz, kMultistep };

// "standard", "schultz", "multistep": the names the inputs and outputs use.
const char* PathMethodName(PathMethod p);
// "standard": the name of the program's own property method and path.
inline constexpr const char* kStandardMethodName = "standard";

// What a run asks for. Without a property method the run is the program's own alone (the
// path is then kStandard); with one, the path is Schultz or multistep (Schultz when none was
// named).
struct RealGasOptions {
  std::optional<thermo::PropertyMethod> method;
  PathMethod path = PathMethod::kStandard;
  bool active() const { return method.has_value(); }
};

// The property method's name: "standard", "peng-robinson" or "gerg-2008".
const char* PropertyMethodText(const std::optional<thermo::PropertyMethod>& m);

// The options of a method and a path named as the outputs name them; "" for one not given.
// Throws InputError (input "method" or "path") for a name that is none of them, a path other
// than the program's own without a real-gas method, and "standard" as the path of a
// real-gas method.
RealGasOptions RealGasOptionsNamed(std::string_view method, std::string_view path);
// "standard, peng-robinson or gerg-2008" and "standard, schultz or multistep", for messages.
const char* MethodNamesText();
const char* PathNamesText();

// The model of a case's gas for one run, built once and then shared read-only.
struct RealGasModel {
  std::shared_ptr<const thermo::Model> model;
  thermo::PropertyMethod method = thermo::PropertyMethod::kPengRobinson;
  PathMethod path = PathMethod::kSchultz;  // Schultz or multistep
  // The gases the model estimated from what the gas database holds of them (MW, Tc, Pc and
  // k: acentric factor 0, a constant Cp from k), as UTF-8; kTypedGas for typed properties.
  std::vector<std::string> estimated;
};

// The name of the one estimated component of a case whose gas is given by its properties.
inline constexpr const char* kTypedGas = "the typed gas";

// The model of the case's gas: its composition by the gas database's names (gas data mode
// "2": the percentages of `gas`'s records, the core gases from the component table, the
// gases the user added estimated), or, for typed gas properties (mode "1"), one component
// estimated from the mixture's MW, critical constants and k. GERG-2008 takes neither an
// estimated gas nor a core gas it has no component for. Throws InputError (input "method"),
// worded as an input error: the gas the method cannot take, a composition of no gas.
RealGasModel RealGasModelOf(const CaseRecord& rec, const GasTable& gas,
                            thermo::PropertyMethod method, PathMethod path);

// One stage along the real-gas path. `error` is empty when the path was computed; otherwise
// it says why not and `result` holds nothing of use.
struct RealGasStage {
  int stage = 0;
  PathResult result;
  std::string error;
  bool ok() const { return error.empty(); }
};

// The real-gas results of a design: stage by stage, and the totals (none when a stage
// failed).
struct RealGasDesign {
  thermo::PropertyMethod method = thermo::PropertyMethod::kPengRobinson;
  PathMethod path = PathMethod::kSchultz;
  std::string modelName;  // "Peng-Robinson", "GERG-2008"
  std::vector<std::string> estimated;
  std::vector<RealGasStage> stages;
  std::optional<double> totalHead_J_kg, totalGasPower_W;
};

// The stages of a design computed by DesignCalc (stages 1 to stageCount), along the model's
// path: stage s from its suction state (stageSuctP, stageSuctTR: the inlet temperature for
// stage 1, the interstage temperature after it) to its discharge pressure stageDischP, with
// the case's polytropic efficiency and mass flow. `out` is cleared and filled (its storage is
// kept, for a sweep's points). Safe on any thread.
void ComputeRealGasStages(const CaseRecord& rec, const RealGasModel& m, RealGasDesign& out);
RealGasDesign RealGasDesignOf(const CaseRecord& rec, const RealGasModel& m);

// The suction state of stage s of a computed design [K, kPa], and its discharge pressure.
PathInputs StagePathInputs(const CaseRecord& rec, int stage);
// The discharge temperature the design computed for stage s [K].
double DischargeKelvinOfDesign(const CaseRecord& rec, int stage);

}  // namespace velox
