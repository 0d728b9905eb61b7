#pragma once
// What a command of the command line is asked (the options as parsed) and where its messages
// go: the pieces every command shares.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Output.h"
#include "cli/SimilarityOptions.h"
#include "engine/CaseSettings.h"
#include "engine/RealGas.h"
#include "engine/UnitSystem.h"
#include "model/Routine.h"
#include "model/RunTimeError.h"

namespace velox::cli {

struct MapRequest;  // MapCommand.cpp: the options of velox map

// What the command line asked for.
struct Request {
  std::vector<std::string> files;
  std::string file;  // plot and sweep take one case
  bool csv = false, json = false, save = false, raw = false, pdf = false;
  bool examples = false;  // init --examples
  std::string routine;
  std::string output;
  std::string paper;   // report --pdf: a4 or letter; empty: by the locale
  std::string format;  // plot: png, svg or pdf; empty: by the name of -o
  std::string size;    // plot: WxH; empty: the screen's picture (PNG) or the default size
  std::vector<std::string> vary;
  std::string gasDatabase;       // --gas-database
  std::vector<std::string> set;  // --set NAME=VALUE
  std::vector<CaseSetting> settings;
  int jobs = 0;          // --jobs; 0: the cores this process may use
  std::string jsonFile;  // import: the JSON it reads (r.file: the case file it makes)
  std::string units;     // --units, or VELOX_UNITS when not given
  std::shared_ptr<MapRequest> map;
  // state: --gas NAME=AMOUNT, --temp, --pressure, --method
  std::vector<std::string> stateGases;
  std::string stateTemp, statePressure, stateMethod;
  SimilarityOptions similarity;  // test: the machine's geometry
  std::string method;            // --method: the property method; empty: the program's own
  std::string path;              // --path: the compression path; empty: by the method
  RealGasOptions realGas;        // --method and --path as the engine took them
};

// The units of the results: --units, else the environment's VELOX_UNITS, else US. Throws
// UsageError for a VELOX_UNITS that names no units.
UnitSystem UnitsOf(const Request& r);

// The form of the results: --csv, --json, or the table.
Format FormatOf(const Request& r);

// The routine --routine names.
Routine RoutineNamed(const std::string& name);

// The -o that names standard output.
inline constexpr const char* kStandardOutput = "-";

// Where the messages of one run go.
class Messages {
 public:
  explicit Messages(std::ostream& err) : err_(err) {}
  // A case (or a file) that failed: its error line.
  void CaseFailed(const std::string& file, const RunTimeError& e);
  void Failed(const std::string& text);
  // Notices collected for a case, each line prefixed with the file.
  void Notices(const std::string& file, const std::string& lines);
  int Status() const { return failed_ ? kExitCaseFailed : kExitDone; }
  std::ostream& stream() { return err_; }

 private:
  std::ostream& err_;
  bool failed_ = false;
};

// Runs `each` on every case file the request names, in order. A case that fails (a
// run-time error, an input its flow units cannot hold, a test it cannot judge) is named
// with its error, and the others are still done.
void ForEachCaseFile(const Request& r, Messages& msg,
                     const std::function<void(const std::string& file)>& each);

// A file named for output is never a case file or the gas database: a case file is written
// only by --save, and the database only by the gas screens and init. Refused (UsageError) are
// a name with the case files' extension, the database's name (in any letter case), and a
// name that leads to such a file or to one of the command's case files `cases`, also
// through a symbolic link (the safe replace writes the file a link names).
void RefuseDataFileAsOutput(const std::string& output, const std::vector<std::string>& cases);

// Whether the existing file `name` (found in any letter case, followed through links) is
// the gas database: by its name at the end of the links, or as the current folder's
// VELOX4.DTA itself.
bool NamesTheGasDatabase(const std::string& name);

}  // namespace velox::cli
