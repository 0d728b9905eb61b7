#pragma once
// Runs the whole program in-process on a VirtualConsole in a fresh temporary directory
// that holds a copy of the delivered gas database.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/VirtualConsole.h"
#include "shell/Program.h"

namespace velox::testing {

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    char tmpl[] = "/tmp/velox-scenario-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::filesystem::current_path(dir_);
    std::filesystem::copy_file(std::filesystem::path(VELOX_SOURCE_DIR) / "data" / "VELOX4.DTA",
                               dir_ / "VELOX4.DTA");
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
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
  std::filesystem::path dir_, old_;
  VirtualConsole con_;
  std::unique_ptr<Program> program_;
};

}  // namespace velox::testing
