// The pure-component table of the thermodynamic models, kept beside the gas database: one row
// per gas, by the gas database's name.
//
// Sources (one for each column):
// - Molar mass, critical temperature, critical pressure, acentric factor and the ideal-gas
//   heat capacity Cp/R = a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4 with its range of temperature:
//   B. E. Poling, J. M. Prausnitz, J. P. O'Connell, "The Properties of Gases and Liquids",
//   5th ed., McGraw-Hill 2001, Appendix A (Section A, property data bank; Section C, ideal-gas
//   heat capacities). The book prints a1 x 10^3, a2 x 10^5, a3 x 10^8, a4 x 10^11; here they
//   are written with those powers. Its critical pressures (bar) are written here in kPa.
//   Hydrogen's critical point (32.98 K, 12.93 bar) lies 0.5 % and 0.3 % below that of normal
//   hydrogen (J. W. Leachman et al., J. Phys. Chem. Ref. Data 38 (2009) 721: 33.145 K,
//   1.2964 MPa); at compressor states that moves the Peng-Robinson Z by about 2e-4 at 4 MPa,
//   against that equation's own error for hydrogen of about 0.6 % in density there.
// - GERG-2008 numbering: O. Kunz, W. Wagner, "The GERG-2008 Wide-Range Equation of State for
//   Natural Gases and Other Mixtures", J. Chem. Eng. Data 57 (2012) 3032, Table 1.
// - AIR is no component of its own: its row is the mole-fraction mean of its nitrogen, oxygen
//   and argon (Components.h names the composition): molar mass and heat capacity exactly,
//   the critical point and acentric factor as Kay's pseudo-critical mean. Every model sees
//   air as those three parts (ExpandAir); the row serves what asks for one value of air.
#include <array>

#include "thermo/Components.h"

namespace velox::thermo {

namespace {

constexpr double kBar = 100;  // kPa

ComponentData Row(const char* name, double mw, double tc, double pcBar, double omega, IdealGasCp cp,
                  int gerg, const char* gergName) {
  ComponentData c;
  c.name = name;
  c.molarMass = mw;
  c.Tc = tc;
  c.Pc = pcBar * kBar;
  c.omega = omega;
  c.cp = cp;
  c.gergIndex = gerg;
  c.gergName = gergName;
  return c;
}

ComponentData AirRow(const ComponentData& n2, const ComponentData& o2, const ComponentData& ar) {
  const double x[3] = {kAirNitrogen, kAirOxygen, kAirArgon};
  const ComponentData* p[3] = {&n2, &o2, &ar};
  ComponentData air;
  air.name = "AIR";
  air.isAir = true;
  air.cp.tMin = 0;
  air.cp.tMax = 1e300;
  for (int i = 0; i < 3; ++i) {
    air.molarMass += x[i] * p[i]->molarMass;
    air.Tc += x[i] * p[i]->Tc;
    air.Pc += x[i] * p[i]->Pc;
    air.omega += x[i] * p[i]->omega;
    for (int k = 0; k < 5; ++k) air.cp.a[k] += x[i] * p[i]->cp.a[k];
    air.cp.tMin = air.cp.tMin > p[i]->cp.tMin ? air.cp.tMin : p[i]->cp.tMin;
    air.cp.tMax = air.cp.tMax < p[i]->cp.tMax ? air.cp.tMax : p[i]->cp.tMax;
  }
  return air;
}

std::array<ComponentData, 24> MakeTable() {
  //                 name               M [g/mol]  Tc [K]  Pc [bar] omega
  //                 {a0, a1, a2, a3, a4}, tMin, tMax                        GERG-2008
  const ComponentData n2 =
      Row("NITROGEN", 28.014, 126.20, 33.98, 0.037,
          {{3.539, -0.261e-3, 0.007e-5, 0.157e-8, -0.099e-11}, 50, 1000}, 2, "nitrogen");
  const ComponentData o2 =
      Row("OXYGEN", 31.999, 154.58, 50.43, 0.022,
          {{3.630, -1.794e-3, 0.658e-5, -0.600e-8, 0.179e-11}, 50, 1000}, 16, "oxygen");
  const ComponentData ar =
      Row("ARGON", 39.948, 150.86, 48.98, -0.002, {{2.500, 0, 0, 0, 0}, 50, 1000}, 21, "argon");
  return {
      Row("METHANE", 16.043, 190.56, 45.99, 0.011,
          {{4.568, -8.975e-3, 3.631e-5, -3.407e-8, 1.091e-11}, 50, 1000}, 1, "methane"),
      Row("ETHANE", 30.070, 305.32, 48.72, 0.099,
          {{4.178, -4.427e-3, 5.660e-5, -6.651e-8, 2.487e-11}, 50, 1000}, 4, "ethane"),
      Row("PROPANE", 44.097, 369.83, 42.48, 0.152,
          {{3.847, 5.131e-3, 6.011e-5, -7.893e-8, 3.079e-11}, 50, 1000}, 5, "propane"),
      Row("I-BUTANE", 58.123, 407.85, 36.40, 0.186,
          {{3.351, 17.883e-3, 5.477e-5, -8.100e-8, 3.243e-11}, 50, 1000}, 7, "isobutane"),
      Row("N-BUTANE", 58.123, 425.12, 37.96, 0.200,
          {{5.547, 5.536e-3, 8.057e-5, -10.571e-8, 4.134e-11}, 200, 1000}, 6, "n-butane"),
      Row("I-PENTANE", 72.150, 460.39, 33.81, 0.229,
          {{1.959, 38.191e-3, 2.434e-5, -5.175e-8, 2.165e-11}, 200, 1000}, 9, "isopentane"),
      Row("N-PENTANE", 72.150, 469.70, 33.70, 0.252,
          {{7.554, -0.368e-3, 11.846e-5, -14.939e-8, 5.753e-11}, 200, 1000}, 8, "n-pentane"),
      Row("N-HEXANE", 86.177, 507.60, 30.25, 0.300,
          {{8.831, -0.166e-3, 14.302e-5, -18.314e-8, 7.124e-11}, 200, 1000}, 10, "n-hexane"),
      Row("N-HEPTANE", 100.204, 540.20, 27.40, 0.350,
          {{9.634, 4.156e-3, 15.494e-5, -20.066e-8, 7.770e-11}, 200, 1000}, 11, "n-heptane"),
      Row("ETHYLENE", 28.054, 282.34, 50.41, 0.087,
          {{4.221, -8.782e-3, 5.795e-5, -6.729e-8, 2.511e-11}, 50, 1000}, 0, ""),
      Row("PROPYLENE", 42.081, 364.90, 46.00, 0.142,
          {{3.834, 3.893e-3, 4.688e-5, -6.013e-8, 2.283e-11}, 50, 1000}, 0, ""),
      n2,
      o2,
      Row("CARBON DIOXIDE", 44.010, 304.12, 73.74, 0.225,
          {{3.259, 1.356e-3, 1.502e-5, -2.374e-8, 1.056e-11}, 50, 1000}, 3, "carbon dioxide"),
      AirRow(n2, o2, ar),
      Row("H2 SULFIDE", 34.082, 373.40, 89.63, 0.090,
          {{4.266, -3.438e-3, 1.319e-5, -1.331e-8, 0.488e-11}, 50, 1000}, 19, "hydrogen sulfide"),
      Row("HYDROGEN", 2.016, 32.98, 12.93, -0.217,
          {{2.883, 3.681e-3, -0.772e-5, 0.692e-8, -0.213e-11}, 50, 1000}, 15, "hydrogen"),
      Row("CARBON MONOXIDE", 28.010, 132.85, 34.94, 0.045,
          {{3.912, -3.913e-3, 1.182e-5, -1.300e-8, 0.515e-11}, 50, 1000}, 17, "carbon monoxide"),
      Row("WATER VAPOR", 18.015, 647.14, 220.64, 0.344,
          {{4.395, -4.186e-3, 1.405e-5, -1.564e-8, 0.632e-11}, 50, 1000}, 18, "water"),
      Row("HELIUM", 4.003, 5.19, 2.27, -0.390, {{2.500, 0, 0, 0, 0}, 50, 1000}, 20, "helium"),
      ar,
      Row("N-OCTANE", 114.231, 568.70, 24.90, 0.399,
          {{10.824, 4.983e-3, 17.751e-5, -23.137e-8, 8.980e-11}, 200, 1000}, 12, "n-octane"),
      Row("N-NONANE", 128.258, 594.60, 22.90, 0.445,
          {{12.152, 4.575e-3, 20.416e-5, -26.777e-8, 10.465e-11}, 200, 1000}, 13, "n-nonane"),
      Row("N-DECANE", 142.285, 617.70, 21.10, 0.490,
          {{13.467, 4.139e-3, 23.127e-5, -30.477e-8, 11.970e-11}, 200, 1000}, 14, "n-decane"),
  };
}

}  // namespace

std::span<const ComponentData> ComponentTable() {
  static const std::array<ComponentData, 24> table = MakeTable();
  return table;
}

}  // namespace velox::thermo
