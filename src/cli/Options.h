#pragma once
// The options several commands share, each added to a command with its help text.
#include <CLI/CLI.hpp>
#include <string>

#include "cli/Request.h"

namespace velox::cli {

// --csv and --json; `unit` is what a row or object stands for: "case", or "point" in a sweep.
void AddFormatOptions(CLI::App* cmd, Request& r, const std::string& unit = "case");
// --units us|si.
void AddUnits(CLI::App* cmd, Request& r);
// The case files the command takes, one or more.
void AddCaseFiles(CLI::App* cmd, Request& r);
// --gas-database PATH.
void AddGasDatabase(CLI::App* cmd, Request& r);
// --set NAME=VALUE, as often as needed.
void AddSet(CLI::App* cmd, Request& r);
// --save.
void AddSave(CLI::App* cmd, Request& r);
// --method and --path: the real-gas property method and compression path.
void AddRealGas(CLI::App* cmd, Request& r);

}  // namespace velox::cli
