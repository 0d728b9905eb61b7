// The models by name: a mixture named as the gas database names its gases reaches each
// equation as the same mixture of its own components.
#include <gtest/gtest.h>

#include <string>

#include "thermo/Gerg2008.h"
#include "thermo/Models.h"
#include "thermo/PengRobinson.h"

namespace velox::thermo {
namespace {

TEST(ThermoModels, NamesRoundTrip) {
  for (PropertyMethod m : {PropertyMethod::kPengRobinson, PropertyMethod::kGerg2008}) {
    EXPECT_EQ(PropertyMethodNamed(PropertyMethodName(m)), m);
  }
  EXPECT_FALSE(PropertyMethodNamed("GERG-2008").has_value());
  EXPECT_FALSE(PropertyMethodNamed("redlich-kwong").has_value());
}

// A natural gas with air in it, by the database's names and unnormalised percentages, is
// GERG-2008's mixture of the same components (air as its parts) in fractions.
TEST(ThermoModels, GergSeesTheDatabasesNamesAsItsComponents) {
  const Mixture named = {
      {"METHANE", 90}, {"ETHANE", 5}, {"CARBON DIOXIDE", 2}, {"AIR", 2}, {"NITROGEN", 1}};
  const GergMixture own = {
      {GergComponent::kMethane, 0.90},
      {GergComponent::kEthane, 0.05},
      {GergComponent::kCarbonDioxide, 0.02},
      {GergComponent::kNitrogen, 0.02 * kAirNitrogen + 0.01},
      {GergComponent::kOxygen, 0.02 * kAirOxygen},
      {GergComponent::kArgon, 0.02 * kAirArgon},
  };
  const State a = MakeModel(PropertyMethod::kGerg2008, named)->AtTP(300, 6000);
  const State b = MakeGerg2008(own)->AtTP(300, 6000);
  EXPECT_NEAR(a.Z, b.Z, 1e-13);
  EXPECT_NEAR(a.h, b.h, 1e-9);
  EXPECT_NEAR(a.w, b.w, 1e-10);
  EXPECT_EQ(std::string(MakeModel(PropertyMethod::kGerg2008, named)->Name()), "GERG-2008");
}

TEST(ThermoModels, PengRobinsonTakesTheSameNames) {
  const Mixture named = {{"METHANE", 0.9}, {"ETHYLENE", 0.1}};
  const State a = MakeModel(PropertyMethod::kPengRobinson, named)->AtTP(300, 5000);
  const State b = MakePengRobinson(named)->AtTP(300, 5000);
  EXPECT_EQ(a.Z, b.Z);
  EXPECT_EQ(a.h, b.h);
}

// GERG-2008 has no ethylene, propylene or added gas: the refusal names the gas.
TEST(ThermoModels, GergRefusesAGasItHasNotNamingIt) {
  const ComponentData mine = EstimatedComponent("MY GAS", 30, 400, 4000, 1.2);
  struct Case {
    Mixture mix;
    const char* named;
  };
  for (const Case& c :
       {Case{{{"METHANE", 0.9}, {"ETHYLENE", 0.1}}, "ETHYLENE"},
        Case{{{"PROPYLENE", 1}}, "PROPYLENE"}, Case{{{"METHANE", 0.5}, {"MY GAS", 0.5}}, "MY GAS"},
        Case{{{"NO SUCH GAS", 1}}, "NO SUCH GAS"}}) {
    try {
      (void)MakeModel(PropertyMethod::kGerg2008, c.mix, std::span(&mine, 1));
      ADD_FAILURE() << c.named << " taken";
    } catch (const ThermoError& e) {
      EXPECT_EQ(e.what.rfind(c.named, 0), 0U) << e.what;
    }
  }
  // A gas of no fraction is no part of the mixture.
  EXPECT_NO_THROW((void)MakeModel(PropertyMethod::kGerg2008, {{"METHANE", 1}, {"ETHYLENE", 0}}));
  EXPECT_THROW((void)MakeModel(PropertyMethod::kGerg2008, {{"METHANE", 0}}), ThermoError);
}

}  // namespace
}  // namespace velox::thermo
