// The data-file list of the project screen on a PC of five drive letters whose current
// directory is C:\WORK: the names it collects, a key typed meanwhile, a bad drive or path.
#include <gtest/gtest.h>

#include <string>

#include "case/CaseScreens.h"
#include "engine/FileNames.h"
#include "files/FakeHost.h"
#include "terminal/VirtualConsole.h"

namespace velox {
namespace {

class ListDataFilesTest : public ::testing::Test {
 protected:
  void AddCases(int n) {
    for (int i = 1; i <= n; ++i) host.AddFile("C:\\WORK\\CASE" + std::to_string(i) + ".VX");
  }
  FakeHost host;
  VirtualConsole con;
  DataFileList list;
};

TEST_F(ListDataFilesTest, ListsAtMostTwentyThreeNamesInDirectoryOrder) {
  struct Case {
    int files;
    int listed;
  } cases[] = {{0, 0}, {5, 5}, {23, 23}, {24, 23}, {40, 23}};
  for (const Case& c : cases) {
    host = FakeHost{};
    host.AddFile("C:\\WORK\\NOTES.TXT");
    host.AddFile("C:\\WORK\\DIR.VX", kAttrDirectory);
    AddCases(c.files);
    host.AddFile("C:\\DATA\\OTHER.VX");
    list = DataFileList{};
    ListDataFiles(host, con, "*.VX", list);
    EXPECT_EQ(list.fileListCount, c.listed) << c.files << " files";
    for (int i = 1; i <= c.listed; ++i)
      EXPECT_EQ(list.fileList[static_cast<std::size_t>(i)], "CASE" + std::to_string(i) + ".VX");
    EXPECT_LE(list.fileListStored, DataFileList::kSlots);
    EXPECT_EQ(list.message, "");
  }
}

TEST_F(ListDataFilesTest, AWaitingKeyEndsTheListingAndIsDropped) {
  AddCases(5);
  con.AddScript("{Ahead}x{Ahead}y");
  ListDataFiles(host, con, "*.VX", list);
  EXPECT_EQ(list.fileListCount, 0);
  EXPECT_EQ(con.keysRead(), 1);  // one key dropped, the next one still waiting
  EXPECT_EQ(con.ReadKey(), "y");
  con.AddScript("z");  // a key that is not yet typed does not end it
  ListDataFiles(host, con, "*.VX", list);
  EXPECT_EQ(list.fileListCount, 5);
  EXPECT_EQ(con.ReadKey(), "z");
}

TEST_F(ListDataFilesTest, ABadDriveOrPathSaysSoAndKeepsTheCount) {
  AddCases(3);
  ListDataFiles(host, con, "*.VX", list);
  ASSERT_EQ(list.fileListCount, 3);
  ListDataFiles(host, con, "F:*.VX", list);
  EXPECT_EQ(list.message, "Invalid drive name");
  EXPECT_EQ(list.fileListCount, 3);
  ListDataFiles(host, con, "\\..\\*.VX", list);
  EXPECT_EQ(list.message, "Invalid path name");
  EXPECT_EQ(list.fileListCount, 3);
  ListDataFiles(host, con, "*.VX", list);
  EXPECT_EQ(list.message, "");
}

TEST_F(ListDataFilesTest, OnlyAPathErrorOfTheSearchIsCalledAnInvalidPath) {
  // A missing directory is error 3 and a search that finds nothing error 18: both leave an
  // empty list and no message.
  ListDataFiles(host, con, "*.VX", list);
  EXPECT_EQ(list.fileListCount, 0);
  EXPECT_EQ(list.message, "");
  host.AddFile("C:\\WORK\\NOTES.TXT");
  ListDataFiles(host, con, "*.VX", list);
  EXPECT_EQ(list.fileListCount, 0);
  EXPECT_EQ(list.message, "");
  // A host that answers "file not found" (2) for the same gets the path message.
  host.noMatchError = kHostFileNotFound;
  list.fileListCount = 7;
  ListDataFiles(host, con, "*.VX", list);
  EXPECT_EQ(list.message, "Invalid path name");
  EXPECT_EQ(list.fileListCount, 7);
}

}  // namespace
}  // namespace velox
