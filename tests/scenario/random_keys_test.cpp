// Random key streams through the whole program, from fixed seeds: whatever is typed, the
// program only ever ends normally or when its keys run out, writes nothing outside the
// 80 x 25 screen, shows no NAN or INF, keeps its window stack bounded at the main menu, and
// every file it writes reads back.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "case/CaseFile.h"
#include "gas/GasFile.h"
#include "scenario/Harness.h"

namespace velox::testing {
namespace {

// True when `text` holds NAN or INF (any letter case) as a word of its own: not inside a
// longer word such as "INFORMATION".
bool HasNonFiniteWord(const std::string& text) {
  auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  std::string upper = text;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* word : {"NAN", "INF"})
    for (std::size_t at = upper.find(word); at != std::string::npos;
         at = upper.find(word, at + 1)) {
      const bool before = at > 0 && letter(upper[at - 1]);
      const bool after = at + 3 < upper.size() && letter(upper[at + 3]);
      if (!before && !after) return true;
    }
  return false;
}

// A virtual console that checks every presented screen (and the text of the picture in
// graphics mode), and the window stack whenever the main menu waits for a key.
class CheckingConsole : public VirtualConsole {
 public:
  void Present() override {
    VirtualConsole::Present();
    for (int r = 1; r <= kScreenRows && faults.size() < 5; ++r) {
      std::string row = screen().RowText(r);
      if (graphicsMode()) {
        row.clear();
        for (int c = 1; c <= kScreenCols; ++c) {
          const Cell cell = screen().Get(r, c);
          const int t = graphics().TextAt(r, c);
          row += cell == kSeeThrough ? static_cast<char>(t < 0 ? ' ' : t)
                                     : static_cast<char>(cell.ch);
        }
      }
      if (HasNonFiniteWord(row)) faults.push_back("row " + std::to_string(r) + ": " + row);
    }
  }
  std::string ReadKey() override {
    if (program && program->helpTopic == HelpTopic::kOverview &&
        Contains(" [ MAIN MENU ] ") && program->win.WinLevel() > maxMenuLevel)
      maxMenuLevel = program->win.WinLevel();
    return VirtualConsole::ReadKey();
  }
  const Program* program = nullptr;
  std::vector<std::string> faults;
  int maxMenuLevel = 0;
};

// The keys a script is made of, each a script item or a short run of them; the often typed
// ones appear more than once.
const std::vector<std::string>& Tokens() {
  static const std::vector<std::string> tokens = {
      // Main menu letters and the title screen.
      "c", "c", "p", "p", "p", "g", "t", "t", "t",
      // Leaving and taking screens, typed ahead or not.
      "{Esc}", "{Esc}", "{Esc}", "{Esc}", "{Enter}", "{Enter}", "{Enter}", "{Ahead}{Esc}",
      "{Ahead}{Enter}", "{Ahead}{Esc}{Ahead}{Esc}{Ahead}{Esc}",
      // Moving.
      "{Up}", "{Down}", "{Down}", "{Left}", "{Right}", "{Right}", "{Home}", "{End}", "{PgUp}",
      "{PgDn}", "{Tab}", "{BS}", "{Del}", "{Ins}",
      // Function keys; F10 is answered by what follows it.
      "{F1}", "{F4}", "{F7}", "{F7}", "{F2}", "{F3}", "{F10}", "{F10}n",
      // Digits and the numbers users type, from nothing to the largest a field takes.
      "0", "1", "5", "9", ".", "-", "E", "+", "0{Enter}", "99999.99{Enter}", "9999999{Enter}",
      "1E+300{Enter}", ".0001{Enter}", "1{Enter}", "100{Enter}", "14.69{Enter}", "-5{Enter}",
      "1.0{Enter}", ".5{Enter}", "6000{Enter}", "{End}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}0{Enter}",
      // Case names on the project screen, and answers (no letters that would spell NAN or
      // INF in a text field).
      "compr{Enter}", "a{Enter}", "perf{Enter}", "..{Enter}", "x/y{Enter}", "y", "n", "b", "z",
      " ", "q"};
  return tokens;
}

std::string RandomScript(std::uint32_t seed, int keys) {
  std::mt19937 rng(seed);
  const std::vector<std::string>& tokens = Tokens();
  std::string script = "k";  // leaves the title screen
  for (int i = 0; i < keys; ++i) {
    const std::string& t = tokens[rng() % tokens.size()];
    // "q" quits from the main menu and F10 "x" ends the program: kept rare, so most scripts
    // run to their end.
    if ((t == "q" || t == "{F10}") && rng() % 8 != 0) continue;
    script += t;
  }
  return script;
}

class RandomKeysTest : public TempFolderTest {
 protected:
  // Runs one script in a fresh folder; every fault found is a test failure naming the seed.
  void RunSeed(std::uint32_t seed, int keys) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TempFolder folder("random");
    folder.CopyDelivered();
    CheckingConsole con;
    con.AddScript(RandomScript(seed, keys));
    Program p(con);
    con.program = &p;
    p.printer = std::make_unique<ReportFilePrinter>();
    int status = -1;
    try {
      status = RunProgram(p);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "escaped: " << e.what();
    } catch (...) {
      ADD_FAILURE() << "escaped: an exception of another type";
    }
    EXPECT_TRUE(status == 0 || status == 2) << status;
    EXPECT_EQ(con.screen().strayWrites(), 0) << "writes outside the screen";
    for (const std::string& f : con.faults) ADD_FAILURE() << "non-finite text shown: " << f;
    // Two menu windows and what the rebuild keeps.
    EXPECT_LE(con.maxMenuLevel, 10);

    GasTable gas;
    EXPECT_NO_THROW(LoadGasDatabase(gas));
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename().string();
      std::string upper = name;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const std::string bytes = ReadFile(entry.path());
      if (upper.ends_with(".VX")) {
        CaseRecord rec;
        EXPECT_NO_THROW(ReadCaseFile(bytes, name, gas.gasCount, rec)) << name << ":\n" << bytes;
      }
      if (upper.ends_with(".VX") || upper.ends_with(".TXT")) {
        EXPECT_FALSE(HasNonFiniteWord(bytes)) << name << ":\n" << bytes;
      }
    }
  }
};

TEST_F(RandomKeysTest, NoScriptBreaksTheProgram) {
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    RunSeed(seed, 300);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace velox::testing
