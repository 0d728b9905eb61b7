#pragma once
// The gas screens: add and delete a gas, the composition screen with its mixture
// properties window, and the typed gas properties screen.
#include "case/CaseRecord.h"
#include "gas/GasTable.h"
#include "input/Ui.h"

namespace velox {

void AddGasScreen(Ui& ui, GasTable& gas);
void DeleteGasScreen(Ui& ui, GasTable& gas);
void CoreGasHelp(Ui& ui);
void GasCompositionScreen(Ui& ui, GasTable& gas, CaseRecord& rec);
void GasPropertiesScreen(Ui& ui, CaseRecord& rec);
// The mixing rules: mixture properties from volPercent and the gas table.
void MixGasProperties(const GasTable& gas, CaseRecord& rec);

}  // namespace velox
