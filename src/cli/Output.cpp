#include "cli/Output.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "cli/Errors.h"
#include "format/NumberFormat.h"
#include "model/CaseRecord.h"

namespace velox::cli {

using Json = nlohmann::ordered_json;

void AppendNumber(std::string& out, double value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec == std::errc()) out.append(buf, end);
}

void AppendCsvText(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(text);
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string WarningLines(const std::vector<CheckWarning>& warnings, UnitSystem u) {
  std::string lines;
  for (const CheckWarning& w : warnings) lines += "warning: " + WarningText(w, u) + "\n";
  return lines;
}

std::string RightAligned(std::string_view text, std::size_t width) {
  std::string s(text);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

namespace {

// JSON text of a value; texts that are not valid UTF-8 (a file name from the shell) have
// the bad bytes replaced rather than stop the output.
std::string Dump(const Json& j) {
  return j.dump(2, ' ', false, Json::error_handler_t::replace);
}

const char* const kProjectColumns[] = {"company",         "engineer",        "projectTitle",
                                       "compressorTitle", "gasMixtureTitle", "caseDate",
                                       "caseDateText"};

void AppendProjectCsv(std::string& row, const ProjectTexts& p) {
  for (const std::string* t : {&p.company, &p.engineer, &p.projectTitle, &p.compressorTitle,
                               &p.gasMixtureTitle, &p.isoDate, &p.caseDate}) {
    row += ',';
    AppendCsvText(row, *t);
  }
}

void AppendCsvField(std::string& row, const std::optional<double>& v) {
  row += ',';
  if (v) AppendNumber(row, *v);
}

void AppendCsvField(std::string& row, const NumberField& f, UnitSystem u) {
  AppendCsvField(row, f.value ? std::optional<double>(ToUnits(f.quantity, u, *f.value))
                              : std::nullopt);
}

// The warnings column: the messages parted by "; ". With `point`, only the warnings about
// the whole case and about that point.
void AppendCsvWarnings(std::string& row, const std::vector<CheckWarning>& warnings,
                       UnitSystem u, int point = 0) {
  std::string text;
  for (const CheckWarning& w : warnings) {
    if (point > 0 && w.point > 0 && w.point != point) continue;
    text += (text.empty() ? "" : "; ") + WarningText(w, u);
  }
  row += ',';
  AppendCsvText(row, text);
}

void AppendCsvNames(std::string& h, const std::vector<NumberField>& fields, UnitSystem u,
                    const std::string& prefix = "") {
  for (const NumberField& f : fields) h += "," + prefix + KeyOf(f.name, f.quantity, u);
}

// Separates the objects of a JSON array written one object at a time.
class JsonArray {
 public:
  explicit JsonArray(std::ostream& out) : out_(out) {}
  void Add(const Json& j) {
    std::string text = Dump(j);
    // Indented one level further, as an element of the array.
    std::string indented = "  ";
    for (char c : text) {
      indented += c;
      if (c == '\n') indented += "  ";
    }
    out_ << (first_ ? "[\n" : ",\n") << indented;
    first_ = false;
  }
  void Finish() { out_ << (first_ ? "[]\n" : "\n]\n"); }

 private:
  std::ostream& out_;
  bool first_ = true;
};

// The case name column of the tables: names up to this width share the line of the first
// row; a longer one gets a line of its own.
constexpr std::size_t kNameWidth = 12;

void PadTo(std::string& line, std::size_t width) {
  if (line.size() < width) line.append(width - line.size(), ' ');
}

// The characters of a UTF-8 text: its bytes that do not continue a character.
std::size_t Utf8Length(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string NameCell(std::ostream& out, const std::string& path) {
  // A line end in the name would break the table's lines. The name is valid UTF-8 once
  // written out, and padded by its characters ("üé.VX" is five).
  const std::string file = VisibleText(path);
  const std::size_t length = Utf8Length(file);
  if (length > kNameWidth) {
    out << file << '\n';
    return std::string(kNameWidth, ' ');
  }
  return file + std::string(kNameWidth - length, ' ');
}

// ----- design -----

// Columns of the text tables: a title over a unit, and the mask of the values.
struct TableColumn {
  std::string title;
  std::string unit;
  const char* mask;
};

TableColumn Column(const char* title, Quantity q, UnitSystem u, const char* mask) {
  return {title, std::string("[") + UnitText(q, u) + "]", mask};
}

// A column is as wide as its mask, title or unit, whichever is widest, and a blank.
std::size_t ColumnWidth(const TableColumn& c) {
  return std::max({std::string_view(c.mask).size(), c.title.size(), c.unit.size()}) + 1;
}

// The number column after the case name: the stage or the point.
constexpr std::size_t kNumberWidth = 6;

std::string TableHeader(const char* number, const std::vector<TableColumn>& columns) {
  std::string titles = "Case";
  PadTo(titles, kNameWidth);
  titles += RightAligned(number, kNumberWidth);
  std::string units(kNameWidth + kNumberWidth, ' ');
  for (const TableColumn& c : columns) {
    titles += RightAligned(c.title, ColumnWidth(c));
    units += RightAligned(c.unit, ColumnWidth(c));
  }
  return titles + "\n" + units + "\n";
}

std::string Cell(const TableColumn& c, std::optional<double> v) {
  return RightAligned(v ? FormatMask(*v, c.mask) : std::string(), ColumnWidth(c));
}

std::string NumberCell(int n) {
  return RightAligned(std::to_string(n), kNumberWidth);
}

std::vector<TableColumn> DesignColumns(UnitSystem u) {
  return {Column("Suct P", Quantity::kPressure, u, "######.#"),
          Column("Suct T", Quantity::kTemperature, u, "######.#"),
          Column("Disch P", Quantity::kPressure, u, "######.#"),
          Column("Disch T", Quantity::kTemperature, u, "######.#"),
          Column("Head", Quantity::kHead, u, "########.#"),
          Column("Gas HP", Quantity::kPower, u, "#######.#")};
}

class DesignTable : public DesignWriter {
 public:
  DesignTable(std::ostream& out, UnitSystem u) : out_(out), u_(u), columns_(DesignColumns(u)) {
    out_ << TableHeader("Stage", columns_);
  }
  void Add(const std::string& file, const DesignResult& r) override {
    std::string name = NameCell(out_, file);
    const auto& c = columns_;
    auto in = [this](Quantity q, double v) { return ToUnits(q, u_, v); };
    for (const StageResult& s : r.stages) {
      out_ << name << NumberCell(s.stage)
           << Cell(c[0], in(Quantity::kPressure, s.suctionPressure_psia))
           << Cell(c[1], in(Quantity::kTemperature, s.suctionTemp_F))
           << Cell(c[2], in(Quantity::kPressure, s.dischargePressure_psia))
           << Cell(c[3], in(Quantity::kTemperature, s.dischargeTemp_F))
           << Cell(c[4], in(Quantity::kHead, s.head_ft))
           << Cell(c[5], in(Quantity::kPower, s.gasHP_hp)) << '\n';
      name.assign(kNameWidth, ' ');
    }
    out_ << std::string(kNameWidth, ' ') << RightAligned("Total", kNumberWidth) << Cell(c[0], {})
         << Cell(c[1], {}) << Cell(c[2], {}) << Cell(c[3], {})
         << Cell(c[4], in(Quantity::kHead, r.totalHead_ft))
         << Cell(c[5], in(Quantity::kPower, r.totalGasHP_hp)) << '\n';
    // The flows of the summary: standard and mass flow.
    out_ << std::string(kNameWidth, ' ') << RightAligned("Flow", kNumberWidth)
         << FormatMask(in(Quantity::kStdFlow, r.stdFlow_SCFM), "#########.#") << ' '
         << UnitText(Quantity::kStdFlow, u_)
         << FormatMask(in(Quantity::kMassFlow, r.massFlow_lb_min),
                       u_ == UnitSystem::kSi ? "#######.###" : "########.#")
         << ' ' << UnitText(Quantity::kMassFlow, u_) << '\n';
    if (r.realGas) RealGasBlock(r);
  }
  void Finish() override { out_.flush(); }

 private:
  // The stages along the real-gas path under the case's own rows: the discharge
  // temperature, head, the program's own head's difference to it, gas power, Z, density,
  // the isentropic exponents and speed of sound at discharge, and the phases.
  void RealGasBlock(const DesignResult& r) {
    const RealGasDesign& d = *r.realGas;
    const std::string indent(kNameWidth, ' ');
    out_ << indent << "Real gas: " << d.modelName << ", " << PathMethodName(d.path)
         << " path\n";
    const std::vector<TableColumn> c = RealGasColumns(u_);
    std::string titles = indent + RightAligned("Stage", kNumberWidth);
    std::string units = indent + std::string(kNumberWidth, ' ');
    for (const TableColumn& col : c) {
      titles += RightAligned(col.title, ColumnWidth(col));
      units += RightAligned(col.unit, ColumnWidth(col));
    }
    out_ << titles << "  Phase\n" << units << '\n';
    // The fields of RealGasStageFields shown, by their index there.
    constexpr std::size_t kShown[] = {4, 6, 7, 8, 0, 1, 3, 12, 13, 15};
    for (const RealGasStage& s : d.stages) {
      const auto i = static_cast<std::size_t>(s.stage - 1);
      const double own = i < r.stages.size() ? r.stages[i].head_ft : 0;
      const std::vector<NumberField> f = RealGasStageFields(s, own);
      out_ << indent << NumberCell(s.stage);
      for (std::size_t k = 0; k < std::size(kShown); ++k) {
        const NumberField& x = f[kShown[k]];
        out_ << Cell(c[k], x.value ? std::optional<double>(ToUnits(x.quantity, u_, *x.value))
                                   : std::nullopt);
      }
      if (s.ok()) {
        out_ << "  " << thermo::PhaseName(s.result.suction.phase) << '/'
             << thermo::PhaseName(s.result.discharge.phase);
      } else {
        out_ << "  not computed";
      }
      out_ << '\n';
    }
    const std::vector<NumberField> t = RealGasTotals(d);
    out_ << indent << RightAligned("Total", kNumberWidth) << Cell(c[0], {})
         << Cell(c[1], t[0].value ? std::optional<double>(ToUnits(Quantity::kHead, u_, *t[0].value))
                                  : std::nullopt)
         << Cell(c[2], {})
         << Cell(c[3], t[1].value ? std::optional<double>(ToUnits(Quantity::kPower, u_, *t[1].value))
                                  : std::nullopt)
         << '\n';
  }
  static std::vector<TableColumn> RealGasColumns(UnitSystem u) {
    return {Column("Disch T", Quantity::kTemperature, u, "######.#"),
            Column("Head", Quantity::kHead, u, "########.#"),
            Column("Own diff", Quantity::kPercent, u, "####.##"),
            Column("Gas HP", Quantity::kPower, u, "#######.#"),
            {"Suct Z", "", "##.####"},
            {"Disch Z", "", "##.####"},
            Column("Disch dens", Quantity::kDensity, u, "#####.####"),
            {"Disch kv", "", "##.####"},
            {"Disch kT", "", "##.####"},
            Column("Disch sound", Quantity::kVelocity, u, "######.#")};
  }

  std::ostream& out_;
  UnitSystem u_;
  std::vector<TableColumn> columns_;
};

// The fields of the design's inputs in column order, the flow, its units, the stage choice
// and the gas data mode being texts or codes of their own.
void AppendDesignInputNames(std::string& h, const DesignResult& r, UnitSystem u) {
  AppendCsvNames(h, {r.inputs[0], r.inputs[1]}, u);
  h += ",inletFlow,inletFlowUnits";
  AppendCsvNames(h, {r.inputs.begin() + 2, r.inputs.end()}, u);
  h += ",stageChoice,gasDataMode";
  AppendCsvNames(h, r.gas, u);
}

std::string StageChoiceText(int choice) {
  return choice == 0 ? "auto" : std::to_string(choice);
}

// The real-gas columns of the CSV, per stage: the phases, the values, the error.
void AppendRealGasStageNames(std::string& h, int stage, UnitSystem u) {
  const std::string prefix = "stage" + std::to_string(stage) + "_realGas_";
  h += "," + prefix + "suctionPhase," + prefix + "dischargePhase";
  AppendCsvNames(h, RealGasStageFields(RealGasStage{}, 0), u, prefix);
  h += "," + prefix + "error";
}

class DesignCsv : public DesignWriter {
 public:
  DesignCsv(std::ostream& out, UnitSystem u, bool realGas) : out_(out), u_(u), realGas_(realGas) {
    const DesignResult empty = DesignResultOf(CaseRecord{});
    std::string h = "file";
    for (const char* c : kProjectColumns) h += std::string(",") + c;
    AppendDesignInputNames(h, empty, u_);
    h += ",stageCount";
    AppendCsvNames(h, DesignTotals(empty), u_);
    for (int s = 1; s <= CaseRecord::kStages; ++s) {
      AppendCsvNames(h, StageFields(StageResult{}), u_, "stage" + std::to_string(s) + "_");
    }
    if (realGas_) {
      h += ",realGasProperties,realGasPath";
      AppendCsvNames(h, RealGasTotals(RealGasDesign{}), u_, "realGas_");
      for (int s = 1; s <= CaseRecord::kStages; ++s) AppendRealGasStageNames(h, s, u_);
    }
    h += ",warnings";
    out_ << h << '\n';
  }
  void Add(const std::string& file, const DesignResult& r) override {
    std::string row;
    AppendCsvText(row, file);
    AppendProjectCsv(row, r.project);
    AppendCsvField(row, r.inputs[0], u_);
    AppendCsvField(row, r.inputs[1], u_);
    AppendCsvField(row, ToUnits(r.inletFlowQuantity, u_, r.inletFlow));
    row += ',';
    AppendCsvText(row, FlowUnitsName(r.inletFlowQuantity, u_));
    for (std::size_t i = 2; i < r.inputs.size(); ++i) AppendCsvField(row, r.inputs[i], u_);
    row += ',' + StageChoiceText(r.stageChoice) + ',' + r.gasDataMode;
    for (const NumberField& f : r.gas) AppendCsvField(row, f, u_);
    row += ',' + std::to_string(r.stageCount);
    for (const NumberField& f : DesignTotals(r)) AppendCsvField(row, f, u_);
    const std::size_t perStage = StageFields(StageResult{}).size();
    for (int s = 1; s <= CaseRecord::kStages; ++s) {
      if (s <= static_cast<int>(r.stages.size())) {
        for (const NumberField& f : StageFields(r.stages[static_cast<std::size_t>(s - 1)])) {
          AppendCsvField(row, f, u_);
        }
      } else {
        row.append(perStage, ',');
      }
    }
    if (realGas_) AppendRealGas(row, r);
    AppendCsvWarnings(row, r.warnings, u_);
    out_ << row << '\n';
  }
  void Finish() override { out_.flush(); }

 private:
  void AppendRealGas(std::string& row, const DesignResult& r) const {
    const std::size_t perStage = RealGasStageFields(RealGasStage{}, 0).size() + 3;
    if (!r.realGas) {
      row.append(4 + perStage * CaseRecord::kStages, ',');
      return;
    }
    const RealGasDesign& d = *r.realGas;
    row += std::string(",") + thermo::PropertyMethodName(d.method) + "," + PathMethodName(d.path);
    for (const NumberField& f : RealGasTotals(d)) AppendCsvField(row, f, u_);
    for (int s = 1; s <= CaseRecord::kStages; ++s) {
      const auto i = static_cast<std::size_t>(s - 1);
      if (i >= d.stages.size() || i >= r.stages.size()) {
        row.append(perStage, ',');
        continue;
      }
      const RealGasStage& st = d.stages[i];
      if (st.ok()) {
        row += std::string(",") + thermo::PhaseName(st.result.suction.phase) + "," +
               thermo::PhaseName(st.result.discharge.phase);
      } else {
        row += ",,";
      }
      for (const NumberField& f : RealGasStageFields(st, r.stages[i].head_ft)) {
        AppendCsvField(row, f, u_);
      }
      row += ',';
      AppendCsvText(row, st.error);
    }
  }

  std::ostream& out_;
  UnitSystem u_;
  bool realGas_ = false;
};

class DesignJson : public DesignWriter {
 public:
  DesignJson(std::ostream& out, UnitSystem u) : array_(out), u_(u) {}
  void Add(const std::string& file, const DesignResult& r) override {
    array_.Add(DesignResultJson(file, r, u_));
  }
  void Finish() override { array_.Finish(); }

 private:
  JsonArray array_;
  UnitSystem u_;
};

// ----- performance and test -----

// The table's columns: the field's name, its title and mask.
struct PointColumn {
  const char* field;
  Quantity quantity;
  TableColumn column;
};

std::vector<PointColumn> PointColumns(CurveKind kind, UnitSystem u) {
  auto col = [u](const char* field, Quantity q, const char* title, const char* mask) {
    return PointColumn{field, q, Column(title, q, u, mask)};
  };
  if (kind == CurveKind::kTest) {
    return {col("testFlow", Quantity::kStdFlow, "Test flow", "#######"),
            col("flow", Quantity::kInletFlow, "Flow", "#######"),
            col("fanLawFlow", Quantity::kInletFlow, "Fan flow", "#######"),
            col("testPressure", Quantity::kGauge, "Test Pd", "#####.##"),
            col("designPressure", Quantity::kPressure, "Design Pd", "#####.##")};
  }
  return {col("flow", Quantity::kInletFlow, "Flow", "#######"),
          col("fanLawFlow", Quantity::kInletFlow, "Fan flow", "#######"),
          col("designPressure", Quantity::kPressure, "Design Pd", "#####.##"),
          col("actualPressure", Quantity::kPressure, "Actual Pd", "#####.##")};
}

std::vector<TableColumn> ColumnsOf(const std::vector<PointColumn>& columns) {
  std::vector<TableColumn> c;
  for (const PointColumn& p : columns) c.push_back(p.column);
  return c;
}

class CurveTable : public CurveWriter {
 public:
  CurveTable(std::ostream& out, CurveKind kind, UnitSystem u)
      : out_(out), u_(u), columns_(PointColumns(kind, u)) {
    out_ << TableHeader("Point", ColumnsOf(columns_));
  }
  void Add(const std::string& file, const CurveResult& r) override {
    std::string name = NameCell(out_, file);
    if (r.points.empty()) out_ << name << "    no curve points\n";
    for (const CurvePoint& p : r.points) {
      out_ << name << NumberCell(p.point);
      const std::vector<NumberField> fields = PointFields(p);
      for (const PointColumn& c : columns_) {
        std::optional<double> v;
        for (const NumberField& f : fields) {
          if (std::string_view(f.name) == c.field && f.quantity == c.quantity && f.value) {
            v = ToUnits(f.quantity, u_, *f.value);
          }
        }
        out_ << Cell(c.column, v);
      }
      out_ << '\n';
      name.assign(kNameWidth, ' ');
    }
  }
  void Finish() override { out_.flush(); }

 private:
  std::ostream& out_;
  UnitSystem u_;
  std::vector<PointColumn> columns_;
};

// The fields of a point of this kind, in column order.
std::vector<NumberField> PointFieldsOf(CurveKind kind) {
  CaseRecord empty;
  empty.curvePointCount = 1;
  const CurveResult r = kind == CurveKind::kTest ? TestResultOf(empty) : PerformanceResultOf(empty);
  return PointFields(r.points[0]);
}

class CurveCsv : public CurveWriter {
 public:
  CurveCsv(std::ostream& out, CurveKind kind, UnitSystem u)
      : out_(out), kind_(kind), u_(u), fieldCount_(PointFieldsOf(kind).size()) {
    std::string h = "file";
    for (const char* c : kProjectColumns) h += std::string(",") + c;
    for (const ConditionPair& c : PerformanceResultOf(CaseRecord{}).conditions) {
      const std::string key = KeyOf(c.name, c.quantity, u_);
      h += ",design_" + key + "," + OtherColumn(kind_) + "_" + key;
    }
    h += ",pointCount,point";
    AppendCsvNames(h, PointFieldsOf(kind), u_);
    h += ",warnings";
    out_ << h << '\n';
  }
  void Add(const std::string& file, const CurveResult& r) override {
    std::string start;
    AppendCsvText(start, file);
    AppendProjectCsv(start, r.project);
    for (const ConditionPair& c : r.conditions) {
      AppendCsvField(start, ToUnits(c.quantity, u_, c.design));
      AppendCsvField(start, ToUnits(c.quantity, u_, c.actual));
    }
    start += ',' + std::to_string(r.pointCount);
    if (r.points.empty()) {
      std::string row = start + std::string(1 + fieldCount_, ',');
      AppendCsvWarnings(row, r.warnings, u_);
      out_ << row << '\n';
    }
    for (const CurvePoint& p : r.points) {
      std::string row = start + ',' + std::to_string(p.point);
      for (const NumberField& f : PointFields(p)) AppendCsvField(row, f, u_);
      AppendCsvWarnings(row, r.warnings, u_, p.point);
      out_ << row << '\n';
    }
  }
  void Finish() override { out_.flush(); }

 private:
  std::ostream& out_;
  CurveKind kind_;
  UnitSystem u_;
  std::size_t fieldCount_;
};

class CurveJson : public CurveWriter {
 public:
  CurveJson(std::ostream& out, CurveKind kind, UnitSystem u) : array_(out), kind_(kind), u_(u) {}
  void Add(const std::string& file, const CurveResult& r) override {
    array_.Add(CurveResultJson(file, r, kind_, u_));
  }
  void Finish() override { array_.Finish(); }

 private:
  JsonArray array_;
  CurveKind kind_;
  UnitSystem u_;
};

}  // namespace

std::unique_ptr<DesignWriter> MakeDesignWriter(Format format, std::ostream& out, UnitSystem u,
                                               bool realGas) {
  switch (format) {
    case Format::kCsv:
      return std::make_unique<DesignCsv>(out, u, realGas);
    case Format::kJson:
      return std::make_unique<DesignJson>(out, u);
    case Format::kTable:
      break;
  }
  return std::make_unique<DesignTable>(out, u);
}

std::unique_ptr<CurveWriter> MakeCurveWriter(Format format, CurveKind kind, std::ostream& out,
                                             UnitSystem u) {
  switch (format) {
    case Format::kCsv:
      return std::make_unique<CurveCsv>(out, kind, u);
    case Format::kJson:
      return std::make_unique<CurveJson>(out, kind, u);
    case Format::kTable:
      break;
  }
  return std::make_unique<CurveTable>(out, kind, u);
}

}  // namespace velox::cli
