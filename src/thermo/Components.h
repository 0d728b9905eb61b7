#pragma once
// Pure-component data of the gases the models know, looked up by the gas database's name:
// molar mass, critical point, acentric factor, the ideal-gas heat capacity as a function of
// temperature, and the component's place in GERG-2008 where it has one. The table itself is
// ComponentTable.cpp (its header comment names the sources).
//
// Units as in Thermo.h: g/mol, K, kPa.
#include <span>
#include <string>
#include <string_view>

#include "thermo/Thermo.h"

namespace velox::thermo {

// The ideal-gas heat capacity Cp/R = a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4, fitted between tMin
// and tMax. Outside that range the heat capacity is held at its value at the nearer end (a
// polynomial extrapolated far from its data turns over), and enthalpy and entropy integrate
// that constant.
struct IdealGasCp {
  double a[5] = {0, 0, 0, 0, 0};
  double tMin = 0;  // [K]
  double tMax = 0;  // [K]

  double CpR(double T) const;  // Cp / R [-]
  // (h(T) - h(298.15 K)) / R [K]
  double HR(double T) const;
  // (s(T) - s(298.15 K)) / R at one pressure [-]
  double SR(double T) const;
};

// The ideal-gas reference temperature of enthalpy and entropy, and the pressure of entropy.
inline constexpr double kReferenceT = 298.15;   // [K]
inline constexpr double kReferenceP = 101.325;  // [kPa]

struct ComponentData {
  std::string name;      // the gas database's name, upper case ("CARBON DIOXIDE")
  double molarMass = 0;  // [g/mol]
  double Tc = 0;         // critical temperature [K]
  double Pc = 0;         // critical pressure [kPa]
  double omega = 0;      // acentric factor [-]
  IdealGasCp cp;
  // The component's number in GERG-2008 (1 methane ... 21 argon, the order of Kunz and
  // Wagner 2012), 0 where GERG-2008 has none; and its name there ("" where none).
  int gergIndex = 0;
  const char* gergName = "";
  // Built from what the gas database holds of a gas the user added (MW, Pc, Tc, k): acentric
  // factor 0 and a constant heat capacity from k. The front ends warn of such a component.
  bool estimated = false;
  // AIR: a mixture of its own, which every model sees as its parts (ExpandAir).
  bool isAir = false;
};

// The components of the table: the 21 core gases of the gas database, then n-octane,
// n-nonane and n-decane.
std::span<const ComponentData> ComponentTable();

// The table's entry of a gas by the gas database's name, compared exactly as the database
// writes it (upper case); nullptr when the table has none.
const ComponentData* FindComponent(std::string_view name);

// A component of a gas the user added, from what the gas database holds of it: molar mass
// [g/mol], critical temperature [K], critical pressure [kPa] and k = Cp/Cv of the ideal gas.
// Acentric factor 0, Cp = R k / (k - 1) at every temperature, estimated set. Throws
// ThermoError where a value is not positive or k is at or below 1.
ComponentData EstimatedComponent(std::string name, double molarMass, double Tc, double Pc,
                                 double k);

// Dry air as a mixture of nitrogen, oxygen and argon (mole fractions), as in Lemmon,
// Jacobsen, Penoncello and Friend, "Thermodynamic Properties of Air and Mixtures of
// Nitrogen, Argon, and Oxygen from 60 to 2000 K at Pressures to 2000 MPa", J. Phys. Chem.
// Ref. Data 29 (2000) 331.
inline constexpr double kAirNitrogen = 0.7812;
inline constexpr double kAirOxygen = 0.2096;
inline constexpr double kAirArgon = 0.0092;

// The mixture with AIR replaced by its nitrogen, oxygen and argon, each added to the part of
// that name where the mixture has one already (the parts keep the order of first mention).
Mixture ExpandAir(const Mixture& mix);

}  // namespace velox::thermo
