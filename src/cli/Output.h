#pragma once
// The three forms of the command line's results: a text table for people, CSV (one row per
// case, a header first) and JSON (an array of one object per case) for machines. Each writer
// takes the cases one at a time, as they are computed, so nothing waits for the last one.
// Machine numbers are the shortest decimal text that reads back as the same double; the
// table rounds with the masks of the screens and reports. Every output is in the units `u`
// (US by default); the keys and columns name them. The keys and their meanings are those of
// schema version kSchemaVersion (Results.h), which data/velox-output.schema.json describes.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/Results.h"
#include "engine/ResultsJson.h"
#include "engine/UnitSystem.h"

namespace velox::cli {

enum class Format { kTable, kCsv, kJson };

class DesignWriter {
 public:
  virtual ~DesignWriter() = default;
  virtual void Add(const std::string& file, const DesignResult& r) = 0;
  // Ends the output (the closing bracket of the JSON array); called once, also when no case
  // could be computed.
  virtual void Finish() = 0;
};
// With `realGas` (a run of a real-gas method) the CSV has the real-gas columns after the
// stages' (realGasProperties, realGasPath, realGasTotalHead, realGasTotalGasHP, then for each
// stage stageN_realGas_ and the keys of the JSON's stage object) and the table a real-gas
// block under each case.
std::unique_ptr<DesignWriter> MakeDesignWriter(Format format, std::ostream& out,
                                               UnitSystem u = UnitSystem::kUs,
                                               bool realGas = false);

// A curve output in CSV is long: one row per point (a case without points has one row with
// the point's fields empty).
class CurveWriter {
 public:
  virtual ~CurveWriter() = default;
  virtual void Add(const std::string& file, const CurveResult& r) = 0;
  virtual void Finish() = 0;
};
std::unique_ptr<CurveWriter> MakeCurveWriter(Format format, CurveKind kind, std::ostream& out,
                                             UnitSystem u = UnitSystem::kUs);

// The warnings of a result as the table's lines on standard error: "warning: TEXT" each,
// with a line end.
std::string WarningLines(const std::vector<CheckWarning>& warnings, UnitSystem u);

// The shortest decimal text of a finite double that reads back as the same value, appended.
void AppendNumber(std::string& out, double value);
// A CSV field: as it is, or between double quotes (inner quotes doubled) when it holds a
// comma, a double quote or a line end.
void AppendCsvText(std::string& out, std::string_view text);
// `text` with blanks in front up to `width` characters; a longer text as it is.
std::string RightAligned(std::string_view text, std::size_t width);

}  // namespace velox::cli
