#pragma once
// The real-gas models by name: one call that builds the model a calculation asks for, for a
// mixture named as the gas database names its gases.
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "thermo/Components.h"
#include "thermo/Thermo.h"

namespace velox::thermo {

enum class PropertyMethod : std::uint8_t {
  kPengRobinson,  // PengRobinson.h: every gas of the table, and the gases the user added
  kGerg2008,      // Gerg2008.h: the gases GERG-2008 has (AIR as its parts)
};

// "peng-robinson", "gerg-2008": the names the inputs and outputs use.
const char* PropertyMethodName(PropertyMethod m);
// The method of that name (as PropertyMethodName gives it), if there is one.
std::optional<PropertyMethod> PropertyMethodNamed(std::string_view name);

// The model of `method` for the mixture. Its parts are looked up by name, first among
// `added` (the gases the user added, EstimatedComponent: Peng-Robinson only), then in the
// component table; AIR is seen as its parts; fractions are normalised to a sum of 1. Throws
// ThermoError naming a gas the method has no data for ("ETHYLENE has no GERG-2008
// component") or a mixture of no positive fraction.
std::unique_ptr<Model> MakeModel(PropertyMethod method, const Mixture& mix,
                                 std::span<const ComponentData> added = {});

}  // namespace velox::thermo
