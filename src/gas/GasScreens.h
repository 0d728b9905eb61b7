#pragma once
// The gas screens: add and delete a gas, the composition screen with its mixture
// properties window, and the typed gas properties screen.
#include "model/CaseRecord.h"
#include "model/GasTable.h"
#include "input/Ui.h"

namespace velox {

// Both save the database after a change; a failed save throws and leaves the table as it
// was before the screen. While the database file could not be read (fileUnreadable) both throw
// RunTimeError kErrDamagedDataFile before they open.
void AddGasScreen(Ui& ui, GasTable& gas);
void DeleteGasScreen(Ui& ui, GasTable& gas);
void CoreGasHelp(Ui& ui);
// The composition form; on return the mixture properties are set. A table without Air
// (fewer than 15 records) cannot fall back on 100 % Air: an all-zero composition then
// leaves the mixture as it was, after a message; so does an empty table.
void GasCompositionScreen(Ui& ui, GasTable& gas, CaseRecord& rec);
// The typed properties; R = 1544 / molecular weight (0 throws kErrDivisionByZero).
void GasPropertiesScreen(Ui& ui, CaseRecord& rec);
// The mixing rules: mixture properties from volPercent and the gas table, each sum taken
// in record order and divided by 100 at the end, R = 1545 / molecular weight. A molecular
// weight of 0 throws RunTimeError kErrDivisionByZero and leaves the record unchanged.
void MixGasProperties(const GasTable& gas, CaseRecord& rec);

// The check of the composition screen when it is left with Escape, on records 1 to
// gasCount.
enum class CompositionSum {
  kHundred,     // 99.8 to 100.2, bounds included: taken as it is
  kAir,         // all 0: record 15 (Air) has been set to 100 %
  kNoAir,       // all 0 in a table without Air (or without gases): nothing to mix
  kNotHundred,  // any other sum: the screen asks whether to edit or normalise
};
// Sets `sum` to the sum of the percentages and, for an all-zero composition in a table that
// holds Air, Air to 100 %.
CompositionSum CheckComposition(const GasTable& gas, CaseRecord& rec, double& sum);
// The screen's normalisation: every percentage becomes 100 x percentage / sum.
void NormaliseComposition(const GasTable& gas, CaseRecord& rec, double sum);
// The gas constant of typed properties, set when the gas properties screen is left:
// 1544 / molecular weight (0 throws kErrDivisionByZero).
void SetTypedGasConstant(CaseRecord& rec);

// The mixture properties window; waits for a key. In the Gas Mixture Properties routine
// (activeRoutine 3) F7 prints while it is shown.
void GasPropertiesWindow(Ui& ui, const CaseRecord& rec);

}  // namespace velox
