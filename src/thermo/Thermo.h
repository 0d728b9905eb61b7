#pragma once
// Real-gas properties of a gas mixture at a state: what an equation of state gives for a
// temperature and a pressure. Every model of this folder (Peng-Robinson, GERG-2008) is
// built once for a mixture and then asked for states as often as a calculation needs, on
// any thread (a model is immutable once built).
//
// Units are SI throughout this layer: K, kPa, mol/dm3 (= mol/L), J/mol, J/(mol K), m/s,
// g/mol. Callers convert at their edge.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velox::thermo {

// What a state is made of at its temperature and pressure.
enum class Phase : std::uint8_t {
  kVapour,    // one phase, gas-like (or supercritical)
  kLiquid,    // one phase, liquid-like
  kTwoPhase,  // the mixture splits into a vapour and a liquid here
};
const char* PhaseName(Phase p);  // "vapour", "liquid", "two-phase"

// The properties of one state. Enthalpy and entropy are those of the model, each with the
// ideal gas of its components at 298.15 K and 101.325 kPa as zero, so that differences
// between two states of one model are the real changes.
struct State {
  double T = 0;          // temperature [K]
  double P = 0;          // pressure [kPa]
  double density = 0;    // molar density [mol/dm3]
  double Z = 0;          // compressibility factor P / (density R T) [-]
  double molarMass = 0;  // [g/mol]
  double h = 0;          // molar enthalpy [J/mol]
  double s = 0;          // molar entropy [J/(mol K)]
  double cp = 0;         // isobaric heat capacity [J/(mol K)]
  double cv = 0;         // isochoric heat capacity [J/(mol K)]
  double kv = 0;         // isentropic volume exponent -(v/P)(dP/dv)_s [-]
  double kT = 0;         // isentropic temperature exponent 1 / (1 - (P/T)(dT/dP)_s) [-]
  double w = 0;          // speed of sound [m/s]
  Phase phase = Phase::kVapour;
};

// One component of a mixture and its mole fraction. `name` is the gas database's name of
// the gas ("METHANE", "CARBON DIOXIDE"); the models look their data up by it.
struct Part {
  std::string name;
  double x = 0;  // mole fraction [-]; the fractions of a mixture sum to 1
};
using Mixture = std::vector<Part>;

// A fault of the layer: a component a model has no data for, a state outside what the
// model can solve (no density root, a temperature or pressure that is not positive).
struct ThermoError {
  std::string what;
};

// An equation of state built for one mixture.
class Model {
 public:
  virtual ~Model() = default;
  // The state at temperature T [K] and pressure P [kPa]: the stable phase there (for a
  // two-phase state, the properties of the mixture as one phase of the lower Gibbs energy,
  // with phase kTwoPhase). Throws ThermoError.
  virtual State AtTP(double T, double P) const = 0;
  // The dew point pressure [kPa] of the mixture at temperature T [K], or 0 when it has none
  // there (above the cricondentherm). Throws ThermoError.
  virtual double DewPointPressure(double T) const = 0;
  // The model's name as the outputs say it: "Peng-Robinson", "GERG-2008".
  virtual const char* Name() const = 0;
};

// The molar gas constant [J/(mol K)], as CODATA 2018 gives it (the value GERG-2008 was fitted
// with differs in the last digits and is that model's own).
inline constexpr double kMolarGasConstant = 8.314462618;

}  // namespace velox::thermo
