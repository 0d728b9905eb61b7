#pragma once
// GERG-2008 (O. Kunz and W. Wagner, J. Chem. Eng. Data 57 (2012) 3032-3091): the wide-range
// equation of state for natural gases and other mixtures of its 21 components, as a Model of
// this layer. Its Helmholtz energy is the ideal gas's plus a residual part of reduced
// density and inverse reduced temperature; the reducing functions, the pure fluids' residual
// parts and the binary departure functions are the publication's.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "thermo/Thermo.h"

namespace velox::thermo {

// The components in the equation's own order and numbering.
enum class GergComponent : std::uint8_t {
  kMethane = 1,
  kNitrogen,
  kCarbonDioxide,
  kEthane,
  kPropane,
  kNButane,
  kIsobutane,
  kNPentane,
  kIsopentane,
  kNHexane,
  kNHeptane,
  kNOctane,
  kNNonane,
  kNDecane,
  kHydrogen,
  kOxygen,
  kCarbonMonoxide,
  kWater,
  kHydrogenSulfide,
  kHelium,
  kArgon,
};
inline constexpr int kGergComponentCount = 21;

// The component's name as the equation names it: "methane", "nitrogen", "carbon dioxide",
// "ethane", "propane", "n-butane", "isobutane", "n-pentane", "isopentane", "n-hexane",
// "n-heptane", "n-octane", "n-nonane", "n-decane", "hydrogen", "oxygen", "carbon monoxide",
// "water", "hydrogen sulfide", "helium", "argon".
const char* GergName(GergComponent c);
// The component of that name (as GergName gives it), if there is one.
std::optional<GergComponent> GergComponentNamed(std::string_view name);
// The molar mass [g/mol] the equation uses.
double GergMolarMass(GergComponent c);

// A mixture of the equation's components and their mole fractions. A component named twice
// counts with the sum of its fractions.
using GergMixture = std::vector<std::pair<GergComponent, double>>;

// The equation for one mixture. Throws ThermoError when the mixture is empty, a fraction is
// negative or not finite, or the fractions do not sum to 1 within 1e-6 (they are then
// scaled to sum to 1 exactly).
std::unique_ptr<Model> MakeGerg2008(const GergMixture& x);

// Where a state lies in the equation's range of validity: the normal range (90-450 K, up to
// 35 MPa), the extended range (60-700 K, up to 70 MPa), or outside both.
enum class GergRange : std::uint8_t { kNormal, kExtended, kOutside };
GergRange GergRangeOf(double T, double P);  // K, kPa

// Everything the equation gives at a temperature and a density, for callers that want more
// than a State (and for checking against the publication's values).
struct GergProperties {
  double T = 0;         // K
  double density = 0;   // mol/dm3
  double P = 0;         // kPa
  double Z = 0;
  double dPdrho = 0;    // (∂P/∂ρ)_T [kPa dm3/mol]
  double dPdT = 0;      // (∂P/∂T)_ρ [kPa/K]
  double u = 0, h = 0, s = 0, g = 0;  // J/mol, J/(mol K)
  double cv = 0, cp = 0;              // J/(mol K)
  double w = 0;                       // m/s
  double jouleThomson = 0;            // K/kPa
  double kv = 0;                      // isentropic volume exponent
  double kT = 0;                      // isentropic temperature exponent
  double alphaR = 0;                  // residual Helmholtz energy / (R T)
};

// The model itself, for callers in this layer that want its extra results.
class Gerg2008 : public Model {
 public:
  explicit Gerg2008(const GergMixture& x);
  ~Gerg2008() override;
  Gerg2008(const Gerg2008&) = delete;
  Gerg2008& operator=(const Gerg2008&) = delete;

  State AtTP(double T, double P) const override;
  double DewPointPressure(double T) const override;
  const char* Name() const override { return "GERG-2008"; }

  double MolarMass() const;
  // The properties at temperature T [K] and molar density rho [mol/dm3].
  GergProperties AtTRho(double T, double rho) const;
  // The density [mol/dm3] at T [K] and P [kPa]: the vapour-like root, or where the state
  // has a liquid-like root too, the one of the lower Gibbs energy. Throws ThermoError.
  double Density(double T, double P) const;
  // ln of the fugacity coefficients of the mixture's components at T and rho, in the order
  // of Components().
  std::vector<double> LnFugacityCoefficients(double T, double rho) const;
  std::vector<GergComponent> Components() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace velox::thermo
