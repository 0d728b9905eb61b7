#pragma once
// The case input screens: project information (opens the design, performance and testing
// routines) and process information (the design inputs).
#include <string>

#include "case/FileNames.h"
#include "input/Ui.h"
#include "model/CaseRecord.h"
#include "platform/Host.h"

namespace velox {

// The characters a case file cannot hold, refused with a beep on the project screen: the
// double quote, the control characters (below 32: line feed, carriage return and Ctrl-Z
// among them) and 127.
const std::string& ProjectRefusedChars();

// The seven identifying texts of the case. Lists the case files of the current directory
// (mask "*.VX") into `files` before it opens, shows them while the file name is edited, and
// sets caseDate to the host's date (again on leaving when it was emptied).
void ProjectInfoScreen(Ui& ui, CaseRecord& rec, DataFileList& files, Host& host);

// The design inputs. On leaving (Escape) every input left at 0 or empty gets its default
// (14.69 psia, 60 F, 10000, "1", 100 psia, "2", 74 %, "A", interstage = inlet temperature)
// and inletTempR and interstageTempR are set from the F values (+ 459.69).
void ProcessInfoScreen(Ui& ui, CaseRecord& rec);
// The leaving rule of ProcessInfoScreen on its own: the defaults and the R values.
void ApplyProcessDefaults(CaseRecord& rec);

}  // namespace velox
