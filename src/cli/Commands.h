#pragma once
// The commands of velox, each found in the file of its name: the command with its options
// (Add...Command) and its run over the parsed request (...Command), which returns the exit
// status.
//
//   init                         InitCommand.cpp
//   design, performance, test    CaseCommands.cpp
//   report                       ReportCommand.cpp
//   plot                         PlotCommand.cpp
//   sweep                        SweepCommand.cpp
//   export, import               ExportImport.cpp
//   map                          MapCommand.cpp
//   state                        StateCommand.cpp
#include <CLI/CLI.hpp>
#include <ostream>

#include "cli/Output.h"
#include "cli/Request.h"

namespace velox::cli {

CLI::App* AddInitCommand(CLI::App& app, Request& r);
int InitCommand(const Request& r, std::ostream& out, Messages& msg);

// design, performance and test: the commands that recompute case files.
CLI::App* AddCaseCommand(CLI::App& app, Request& r, const char* name, const char* what);
int DesignCommand(const Request& r, std::ostream& out, Messages& msg);
int CurvesCommand(const Request& r, CurveKind kind, std::ostream& out, Messages& msg);

CLI::App* AddReportCommand(CLI::App& app, Request& r);
int ReportCommand(const Request& r, std::ostream& out, Messages& msg);

CLI::App* AddPlotCommand(CLI::App& app, Request& r);
int PlotCommand(const Request& r, std::ostream& out, Messages& msg);

CLI::App* AddSweepCommand(CLI::App& app, Request& r);
int SweepCommand(const Request& r, std::ostream& out, Messages& msg);

CLI::App* AddExportCommand(CLI::App& app, Request& r);
int ExportCommand(const Request& r, std::ostream& out, Messages& msg);
CLI::App* AddImportCommand(CLI::App& app, Request& r);
int ImportCommand(const Request& r, Messages& msg);

CLI::App* AddMapCommand(CLI::App& app, Request& r);
int MapCommand(const Request& r, std::ostream& out, Messages& msg);
// state: the properties of a gas at a temperature and a pressure (no case file).
CLI::App* AddStateCommand(CLI::App& app, Request& r);
int StateCommand(const Request& r, std::ostream& out, Messages& msg);

}  // namespace velox::cli
