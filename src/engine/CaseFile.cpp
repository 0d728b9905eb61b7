#include "engine/CaseFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "engine/CaseRules.h"
#include "engine/FileNames.h"
#include "engine/GasFile.h"
#include "format/Cp437.h"
#include "format/DataFile.h"
#include "format/Letters.h"
#include "model/FaultPlace.h"
#include "model/RunTimeError.h"
#include "model/Units.h"
#include "files/Files.h"

namespace velox {
namespace {

// Reads items and refuses what the screens could never have produced.
class CaseReader {
 public:
  CaseReader(std::string_view bytes, const std::string& fileName)
      : in_(bytes, kPlaceCaseLoad, fileName) {}

  std::string Text(std::size_t width) {
    std::string t = in_.ReadText();
    if (const std::string why = TextRefusal(t, width); !why.empty()) in_.RefuseLastItem(why);
    return t;
  }
  std::string Code(std::string_view allowed, const char* what) {
    std::string c = in_.ReadText();
    if (c.size() > 1 || (c.size() == 1 && allowed.find(c[0]) == std::string_view::npos))
      in_.RefuseLastItem(std::string(what) + " \"" + Cp437StringToUtf8(c.substr(0, 8)) +
                         "\" is not one of " +
                         std::string(allowed));
    return c;
  }
  double Input(const NumberRange& range) {
    const double v = in_.ReadNumber();
    if (const std::string why = NumberRefusal(v, range); !why.empty()) in_.RefuseLastItem(why);
    return v;
  }
  double Number() { return Input(case_range::kAny); }
  int Count(int max, const char* what) {
    const long n = in_.ReadCount();
    if (n < 0 || n > max)
      in_.RefuseLastItem(std::to_string(n) + " " + what + ", 0 to " + std::to_string(max) +
                         " allowed");
    return static_cast<int>(n);
  }
  void Name() {
    const std::string name = in_.ReadText();
    if (name.size() > kFileNameWidth || !IsCaseName(name))
      in_.RefuseLastItem("\"" + Cp437StringToUtf8(name.substr(0, 12)) + "\" is no case name");
  }
  void End() {
    if (in_.AtEnd()) return;
    in_.ReadText();
    in_.RefuseLastItem("more items than the counts say");
  }

 private:
  DataFileReader in_;
};

double Fahrenheit(double rankine) {
  return rankine == 0 ? 0 : rankine - kRankineOffsetTyped;
}

}  // namespace

std::string CaseFileBytes(const CaseRecord& rec, int gasCount) {
  DataFileWriter out(kPlaceCaseSave);
  auto line = [&](std::initializer_list<double> values) {
    for (double v : values) out.Number(v);
    out.EndLine();
  };
  out.Text(rec.caseFileName);
  out.EndLine();
  for (const std::string* t : {&rec.company, &rec.engineer, &rec.projectTitle, &rec.compressorTitle,
                               &rec.gasMixtureTitle, &rec.caseDate})
    out.Text(*t);
  out.EndLine();
  const int n = std::clamp(gasCount, 0, CaseRecord::kGasSlots);
  line({static_cast<double>(n)});
  for (int i = 1; i <= n; ++i) line({rec.volPercent[static_cast<std::size_t>(i)]});
  line({rec.mixCritPressure, rec.mixCritTempR, rec.mixMolWeight, rec.mixK, rec.mixGasConstant});
  out.Number(rec.inletPressure);
  out.Number(rec.inletTempR);
  out.Number(rec.inletFlow);
  out.Text(rec.flowUnits);
  out.Number(rec.outletPressure);
  out.Text(rec.gasDataMode);
  out.EndLine();
  const int s = std::clamp<int>(rec.stageCount, 0, CaseRecord::kStages);
  out.Number(rec.polytropicEff);
  out.Text(rec.stageChoice);
  out.Number(rec.interstageTempR);
  out.Number(s);
  out.EndLine();
  for (int k = 1; k <= s; ++k) {
    const auto i = static_cast<std::size_t>(k);
    line({rec.stageSuctP[i], rec.stageSuctTR[i], rec.stageDischP[i], rec.stageDischTR[i]});
    line({rec.stageSuctZ[i], rec.stageDischZ[i], rec.stageAvgZ[i], rec.stageHead[i],
          rec.stageGasHP[i]});
    line({rec.stageSuctACFM[i], rec.stageDischACFM[i]});
  }
  line({rec.flowLbMin, rec.flowSCFM});
  line({rec.totalHead, rec.totalGasHP});
  line({rec.designInletP, rec.actualInletP, rec.designInletTF, rec.actualInletTF,
        rec.designMolWeight, rec.actualMolWeight, rec.designK, rec.actualK});
  line({rec.designSpeed, rec.actualSpeed, rec.designAvgZ, rec.actualAvgZ});
  const int p = PointsInUse(rec);
  line({static_cast<double>(p)});
  for (int i = 1; i <= p; ++i) {
    const auto& c = rec.designCurve[static_cast<std::size_t>(i)];
    line({c[1], c[2], c[3], c[4], c[5]});
  }
  for (int i = 1; i <= p; ++i) {
    const auto& c = rec.testCurve[static_cast<std::size_t>(i)];
    line({c[1], c[2]});
  }
  return out.bytes();
}

int ReadCaseFile(std::string_view bytes, const std::string& fileName, int databaseGasCount,
                 CaseRecord& rec) {
  CaseReader in(bytes, fileName);
  CaseRecord r = rec;
  in.Name();
  r.company = in.Text(kProjectTextWidth);
  r.engineer = in.Text(kProjectTextWidth);
  r.projectTitle = in.Text(kProjectTextWidth);
  r.compressorTitle = in.Text(kProjectTextWidth);
  r.gasMixtureTitle = in.Text(kProjectTextWidth);
  r.caseDate = in.Text(kDateWidth);

  const int n = in.Count(CaseRecord::kGasSlots, "gases");
  std::array<double, CaseRecord::kGasSlots + 1> percent{};
  for (int i = 1; i <= n; ++i) percent[static_cast<std::size_t>(i)] = in.Input(case_range::kPercent);
  const int both = std::min(n, databaseGasCount);
  for (int i = 1; i <= CaseRecord::kGasSlots; ++i)
    r.volPercent[static_cast<std::size_t>(i)] =
        i <= both ? percent[static_cast<std::size_t>(i)] : 0;

  r.mixCritPressure = in.Input(case_range::kGasProperty);
  r.mixCritTempR = in.Input(case_range::kGasProperty);
  r.mixMolWeight = in.Input(case_range::kGasProperty);
  r.mixK = in.Input(case_range::kGasProperty);
  r.mixGasConstant = in.Input(case_range::kNotNegative);

  r.inletPressure = in.Input(case_range::kProcess);
  r.inletTempR = in.Input(case_range::kProcessTempR);
  r.inletFlow = in.Input(case_range::kInletFlow);
  r.flowUnits = in.Code("123", "flow units");
  r.outletPressure = in.Input(case_range::kProcess);
  r.gasDataMode = in.Code("12", "gas data mode");
  r.polytropicEff = in.Input(case_range::kProcess);
  r.stageChoice = in.Code("1234A", "stage choice");
  r.interstageTempR = in.Input(case_range::kProcessTempR);
  r.stageCount = static_cast<std::int16_t>(in.Count(CaseRecord::kStages, "stages"));
  // The tables sized by a count hold the file's rows alone: nothing of the previous case.
  for (CaseRecord::StageTable* t : {&r.stageSuctP, &r.stageSuctTR, &r.stageDischP, &r.stageDischTR,
                                    &r.stageSuctZ, &r.stageDischZ, &r.stageAvgZ, &r.stageHead,
                                    &r.stageGasHP})
    t->fill(0);
  r.stageSuctACFM.fill(0);
  r.stageDischACFM.fill(0);
  for (int k = 1; k <= r.stageCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    for (double* v : {&r.stageSuctP[i], &r.stageSuctTR[i], &r.stageDischP[i], &r.stageDischTR[i],
                      &r.stageSuctZ[i], &r.stageDischZ[i], &r.stageAvgZ[i], &r.stageHead[i],
                      &r.stageGasHP[i], &r.stageSuctACFM[i], &r.stageDischACFM[i]})
      *v = in.Number();
  }
  r.flowLbMin = in.Number();
  r.flowSCFM = in.Number();
  r.totalHead = in.Number();
  r.totalGasHP = in.Number();
  for (double* v : {&r.designInletP, &r.actualInletP, &r.designInletTF, &r.actualInletTF,
                    &r.designMolWeight, &r.actualMolWeight, &r.designK, &r.actualK, &r.designSpeed,
                    &r.actualSpeed, &r.designAvgZ, &r.actualAvgZ})
    *v = in.Input(case_range::kCondition);
  r.curvePointCount = static_cast<std::int16_t>(in.Count(CaseRecord::kCurvePoints, "curve points"));
  r.designCurve = {};
  r.testCurve = {};
  for (int i = 1; i <= r.curvePointCount; ++i) {
    auto& c = r.designCurve[static_cast<std::size_t>(i)];
    // Flows and pressures are never below 0; the heads are below 0 for a point whose
    // discharge pressure lies below the inlet pressure when the speeds differ.
    c[CaseRecord::kCurveFlow] = in.Input(case_range::kDesignCurveFlow);
    c[CaseRecord::kCurvePressure] = in.Input(case_range::kDesignCurvePressure);
    c[CaseRecord::kCurveConvertedPressure] = in.Input(case_range::kDesignCurvePressure);
    c[CaseRecord::kCurveHead] = in.Number();
    c[CaseRecord::kCurveConvertedHead] = in.Number();
  }
  for (int i = 1; i <= r.curvePointCount; ++i) {
    auto& c = r.testCurve[static_cast<std::size_t>(i)];
    c[CaseRecord::kTestFlow] = in.Input(case_range::kCurveFlow);
    c[CaseRecord::kTestPressure] = in.Input(case_range::kCurvePressure);
  }
  in.End();

  r.inletTempF = Fahrenheit(r.inletTempR);
  r.interstageTempF = Fahrenheit(r.interstageTempR);
  rec = r;
  return n;
}

int LoadCaseFile(CaseRecord& rec, int databaseGasCount) {
  const std::string path = CaseFilePath(rec.caseFileName, kPlaceCaseLoad);
  std::string bytes;
  try {
    bytes = ReadWholeFile(path, kPlaceCaseLoad);
  } catch (const RunTimeError& e) {
    // A file that is there but cannot be read is as good as damaged.
    if (e.type() == kErrFileNotFound) throw;
    throw RunTimeError(kErrDamagedDataFile, kPlaceCaseLoad,
                       e.detail().empty() ? path + ": cannot be read" : e.detail());
  }
  const int fileGasCount = ReadCaseFile(bytes, path, databaseGasCount, rec);
  rec.caseFileName = WithoutCaseFileExt(rec.caseFileName);
  return fileGasCount;
}

namespace {

bool SameFile(const struct stat& a, const std::string& other) {
  struct stat st;
  return !other.empty() && ::stat(other.c_str(), &st) == 0 && st.st_dev == a.st_dev &&
         st.st_ino == a.st_ino;
}

// Whether the regular file at `path` reads whole as a gas database.
bool ReadsAsGasDatabase(const std::string& path) {
  try {
    GasTable table;
    ReadGasDatabase(table, ReadWholeFile(path, kPlaceCaseSave));
    return true;
  } catch (const RunTimeError&) {
    return false;  // unreadable or no database: the save itself says what it finds
  }
}

bool IsGasDatabase(const std::string& target) {
  if (UpperAscii(BaseName(target)) == kGasFileName) return true;
  struct stat st;
  if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return SameFile(st, FindFileNoCase(kGasFileName)) ||
         SameFile(st, FindFileNoCase(FolderPrefix(target) + kGasFileName)) ||
         ReadsAsGasDatabase(target);
}

}  // namespace

void WriteCaseFile(const std::string& path, const std::string& bytes) {
  if (IsGasDatabase(ReplacedFile(path))) {
    throw RunTimeError(kErrPermissionDenied, kPlaceCaseSave,
                       "Cannot write " + path + ": it is the gas database");
  }
  ReplaceFileSafely(path, bytes, kPlaceCaseSave);
}

void SaveCase(CaseRecord& rec, const GasTable& gas) {
  if (Trim(rec.caseFileName).empty()) rec.caseFileName = kDefaultCaseName;
  const std::string path = CaseFilePath(rec.caseFileName, kPlaceCaseSave);
  rec.caseFileName = WithoutCaseFileExt(rec.caseFileName);  // the file's first line too
  WriteCaseFile(path, CaseFileBytes(rec, gas.gasCount));
}

bool WantsCaseLoad(const CaseRecord& rec) {
  return rec.company.empty() && rec.engineer.empty() && rec.projectTitle.empty() &&
         !Trim(rec.caseFileName).empty();
}

}  // namespace velox
