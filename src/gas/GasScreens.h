#pragma once
// The gas screens: add and delete a gas, the composition screen with its mixture
// properties window, and the typed gas properties screen.
#include <string>

#include "model/CaseRecord.h"
#include "model/GasTable.h"
#include "input/Ui.h"

namespace velox {

// Both change the database file as it is when the change is made (engine/GasEdits.h): a
// table another program changed meanwhile is read again, the change is made to it, and a
// window says so; the case's percentages move with their records. A failed save throws and
// leaves the table as the file holds it. While the database file could not be read
// (fileUnreadable) both throw RunTimeError kErrDamagedDataFile before they open.
void AddGasScreen(Ui& ui, GasTable& gas, CaseRecord& rec);
void DeleteGasScreen(Ui& ui, GasTable& gas, CaseRecord& rec);
void CoreGasHelp(Ui& ui);
// The composition form; on return the mixture properties are set. A table without Air
// (fewer than 15 records) cannot fall back on 100 % Air: an all-zero composition then
// leaves the mixture as it was, after a message; so does an empty table, whose message also
// says how to get a database: with `velox init` when `deliveredDatabase` (the path of the
// delivered one) is known.
void GasCompositionScreen(Ui& ui, GasTable& gas, CaseRecord& rec,
                          const std::string& deliveredDatabase = {});
// The typed properties; R = 1544 / molecular weight (0 throws kErrDivisionByZero).
void GasPropertiesScreen(Ui& ui, CaseRecord& rec);
// The mixture properties window; waits for a key. In the Gas Mixture Properties routine
// (activeRoutine 3) F7 prints while it is shown.
void GasPropertiesWindow(Ui& ui, const CaseRecord& rec);

}  // namespace velox
