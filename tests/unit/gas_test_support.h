#pragma once
// Shared by the gas tests: a fresh temporary working directory per test, the delivered
// database, whole-file reads and a file-size limit that makes writes fail.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "model/RunTimeError.h"
#include "gas/GasFile.h"
#include "model/GasTable.h"
#include "input/Ui.h"
#include "platform/VirtualConsole.h"

namespace velox::gastest {

inline std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::filesystem::path DeliveredDatabase() {
  return std::filesystem::path(VELOX_SOURCE_DIR) / "data" / "VELOX4.DTA";
}

// Runs each test in a fresh temporary directory and goes back afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    char tmpl[] = "/tmp/velox-gas-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  void CopyDelivered(const std::string& as = "VELOX4.DTA") {
    std::filesystem::copy_file(DeliveredDatabase(), dir_ / as);
  }
  std::filesystem::path dir_, old_;
};

// The characters of screen row `row`, columns col to col + len - 1.
inline std::string Cells(const CellScreen& s, int row, int col, int len) {
  std::string text;
  for (int c = col; c < col + len; ++c) text += static_cast<char>(s.Get(row, c).ch);
  return text;
}

// The type of the run-time error `call` raises, 0 when it raises none.
template <class Call>
int ErrorTypeOf(Call call) {
  try {
    call();
  } catch (const RunTimeError& e) {
    return e.type();
  }
  return 0;
}

// A gas screen on the test console, with the delivered database loaded in a fresh folder.
class GasScreenTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    CopyDelivered();
    LoadGasDatabase(gas);
    ui.win.Setup();
    ui.ks.InitKeyStrings();
    ui.SetNormalColour();
  }
  const CellScreen& Snap(const std::string& name) { return con.snap(name).screen; }

  VirtualConsole con;
  Ui ui{con};
  GasTable gas;
};

// While alive, no file of this process can grow past `bytes`: a write beyond the limit fails
// with EFBIG as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

// Every record slot and the count, compared exactly.
inline void ExpectSameTable(const GasTable& a, const GasTable& b) {
  ASSERT_EQ(a.gasCount, b.gasCount);
  for (std::size_t i = 1; i <= static_cast<std::size_t>(a.gasCount); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    EXPECT_EQ(a.gases[i].name, b.gases[i].name);
    EXPECT_EQ(a.gases[i].formula, b.gases[i].formula);
    EXPECT_EQ(a.gases[i].molWeight, b.gases[i].molWeight);
    EXPECT_EQ(a.gases[i].critPressure, b.gases[i].critPressure);
    EXPECT_EQ(a.gases[i].critTempR, b.gases[i].critTempR);
    EXPECT_EQ(a.gases[i].k, b.gases[i].k);
  }
}

}  // namespace velox::gastest
