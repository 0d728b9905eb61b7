#pragma once
// The gas database of a front end (the command line, the Python module, any other): one
// lookup, one read kept while its file stays the same, and the database one run uses.
//
// The lookup: the current folder's VELOX4.DTA (in any letter case); without one the file the
// front end names (--gas-database, a path argument), else the file VELOX_GAS_DATABASE names,
// else the delivered database. A front end may also name one file to use and no other.
#include <sys/types.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "model/GasTable.h"
#include "model/RunTimeError.h"

namespace velox {

// Where a database was found: `path` is empty when there is none; `namedBy` is "" for the
// current folder's, else what named it: the front end's name for its explicit path
// ("--gas-database"), "VELOX_GAS_DATABASE" or "delivered".
struct FoundGasDatabase {
  std::string path;
  std::string namedBy;
};

// The lookup order, with `explicitPath` named by `explicitName`, `environment` the value of
// VELOX_GAS_DATABASE (nullptr or empty: unset) and `delivered` the delivered database's path
// (empty: none).
FoundGasDatabase FindGasDatabase(const std::string& explicitPath, const char* environment,
                                 const std::string& delivered,
                                 const std::string& explicitName = "--gas-database");

// The delivered database for the program or module file `program`: share/velox/VELOX4.DTA of
// its installation prefix (the program in PREFIX/bin, the module in
// PREFIX/lib/python3/dist-packages), or, when it runs from the build tree, data/VELOX4.DTA
// of the source tree. Empty when neither is there.
std::string DeliveredGasDatabaseFor(const std::string& program);

// The same for any delivered file: share/velox/`name` of the installation prefix, or, from
// the build tree, the source tree's `sourceRelative` ("tests/cli/cases/COMPR.VX").
std::string DeliveredFileOf(const std::string& program, const std::string& name,
                            const std::string& sourceRelative);

// How a front end looks for its database.
struct GasLookup {
  std::string explicitPath = {};  // empty: none
  std::string explicitName = "--gas-database";
  std::string delivered = {};     // empty: none
  // The way out that the error for no database at all names, after "velox init copies one
  // here": how this front end names a database.
  std::string howToName = "--gas-database PATH names one";
  // True: `explicitPath` is the database, found or not, and nothing else is looked for.
  bool explicitOnly = false;
};

// One read of a database: the table, or the RunTimeError the read gave (53 for none at all,
// with a detail that names `velox init` and the front end's way to name one).
struct GasDatabaseRead {
  FoundGasDatabase found;
  GasTable table;
  std::optional<RunTimeError> error;
};

// The database a front end keeps across its runs: each Current() looks up the file again
// (a few system calls) and reads it again only when it is another file or has changed since
// the last read (device, inode, size, modification and change times), so a gas that another
// program added or deleted is seen and an unchanged file is read once. Safe to share between
// threads.
class GasSource {
 public:
  explicit GasSource(GasLookup lookup);
  std::shared_ptr<const GasDatabaseRead> Current();

 private:
  struct Stamp {
    std::string path;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeNs = 0, ctimeNs = 0;
    bool operator==(const Stamp&) const = default;
  };
  std::shared_ptr<const GasDatabaseRead> Read(const FoundGasDatabase& found) const;
  GasLookup lookup_;
  std::mutex mutex_;
  std::optional<Stamp> stamp_;
  std::shared_ptr<const GasDatabaseRead> last_;
};

// The database of one run (a command, a call): the source's read taken the first time it is
// needed and kept to the end of the run, so every case of the run sees one table.
class RunDatabase {
 public:
  // `onRead` is told where the database came from, once, when it was read from elsewhere
  // than the current folder.
  explicit RunDatabase(std::shared_ptr<GasSource> source,
                       std::function<void(const FoundGasDatabase&)> onRead = {});
  // The table; throws the RunTimeError of the read.
  const GasTable& Require();
  // Whether the database could be read.
  bool Available();
  // The gas count case files are read with: the database's, or without one every
  // percentage a file holds.
  int CountForCases();
  // The table when it could be read, otherwise an empty one (routines that show no gas).
  const GasTable& TableOrEmpty();

 private:
  const GasDatabaseRead& Take();
  std::shared_ptr<GasSource> source_;
  std::function<void(const FoundGasDatabase&)> onRead_;
  std::shared_ptr<const GasDatabaseRead> read_;
};

}  // namespace velox
