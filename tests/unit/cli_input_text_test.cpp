// The text of --set and --vary: parsed into the engine's typed inputs in the units of the run,
// and refused with the option and its text in front of the engine's words.
#include <gtest/gtest.h>

#include <string>

#include "cli/InputText.h"

namespace velox::cli {
namespace {

TEST(SetText, GivesTheTypedInputInTheUnitsOfTheRun) {
  const CaseSetting si = ParseCaseSetting("outletPressure=700", UnitSystem::kSi);
  EXPECT_STREQ(si.name(), "outletPressure");
  EXPECT_EQ(si.value, 700);
  EXPECT_EQ(si.units, UnitSystem::kSi);
  const CaseSetting code = ParseCaseSetting("stageChoice=A", UnitSystem::kSi);
  EXPECT_EQ(code.code, "A");
  EXPECT_EQ(ParseCaseSetting("inletTemp=1.5D1").value, 15);
}

TEST(SetText, RefusalsNameTheOptionAndTheRange) {
  struct Case {
    const char* arg;
    UnitSystem units;
    const char* message;
  };
  for (const Case& c : {
           Case{"inletPressure=1e400", UnitSystem::kUs,
                "--set inletPressure=1e400: inletPressure takes 0 to 9999.99 psia"},
           Case{"inletPressure=-1E999", UnitSystem::kSi,
                "--set inletPressure=-1E999: inletPressure takes 0 to 68947.5 kPa"},
           Case{"outletPressure=high", UnitSystem::kUs,
                "--set outletPressure=high: \"high\" is not a number"},
           Case{"outletPressure=inf", UnitSystem::kUs,
                "--set outletPressure=inf: \"inf\" is not a number"},
           Case{"inletTemp=-18", UnitSystem::kSi,
                "--set inletTemp=-18: inletTemp takes -17.77 to 5537.77 C"},
           Case{"stageChoice=6", UnitSystem::kUs,
                "--set stageChoice=6: stageChoice takes 1, 2, 3, 4, A or 0"},
           Case{"outletPressure", UnitSystem::kUs, "--set outletPressure: expected NAME=VALUE"},
       }) {
    try {
      ParseCaseSetting(c.arg, c.units);
      FAIL() << c.arg << " was taken";
    } catch (const UsageError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(VaryText, RefusalsNameTheOptionAndTheRangeInTheRunsUnits) {
  struct Case {
    const char* arg;
    UnitSystem units;
    const char* message;
  };
  for (const Case& c : {
           Case{"outletPressure=100:1e400:1", UnitSystem::kUs,
                "--vary outletPressure=100:1e400:1: outletPressure takes 0 to 9999.99 psia"},
           Case{"inletTemp=-20:10:5", UnitSystem::kSi,
                "--vary inletTemp=-20:10:5: inletTemp takes -17.77 to 5537.77 C"},
           Case{"inletFlow=-1:10:1", UnitSystem::kSi,
                "--vary inletFlow=-1:10:1: inletFlow takes 0 to 1699010.77 m3/h, 0 to 7559.87 "
                "kg/s or 0 to 1699010.77 Sm3/h"},
       }) {
    try {
      ParseSweepAxis(c.arg, c.units);
      FAIL() << c.arg << " was taken";
    } catch (const UsageError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(InputErrorText, PutsTheOptionOfTheInputInFront) {
  const std::vector<std::string> set = {"stageChoice=A", "inletTemp=100"};
  const std::vector<std::string> vary = {"inletTempF=50:60:10"};
  InputError setting("inletTemp", "inletTemp is set, and the sweep varies it (inletTempF)");
  setting.setting = 1;
  EXPECT_EQ(InputErrorText(setting, set, vary),
            "--set inletTemp=100: inletTemp is set, and the sweep varies it (inletTempF)");
  InputError axis("inletTempF", "x");
  axis.axis = 0;
  EXPECT_EQ(InputErrorText(axis, set, vary), "--vary inletTempF=50:60:10: x");
  EXPECT_EQ(InputErrorText(InputError("", "a sweep varies one or two inputs"), set, vary),
            "--vary: a sweep varies one or two inputs");
}

}  // namespace
}  // namespace velox::cli
