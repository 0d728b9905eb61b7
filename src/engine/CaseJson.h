#pragma once
// A case as JSON, for scripts that make or change cases without the screens: one object whose
// keys are the case record's field names (CaseRecord.h), in the order of the file.
//
// The file's form (what `velox export` writes) holds what the file holds and nothing else:
// texts in UTF-8 (the file's code page 437 converted); the temperatures the file keeps in R
// as the R fields (inletTempR, interstageTempR, mixCritTempR, stageSuctTR, stageDischTR);
// the codes as the file holds them ("1", "" for not entered); the tables as arrays of their
// used rows: volPercent one percentage per gas of the file, the stage tables stageCount
// numbers (stage 1 first), designCurve and testCurve curvePointCount rows of 5 and 2 columns.
//
//   {"caseFileName": "COMPR", "company": "...", ..., "volPercent": [0, 0, ...],
//    "mixCritPressure": 547, ..., "stageCount": 2, "stageSuctP": [14.69, 39.5], ...,
//    "curvePointCount": 10, "designCurve": [[100, 1000, 0, 0, 0], ...], "testCurve": [...]}
//
// The named form (the Python module's case) says the same in an engineer's terms: the
// process temperatures in F (inletTempF, interstageTempF in place of the R fields), the flow
// units "ICFM", "lb/min" or "SCFM", the gas data "properties" or "composition", the stages
// "auto" or their count 1 to 4 (each code null when not entered), and volPercent an object of
// the gases' percentages by gas name (those above 0). A case read from JSON may use either
// form for each of these fields.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/CaseRecord.h"
#include "model/GasTable.h"

namespace velox {

// A case as data: the record and the number of percentages it holds (its file's gas count).
struct CaseData {
  CaseRecord rec;
  int gasCount = 0;
};

// A value of a JSON case refused: `path` its JSON path ("$.stageSuctP[1]",
// "$.volPercent.METHANE"), `why` what is wrong with it in the words of the loader ("a
// negative input (0 to 9999.99)", "U+20AC (€) is not a character of code page 437").
// `wrongType` for a value of the wrong type or a key that is no field, rather than a value
// outside its range.
struct CaseJsonRefusal : std::runtime_error {
  CaseJsonRefusal(std::string path, std::string why, bool wrongType = false);
  std::string path, why;
  bool wrongType;
};

// The case of JSON text, as the loader reads a file: every value checked by the rules of
// CaseRules.h and every table for its length, and every number held as the case's file
// holds it (FileNumber: 0.1 + 0.2 is held as 0.3), so a case from JSON is the case its file
// reads back as. Either form above, for each field; a key left
// out is 0, an empty text or an empty table. A composition by gas name needs `gases`, whose
// count is then the case's gas count. Throws CaseJsonRefusal for the first value refused in
// the file's order: a key that is no field, a key given twice (when read by ParseCaseJson), a
// value of the wrong type, a table longer than its count allows or not as long as its count,
// or a value the loader refuses.
CaseData CaseFromJson(const nlohmann::json& json, const GasTable* gases = nullptr);

// The file's form of a case, and the named form (gas names from `gases`, which a case with a
// percentage above 0 needs: a gas the table does not hold is named by its record, "#22").
nlohmann::ordered_json CaseToJson(const CaseData& c);
nlohmann::ordered_json CaseToNamedJson(const CaseData& c, const GasTable* gases);

// JSON text as the case reader takes it. Throws RunTimeError kErrDamagedDataFile: text that
// is no JSON ("not JSON (at byte 12)"), a key given twice in one object ("$.company: the key
// is given twice") or a number no double holds ("$.inletPressure: 1e400 is too large a
// number").
nlohmann::json ParseCaseJson(const std::string& text);

// JSON text read strictly, as the case reader and the map reader take it: a key given twice in
// one object and a number no double holds are refused as StrictJsonError with the value's
// path ("$.company", "$.lines[0].flow_ICFM[2]") and why ("the key is given twice", "1e400 is
// too large a number"); text that is no JSON has the path "" and the byte it fails at.
struct StrictJsonError : std::runtime_error {
  StrictJsonError(std::string path, std::string why, std::size_t byte = 0);
  std::string path, why;
  std::size_t byte;
};
nlohmann::json ParseStrictJson(std::string_view text);
// The same, the objects' keys in the order of the text.
nlohmann::ordered_json ParseStrictOrderedJson(std::string_view text);

// The case file's bytes as JSON in the file's form. Throws RunTimeError: what ReadCaseFile
// throws (90 with the file's name and line) for a file the loader refuses. `fileName` names
// the file in errors.
nlohmann::ordered_json CaseFileToJson(const std::string& bytes, const std::string& fileName);

// The bytes of the case file the JSON describes (CaseFromJson), under the case name
// `caseName` (the name of the file it is written to; the JSON's caseFileName is not used).
// Throws RunTimeError kErrDamagedDataFile whose detail is the refusal's path and why
// ("$.stageSuctP[1]: a negative input").
std::string CaseFileBytesFromJson(const nlohmann::json& json, const std::string& caseName,
                                  const GasTable* gases = nullptr);

}  // namespace velox
