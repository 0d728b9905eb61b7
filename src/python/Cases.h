#pragma once
// velox.Case: a case record in an engineer's terms (the named form of engine/CaseJson.h),
// always checked as the loader checks a case file.
#include <memory>
#include <optional>
#include <string>

#include "engine/CaseJson.h"
#include "model/GasTable.h"
#include "python/Bindings.h"

namespace velox::python {

struct PyCase {
  CaseData data;
  // Whether data.gasCount is the count of a file (or of percentages given by record): a
  // database of another count is then worth a warning. A case made of nothing, or of a
  // composition by gas name, has the database's count.
  bool fileGasCount = false;
  std::string path;  // the file it was loaded from
  // The gas database its composition is named by: None for the one a call finds, a path or
  // a list of records; read the first time a gas is named, then kept with the case.
  pybind11::object gasesArg = pybind11::none();
  std::shared_ptr<const GasTable> gases;

  // The gas database, read if it has not been.
  const GasTable& Gases();
  // The table when one is needed to name the composition (a percentage above 0), else null.
  const GasTable* GasesToName();
  // The named form of the case.
  nlohmann::ordered_json Named();
};

// The case of a case file. Throws RunTimeError.
PyCase LoadCase(const std::string& path, pybind11::object gases);
// The bytes of the case's file under the case name `caseName`, with `gasCount` percentages
// when the case has no file's count of its own.
std::string CaseBytes(const PyCase& c, const std::string& caseName, int gasCount);
// Writes the case to `path` under the case name of the path. Throws RunTimeError.
void SaveCase(PyCase& c, const std::string& path);

}  // namespace velox::python
