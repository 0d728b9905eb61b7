#pragma once
// `velox init`: the delivered gas database copied into a folder, so that an installed VELOX
// is ready to use there.
#include <cstdint>
#include <string>

namespace velox::cli {

// Where the delivered gas database is: share/velox/VELOX4.DTA under the installation prefix
// of the running program (the folder above its bin/), or, when the program runs from its
// build tree, data/VELOX4.DTA of the source tree. Empty when neither is there.
std::string DeliveredGasDatabase();

// What InitGasDatabase did.
struct InitOutcome {
  bool copied = false;
  std::string message;  // what was copied from where, or why nothing was
};

// Copies `from` into `directory` as VELOX4.DTA. A file of that name in any letter case is
// never replaced: nothing is copied then. The copy is written beside its name and linked to
// it only when complete and flushed, so a failure leaves no VELOX4.DTA and a file made
// meanwhile is not replaced either. A file that cannot be read or written throws
// RunTimeError.
InitOutcome InitGasDatabase(const std::string& from, const std::string& directory = ".");

// The example cases of the README and the manual page, delivered with VELOX: a design
// (COMPR.VX), two performance curves (PERF.VX, SPEED.VX), a field test (FIELD.VX) and a
// compressor map in its two forms (ngmap.json, ngmap.csv).
inline constexpr const char* kExampleCases[] = {"COMPR.VX", "PERF.VX",    "SPEED.VX",
                                                 "FIELD.VX", "ngmap.json", "ngmap.csv"};

// Where the delivered example `name` is: share/velox/examples/`name` of the installation,
// or, run from the build tree, the source tree's copy. Empty when neither is there.
std::string DeliveredExample(const std::string& name);

// Copies `from` into `directory` as `name`, as InitGasDatabase copies the database: never
// over a file of that name in any letter case. RunTimeError at `place` when it fails.
InitOutcome CopyNewFile(const std::string& from, const std::string& directory,
                        const std::string& name, std::uint32_t place);

}  // namespace velox::cli
