// velox state: the properties of a gas at a temperature and a pressure, or over a grid of
// them, by Peng-Robinson or GERG-2008, as a table, CSV or JSON.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/CaseRun.h"
#include "cli/Commands.h"
#include "cli/InputText.h"
#include "cli/Options.h"
#include "engine/CaseSettings.h"
#include "engine/GasState.h"
#include "engine/Results.h"
#include "engine/SweepPoints.h"
#include "engine/SweepRun.h"
#include "format/NumberFormat.h"

namespace velox::cli {
namespace {

// The states computed at a time: each block is written before the next is computed, so a
// grid of any size takes the memory of one block.
constexpr std::int64_t kBlockPoints = 1 << 15;

// The most values of --temp or --pressure, and the most states of a grid.
constexpr std::int64_t kMaxStates = kMaxSweepPoints;

// The table's columns: the field, its title, its width and its decimals.
struct TableColumn {
  StateField field;
  const char* title;
  int width;
  int decimals;
};
constexpr TableColumn kTableColumns[] = {
    {StateField::kTemp, "Temp", 9, 2},
    {StateField::kPressure, "Pressure", 11, 2},
    {StateField::kZ, "Z", 8, 4},
    {StateField::kDensity, "Density", 10, 4},
    {StateField::kEnthalpy, "Enthalpy", 10, 2},
    {StateField::kEntropy, "Entropy", 13, 4},
    {StateField::kCp, "Cp", 13, 4},
    {StateField::kKv, "kv", 9, 4},
    {StateField::kSpeedOfSound, "Sound", 9, 1},
    {StateField::kDewPointPressure, "Dew P", 11, 2},
};

std::string Fixed(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// "NAME=AMOUNT".
StateGas ParseGas(const std::string& arg) {
  const std::size_t eq = arg.rfind('=');
  double amount = 0;
  if (eq == std::string::npos || eq == 0 || !ParseNumber(arg.substr(eq + 1), amount)) {
    throw UsageError("--gas " + arg + ": expected NAME=AMOUNT with a number");
  }
  return {arg.substr(0, eq), amount};
}

// A value or FROM:TO:STEP, the values at the decimals typed.
std::vector<double> ParseValues(const std::string& option, const std::string& arg) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t colon; (colon = arg.find(':', start)) != std::string::npos; start = colon + 1) {
    parts.push_back(arg.substr(start, colon - start));
  }
  parts.push_back(arg.substr(start));
  if (parts.size() != 1 && parts.size() != 3) {
    throw UsageError(option + " " + arg + ": expected a number or FROM:TO:STEP");
  }
  double v[3] = {0, 0, 0};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!ParseNumber(parts[i], v[i])) {
      throw UsageError(option + " " + arg + ": \"" + parts[i] + "\" is not a number");
    }
  }
  if (parts.size() == 1) return {v[0]};
  // The decimals as typed, none where one is written with an exponent.
  int decimals = 0;
  for (const std::string& p : parts) {
    if (p.find_first_of("eEdD") != std::string::npos) {
      decimals = -1;
      break;
    }
    const std::size_t point = p.find('.');
    if (point != std::string::npos) {
      decimals = std::max(decimals, static_cast<int>(p.size() - point - 1));
    }
  }
  try {
    return StateRangeValues(option.substr(2), v[0], v[1], v[2], decimals, kMaxStates);
  } catch (const InputError& e) {
    throw UsageError(option + " " + arg + ": " + e.what());
  }
}

// The writers of the states, a block at a time.
class StateWriter {
 public:
  virtual ~StateWriter() = default;
  virtual void Row(const StateValues& v) = 0;
  virtual void Finish() {}
};

class TableWriter : public StateWriter {
 public:
  TableWriter(std::ostream& out, UnitSystem u) : out_(out) {
    std::string titles, units;
    for (const TableColumn& c : kTableColumns) {
      titles += RightAligned(c.title, static_cast<std::size_t>(c.width));
      const std::string unit = StateUnitText(c.field, u);
      units += RightAligned(unit.empty() ? "" : "[" + unit + "]", static_cast<std::size_t>(c.width));
    }
    out_ << titles << "  Phase\n" << units << '\n';
  }
  void Row(const StateValues& v) override {
    std::string line;
    for (const TableColumn& c : kTableColumns) {
      const double x = v.values[static_cast<std::size_t>(StateFieldIndex(c.field))];
      if (!v.error.empty() && c.field != StateField::kTemp && c.field != StateField::kPressure) {
        break;
      }
      line += RightAligned(std::isnan(x) ? "-" : Fixed(x, c.decimals),
                           static_cast<std::size_t>(c.width));
    }
    if (!v.error.empty()) {
      line += "  " + v.error;
    } else {
      line += "  " + std::string(StatePhaseName(v.phase));
      if (v.range && *v.range != thermo::GergRange::kNormal) {
        line += std::string(" (") + GergRangeName(*v.range) + " range)";
      }
    }
    out_ << line << '\n';
  }

 private:
  std::ostream& out_;
};

class CsvWriter : public StateWriter {
 public:
  CsvWriter(std::ostream& out, const GasStateModel& m) : out_(out), gerg_(IsGerg(m)) {
    std::string header = "method,";
    for (int f = 0; f < kStateFields; ++f) {
      header += StateKey(static_cast<StateField>(f), m.units()) + ",";
    }
    header += "phase,";
    if (gerg_) header += "gergRange,";
    header += "error\n";
    out_ << header;
    method_ = thermo::PropertyMethodName(m.method());
  }
  void Row(const StateValues& v) override {
    std::string line = method_ + ",";
    for (double x : v.values) {
      if (!std::isnan(x)) AppendNumber(line, x);
      line += ',';
    }
    if (v.error.empty()) line += StatePhaseName(v.phase);
    line += ',';
    if (gerg_) {
      if (v.range) line += GergRangeName(*v.range);
      line += ',';
    }
    AppendCsvText(line, v.error);
    out_ << line << '\n';
  }

 private:
  static bool IsGerg(const GasStateModel& m) {
    return m.method() == thermo::PropertyMethod::kGerg2008;
  }
  std::ostream& out_;
  bool gerg_;
  std::string method_;
};

class JsonWriter : public StateWriter {
 public:
  JsonWriter(std::ostream& out, const GasStateModel& m) : out_(out), m_(m) {}
  void Row(const StateValues& v) override {
    nlohmann::ordered_json j;
    j["schemaVersion"] = kSchemaVersion;
    j["units"] = UnitSystemName(m_.units());
    j["routine"] = "state";
    j["method"] = thermo::PropertyMethodName(m_.method());
    j["error"] = v.error.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(v.error);
    for (int f = 0; f < kStateFields; ++f) {
      const auto field = static_cast<StateField>(f);
      const double x = v.values[static_cast<std::size_t>(f)];
      const bool inputs = field == StateField::kTemp || field == StateField::kPressure;
      if (!v.error.empty() && !inputs) continue;
      nlohmann::ordered_json& cell = j[StateKey(field, m_.units())];
      if (!std::isnan(x)) cell = x;
    }
    if (v.error.empty()) {
      j["phase"] = StatePhaseName(v.phase);
      if (v.range) j["gergRange"] = GergRangeName(*v.range);
    }
    out_ << (any_ ? ",\n  " : "[\n  ") << j.dump();
    any_ = true;
  }
  void Finish() override { out_ << (any_ ? "\n]\n" : "[]\n"); }

 private:
  std::ostream& out_;
  const GasStateModel& m_;
  bool any_ = false;
};

}  // namespace

CLI::App* AddStateCommand(CLI::App& app, Request& r) {
  CLI::App* state = app.add_subcommand("state", "the properties of a gas at a temperature and a pressure");
  state
      ->add_option("--gas", r.stateGases,
                   "A gas of the composition and its amount, in percent or as a\n"
                   "fraction (the amounts are normalised); given once for each\n"
                   "gas. NAME is the gas database's name in any letter case.")
      ->option_text("NAME=AMOUNT")
      ->allow_extra_args(false)
      ->required();
  state
      ->add_option("--temp", r.stateTemp,
                   "The temperature (F, or C with --units si), or the temperatures\n"
                   "FROM:TO:STEP.")
      ->option_text("T|FROM:TO:STEP")
      ->required();
  state
      ->add_option("--pressure", r.statePressure,
                   "The absolute pressure (psia, or kPa with --units si), or the\n"
                   "pressures FROM:TO:STEP.")
      ->option_text("P|FROM:TO:STEP")
      ->required();
  state
      ->add_option("--method", r.stateMethod,
                   "The equation of state: peng-robinson (the default) or\n"
                   "gerg-2008.")
      ->option_text("METHOD")
      ->check(CLI::IsMember({"peng-robinson", "gerg-2008"}));
  AddFormatOptions(state, r, "state");
  AddGasDatabase(state, r);
  AddUnits(state, r);
  return state;
}

int StateCommand(const Request& r, std::ostream& out, Messages& msg) {
  StateRequest request;
  for (const std::string& g : r.stateGases) request.composition.push_back(ParseGas(g));
  if (!r.stateMethod.empty()) {
    std::string lower = r.stateMethod;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    request.method = *thermo::PropertyMethodNamed(lower);
  }
  request.units = UnitsOf(r);
  const std::vector<double> temps = ParseValues("--temp", r.stateTemp);
  const std::vector<double> pressures = ParseValues("--pressure", r.statePressure);
  if (static_cast<double>(temps.size()) * static_cast<double>(pressures.size()) >
      static_cast<double>(kMaxStates)) {
    throw UsageError("--temp, --pressure: a grid of more than " + std::to_string(kMaxStates) +
                     " states");
  }
  GasDatabase db(r.gasDatabase, &msg.stream());
  std::optional<GasStateModel> model;
  try {
    model.emplace(request, [&db]() -> const GasTable& { return db.Require(); });
  } catch (const InputError& e) {
    if (e.input == "method") {
      throw UsageError("--method " + std::string(thermo::PropertyMethodName(request.method)) +
                       ": " + e.what());
    }
    throw UsageError(std::string("--gas: ") + e.what());
  } catch (const RunTimeError& e) {
    msg.CaseFailed(db.Available() ? "state" : "the gas database", e);
    return msg.Status();
  }
  const GasStateModel& m = *model;
  for (double T : temps) {
    if (const std::string why = m.TempRefusal(T); !why.empty()) {
      throw UsageError("--temp " + r.stateTemp + ": " + why);
    }
  }
  for (double P : pressures) {
    if (const std::string why = m.PressureRefusal(P); !why.empty()) {
      throw UsageError("--pressure " + r.statePressure + ": " + why);
    }
  }
  std::string notices;
  for (const std::string& n : m.notices()) notices += n + '\n';
  msg.Notices("state", notices);

  std::unique_ptr<StateWriter> writer;
  switch (FormatOf(r)) {
    case Format::kCsv:
      writer = std::make_unique<CsvWriter>(out, m);
      break;
    case Format::kJson:
      writer = std::make_unique<JsonWriter>(out, m);
      break;
    case Format::kTable:
      writer = std::make_unique<TableWriter>(out, m.units());
      break;
  }
  // The temperatures outermost, each block computed on every core and written in order.
  const auto nP = static_cast<std::int64_t>(pressures.size());
  const std::int64_t n = static_cast<std::int64_t>(temps.size()) * nP;
  std::int64_t failed = 0;
  std::vector<double> T, P;
  std::vector<std::vector<double>> columns(kStateFields);
  std::vector<std::uint8_t> phase, range;
  const bool gerg = m.method() == thermo::PropertyMethod::kGerg2008;
  for (std::int64_t first = 0; first < n && out; first += kBlockPoints) {
    const std::int64_t count = std::min(kBlockPoints, n - first);
    const auto size = static_cast<std::size_t>(count);
    T.resize(size);
    P.resize(size);
    for (std::int64_t i = 0; i < count; ++i) {
      T[static_cast<std::size_t>(i)] = temps[static_cast<std::size_t>((first + i) / nP)];
      P[static_cast<std::size_t>(i)] = pressures[static_cast<std::size_t>((first + i) % nP)];
    }
    StateArrays a;
    a.n = count;
    a.T = T.data();
    a.P = P.data();
    for (int f = 0; f < kStateFields; ++f) {
      columns[static_cast<std::size_t>(f)].resize(size);
      a.out[static_cast<std::size_t>(f)] = columns[static_cast<std::size_t>(f)].data();
    }
    phase.resize(size);
    a.phase = phase.data();
    if (gerg) {
      range.resize(size);
      a.range = range.data();
    }
    // The errors of the points, which the arrays do not hold, come from the single state
    // of each point that failed.
    const StateRunOutcome outcome = ComputeStates(m, a, UsableCores());
    failed += outcome.failed;
    StateValues v;
    for (std::size_t i = 0; i < size; ++i) {
      for (int f = 0; f < kStateFields; ++f) {
        v.values[static_cast<std::size_t>(f)] = columns[static_cast<std::size_t>(f)][i];
      }
      v.phase = phase[i];
      v.range.reset();
      if (gerg) v.range = static_cast<thermo::GergRange>(range[i]);
      v.error.clear();
      if (v.phase == kStateNoState) v = m.At(T[i], P[i]);
      writer->Row(v);
    }
  }
  writer->Finish();
  out.flush();
  if (failed > 0) {
    msg.Failed("state: the " + std::string(m.ModelName()) + " state failed at " +
               std::to_string(failed) + " of " + std::to_string(n) +
               " points (the rows name the errors)");
  }
  return msg.Status();
}

}  // namespace velox::cli
