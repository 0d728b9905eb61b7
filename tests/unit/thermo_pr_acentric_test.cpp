#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "thermo/PengRobinson.h"

namespace velox::thermo {
namespace {

// The acentric factor is defined by the vapour pressure at 0.7 Tc: log10(Psat / Pc) = -1 -
// omega (Pitzer 1955). Both forms of kappa were fitted to hold it: the 1976 form below omega
// 0.491, the 1978 form above, where the 1976 form drifts. Within 5 % in Psat.
TEST(ThermoPengRobinsonAcentric, VapourPressureAtSevenTenthsTcGivesTheAcentricFactor) {
  std::vector<ComponentData> heavy;
  for (double omega : {0.6, 0.8, 1.0}) {
    ComponentData c = EstimatedComponent("HEAVY", 250, 700, 1500, 1.02);
    c.omega = omega;
    heavy = {c};
    const double p = MakePengRobinson({{"HEAVY", 1.0}}, heavy)->DewPointPressure(0.7 * 700);
    EXPECT_NEAR(std::log10(p / 1500), -1 - omega, std::log10(1.05)) << omega;
  }
  for (const char* name : {"PROPANE", "N-HEXANE", "N-DECANE", "CARBON DIOXIDE"}) {
    const ComponentData* c = FindComponent(name);
    const double p = MakePengRobinson({{name, 1.0}})->DewPointPressure(0.7 * c->Tc);
    EXPECT_NEAR(std::log10(p / c->Pc), -1 - c->omega, std::log10(1.05)) << name;
  }
}

}  // namespace
}  // namespace velox::thermo
