#include "cli/TestSimilarityOutput.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CaseRun.h"
#include "cli/Errors.h"
#include "cli/InputText.h"
#include "cli/Output.h"
#include "engine/ResultsJson.h"
#include "engine/RoutineRun.h"

namespace velox::cli {

using Json = nlohmann::ordered_json;

void AddSimilarityOptions(CLI::App* cmd, SimilarityOptions& o) {
  CLI::Option* diameter =
      cmd->add_option("--tip-diameter", o.tipDiameter,
                      "Judge the test by ASME PTC 10-1997 (Type 2) on a machine of this\n"
                      "first-impeller tip diameter (in, or mm with --units si): the\n"
                      "similarity of each test point to the specified operation and\n"
                      "its results converted to the design conditions. Needs the test\n"
                      "efficiency: --discharge-temperature or --test-efficiency.")
          ->option_text("D");
  cmd->add_option("--impellers", o.impellers,
                  "Impellers of that diameter in the section (default 1).")
      ->option_text("N")
      ->needs(diameter);
  cmd->add_option("--tip-width", o.tipWidth,
                  "The first impeller's tip (exit) width (in, or mm): with\n"
                  "--viscosity it gives the machine Reynolds number, its check and\n"
                  "the Reynolds correction of the efficiency.")
      ->option_text("B")
      ->needs(diameter);
  cmd->add_option("--viscosity", o.viscosity,
                  "The gas viscosity at the design suction and at the test suction\n"
                  "(cP, or mPa s); one value for both.")
      ->option_text("MU[,MU_TEST]")
      ->delimiter(',')
      ->expected(1, 2)
      ->needs(diameter);
  cmd->add_option("--roughness", o.roughness,
                  "The surface roughness of the flow passages (microinch, or um);\n"
                  "default the code's reference, 125 microinches.")
      ->option_text("E")
      ->needs(diameter);
  CLI::Option* temperatures =
      cmd->add_option("--discharge-temperature", o.dischargeTemperatures,
                      "The measured discharge temperature of each test point, in the\n"
                      "order of the points (F, or C): the test efficiency they give.")
          ->option_text("T1,T2,...")
          ->delimiter(',')
          ->needs(diameter);
  cmd->add_option("--test-efficiency", o.testEfficiency,
                  "Without measured discharge temperatures: the polytropic\n"
                  "efficiency of every test point (%).")
      ->option_text("PERCENT")
      ->needs(diameter)
      ->excludes(temperatures);
  cmd->add_option("--specified-flow", o.specifiedFlow,
                  "The inlet flow of the specified operating point at the design\n"
                  "conditions and speed (ICFM, or m3/h): the flow coefficient of\n"
                  "each test point is judged against it; without it that check is\n"
                  "not asked.")
      ->option_text("Q")
      ->needs(diameter);
}

SimilarityInputs SimilarityInputsOf(const SimilarityOptions& o, UnitSystem u) {
  SimilarityInputs in;
  in.units = u;
  in.tipDiameter = o.tipDiameter.value_or(0);
  in.impellers = o.impellers.value_or(1);
  in.tipWidth = o.tipWidth.value_or(0);
  if (!o.viscosity.empty()) {
    in.designViscosity = o.viscosity.front();
    in.testViscosity = o.viscosity.back();
  }
  in.roughness = o.roughness.value_or(0);
  in.dischargeTemperatures = o.dischargeTemperatures;
  in.testEfficiency = o.testEfficiency;
  in.specifiedFlow = o.specifiedFlow.value_or(0);
  // Values given as 0 are not left out: they are refused.
  if (o.tipWidth && *o.tipWidth == 0)
    throw UsageError("--tip-width 0: the tip width is not positive");
  for (double v : o.viscosity) {
    if (v == 0) throw UsageError("--viscosity 0: the viscosity is not positive");
  }
  if (o.roughness && *o.roughness == 0) {
    throw UsageError("--roughness 0: the roughness is not positive");
  }
  if (o.specifiedFlow && *o.specifiedFlow == 0) {
    throw UsageError("--specified-flow 0: the specified flow is not positive");
  }
  if (o.dischargeTemperatures.empty() && !o.testEfficiency) {
    throw UsageError(
        "--tip-diameter needs the test efficiency: the measured discharge "
        "temperatures (--discharge-temperature T1,T2,..., one per test point) or "
        "--test-efficiency PERCENT");
  }
  try {
    CheckSimilarityInputs(in);
  } catch (const SimilarityError& e) {
    throw UsageError(std::string("the similarity judgement: ") + e.what());
  }
  return in;
}

namespace {

// The records of a CSV text, each without its line end; a line end between double quotes
// belongs to its field.
std::vector<std::string> CsvRecords(const std::string& text) {
  std::vector<std::string> records;
  std::string record;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == '\n' && !quoted) {
      records.push_back(record);
      record.clear();
      continue;
    }
    record += c;
  }
  if (!record.empty()) records.push_back(record);
  return records;
}

// One object of a JSON array at a time, as the other commands write them.
class JsonObjects {
 public:
  explicit JsonObjects(std::ostream& out) : out_(out) {}
  void Add(const Json& j) {
    const std::string text = j.dump(2, ' ', false, Json::error_handler_t::replace);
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

class SimilarityWriter {
 public:
  SimilarityWriter(Format format, std::ostream& out, UnitSystem u)
      : format_(format), out_(out), u_(u), json_(out) {
    // The table starts with the first case done, as without the judgement.
    if (format_ == Format::kCsv) {
      curve_ = MakeCurveWriter(format_, CurveKind::kTest, csv_, u_);
      const std::vector<std::string> header = CsvRecords(Take());
      out_ << (header.empty() ? std::string() : header.front()) << SimilarityCsvNames(u_) << '\n';
    }
  }

  void Add(const std::string& file, const CurveResult& curve, const SimilarityResult& s) {
    switch (format_) {
      case Format::kTable: {
        if (!curve_) curve_ = MakeCurveWriter(format_, CurveKind::kTest, out_, u_);
        curve_->Add(file, curve);
        blocks_.push_back("");
        blocks_.push_back(VisibleText(file) + ":");
        for (const std::string& line : SimilarityTableLines(s, u_)) {
          blocks_.push_back(line.empty() ? line : "  " + line);
        }
        break;
      }
      case Format::kCsv: {
        curve_->Add(file, curve);
        const std::vector<std::string> rows = CsvRecords(Take());
        for (std::size_t i = 0; i < rows.size(); ++i) {
          const int point =
              i < curve.points.size() ? curve.points[i].point : 0;  // no point: empty fields
          out_ << rows[i] << SimilarityCsvFields(s, point, u_) << '\n';
        }
        break;
      }
      case Format::kJson: {
        Json j = CurveResultJson(file, curve, CurveKind::kTest, u_);
        j["similarity"] = SimilarityJson(s, u_);
        json_.Add(j);
        break;
      }
    }
  }

  void Finish() {
    if (format_ == Format::kJson) {
      json_.Finish();
      return;
    }
    if (curve_) curve_->Finish();
    for (const std::string& line : blocks_) out_ << line << '\n';
    out_.flush();
  }

 private:
  std::string Take() {
    std::string text = csv_.str();
    csv_.str(std::string());
    return text;
  }

  Format format_;
  std::ostream& out_;
  UnitSystem u_;
  std::ostringstream csv_;
  std::unique_ptr<CurveWriter> curve_;
  JsonObjects json_;
  std::vector<std::string> blocks_;
};

}  // namespace

int TestSimilarityCommand(const Request& r, std::ostream& out, Messages& msg) {
  const UnitSystem u = UnitsOf(r);
  const SimilarityInputs inputs = SimilarityInputsOf(r.similarity, u);
  GasDatabase db(r.gasDatabase, &msg.stream());
  SimilarityWriter writer(FormatOf(r), out, u);
  ForEachCaseFile(r, msg, [&](const std::string& file) {
    const RoutineRun run =
        RunRoutine(Routine::kTestingPerformance, ReadCase(file, db), db, r.settings);
    const SimilarityResult similarity = JudgeTestRun(run.rec, inputs);
    if (r.save) SaveCaseTo(file, run, db);
    const CurveResult& result = *run.curve;
    writer.Add(file, result, similarity);
    if (FormatOf(r) == Format::kTable) msg.Notices(file, WarningLines(result.warnings, u));
  });
  writer.Finish();
  return msg.Status();
}

}  // namespace velox::cli
