// The project information screen.
#include <algorithm>
#include <array>
#include <vector>

#include "engine/CaseFile.h"
#include "engine/CaseRules.h"
#include "case/CaseScreens.h"
#include "case/HelpedForm.h"
#include "input/FieldEditor.h"
#include "input/Form.h"
#include "windows/Kit.h"

namespace velox {
namespace {

constexpr int kFieldCol = 22;
constexpr int kFileField = 7;

struct ProjectField {
  int windowRow;
  const char* label;  // padded to 19
  std::string CaseRecord::*text;
  std::size_t width;
  HelpTopic topic;
};

constexpr std::array<ProjectField, 7> kFields = {{
    {1, "Company            ", &CaseRecord::company, kProjectTextWidth, HelpTopic::kEntryFields},
    {2, "Engineer           ", &CaseRecord::engineer, kProjectTextWidth, HelpTopic::kEntryFields},
    {3, "Project Title      ", &CaseRecord::projectTitle, kProjectTextWidth,
     HelpTopic::kEntryFields},
    {4, "Compressor Title   ", &CaseRecord::compressorTitle, kProjectTextWidth,
     HelpTopic::kEntryFields},
    {5, "Gas Mixture Title  ", &CaseRecord::gasMixtureTitle, kProjectTextWidth,
     HelpTopic::kEntryFields},
    {6, "Date               ", &CaseRecord::caseDate, kDateWidth, HelpTopic::kEntryFields},
    {8, "File Name          ", &CaseRecord::caseFileName, kFileNameWidth, HelpTopic::kCaseFile},
}};

const std::array<FieldHelp, 7> kHelp = {{
    {{1, "Enter the name of your"},
     {2, "Company or client."},
     {3, "(25 char max)"},
     {8, "None of this information"},
     {9, "is required."}},
    {{2, "Enter your name, or any"},
     {3, "other identifier.)"},
     {4, "(25 char max)"},
     {8, "None of this information"},
     {9, "is required."}},
    {{3, "Enter the name of the"},
     {4, "Project or other ID."},
     {5, "(25 char max)"},
     {8, "None of this information"},
     {9, "is required."}},
    {{4, "Enter name of compressor."},
     {5, "(25 char max)"},
     {8, "None of this information"},
     {9, "is required."}},
    {{4, "Enter name of gas mixture."},
     {5, "(25 char max)"},
     {8, "None of this information"},
     {9, "is required."}},
    {{1, "Enter Date in any format."},
     {4, "Default = Computer Date"},
     {8, "None of this information"},
     {9, "is required."}},
    {{1, "Enter filename to store"},
     {2, "input data and results."},
     {3, "File name can be up to 8"},
     {4, "characters in length, and"},
     {5, "may not include non-alpha"},
     {6, "symbols.  Do not include"},
     {7, "an extension.  Default"},
     {8, "Filename = COMPR"},
     {9, "Press [F1] for more help."}},
}};
static_assert(kHelp.size() == kFields.size());

// The list window's names, four to a row from row 17; a listing that stopped on a bad
// drive or path says so on the window's last row, inside the window, so that closing it
// takes the message away with it.
void FileListWindow(Ui& ui, const DataFileList& files) {
  WindowStack& w = ui.win;
  w.OpenWindow({.row = 16, .col = 1, .height = 9, .width = 80});
  w.WindowTitle(kTopCentre, colour::kBright, " Available Data Files ");
  const int shown = std::clamp<int>(files.fileListCount, 0, DataFileList::kSlots);
  for (int i = 1; i <= shown; ++i) {
    KitWriteText(w.screen(), 17 + (i - 1) / 4, 4 + 20 * ((i - 1) % 4),
                 files.fileList[static_cast<std::size_t>(i)], colour::kNormal);
  }
  if (!files.message.empty()) KitWriteText(w.screen(), 23, 4, files.message, colour::kNormal);
}

}  // namespace

const std::string& ProjectRefusedChars() { return CaseTextRefusedChars(); }

void ListDataFiles(Host& host, Console& console, const std::string& mask, DataFileList& list) {
  ListDataFiles(
      host,
      [&console] {
        if (!console.KeyAvailable()) return false;
        console.ReadKey();
        return true;
      },
      mask, list);
}

void ProjectInfoScreen(Ui& ui, CaseRecord& rec, DataFileList& files, Host& host) {
  WindowStack& w = ui.win;
  ui.helpTopic = HelpTopic::kEntryFields;
  files.dataFileMask = std::string("*") + kCaseFileExt;
  ListDataFiles(host, ui.console, files.dataFileMask, files);
  rec.caseDate = host.Today();

  w.OpenWindow({.row = 5, .col = 1, .height = 11, .width = 50});
  w.WindowTitle(kTopCentre, colour::kBright, " PROJECT INFORMATION ");
  w.WindowTitle(kBottomCentre, colour::kBlinkPrompt, " Press [ESC] to Continue ");
  for (const ProjectField& f : kFields) {
    const std::string& text = rec.*f.text;
    w.PrintAt(f.windowRow, 2, std::string(f.label) + text.substr(0, f.width));
  }

  HelpedForm(ui, 11, kHelp, [&](int n, const std::string& exitKeys, std::string& k) {
    const ProjectField& f = kFields[static_cast<std::size_t>(n - 1)];
    if (n == 1 || n == 6 || n == kFileField) ui.helpTopic = f.topic;
    const int row = 5 + f.windowRow;
    if (n == kFileField) FileListWindow(ui, files);
    k = InputText(ui, exitKeys, {.row = row, .col = kFieldCol, .width = static_cast<int>(f.width)},
                  rec.*f.text, ProjectRefusedChars());
    if (n == kFileField) w.CloseWindow();
    // A name typed as the list shows it ("COMPR.VX") is the case COMPR; the field, left
    // now, is redrawn as plain text like every field that has been left.
    if (n == kFileField && WithoutCaseFileExt(rec.caseFileName) != rec.caseFileName) {
      rec.caseFileName = WithoutCaseFileExt(rec.caseFileName);
      ui.SetNormalColour();
      RedrawTextField(ui, row, kFieldCol, rec.caseFileName, static_cast<int>(f.width));
    }
  });

  if (rec.caseDate.empty()) rec.caseDate = host.Today();
  w.CloseWindow();
  w.CloseWindow();
}

}  // namespace velox
