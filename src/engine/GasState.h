#pragma once
// The properties of a gas at a temperature and a pressure, for every front end: a composition
// by gas name, a property method and a unit system in; Z, densities, enthalpy, entropy, heat
// capacities, isentropic exponents, speed of sound, phase and dew point out, in that unit
// system. The model is built once for the composition and then asked for one state or for
// arrays of them on N threads.
//
//   GasStateModel m({.composition = {{"METHANE", 90}, {"ETHANE", 10}}}, gases);
//   StateValues v = m.At(60, 1000);  // 60 F, 1000 psia
//   v.values[StateFieldIndex(StateField::kZ)]
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/UnitSystem.h"
#include "model/GasTable.h"
#include "thermo/Gerg2008.h"
#include "thermo/Models.h"

namespace velox {

// One gas of a composition as a front end names it (UTF-8; the gas database's name in any
// letter case) and its amount: percentages or fractions, normalised to a whole.
struct StateGas {
  std::string name;
  double amount = 0;
};

struct StateRequest {
  std::vector<StateGas> composition;
  thermo::PropertyMethod method = thermo::PropertyMethod::kPengRobinson;
  UnitSystem units = UnitSystem::kUs;
};

// The numbers of a state, in their output order. Units (US / SI):
//   kTemp             F / C
//   kPressure         psia / kPa
//   kZ                -
//   kDensity          lb/ft3 / kg/m3
//   kMolarDensity     mol/L in both (mol/dm3)
//   kMolarMass        lb/lbmol = g/mol
//   kEnthalpy         Btu/lb / kJ/kg (International Table Btu), zero for the ideal gas of the
//                     components at 298.15 K and 101.325 kPa
//   kEntropy          Btu/(lb R) / kJ/(kg K), zero at the same ideal-gas state
//   kCp, kCv          Btu/(lb R) / kJ/(kg K)
//   kKv, kKT          - (isentropic volume and temperature exponents)
//   kSpeedOfSound     ft/s / m/s
//   kDewPointPressure psia / kPa: the dew point pressure at the state's temperature; NaN
//                     where the mixture has none there (above its cricondentherm) or it was
//                     not asked for
enum class StateField : std::uint8_t {
  kTemp,
  kPressure,
  kZ,
  kDensity,
  kMolarDensity,
  kMolarMass,
  kEnthalpy,
  kEntropy,
  kCp,
  kCv,
  kKv,
  kKT,
  kSpeedOfSound,
  kDewPointPressure,
};
inline constexpr int kStateFields = 14;
constexpr int StateFieldIndex(StateField f) { return static_cast<int>(f); }

// The key of a field in the outputs, with its unit as the keys of the results name units:
// "temp_F", "pressure_kPa", "Z", "density_lb_ft3", "molarDensity_mol_L", "molarMass",
// "enthalpy_kJ_kg", "entropy_Btu_lbR", "cp_kJ_kgK", "speedOfSound_ft_s",
// "dewPointPressure_psia".
std::string StateKey(StateField f, UnitSystem u);
// The unit as a person reads it ("F", "lb/ft3", "kJ/(kg K)"); "" for a ratio.
const char* StateUnitText(StateField f, UnitSystem u);
// The field's name without its unit ("temp", "density").
const char* StateFieldName(StateField f);

// The phase of a state as the array outputs code it: the thermo layer's phases, and a state
// the model could not compute.
inline constexpr std::uint8_t kStateNoState = 3;
// "vapour", "liquid", "two-phase", and "none" for kStateNoState.
const char* StatePhaseName(std::uint8_t code);
// "normal", "extended", "outside".
const char* GergRangeName(thermo::GergRange r);

// One computed state. Where it could not be computed, `error` says why, every value but the
// temperature and pressure is NaN and `phase` is kStateNoState.
struct StateValues {
  std::array<double, kStateFields> values{};
  std::uint8_t phase = kStateNoState;
  std::optional<thermo::GergRange> range;  // GERG-2008 only
  std::string error;
};

// The model of one request. Each name of the composition is looked up, in any letter case,
// first among the gases the models have data for (the core gases of the gas database and
// n-octane, n-nonane and n-decane), then among the gases of the database (`gases`, asked for
// only then): a gas the user added is an estimated component (Peng-Robinson only), of which
// notices() says so. Immutable once built: At and ComputeStates may run on any thread.
class GasStateModel {
 public:
  // Throws InputError: `input` "composition" for an empty composition, a name found nowhere,
  // an amount that is negative or not finite, no positive amount; "method" for a gas the
  // method has no data for (GERG-2008 and a gas without its component). `gases` may throw
  // the RunTimeError of a database that cannot be read.
  GasStateModel(const StateRequest& request, const std::function<const GasTable&()>& gases);
  ~GasStateModel();
  GasStateModel(const GasStateModel&) = delete;
  GasStateModel& operator=(const GasStateModel&) = delete;

  // The state at temperature T and pressure P in the request's units; the dew point only
  // when asked for. Never throws for a state (see StateValues::error).
  StateValues At(double T, double P, bool dewPoint = true) const;

  // The composition as the model has it: each gas by the database's name and its mole
  // fraction, summing to 1, in the order of first mention.
  const thermo::Mixture& mixture() const { return mixture_; }
  // What the front end tells the user: estimated components, a composition that sums to
  // neither 1 nor 100.
  const std::vector<std::string>& notices() const { return notices_; }
  thermo::PropertyMethod method() const { return method_; }
  UnitSystem units() const { return units_; }
  // The model's name: "Peng-Robinson", "GERG-2008".
  const char* ModelName() const;

  // Why a temperature or pressure in the request's units is no state ("" when it is one):
  // not finite, at or below absolute zero, above 2000 K (the heat capacities' fits end at
  // 1000 K), a pressure not above 0.
  std::string TempRefusal(double T) const;
  std::string PressureRefusal(double P) const;

  // The state at T [K] and P [kPa] filled into `out` (values, phase, range, error). With
  // `dewPoint` the dew point too: `knownDewKpa`, when given and not NaN, is the dew point of
  // this temperature [kPa, 0 for none] that a caller kept; when NaN it is computed and
  // stored there. A state of which the model gives any figure that is not finite is an error.
  void AtKelvin(double TK, double PKpa, bool dewPoint, StateValues& out,
                double* knownDewKpa = nullptr) const;

 private:
  std::unique_ptr<thermo::Model> model_;
  thermo::Mixture mixture_;
  std::vector<std::string> notices_;
  thermo::PropertyMethod method_;
  UnitSystem units_;
};

// The states of n points into arrays: T[i] and P[i] in the model's units, each value of
// field f into out[f][i] (a null column is not written; a null dew point column is not
// computed), the phase code into phase[i] and, for GERG-2008, the range into range[i]
// (GergRange's value; null: not written).
struct StateArrays {
  std::int64_t n = 0;
  const double* T = nullptr;
  const double* P = nullptr;
  std::array<double*, kStateFields> out{};
  std::uint8_t* phase = nullptr;
  std::uint8_t* range = nullptr;
};

struct StateRunOutcome {
  std::int64_t failed = 0;       // points the model could not compute
  std::int64_t firstFailed = -1;  // the first of them, and its error
  std::string firstError;
  int threads = 1;  // the threads that computed
  int asked = 1;    // the threads asked for (at most one per chunk)
};

// The points a thread takes at a time.
inline constexpr std::int64_t kStateChunkPoints = 1024;

// Computes every point of `a` on `jobs` threads (chunks of kStateChunkPoints taken in turn
// by threads of a simple pool; those that cannot be started are done without, the calling
// thread computing alone if none could). A point repeats the dew point of the point before
// it on the same thread when their temperatures are equal, so a grid of temperatures by
// pressures finds each dew point once a chunk.
StateRunOutcome ComputeStates(const GasStateModel& model, const StateArrays& a, int jobs);

// The values FROM, FROM + STEP, ... up to TO of a range of temperatures or pressures, each
// rounded to `decimals` (-1: not rounded), as a sweep's axis takes them. Throws InputError
// naming `name`: a step that is not finite, is 0 (unless FROM = TO) or points away from TO;
// more than `most` values.
std::vector<double> StateRangeValues(const std::string& name, double from, double to,
                                     double step, int decimals, std::int64_t most);

}  // namespace velox
