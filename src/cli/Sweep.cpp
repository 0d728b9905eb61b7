#include "cli/Sweep.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <nlohmann/json.hpp>

#include "engine/Results.h"
#include "engine/Checks.h"
#include "engine/SweepRun.h"
#include "model/FaultPlace.h"
#include "cli/Errors.h"
#include "format/NumberFormat.h"
#include "model/RunTimeError.h"

namespace velox::cli {
namespace {

// The text of a sweep: the writers keep no state, so that rows can be made on any thread
// and joined in order.
class SweepWriter {
 public:
  virtual ~SweepWriter() = default;
  virtual std::string Header() const = 0;
  // Appends the row of one point; `first`: the first row of the sweep.
  // `realGas`: the point's real-gas results, when the sweep has a real-gas method.
  virtual void Row(std::string& buf, bool first, const double* axisValues, const CaseRecord& rec,
                   const char* error, const RealGasDesign* realGas) const = 0;
  // What ends the output; `anyRow`: whether a row was written.
  virtual std::string Footer(bool anyRow) const = 0;
};

// The count of result columns after the axes: the stage count and the results.
constexpr std::size_t kResultColumns = 6;

// The checks of a point: the design's, and its real-gas results'.
std::vector<CheckWarning> PointChecks(const CaseRecord& rec, const RealGasDesign* realGas) {
  std::vector<CheckWarning> w = DesignChecks(rec);
  if (realGas != nullptr) {
    const std::vector<CheckWarning> r = RealGasPointChecks(rec, *realGas);
    w.insert(w.end(), r.begin(), r.end());
  }
  return w;
}

class SweepCsv : public SweepWriter {
 public:
  explicit SweepCsv(const SweepLayout& layout) : layout_(layout) {
    for (const std::string& n : layout_.axisNames) {
      header_ += n + ",";
      if (n == "inletFlow") header_ += "inletFlowUnits,";
    }
    header_ += "stageCount,";
    for (const std::string& key : ResultKeys(layout_.units)) header_ += key + ",";
    for (int s = 1; s <= CaseRecord::kStages; ++s) {
      header_ += DischargeTempKey(s, layout_.units) + ",";
    }
    if (layout_.realGas) {
      header_ += "realGasProperties,realGasPath,";
      for (const std::string& key : RealGasResultKeys(layout_.units)) header_ += key + ",";
    }
    header_ += "error,warnings\n";
  }
  std::string Header() const override { return header_; }
  void Row(std::string& buf, bool, const double* axisValues, const CaseRecord& rec,
           const char* error, const RealGasDesign* realGas) const override {
    for (std::size_t i = 0; i < layout_.axisNames.size(); ++i) {
      AppendNumber(buf, axisValues[i]);
      buf += ',';
      if (layout_.axisNames[i] == "inletFlow") buf += layout_.flowUnits + ',';
    }
    const std::size_t realGasColumns = layout_.realGas ? 2 + kRealGasResultValues : 0;
    if (error != nullptr) {
      buf.append(kResultColumns + CaseRecord::kStages + realGasColumns, ',');
      buf += error;
      buf += ',';
    } else {
      AppendNumber(buf, rec.stageCount);
      buf += ',';
      for (double v : ResultValues(rec, layout_.units)) {
        AppendNumber(buf, v);
        buf += ',';
      }
      for (int s = 1; s <= CaseRecord::kStages; ++s) {
        if (s <= rec.stageCount) AppendNumber(buf, DischargeTemp(rec, s, layout_.units));
        buf += ',';
      }
      if (realGas != nullptr) {
        buf += thermo::PropertyMethodName(realGas->method);
        buf += ',';
        buf += PathMethodName(realGas->path);
        buf += ',';
        for (double v : RealGasResultValues(*realGas, layout_.units)) {
          if (!std::isnan(v)) AppendNumber(buf, v);
          buf += ',';
        }
      }
      // After the empty error field.
      buf += ',';
      std::string warnings;
      for (const CheckWarning& w : PointChecks(rec, realGas)) {
        warnings += (warnings.empty() ? "" : "; ") + WarningText(w, layout_.units);
      }
      AppendCsvText(buf, warnings);
    }
    buf += '\n';
  }
  std::string Footer(bool) const override { return {}; }

 private:
  SweepLayout layout_;
  std::string header_;
};

class SweepJson : public SweepWriter {
 public:
  explicit SweepJson(const SweepLayout& layout)
      : layout_(layout),
        keys_(ResultKeys(layout.units)),
        realGasKeys_(layout.realGas ? RealGasResultKeys(layout.units)
                                    : std::vector<std::string>{}) {}
  std::string Header() const override { return {}; }
  void Row(std::string& buf, bool first, const double* axisValues, const CaseRecord& rec,
           const char* error, const RealGasDesign* realGas) const override {
    nlohmann::ordered_json j;
    j["schemaVersion"] = kSchemaVersion;
    j["units"] = UnitSystemName(layout_.units);
    j["routine"] = "sweep";
    for (std::size_t i = 0; i < layout_.axisNames.size(); ++i) {
      j[layout_.axisNames[i]] = axisValues[i];
      if (layout_.axisNames[i] == "inletFlow") j["inletFlowUnits"] = layout_.flowUnits;
    }
    if (error != nullptr) {
      j["error"] = error;
    } else {
      j["error"] = nullptr;
      j["stageCount"] = rec.stageCount;
      const auto values = ResultValues(rec, layout_.units);
      for (std::size_t i = 0; i < keys_.size(); ++i) j[keys_[i]] = values[i];
      // Every row has the keys of every stage: null beyond the stage count.
      for (int s = 1; s <= CaseRecord::kStages; ++s) {
        nlohmann::ordered_json& t = j[DischargeTempKey(s, layout_.units)];
        if (s <= rec.stageCount) t = DischargeTemp(rec, s, layout_.units);
      }
      if (realGas != nullptr) {
        j["realGasProperties"] = thermo::PropertyMethodName(realGas->method);
        j["realGasPath"] = PathMethodName(realGas->path);
        const auto rgValues = RealGasResultValues(*realGas, layout_.units);
        for (std::size_t i = 0; i < realGasKeys_.size(); ++i) {
          nlohmann::ordered_json& v = j[realGasKeys_[i]];
          if (!std::isnan(rgValues[i])) v = rgValues[i];
        }
      }
      j["warnings"] = WarningsJson(PointChecks(rec, realGas), layout_.units);
    }
    buf += first ? "[\n  " : ",\n  ";
    buf += j.dump();
  }
  std::string Footer(bool anyRow) const override { return anyRow ? "\n]\n" : "[]\n"; }

 private:
  SweepLayout layout_;
  std::vector<std::string> keys_, realGasKeys_;
};

class SweepTable : public SweepWriter {
 public:
  explicit SweepTable(const SweepLayout& layout) : units_(layout.units) {
    std::string titles, units;
    for (std::size_t i = 0; i < layout.axisNames.size(); ++i) {
      // "outletPressure_psia" shows as "outletPressure" over "[psia]".
      const std::string& n = layout.axisNames[i];
      const std::string title = n.substr(0, n.find('_'));
      const std::string unit =
          std::string("[") +
          (title == "inletFlow" ? layout.flowUnits
                                : std::string(UnitText(layout.axisQuantities[i], units_))) +
          "]";
      const std::size_t width = std::max<std::size_t>(title.size(), 10) + 2;
      widths_.push_back(width);
      titles += RightAligned(title, width);
      units += RightAligned(unit, width);
    }
    // As wide as the cells of Row: the stage count in 8, each number in 1 + 11.
    titles += "  Stages        Head      Gas HP   Disch T 1";
    auto unit = [this](Quantity q) {
      return RightAligned(std::string("[") + UnitText(q, units_) + "]", 12);
    };
    units += "        " + unit(Quantity::kHead) + unit(Quantity::kPower) +
             unit(Quantity::kTemperature);
    if (layout.realGas) {
      // The same along the real-gas path.
      titles += "     RG Head   RG Gas HP RG Disch T1";
      units += unit(Quantity::kHead) + unit(Quantity::kPower) + unit(Quantity::kTemperature);
    }
    header_ = titles + '\n' + units + '\n';
  }
  std::string Header() const override { return header_; }
  void Row(std::string& buf, bool, const double* axisValues, const CaseRecord& rec,
           const char* error, const RealGasDesign* realGas) const override {
    std::string& line = buf;
    for (std::size_t i = 0; i < widths_.size(); ++i) {
      line += RightAligned(FormatMask(axisValues[i], "#######.##"), widths_[i]);
    }
    if (error != nullptr) {
      line += "  ";
      line += error;
    } else {
      line += RightAligned(std::to_string(rec.stageCount), 8);
      line += ' ' + FormatMask(ToUnits(Quantity::kHead, units_, rec.totalHead), "#########.#");
      line += ' ' + FormatMask(ToUnits(Quantity::kPower, units_, rec.totalGasHP), "#########.#");
      line += ' ' + FormatMask(DischargeTemp(rec, 1, units_), "#########.#");
      if (realGas != nullptr) {
        const auto v = RealGasResultValues(*realGas, units_);
        for (std::size_t k : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
          line += ' ' + (std::isnan(v[k]) ? std::string(11, ' ') : FormatMask(v[k], "#########.#"));
        }
      }
    }
    line += '\n';
  }
  std::string Footer(bool) const override { return {}; }

 private:
  std::string header_;
  UnitSystem units_;
  std::vector<std::size_t> widths_;
};

std::unique_ptr<SweepWriter> MakeSweepWriter(Format format, const SweepLayout& layout) {
  switch (format) {
    case Format::kCsv:
      return std::make_unique<SweepCsv>(layout);
    case Format::kJson:
      return std::make_unique<SweepJson>(layout);
    case Format::kTable:
      break;
  }
  return std::make_unique<SweepTable>(layout);
}

// The progress line on a terminal: shown once the sweep has run `after` seconds, renewed
// four times a second, and cleared at the end.
class Progress {
 public:
  Progress(std::ostream* to, double after, std::int64_t total)
      : to_(to), after_(after), total_(total), start_(Clock::now()) {}
  ~Progress() {
    if (shown_ > 0) *to_ << '\r' << std::string(shown_, ' ') << '\r' << std::flush;
  }
  void Done(std::int64_t done) {
    if (to_ == nullptr) return;
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - start_).count();
    if (seconds < after_ || (shown_ > 0 && now - last_ < std::chrono::milliseconds(250))) return;
    last_ = now;
    std::string line = SweepProgressText(done, total_, seconds);
    const std::size_t width = line.size();
    if (line.size() < shown_) line.append(shown_ - line.size(), ' ');
    *to_ << '\r' << line << std::flush;
    shown_ = std::max(shown_, width);
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::ostream* to_;
  double after_;
  std::int64_t total_;
  Clock::time_point start_, last_{};
  std::size_t shown_ = 0;
};

// The rows of a sweep, made on the threads that compute the points and written in order.
class RowSink : public SweepSink, public SweepOutcome {
 public:
  RowSink(const SweepWriter& writer, std::ostream& out, const SweepOptions& options,
          std::int64_t points)
      : writer_(writer),
        out_(out),
        options_(options),
        progress_(options.progress, options.progressAfter, points) {}

  void Start(int threads, int asked, int slots) override {
    chunks_.resize(static_cast<std::size_t>(slots));
    SayThreadsStarted(options_.messages, threads, asked);
  }
  void Point(int slot, const SweepPoint& p) override {
    Rows& rows = chunks_[static_cast<std::size_t>(slot)];
    const char* error = nullptr;
    if (p.error != nullptr) {
      rows.error = ErrorText(*p.error);
      error = rows.error.c_str();
      ++rows.failed;
    }
    writer_.Row(rows.text, p.index == 0, p.axisValues, *p.rec, error, p.realGas);
  }
  // Writes the rows of a chunk; false when the output can no longer be written (a full disk,
  // a closed pipe): the rest of the grid would be computed for nobody.
  bool Chunk(int slot, std::int64_t first, std::int64_t count) override {
    Rows& rows = chunks_[static_cast<std::size_t>(slot)];
    out_.write(rows.text.data(), static_cast<std::streamsize>(rows.text.size()));
    failed += rows.failed;
    written = first + count;
    rows.text.clear();
    rows.failed = 0;
    if (!out_) return false;
    progress_.Done(written);
    return true;
  }
  bool Cancelled() override { return options_.stop != nullptr && options_.stop->load(); }

 private:
  // The rows of one chunk.
  struct Rows {
    std::string text, error;
    std::int64_t failed = 0;
  };
  const SweepWriter& writer_;
  std::ostream& out_;
  const SweepOptions& options_;
  Progress progress_;
  std::vector<Rows> chunks_;
};

}  // namespace

void SayThreadsStarted(std::ostream* messages, int threads, int asked) {
  if (threads < asked && messages != nullptr) {
    *messages << "velox: sweep: " << threads << " of " << asked
              << " threads could be started; the points are computed on " << threads << "\n";
  }
}

RunTimeError SweepOutOfMemory(std::int64_t written, std::int64_t total) {
  return RunTimeError(kErrOutOfMemory, kPlaceSweep,
                      "the sweep stopped after " + std::to_string(written) + " of " +
                          std::to_string(total) + " points");
}

std::string SweepProgressText(std::int64_t done, std::int64_t total, double seconds) {
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  std::string line = "velox: sweep: " + std::to_string(done) + " of " + std::to_string(total) +
                     " points, " + std::to_string(static_cast<std::int64_t>(rate)) +
                     " points/s";
  if (rate > 0) {
    const auto left = static_cast<std::int64_t>(
        std::ceil(static_cast<double>(total - done) / rate));
    const std::string secs = std::to_string(left % 60);
    line += ", " + std::to_string(left / 60) + ":" + (secs.size() < 2 ? "0" : "") + secs +
            " left";
  }
  return line;
}

std::int64_t RunSweep(const CaseRecord& base, const std::vector<SweepAxis>& axes, ProcessRule leave,
                      Format format, std::ostream& out, UnitSystem u) {
  SweepOptions options;
  options.units = u;
  return RunSweep(base, axes, leave, format, out, options).failed;
}

SweepOutcome RunSweep(const CaseRecord& base, const std::vector<SweepAxis>& axes,
                      ProcessRule leave, Format format, std::ostream& out,
                      const SweepOptions& options) {
  const SweepPoints points(base, axes, leave, options.units, options.realGas);
  const std::unique_ptr<SweepWriter> writer = MakeSweepWriter(format, points.layout());
  const std::string header = writer->Header();
  out.write(header.data(), static_cast<std::streamsize>(header.size()));
  RowSink sink(*writer, out, options, points.count());
  std::optional<RunTimeError> failure;
  try {
    sink.stopped = RunSweepPoints(points, sink, options.run).cancelled;
  } catch (const std::bad_alloc&) {
    // The rows written stay whole, and the JSON array is closed.
    failure = SweepOutOfMemory(sink.written, points.count());
  }
  if (out) {
    const std::string footer = writer->Footer(sink.written > 0);
    out.write(footer.data(), static_cast<std::streamsize>(footer.size()));
    out.flush();
  }
  if (failure) throw *failure;
  return sink;
}

}  // namespace velox::cli
