#include "engine/CaseJson.h"

#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "engine/CaseFile.h"
#include "engine/CaseRules.h"
#include "format/Cp437.h"
#include "format/DataFile.h"
#include "format/Letters.h"
#include "format/NumberFormat.h"
#include "model/FaultPlace.h"
#include "model/RunTimeError.h"
#include "model/Units.h"

namespace velox {
namespace {

// A code field: its characters in the file and the name of each (nullptr: the code is a
// count, named by its number), and what it is called in a refusal.
struct CodeField {
  const char* allowed;
  std::array<const char*, 5> names;
  const char* what;
};
constexpr CodeField kFlowUnits{"123", {"ICFM", "lb/min", "SCFM"}, "flow units"};
constexpr CodeField kGasDataMode{"12", {"properties", "composition"}, "gas data mode"};
constexpr CodeField kStageChoice{"1234A", {nullptr, nullptr, nullptr, nullptr, "auto"},
                                 "stage choice"};

// The ranges of the curve columns, from column 1.
constexpr NumberRange kDesignCurveColumns[] = {
    case_range::kDesignCurveFlow, case_range::kDesignCurvePressure,
    case_range::kDesignCurvePressure, case_range::kAny, case_range::kAny};
constexpr NumberRange kTestCurveColumns[] = {case_range::kCurveFlow, case_range::kCurvePressure};

// Visits every field of the file, in the file's order, with its key:
//   v.Text(key, text, width)                 a text of `width` characters at most
//   v.Number(key, value, range)              a number
//   v.Code(key, code, field)                 a code
//   v.Temperature(keyR, keyF, valueR)        a process temperature, held in R
//   v.Count(key, count, max, what)           the count of a table, 0 to max
//   v.Column(key, table, count, range)       slots 1 to count of a one-column table
//   v.Percentages(key, table, count)         the same, the count being the table's length
//   v.Rows(key, table, count, ranges)        rows 1 to count of a curve table, columns 1 and up
template <class C, class V>
void ForEachField(C& c, V& v) {
  auto& r = c.rec;
  v.Text("caseFileName", r.caseFileName, kFileNameWidth);
  v.Text("company", r.company, kProjectTextWidth);
  v.Text("engineer", r.engineer, kProjectTextWidth);
  v.Text("projectTitle", r.projectTitle, kProjectTextWidth);
  v.Text("compressorTitle", r.compressorTitle, kProjectTextWidth);
  v.Text("gasMixtureTitle", r.gasMixtureTitle, kProjectTextWidth);
  v.Text("caseDate", r.caseDate, kDateWidth);
  v.Percentages("volPercent", r.volPercent, c.gasCount);
  v.Number("mixCritPressure", r.mixCritPressure, case_range::kGasProperty);
  v.Number("mixCritTempR", r.mixCritTempR, case_range::kGasProperty);
  v.Number("mixMolWeight", r.mixMolWeight, case_range::kGasProperty);
  v.Number("mixK", r.mixK, case_range::kGasProperty);
  v.Number("mixGasConstant", r.mixGasConstant, case_range::kNotNegative);
  v.Number("inletPressure", r.inletPressure, case_range::kProcess);
  v.Temperature("inletTempR", "inletTempF", r.inletTempR);
  v.Number("inletFlow", r.inletFlow, case_range::kInletFlow);
  v.Code("flowUnits", r.flowUnits, kFlowUnits);
  v.Number("outletPressure", r.outletPressure, case_range::kProcess);
  v.Code("gasDataMode", r.gasDataMode, kGasDataMode);
  v.Number("polytropicEff", r.polytropicEff, case_range::kProcess);
  v.Code("stageChoice", r.stageChoice, kStageChoice);
  v.Temperature("interstageTempR", "interstageTempF", r.interstageTempR);
  v.Count("stageCount", r.stageCount, CaseRecord::kStages, "stages");
  for (auto [key, table] : {std::pair{"stageSuctP", &r.stageSuctP}, {"stageSuctTR", &r.stageSuctTR},
                            {"stageDischP", &r.stageDischP}, {"stageDischTR", &r.stageDischTR},
                            {"stageSuctZ", &r.stageSuctZ}, {"stageDischZ", &r.stageDischZ},
                            {"stageAvgZ", &r.stageAvgZ}, {"stageHead", &r.stageHead},
                            {"stageGasHP", &r.stageGasHP}})
    v.Column(key, *table, r.stageCount, case_range::kAny);
  v.Column("stageSuctACFM", r.stageSuctACFM, r.stageCount, case_range::kAny);
  v.Column("stageDischACFM", r.stageDischACFM, r.stageCount, case_range::kAny);
  for (auto [key, value] : {std::pair{"flowLbMin", &r.flowLbMin}, {"flowSCFM", &r.flowSCFM},
                            {"totalHead", &r.totalHead}, {"totalGasHP", &r.totalGasHP}})
    v.Number(key, *value, case_range::kAny);
  for (auto [key, value] :
       {std::pair{"designInletP", &r.designInletP}, {"actualInletP", &r.actualInletP},
        {"designInletTF", &r.designInletTF}, {"actualInletTF", &r.actualInletTF},
        {"designMolWeight", &r.designMolWeight}, {"actualMolWeight", &r.actualMolWeight},
        {"designK", &r.designK}, {"actualK", &r.actualK}, {"designSpeed", &r.designSpeed},
        {"actualSpeed", &r.actualSpeed}, {"designAvgZ", &r.designAvgZ},
        {"actualAvgZ", &r.actualAvgZ}})
    v.Number(key, *value, case_range::kCondition);
  v.Count("curvePointCount", r.curvePointCount, CaseRecord::kCurvePoints, "curve points");
  v.Rows("designCurve", r.designCurve, r.curvePointCount, kDesignCurveColumns);
  v.Rows("testCurve", r.testCurve, r.curvePointCount, kTestCurveColumns);
}

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw CaseJsonRefusal(path, why);
}
[[noreturn]] void RefuseType(const std::string& path, const std::string& why) {
  throw CaseJsonRefusal(path, why, true);
}

std::string Key(const char* key) { return std::string("$.") + key; }
std::string Index(const std::string& path, std::size_t i) {
  return path + "[" + std::to_string(i) + "]";
}

// F of a held R as the loader gives it: 0 stays "not entered".
double Fahrenheit(double rankine) { return rankine == 0 ? 0 : rankine - kRankineOffsetTyped; }

// The record into JSON, in the file's form.
struct ToJson {
  nlohmann::ordered_json& j;
  void Text(const char* key, const std::string& text, std::size_t) {
    j[key] = Cp437StringToUtf8(text);
  }
  void Number(const char* key, double value, const NumberRange&) { j[key] = value; }
  void Code(const char* key, const std::string& code, const CodeField&) {
    j[key] = Cp437StringToUtf8(code);
  }
  void Temperature(const char* keyR, const char*, double valueR) { j[keyR] = valueR; }
  template <class N>
  void Count(const char* key, N count, int, const char*) {
    j[key] = static_cast<int>(count);
  }
  template <class Table, class N>
  void Column(const char* key, const Table& table, N count, const NumberRange&) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (int i = 1; i <= static_cast<int>(count); ++i)
      a.push_back(table[static_cast<std::size_t>(i)]);
    j[key] = std::move(a);
  }
  template <class Table>
  void Percentages(const char* key, const Table& table, int count) {
    Column(key, table, count, case_range::kPercent);
  }
  template <class Table, class N, std::size_t Cols>
  void Rows(const char* key, const Table& table, N count, const NumberRange (&)[Cols]) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (int i = 1; i <= static_cast<int>(count); ++i) {
      const auto& row = table[static_cast<std::size_t>(i)];
      nlohmann::ordered_json cells = nlohmann::ordered_json::array();
      for (std::size_t col = 1; col < row.size(); ++col) cells.push_back(row[col]);
      a.push_back(std::move(cells));
    }
    j[key] = std::move(a);
  }
};

// The record into JSON, in the named form.
struct ToNamedJson : ToJson {
  const GasTable* gases;
  void Code(const char* key, const std::string& code, const CodeField& field) {
    const std::size_t at = code.empty() ? std::string::npos : std::string(field.allowed).find(code);
    if (at == std::string::npos) {
      j[key] = nullptr;
    } else if (field.names[at] == nullptr) {
      j[key] = code[0] - '0';
    } else {
      j[key] = field.names[at];
    }
  }
  void Temperature(const char*, const char* keyF, double valueR) {
    // The F the screen shows, without the last bits that R - 459.69 leaves (60.00000000000006
    // of 519.69): the decimals that set R back to the same value.
    j[keyF] = std::round(Fahrenheit(valueR) * 1e9) / 1e9;
  }
  template <class Table>
  void Percentages(const char* key, const Table& table, int count) {
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    for (int i = 1; i <= count; ++i) {
      const double p = table[static_cast<std::size_t>(i)];
      if (p == 0) continue;
      const bool named = gases != nullptr && i <= gases->gasCount;
      o[named ? Cp437StringToUtf8(Trim(gases->gases[static_cast<std::size_t>(i)].name))
              : "#" + std::to_string(i)] = p;
    }
    j[key] = std::move(o);
  }
};

// The JSON into the record, every value checked for its type and its range and every table
// for its length.
struct FromJson {
  const nlohmann::json& j;
  const GasTable* gases;
  std::set<std::string> keys{};

  const nlohmann::json* Find(const char* key) {
    keys.insert(key);
    const auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
  }
  static double NumberOf(const nlohmann::json& v, const std::string& path,
                         const NumberRange& range) {
    if (!v.is_number()) RefuseType(path, "not a number");
    const double n = v.get<double>();
    if (const std::string why = NumberRefusal(n, range); !why.empty()) Refuse(path, why);
    // As the case's file holds it, so a run of the case is the run of its saved file.
    return FileNumber(n);
  }
  void Text(const char* key, std::string& text, std::size_t width) {
    const nlohmann::json* v = Find(key);
    if (v == nullptr) return;
    if (!v->is_string()) RefuseType(Key(key), "not a text");
    if (const std::string why = Utf8TextRefusal(v->get_ref<const std::string&>(), width, text);
        !why.empty())
      Refuse(Key(key), why);
  }
  void Number(const char* key, double& value, const NumberRange& range) {
    if (const nlohmann::json* v = Find(key)) value = NumberOf(*v, Key(key), range);
  }
  void Code(const char* key, std::string& code, const CodeField& field) {
    const nlohmann::json* v = Find(key);
    if (v == nullptr || v->is_null()) return;
    const std::string allowed = field.allowed;
    std::string shown;
    if (v->is_string()) {
      const std::string& s = v->get_ref<const std::string&>();
      if (s.empty() || (s.size() == 1 && allowed.find(s[0]) != std::string::npos)) {
        code = s;
        return;
      }
      const std::string upper = UpperAscii(s);
      for (std::size_t i = 0; i < allowed.size(); ++i) {
        const char* name = field.names[i];
        if (name != nullptr &&
            (upper == UpperAscii(name) || (upper == "LBS/MIN" && allowed[i] == '2'))) {
          code = allowed.substr(i, 1);
          return;
        }
      }
      shown = "\"" + s.substr(0, 12) + "\"";
    } else if (v->is_number()) {
      const double n = v->get<double>();
      for (std::size_t i = 0; i < allowed.size(); ++i) {
        if (field.names[i] == nullptr && n == allowed[i] - '0') {
          code = allowed.substr(i, 1);
          return;
        }
      }
      shown = NumberText(n);
    } else {
      RefuseType(Key(key), "not a text");
    }
    std::string names, codes;
    for (std::size_t i = 0; i < allowed.size(); ++i) {
      const char* name = field.names[i];
      names += (names.empty() ? "" : ", ") + (name ? std::string(name) : allowed.substr(i, 1));
      if (name != nullptr) codes += std::string(codes.empty() ? "" : ", ") + allowed[i];
    }
    Refuse(Key(key), std::string(field.what) + " " + shown + " is not one of " + names + " (" +
                         codes + " in the file)");
  }
  void Temperature(const char* keyR, const char* keyF, double& valueR) {
    const nlohmann::json* r = Find(keyR);
    const nlohmann::json* f = Find(keyF);
    if (r != nullptr && f != nullptr) {
      Refuse(Key(keyF), std::string(keyR) + " is the same input");
    }
    if (r != nullptr) valueR = NumberOf(*r, Key(keyR), case_range::kProcessTempR);
    if (f != nullptr) {
      const double fahrenheit = NumberOf(*f, Key(keyF), case_range::kProcessTempF);
      valueR = fahrenheit == 0 ? 0 : FileNumber(fahrenheit + kRankineOffsetTyped);
    }
  }
  template <class N>
  void Count(const char* key, N& count, int max, const char* what) {
    const nlohmann::json* v = Find(key);
    if (v == nullptr) return;
    const double n = NumberOf(*v, Key(key), case_range::kAny);
    if (n != std::floor(n)) Refuse(Key(key), "not a whole number");
    if (n < 0 || n > max) {
      Refuse(Key(key), NumberText(n) + " " + what + ", 0 to " + std::to_string(max) + " allowed");
    }
    count = static_cast<N>(n);
  }
  const nlohmann::json* Array(const char* key) {
    const nlohmann::json* v = Find(key);
    if (v != nullptr && !v->is_array()) RefuseType(Key(key), "not an array");
    return v;
  }
  template <class Table, class N>
  void Column(const char* key, Table& table, N count, const NumberRange& range) {
    const nlohmann::json* a = Array(key);
    if (a == nullptr) return;
    if (a->size() != static_cast<std::size_t>(count)) {
      Refuse(Key(key), std::to_string(a->size()) + " values for " + std::to_string(count) +
                           (std::string(key).rfind("stage", 0) == 0 ? " stages" : " rows"));
    }
    for (std::size_t i = 0; i < a->size(); ++i)
      table[i + 1] = NumberOf((*a)[i], Index(Key(key), i), range);
  }
  template <class Table>
  void Percentages(const char* key, Table& table, int& count) {
    const nlohmann::json* v = Find(key);
    if (v == nullptr) return;
    if (v->is_object()) return ByName(key, *v, table, count);
    if (!v->is_array()) RefuseType(Key(key), "not an array or an object of gas names");
    if (v->size() > static_cast<std::size_t>(CaseRecord::kGasSlots)) {
      Refuse(Key(key), std::to_string(v->size()) + " gases, 0 to " +
                           std::to_string(CaseRecord::kGasSlots) + " allowed");
    }
    count = static_cast<int>(v->size());
    Column(key, table, count, case_range::kPercent);
  }
  template <class Table>
  void ByName(const char* key, const nlohmann::json& o, Table& table, int& count) {
    if (o.empty() && gases == nullptr) return;  // no gas: no database to name them
    if (gases == nullptr) Refuse(Key(key), "a composition by gas name needs the gas database");
    count = gases->gasCount;
    std::set<int> named;
    for (const auto& item : o.items()) {
      const std::string path = Key(key) + "." + item.key();
      const std::string wanted = UpperAscii(Trim(Utf8ToCp437(item.key())));
      int found = 0;
      for (int i = 1; i <= gases->gasCount && found == 0; ++i) {
        if (UpperAscii(Trim(gases->gases[static_cast<std::size_t>(i)].name)) == wanted) found = i;
      }
      if (found == 0) Refuse(path, "no gas of that name in the gas database");
      if (!named.insert(found).second) Refuse(path, "a gas named twice");
      table[static_cast<std::size_t>(found)] = NumberOf(item.value(), path, case_range::kPercent);
    }
  }
  template <class Table, class N, std::size_t Cols>
  void Rows(const char* key, Table& table, N count, const NumberRange (&ranges)[Cols]) {
    const nlohmann::json* a = Array(key);
    if (a == nullptr) return;
    if (a->size() != static_cast<std::size_t>(count)) {
      Refuse(Key(key),
             std::to_string(a->size()) + " rows for " + std::to_string(count) + " curve points");
    }
    for (std::size_t i = 0; i < a->size(); ++i) {
      const std::string rowPath = Index(Key(key), i);
      const nlohmann::json& row = (*a)[i];
      auto& cells = table[i + 1];
      static_assert(std::tuple_size_v<std::decay_t<decltype(cells)>> == Cols + 1);
      if (!row.is_array() || row.size() != Cols) {
        RefuseType(rowPath, "not an array of " + std::to_string(Cols) + " numbers");
      }
      for (std::size_t col = 0; col < Cols; ++col)
        cells[col + 1] = NumberOf(row[col], Index(rowPath, col), ranges[col]);
    }
  }
};

// What the loader says of a file it refuses, without the line ("line 3: a negative input"
// gives "a negative input").
std::string Why(const RunTimeError& e) {
  const std::string& d = e.detail();
  const std::size_t line = d.find("line ");
  const std::size_t colon = line == std::string::npos ? line : d.find(": ", line);
  return colon == std::string::npos ? d : d.substr(colon + 2);
}

[[noreturn]] void Damaged(const std::string& detail) {
  throw RunTimeError(kErrDamagedDataFile, kPlaceCaseLoad, detail);
}

}  // namespace

CaseJsonRefusal::CaseJsonRefusal(std::string p, std::string w, bool t)
    : std::runtime_error(p + ": " + w), path(std::move(p)), why(std::move(w)), wrongType(t) {}

CaseData CaseFromJson(const nlohmann::json& json, const GasTable* gases) {
  if (!json.is_object()) Refuse("$", "not an object");
  CaseData c;
  FromJson from{json, gases};
  ForEachField(c, from);
  for (const auto& item : json.items()) {
    if (from.keys.count(item.key()) == 0) RefuseType(Key(item.key().c_str()), "no field of a case");
  }
  // As the loader sets them: the process screen shows the F of the R held.
  c.rec.inletTempF = Fahrenheit(c.rec.inletTempR);
  c.rec.interstageTempF = Fahrenheit(c.rec.interstageTempR);
  return c;
}

nlohmann::ordered_json CaseToJson(const CaseData& c) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  ToJson to{j};
  ForEachField(c, to);
  return j;
}

nlohmann::ordered_json CaseToNamedJson(const CaseData& c, const GasTable* gases) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  ToNamedJson to{{j}, gases};
  ForEachField(c, to);
  return j;
}

StrictJsonError::StrictJsonError(std::string p, std::string w, std::size_t b)
    : std::runtime_error(p.empty() ? w : p + ": " + w), path(std::move(p)), why(std::move(w)), byte(b) {}

namespace {

// Builds the value of JSON text as nlohmann's own parser does, and refuses a key given twice
// in one object and a number that no double holds, naming the value's path.
template <class Json>
class StrictJsonReader : public nlohmann::json_sax<Json> {
 public:
  using Base = nlohmann::json_sax<Json>;
  using typename Base::binary_t;
  using typename Base::number_float_t;
  using typename Base::number_integer_t;
  using typename Base::number_unsigned_t;
  using typename Base::string_t;
  Json root;

  bool null() override { return Put(nullptr); }
  bool boolean(bool v) override { return Put(v); }
  bool number_integer(number_integer_t v) override { return Put(v); }
  bool number_unsigned(number_unsigned_t v) override { return Put(v); }
  bool number_float(number_float_t v, const string_t&) override { return Put(v); }
  bool string(string_t& v) override { return Put(v); }
  bool binary(binary_t& v) override { return Put(Json::binary(v)); }
  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_array() override { return Close(); }
  bool key(string_t& k) override {
    Level& top = levels_.back();
    if (!top.keys.insert(k).second) throw StrictJsonError(top.path + "." + k, "the key is given twice");
    top.key = k;
    return true;
  }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& e) override {
    if (e.id == 406) throw StrictJsonError(NextPath(), token + " is too large a number");
    throw StrictJsonError("", "not JSON", position);
  }

 private:
  struct Level {
    Json* value;
    std::string path;
    std::set<std::string> keys{};
    std::string key{};
  };
  std::vector<Level> levels_;

  // The path of the value that comes next.
  std::string NextPath() const {
    if (levels_.empty()) return "$";
    const Level& top = levels_.back();
    return top.value->is_object() ? top.path + "." + top.key : Index(top.path, top.value->size());
  }
  Json* Place(Json v) {
    if (levels_.empty()) {
      root = std::move(v);
      return &root;
    }
    Level& top = levels_.back();
    if (top.value->is_object()) return &((*top.value)[top.key] = std::move(v));
    top.value->push_back(std::move(v));
    return &top.value->back();
  }
  bool Put(Json v) {
    Place(std::move(v));
    return true;
  }
  bool Open(Json v) {
    const std::string path = NextPath();
    levels_.push_back({Place(std::move(v)), path});
    return true;
  }
  bool Close() {
    levels_.pop_back();
    return true;
  }
};

}  // namespace

nlohmann::json ParseStrictJson(std::string_view text) {
  StrictJsonReader<nlohmann::json> reader;
  nlohmann::json::sax_parse(text, &reader);
  return std::move(reader.root);
}

nlohmann::ordered_json ParseStrictOrderedJson(std::string_view text) {
  StrictJsonReader<nlohmann::ordered_json> reader;
  nlohmann::ordered_json::sax_parse(text, &reader);
  return std::move(reader.root);
}

nlohmann::json ParseCaseJson(const std::string& text) {
  try {
    return ParseStrictJson(text);
  } catch (const StrictJsonError& e) {
    if (e.path.empty()) Damaged("not JSON (at byte " + std::to_string(e.byte) + ")");
    Damaged(e.what());
  }
}

nlohmann::ordered_json CaseFileToJson(const std::string& bytes, const std::string& fileName) {
  CaseData c;
  c.gasCount = ReadCaseFile(bytes, fileName, CaseRecord::kGasSlots, c.rec);
  // The name the file holds, which the loader checks and does not keep.
  DataFileReader name(bytes, kPlaceCaseLoad, fileName);
  c.rec.caseFileName = name.ReadText();
  return CaseToJson(c);
}

std::string CaseFileBytesFromJson(const nlohmann::json& json, const std::string& caseName,
                                  const GasTable* gases) {
  CaseData c;
  try {
    c = CaseFromJson(json, gases);
  } catch (const CaseJsonRefusal& e) {
    Damaged(e.what());
  }
  c.rec.caseFileName = caseName;
  const std::string bytes = CaseFileBytes(c.rec, c.gasCount);
  // The loader takes what the rules take; should the two ever part, the file is not written.
  try {
    CaseRecord back;
    ReadCaseFile(bytes, {}, CaseRecord::kGasSlots, back);
  } catch (const RunTimeError& e) {
    Damaged("$: " + Why(e));
  }
  return bytes;
}

}  // namespace velox
