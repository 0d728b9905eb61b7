#pragma once
// Runs the whole program in-process on a VirtualConsole in a fresh temporary directory
// that holds a copy of the delivered gas database.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "terminal/VirtualConsole.h"
#include "shell/Program.h"
#include "support/VeloxTest.h"
#include "windows/Windows.h"

namespace velox::testing {

using namespace velox::testkit;

class ScenarioTest : public TempFolderTest {
 protected:
  void SetUp() override { CopyDelivered(); }
  // No screen of any scenario writes outside the 80 x 25 cells or past the end of a row.
  void TearDown() override {
    EXPECT_EQ(con_.screen().strayWrites(), 0) << "writes outside the screen";
  }
  // Runs a fresh program with the key script; returns its exit status (0 at a normal end,
  // 2 when the script ran out).
  int Run(const std::string& script, const std::function<void(Program&)>& setup = {}) {
    con_.AddScript(script);
    program_ = std::make_unique<Program>(con_);
    // Reports go to files in the test's folder, whatever VELOX_PRINTER says.
    program_->printer = std::make_unique<ReportFilePrinter>();
    if (setup) setup(*program_);
    return RunProgram(*program_);
  }
  const CellScreen& Snap(const std::string& name) { return con_.snap(name).screen; }
  static std::string Row(const CellScreen& s, int row) { return VirtualConsole::RowUtf8(s, row); }
  static bool Has(const CellScreen& s, const std::string& text) {
    return VirtualConsole::ScreenContains(s, text);
  }
  // The detail of the run-time error window (rows 8 and 9 of the window, screen rows 13 and
  // 14 inside its frame), its lines joined by a blank; the error's name, in capitals, on row 8
  // of a one-line detail is left out.
  static std::string ErrorDetail(const CellScreen& s) {
    std::string detail;
    for (int row = 13; row <= 14; ++row) {
      std::string line = s.RowText(row).substr(41, 38);
      line.erase(0, line.find_first_not_of(' '));
      line.erase(line.find_last_not_of(' ') + 1);
      if (line.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos) continue;
      detail += (detail.empty() ? "" : " ") + line;
    }
    return detail;
  }
  // The row of the main menu's light bar (7 is "Compressor Design"), 0 when none.
  static int BarRow(const CellScreen& s) {
    for (int r = 6; r <= 14; ++r)
      if (s.Get(r, 2).attr == ColourAttr(1, 15)) return r;
    return 0;
  }
  VirtualConsole con_;
  std::unique_ptr<Program> program_;
};

}  // namespace velox::testing
