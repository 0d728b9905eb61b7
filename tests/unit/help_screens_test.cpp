#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/Help.h"
#include "input/Ui.h"
#include "platform/VirtualConsole.h"

namespace velox {
namespace {

constexpr int kHelpAttr = 48;  // black on cyan

// A screen whose every cell differs, under a window as a screen would have it, so that a
// wrong restore cannot go unnoticed.
class HelpTest : public ::testing::Test {
 protected:
  HelpTest() {
    for (int i = 0; i < CellScreen::kCells; ++i)
      con.screen().PutIndex(
          i, Cell{static_cast<std::uint8_t>(i % 251 + 1), static_cast<std::uint8_t>(i % 127)});
    ui.win.Setup();
    ui.SetNormalColour();
    ui.win.OpenWindow({.row = 3, .col = 10, .height = 12, .width = 50, .text = 23, .border = 23});
    ui.win.PrintAt(2, 3, "THE SCREEN BENEATH");
    ui.win.LocateInWindow(4, 7);
    before = con.screen();
    beforeRow = con.cursorRow();
    beforeCol = con.cursorCol();
  }

  // Shows the help of `topic` with a script of `keys` keys and returns the screen as it was
  // each time the help waited for a key.
  std::vector<CellScreen> RunHelp(int topic, int keys) {
    ui.helpTopic = static_cast<HelpTopic>(topic);
    for (int k = 1; k <= keys; ++k) con.AddScript("{Snap:p" + std::to_string(k) + "}x");
    HelpKey(ui);
    std::vector<CellScreen> pages;
    for (int k = 1; k <= keys; ++k) pages.push_back(con.snap("p" + std::to_string(k)).screen);
    return pages;
  }

  VirtualConsole con;
  Ui ui{con};
  CellScreen before;
  int beforeRow = 0, beforeCol = 0;
};

// Checks one interior row of the help window cell by cell: `text` at window column `col`,
// blanks elsewhere, everything in the help colour.
void ExpectHelpRow(const CellScreen& s, int row, int col, const std::string& text,
                   const std::string& where) {
  std::string expected(78, ' ');
  expected.replace(static_cast<std::size_t>(col - 1), text.size(), text);
  for (int c = 2; c <= 79; ++c) {
    const Cell cell = s.Get(5 + row, c);
    ASSERT_EQ(cell.ch, static_cast<std::uint8_t>(expected[static_cast<std::size_t>(c - 2)]))
        << where << ", window row " << row << ", screen column " << c;
    ASSERT_EQ(cell.attr, kHelpAttr) << where << ", window row " << row << ", screen column " << c;
  }
}

TEST_F(HelpTest, PageCountsAndExactRestore) {
  struct Case {
    int topic, pages;
  } cases[] = {{1, 3},  {18, 1}, {21, 1}, {22, 1}, {23, 1}, {24, 1}, {25, 1}, {31, 1},
               {32, 1}, {35, 1}, {42, 1}, {45, 1}, {0, 1},  {2, 1},  {-1, 1}, {999, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("topic " + std::to_string(c.topic));
    const int readBefore = con.keysRead();
    const std::vector<CellScreen> pages = RunHelp(c.topic, c.pages);
    EXPECT_EQ(con.keysRead() - readBefore, c.pages);
    EXPECT_TRUE(con.ScriptDone());
    EXPECT_EQ(static_cast<int>(ui.helpTopic), c.topic);
    EXPECT_EQ(ui.win.WinLevel(), 1);
    EXPECT_TRUE(con.screen() == before);
    EXPECT_EQ(con.cursorRow(), beforeRow);
    EXPECT_EQ(con.cursorCol(), beforeCol);
    EXPECT_EQ(ui.win.textAttr(), 23);
    // No page writes over the side borders.
    for (std::size_t p = 0; p < pages.size(); ++p)
      for (int r = 6; r <= 23; ++r) {
        EXPECT_EQ(pages[p].Get(r, 1), (Cell{186, kHelpAttr})) << "page " << p + 1 << " row " << r;
        EXPECT_EQ(pages[p].Get(r, 80), (Cell{186, kHelpAttr})) << "page " << p + 1 << " row " << r;
      }

    // One key fewer than the pages: the help is still waiting when the keys run out.
    ui.helpTopic = static_cast<HelpTopic>(c.topic);
    for (int k = 1; k < c.pages; ++k) con.AddKey("x");
    EXPECT_THROW(HelpKey(ui), InputClosed);
    EXPECT_EQ(ui.win.WinLevel(), 2);
    ui.win.CloseWindow();  // the help window of the abandoned run
    EXPECT_TRUE(con.screen() == before);
  }
}

TEST_F(HelpTest, WindowFrameAndTitles) {
  const CellScreen s = RunHelp(25, 1)[0];
  EXPECT_EQ(s.Get(5, 1), (Cell{201, kHelpAttr}));
  EXPECT_EQ(s.Get(5, 80), (Cell{187, kHelpAttr}));
  EXPECT_EQ(s.Get(24, 1), (Cell{200, kHelpAttr}));
  EXPECT_EQ(s.Get(24, 80), (Cell{188, kHelpAttr}));
  EXPECT_EQ(s.Get(5, 34), (Cell{205, kHelpAttr}));
  EXPECT_EQ(s.Get(24, 27), (Cell{205, kHelpAttr}));
  EXPECT_EQ(s.Get(4, 1), before.Get(4, 1));
  EXPECT_EQ(s.Get(25, 1), before.Get(25, 1));
  const std::string top = " HELP SCREEN ";
  for (std::size_t i = 0; i < top.size(); ++i)
    EXPECT_EQ(s.Get(5, 35 + static_cast<int>(i)),
              (Cell{static_cast<std::uint8_t>(top[i]), kHelpAttr}))
        << i;
  EXPECT_EQ(s.Get(5, 48), (Cell{205, kHelpAttr}));
  const std::string bottom = " Press Any Key to Continue ";
  for (std::size_t i = 0; i < bottom.size(); ++i)
    EXPECT_EQ(s.Get(24, 28 + static_cast<int>(i)),
              (Cell{static_cast<std::uint8_t>(bottom[i]), 176}))
        << i;
  EXPECT_EQ(s.Get(24, 55), (Cell{205, kHelpAttr}));
}

TEST_F(HelpTest, BlankPageOfTheGasPropertiesScreen) {
  const CellScreen s = RunHelp(23, 1)[0];
  for (int r = 1; r <= 18; ++r) ExpectHelpRow(s, r, 1, "", "topic 23");
}

TEST_F(HelpTest, NoFurtherHelpIsCentredOnTheFirstRow) {
  for (int topic : {35, 42, 45, 0, 2, 19, 26, 33, -7}) {
    const std::string where = "topic " + std::to_string(topic);
    const CellScreen s = RunHelp(topic, 1)[0];
    // Column 1 + 80 \ 2 - 29 \ 2 = 27 on the screen, window column 26.
    ExpectHelpRow(s, 1, 26, "No furthur help is available.", where);
    for (int r = 2; r <= 18; ++r) ExpectHelpRow(s, r, 1, "", where);
  }
}

struct Line {
  int row, col;
  std::string text;
};

struct PageCase {
  int topic, pages, page;
  std::vector<Line> lines;
  std::vector<int> blankRows;
};

TEST_F(HelpTest, PageLinesCellByCell) {
  const PageCase cases[] = {
      {1,
       3,
       1,
       {{1, 3, "VELOX, Centrifugal Compressor Calculations, consists of four routines,"},
        {2, 3, "Compressor Design, Compressor Performance, Gas Mixture Properties, and."},
        {4, 3, "Test Performance.  "},
        {8, 3, "Rate [ICFM]; Qd, for a hypothetical centrifugal compressor and a given"},
        {12, 3, "design operating conditions,  VELOX will calculate actual operating"},
        {13, 3, "conditions for changes in molecular weight, inlet pressure, or compressor"},
        {15, 3, "performance curves on the screen."}},
       {3, 5, 16, 17, 18}},
      {1,
       3,
       2,
       {{2, 3, "Gas Mixture Properties will calculate the properties of a gas mixture"},
        {4, 3, "includes 21 constituent gases, and can be expanded by the user."}},
       {1, 5, 6, 12, 15, 18}},
      {1,
       3,
       3,
       {{1, 3, "Use the [UP-ARROW], [DOWN-ARROW] and the [CR] keys to move between the"},
        {2, 3, "menu choices.  Press [ENTER] to select an option.  You and also select"},
        {9, 3, "Function Keys:"},
        {12, 3, "  [F3]  - To delete a user-defined gas from the database."},
        {13, 3, "  [F4]  - Information about VELOX and its documentation."},
        {14, 3, "  [F10] - To exit program."}},
       {4, 5, 8, 15, 18}},
      {18,
       1,
       1,
       {{2, 3, "SAVE DATA TO FILE:"},
        {3, 3, "To store your input information and results in a file for later use, "},
        {9, 3, "LOAD DATA FROM FILE:"},
        {13, 3, "will list the available data files.  Data files must be in the defualt"},
        {17, 3, "The Default file name is 'COMPR', with the extension '.VX'"}},
       {1, 8, 16, 18}},
      {21,
       1,
       1,
       {{1, 3, "Use the [UP-ARROW], [DOWN-ARROW] and the [CR] keys to move between entry"},
        {3, 3, "key, [ESC], to continue to next Input Screen or on to the Results Screen."},
        {9, 10, "'*' denotes Default value or entry."},
        {11, 10, "Press [F4] for information about VELOX."},
        {12, 10, "Press [F10] to exit program."}},
       {5, 8, 13, 18}},
      {22,
       1,
       1,
       {{4, 3, "Most entry fields have default values."},
        {10, 10, "Press [F1] for additional help."},
        {11, 10, "Press [F4] for information about VELOX."}},
       {5, 8, 13}},
      {24,
       1,
       1,
       {{2, 3, "Use the [UP-ARROW], [DOWN-ARROW] and the [CR] keys to move between entry"},
        {6, 3, "not equal 100%, VELOX will display this, and will allow you to reenter"},
        {7, 3, "your composition, or it can normalize the percentages for you."}},
       {1, 8, 18}},
      {25,
       1,
       1,
       {{4, 3, "compressor.  A Summary Results Screen displays the cummulative"},
        {7, 3, "Refer to the User's Manual for more information on how these results"},
        {8, 3, "were calculated."}},
       {1, 6, 9, 18}},
      {31,
       1,
       1,
       {{3, 3, "Enter all of the information that is known.  The follwoing is a list of"},
        {8, 3, "Molecular Weight               17.34"},
        {11, 3, "Speed [rpm]                  6000"},
        {15, 3, "given.  For flow in [SCFM], enter standard conditions; 14.7 psia, 60F."}},
       {1, 5, 12, 16, 18}},
      {32,
       1,
       1,
       {{3, 3, "Enter as many operating points as you want.  You do not have to have ten"},
        {5, 3, "to highest flow rate or reversed."}},
       {1, 6, 18}},
  };
  for (const PageCase& c : cases) {
    const std::string where =
        "topic " + std::to_string(c.topic) + " page " + std::to_string(c.page);
    const std::vector<CellScreen> pages = RunHelp(c.topic, c.pages);
    const CellScreen& s = pages[static_cast<std::size_t>(c.page - 1)];
    for (const Line& l : c.lines) ExpectHelpRow(s, l.row, l.col, l.text, where);
    for (int r : c.blankRows) ExpectHelpRow(s, r, 1, "", where);
  }
}

TEST_F(HelpTest, HeldF1ShowsTheHelpAgainAfterItCloses) {
  std::vector<int> entryLevels;
  ui.keys.Define(1, " HELP ", [&] {
    entryLevels.push_back(ui.win.WinLevel());
    HelpKey(ui);
  });
  ui.helpTopic = HelpTopic::kOverview;
  con.AddScript("{F1}{Snap:a1}{F1}{Snap:a1held}x{Snap:a2}x{Snap:a3}x");
  con.AddScript("{Snap:b1}x{Snap:b2}x{Snap:b3}x{Snap:after}q");
  EXPECT_EQ(ui.keys.ReadKey(), "q");
  // Both runs start over the screen beneath: the second waited for the first to close.
  EXPECT_EQ(entryLevels, (std::vector<int>{1, 1}));
  EXPECT_TRUE(con.snap("a1held").screen == con.snap("a1").screen);
  ExpectHelpRow(con.snap("a2").screen, 2, 3,
                "Gas Mixture Properties will calculate the properties of a gas mixture", "a2");
  EXPECT_TRUE(con.snap("b1").screen == con.snap("a1").screen);
  EXPECT_TRUE(con.snap("b3").screen == con.snap("a3").screen);
  EXPECT_TRUE(con.snap("after").screen == before);
  EXPECT_EQ(ui.win.WinLevel(), 1);
}

TEST_F(HelpTest, F4OverHelpReturnsToTheSamePage) {
  ui.keys.Define(4, " INFO ", [&] {
    ui.win.OpenWindow({.row = 8, .col = 20, .height = 6, .width = 40, .text = 23, .border = 23});
    ui.win.PrintCentred(2, "ABOUT");
    ui.WaitKey();
    ui.win.CloseWindow();
  });
  ui.helpTopic = HelpTopic::kOverview;
  con.AddScript("{Snap:p1}{F4}{Snap:info}k{Snap:back}x{Snap:p2}xx");
  HelpKey(ui);
  EXPECT_TRUE(con.ScriptDone());
  EXPECT_TRUE(VirtualConsole::ScreenContains(con.snap("info").screen, "ABOUT"));
  EXPECT_FALSE(VirtualConsole::ScreenContains(con.snap("p1").screen, "ABOUT"));
  EXPECT_TRUE(con.snap("back").screen == con.snap("p1").screen);
  ExpectHelpRow(con.snap("back").screen, 1, 3,
                "VELOX, Centrifugal Compressor Calculations, consists of four routines,", "back");
  ExpectHelpRow(con.snap("p2").screen, 4, 3,
                "includes 21 constituent gases, and can be expanded by the user.", "p2");
  EXPECT_TRUE(con.screen() == before);
}

}  // namespace
}  // namespace velox
