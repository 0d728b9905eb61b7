#pragma once
// The Peng-Robinson equation of state for a gas mixture (D.-Y. Peng, D. B. Robinson, "A New
// Two-Constant Equation of State", Ind. Eng. Chem. Fundam. 15 (1976) 59), with the 1978 form
// of kappa for components of acentric factor above 0.491 (D. B. Robinson, D.-Y. Peng, "The
// Characterization of the Heptanes and Heavier Fractions for the GPA Peng-Robinson Programs",
// GPA Research Report RR-28, 1978), van der Waals one-fluid mixing with the binary parameters
// of PengRobinson.cpp's table, and no volume translation.
#include <memory>
#include <span>

#include "thermo/Components.h"
#include "thermo/Thermo.h"

namespace velox::thermo {

// The model of a mixture. Each part is looked up by its name, first among `added` (the gases
// the user added, EstimatedComponent), then in the component table; AIR is seen as its parts.
// Fractions are taken as given and normalised to a sum of 1. Throws ThermoError for a part
// with no data, a fraction that is negative or not finite, or a mixture of no positive
// fraction.
std::unique_ptr<Model> MakePengRobinson(const Mixture& mix,
                                        std::span<const ComponentData> added = {});

// The binary interaction parameter k_ij of two components of the table by the gas database's
// names (0 where the table has none, and for a gas with itself).
double PengRobinsonKij(std::string_view a, std::string_view b);

}  // namespace velox::thermo
