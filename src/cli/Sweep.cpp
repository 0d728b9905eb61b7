#include "cli/Sweep.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "calc/Design.h"
#include "cli/Errors.h"
#include "format/NumberFormat.h"
#include "model/RunTimeError.h"
#include "model/Units.h"

namespace velox::cli {
namespace {

// The largest values the process screen's fields take: four integer digits and two decimals,
// the flow six and two.
constexpr double kFieldLargest = 9999.99;
constexpr double kFlowFieldLargest = 999999.99;

bool ParseDouble(std::string_view text, double& value) {
  return ParseNumber(text, value) && std::isfinite(value);
}

}  // namespace

const std::vector<SweepInput>& SweepInputs() {
  static const std::vector<SweepInput> inputs = {
      {"inletPressure", &CaseRecord::inletPressure, kFieldLargest},
      {"inletTempF", &CaseRecord::inletTempF, kFieldLargest},
      {"inletFlow", &CaseRecord::inletFlow, kFlowFieldLargest},
      {"outletPressure", &CaseRecord::outletPressure, kFieldLargest},
      {"polytropicEff", &CaseRecord::polytropicEff, kFieldLargest},
      {"interstageTempF", &CaseRecord::interstageTempF, kFieldLargest},
  };
  return inputs;
}

std::string SweepColumnName(const SweepInput& input, const std::string& flowUnits) {
  const std::string name = input.name;
  if (name == "inletPressure" || name == "outletPressure") return name + "_psia";
  if (name == "inletTempF") return "inletTemp_F";
  if (name == "interstageTempF") return "interstageTemp_F";
  if (name == "polytropicEff") return name + "_percent";
  if (flowUnits == "2") return name + "_lb_min";
  if (flowUnits == "3") return name + "_SCFM";
  return name + "_ICFM";
}

SweepAxis ParseSweepAxis(std::string_view vary) {
  const std::string text(vary);
  const std::size_t eq = vary.find('=');
  if (eq == std::string_view::npos) {
    throw UsageError("--vary " + text + ": expected NAME=FROM:TO:STEP");
  }
  const std::string_view name = vary.substr(0, eq);
  SweepAxis axis;
  for (const SweepInput& in : SweepInputs()) {
    if (name == in.name) axis.input = &in;
  }
  if (axis.input == nullptr) {
    std::string names;
    for (const SweepInput& in : SweepInputs())
      names += std::string(names.empty() ? "" : ", ") + in.name;
    throw UsageError("--vary " + text + ": no input named \"" + std::string(name) +
                     "\"; the inputs are " + names);
  }
  std::string_view range = vary.substr(eq + 1);
  double parts[3];
  for (int i = 0; i < 3; ++i) {
    const std::size_t colon = range.find(':');
    const std::string_view part = i < 2 ? range.substr(0, colon) : range;
    if ((i < 2 && colon == std::string_view::npos) || (i == 2 && part.find(':') != part.npos) ||
        !ParseDouble(part, parts[i])) {
      throw UsageError("--vary " + text + ": expected NAME=FROM:TO:STEP with three numbers");
    }
    if (i < 2) range.remove_prefix(colon + 1);
  }
  axis.from = parts[0];
  axis.to = parts[1];
  axis.step = parts[2];
  for (double v : {axis.from, axis.to}) {
    if (v < 0 || v > axis.input->largest) {
      throw UsageError("--vary " + text + ": " + axis.input->name + " takes 0 to " +
                       NumberText(axis.input->largest));
    }
  }
  if (axis.from == axis.to) {
    axis.count = 1;
    return axis;
  }
  if (axis.step == 0 || (axis.to > axis.from) != (axis.step > 0)) {
    throw UsageError("--vary " + text + ": the step must lead from " + NumberText(axis.from) +
                     " to " + NumberText(axis.to));
  }
  // Steps that divide the range reach `to` whatever the rounding of the division.
  const double steps = std::floor((axis.to - axis.from) / axis.step * (1 + 1e-12));
  if (steps + 1 > static_cast<double>(kMaxSweepPoints)) {
    throw UsageError("--vary " + text + ": more than " + std::to_string(kMaxSweepPoints) +
                     " points");
  }
  axis.count = static_cast<std::int64_t>(steps) + 1;
  return axis;
}

namespace {

class SweepWriter {
 public:
  virtual ~SweepWriter() = default;
  virtual void Point(const double* axisValues, const CaseRecord& rec, const char* error) = 0;
  virtual void Finish() = 0;
};

// The result columns after the axes.
const char* const kResultColumns[] = {"stageCount", "massFlow_lb_min", "stdFlow_SCFM",
                                      "totalHead_ft", "totalGasHP_hp"};

class SweepCsv : public SweepWriter {
 public:
  SweepCsv(std::ostream& out, const std::vector<std::string>& axisNames) : out_(out) {
    std::string h;
    for (const std::string& n : axisNames) h += n + ",";
    for (const char* c : kResultColumns) h += std::string(c) + ",";
    for (int s = 1; s <= CaseRecord::kStages; ++s) {
      h += "stage" + std::to_string(s) + "_dischargeTemp_F,";
    }
    h += "error\n";
    buf_ = h;
    axes_ = axisNames.size();
  }
  ~SweepCsv() override { Flush(); }
  void Point(const double* axisValues, const CaseRecord& rec, const char* error) override {
    for (std::size_t i = 0; i < axes_; ++i) {
      AppendNumber(buf_, axisValues[i]);
      buf_ += ',';
    }
    if (error != nullptr) {
      buf_.append(std::size(kResultColumns) + CaseRecord::kStages, ',');
      buf_ += error;
    } else {
      AppendCount(rec.stageCount);
      for (double v : {rec.flowLbMin, rec.flowSCFM, rec.totalHead, rec.totalGasHP}) {
        AppendNumber(buf_, v);
        buf_ += ',';
      }
      for (int s = 1; s <= CaseRecord::kStages; ++s) {
        if (s <= rec.stageCount)
          AppendNumber(buf_, rec.stageDischTR[static_cast<std::size_t>(s)] - kRankineOffsetShown);
        buf_ += ',';
      }
    }
    buf_ += '\n';
    if (buf_.size() >= kFlushSize) Flush();
  }
  void Finish() override { Flush(); }

 private:
  static constexpr std::size_t kFlushSize = 1 << 16;
  void AppendCount(int n) {
    AppendNumber(buf_, n);
    buf_ += ',';
  }
  void Flush() {
    out_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    buf_.clear();
  }
  std::ostream& out_;
  std::string buf_;
  std::size_t axes_ = 0;
};

class SweepJson : public SweepWriter {
 public:
  SweepJson(std::ostream& out, const std::vector<std::string>& axisNames)
      : out_(out), names_(axisNames) {}
  void Point(const double* axisValues, const CaseRecord& rec, const char* error) override {
    nlohmann::ordered_json j;
    for (std::size_t i = 0; i < names_.size(); ++i) j[names_[i]] = axisValues[i];
    if (error != nullptr) {
      j["error"] = error;
    } else {
      j["stageCount"] = rec.stageCount;
      j["massFlow_lb_min"] = rec.flowLbMin;
      j["stdFlow_SCFM"] = rec.flowSCFM;
      j["totalHead_ft"] = rec.totalHead;
      j["totalGasHP_hp"] = rec.totalGasHP;
      for (int s = 1; s <= rec.stageCount && s <= CaseRecord::kStages; ++s) {
        j["stage" + std::to_string(s) + "_dischargeTemp_F"] =
            rec.stageDischTR[static_cast<std::size_t>(s)] - kRankineOffsetShown;
      }
    }
    out_ << (first_ ? "[\n  " : ",\n  ") << j.dump();
    first_ = false;
  }
  void Finish() override { out_ << (first_ ? "[]\n" : "\n]\n"); }

 private:
  std::ostream& out_;
  std::vector<std::string> names_;
  bool first_ = true;
};

class SweepTable : public SweepWriter {
 public:
  SweepTable(std::ostream& out, const std::vector<std::string>& axisNames) : out_(out) {
    std::string titles, units;
    for (const std::string& n : axisNames) {
      // "outletPressure_psia" shows as "outletPressure" over "[psia]".
      const std::size_t cut = n.find('_');
      const std::string title = n.substr(0, cut);
      std::string unit = cut == std::string::npos ? "" : "[" + n.substr(cut + 1) + "]";
      if (unit == "[lb_min]") unit = "[lb/min]";
      if (unit == "[percent]") unit = "[%]";
      const std::size_t width = std::max<std::size_t>(title.size(), 10) + 2;
      widths_.push_back(width);
      titles += RightAligned(title, width);
      units += RightAligned(unit, width);
    }
    // As wide as the cells of Point: the stage count in 8, each number in 1 + 11.
    titles += "  Stages        Head      Gas HP   Disch T 1";
    units += "                [ft]        [HP]         [F]";
    out_ << titles << '\n' << units << '\n';
  }
  void Point(const double* axisValues, const CaseRecord& rec, const char* error) override {
    std::string line;
    for (std::size_t i = 0; i < widths_.size(); ++i) {
      line += RightAligned(FormatMask(axisValues[i], "#######.##"), widths_[i]);
    }
    if (error != nullptr) {
      line += "  ";
      line += error;
    } else {
      line += RightAligned(std::to_string(rec.stageCount), 8);
      line += ' ' + FormatMask(rec.totalHead, "#########.#");
      line += ' ' + FormatMask(rec.totalGasHP, "#########.#");
      line += ' ' + FormatMask(rec.stageDischTR[1] - kRankineOffsetShown, "#########.#");
    }
    out_ << line << '\n';
  }
  void Finish() override { out_.flush(); }

 private:
  std::ostream& out_;
  std::vector<std::size_t> widths_;
};

std::unique_ptr<SweepWriter> MakeSweepWriter(Format format, std::ostream& out,
                                             const std::vector<std::string>& names) {
  switch (format) {
    case Format::kCsv:
      return std::make_unique<SweepCsv>(out, names);
    case Format::kJson:
      return std::make_unique<SweepJson>(out, names);
    case Format::kTable:
      break;
  }
  return std::make_unique<SweepTable>(out, names);
}

}  // namespace

void CopyProcessInputs(const CaseRecord& from, CaseRecord& to) {
  for (const SweepInput& in : SweepInputs()) to.*(in.field) = from.*(in.field);
}

std::int64_t RunSweep(const CaseRecord& base, const std::vector<SweepAxis>& axes, ProcessRule leave,
                      Format format, std::ostream& out) {
  std::vector<std::string> names;
  for (const SweepAxis& a : axes) names.push_back(SweepColumnName(*a.input, base.flowUnits));
  std::unique_ptr<SweepWriter> writer = MakeSweepWriter(format, out, names);

  // One working record for every point: each point starts from the case's process inputs,
  // sets every input an axis names, and the design recomputes every result it reports, so
  // nothing of one point leaks into the next (an interstage temperature left at 0 takes
  // each point's inlet temperature, as the process screen's rule gives it).
  CaseRecord rec = base;
  const std::int64_t outer = axes.empty() ? 1 : axes[0].count;
  const std::int64_t inner = axes.size() < 2 ? 1 : axes[1].count;
  double values[2] = {0, 0};
  std::int64_t failed = 0;
  for (std::int64_t i = 0; i < outer; ++i) {
    for (std::int64_t j = 0; j < inner; ++j) {
      CopyProcessInputs(base, rec);
      for (std::size_t a = 0; a < axes.size(); ++a) {
        values[a] = axes[a].Value(a == 0 ? i : j);
        rec.*(axes[a].input->field) = values[a];
      }
      std::string error;
      leave(rec);
      // The row shows the values the design took: a 0 has become its default.
      for (std::size_t a = 0; a < axes.size(); ++a) values[a] = rec.*(axes[a].input->field);
      try {
        DesignCalc(rec);
      } catch (const RunTimeError& e) {
        error = ErrorText(e);
        ++failed;
      }
      writer->Point(values, rec, error.empty() ? nullptr : error.c_str());
      // Output that can no longer be written (a full disk, a closed pipe) ends the sweep:
      // the rest of the grid would be computed for nobody.
      if (!out) return failed;
    }
  }
  writer->Finish();
  return failed;
}

}  // namespace velox::cli
