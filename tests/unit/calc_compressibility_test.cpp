// Redlich-Kwong compressibility against the worked values.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/Compressibility.h"
#include "model/RunTimeError.h"
#include "support/VeloxTest.h"

namespace velox {
namespace {

using namespace testkit;

struct ZCase {
  const char* name;
  double t, p, tc, pc;
  double z;
  double tolerance;  // half a unit of the last printed digit
};

// Parameters print as their values in the test list (not as bytes with addresses).
void PrintTo(const ZCase& c, std::ostream* os) { *os << c.name; }

class CompressibilityTest : public ::testing::TestWithParam<ZCase> {};

TEST_P(CompressibilityTest, MatchesWorkedValue) {
  const ZCase& c = GetParam();
  EXPECT_NEAR(Compressibility(c.t, c.p, c.tc, c.pc), c.z, c.tolerance);
}

// Reduced states on a gas with Tc = 343 R, Pc = 668 psia: T = Tr * Tc, P = Pr * Pc.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, CompressibilityTest,
    ::testing::Values(ZCase{"ZeroPressureCold", 300, 0, 343, 668, 1.0000037, 5e-8},
                      ZCase{"ZeroPressureHot", 2000, 0, 238.4, 547, 1.0000037, 5e-8},
                      ZCase{"Tr1_5Pr0_5", 1.5 * 343, 0.5 * 668, 343, 668, 0.95223, 5e-6},
                      ZCase{"Tr1_2Pr1_0", 1.2 * 343, 1.0 * 668, 343, 668, 0.78522, 5e-6},
                      ZCase{"Tr2_0Pr5_0", 2.0 * 343, 5.0 * 668, 343, 668, 0.96918, 5e-6},
                      ZCase{"ClampedBelowCritical", 0.9 * 343, 0.5 * 668, 343, 668, 0.69256, 5e-6},
                      ZCase{"MethaneLike", 519.69, 14.69, 343, 668, 0.99794, 5e-6}),
    [](const ::testing::TestParamInfo<ZCase>& p) { return p.param.name; });

// Near the critical point the second cube-root radicand is negative. The signed real root
// must give the real root of the Redlich-Kwong cubic Z^3 - Z^2 + (A - B - B^2) Z - A B = 0
// (up to the shortened coefficients).
struct NearCriticalCase {
  double tr, pr;
};

void PrintTo(const NearCriticalCase& c, std::ostream* os) {
  *os << "Tr " << c.tr << ", Pr " << c.pr;
}

class CompressibilityNearCriticalTest : public ::testing::TestWithParam<NearCriticalCase> {};

TEST_P(CompressibilityNearCriticalTest, IsARealRootOfTheCubic) {
  const auto [tr, pr] = GetParam();
  const double z = Compressibility(tr * 343, pr * 668, 343, 668);
  const double a = 0.42748 * pr / std::pow(tr, 2.5);
  const double b = 0.08664 * pr / tr;
  const double residual = z * z * z - z * z + (a - b - b * b) * z - a * b;
  EXPECT_GT(z, 0);
  EXPECT_LT(z, 1);
  EXPECT_NEAR(residual, 0, 2e-4) << "Z = " << z;
}

INSTANTIATE_TEST_SUITE_P(NegativeRadicand, CompressibilityNearCriticalTest,
                         ::testing::Values(NearCriticalCase{1.0, 1.5}, NearCriticalCase{1.05, 1.2},
                                           NearCriticalCase{1.3, 3.0}, NearCriticalCase{1.0, 1.0}));

struct FaultCase {
  const char* name;
  double t, p, tc, pc;
  FaultPlace place;  // the address the error window shows
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class CompressibilityFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CompressibilityFaultTest, IsADivisionByZero) {
  const FaultCase& c = GetParam();
  if (auto e =
          ExpectRunTimeError(kErrDivisionByZero, [&] { Compressibility(c.t, c.p, c.tc, c.pc); })) {
    EXPECT_EQ(e->place(), c.place);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, CompressibilityFaultTest,
                         ::testing::Values(FaultCase{"CriticalPressureZero", 519.69, 14.69, 343, 0,
                                                     6101},
                                           FaultCase{"TemperatureZero", 0, 14.69, 343, 668, 6102}),
                         [](const ::testing::TestParamInfo<FaultCase>& p) { return p.param.name; });

}  // namespace
}  // namespace velox
