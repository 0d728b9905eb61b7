#include "engine/ResultsJson.h"

namespace velox {
namespace {

using Json = nlohmann::ordered_json;

Json ProjectJson(const ProjectTexts& p) {
  return Json{{"company", p.company},
              {"engineer", p.engineer},
              {"projectTitle", p.projectTitle},
              {"compressorTitle", p.compressorTitle},
              {"gasMixtureTitle", p.gasMixtureTitle},
              {"caseDate", p.isoDate.empty() ? Json(nullptr) : Json(p.isoDate)},
              {"caseDateText", p.caseDate}};
}

// The first keys of every object: the schema version and the units.
Json Header(UnitSystem u) {
  return Json{{"schemaVersion", kSchemaVersion}, {"units", UnitSystemName(u)}};
}

Json ValueJson(const NumberField& f, UnitSystem u) {
  if (!f.value) return nullptr;
  return ToUnits(f.quantity, u, *f.value);
}

void AddFields(Json& j, const std::vector<NumberField>& fields, UnitSystem u) {
  for (const NumberField& f : fields) j[KeyOf(f.name, f.quantity, u)] = ValueJson(f, u);
}

Json RealGasJson(const RealGasDesign& d, UnitSystem u) {
  Json j{{"properties", thermo::PropertyMethodName(d.method)},
         {"path", PathMethodName(d.path)},
         {"model", d.modelName},
         {"estimatedGases", d.estimated}};
  AddFields(j, RealGasTotals(d), u);
  return j;
}

Json RealGasStageJson(const RealGasStage& s, double programHead_ft, UnitSystem u) {
  Json j = Json::object();
  j["suctionPhase"] = s.ok() ? Json(thermo::PhaseName(s.result.suction.phase)) : Json(nullptr);
  j["dischargePhase"] =
      s.ok() ? Json(thermo::PhaseName(s.result.discharge.phase)) : Json(nullptr);
  AddFields(j, RealGasStageFields(s, programHead_ft), u);
  j["error"] = s.ok() ? Json(nullptr) : Json(s.error);
  return j;
}

}  // namespace

const char* CurveRoutineName(CurveKind kind) {
  return kind == CurveKind::kTest ? "test" : "performance";
}

const char* OtherColumn(CurveKind kind) {
  return kind == CurveKind::kTest ? "test" : "actual";
}

std::vector<NumberField> PointFields(const CurvePoint& p) {
  std::vector<NumberField> f = {{"flow", Quantity::kInletFlow, p.flow_ICFM},
                                {"fanLawFlow", Quantity::kInletFlow, p.fanLawFlow_ICFM}};
  f.insert(f.end(), p.values.begin(), p.values.end());
  return f;
}

Json WarningsJson(const std::vector<CheckWarning>& warnings, UnitSystem u) {
  Json list = Json::array();
  for (const CheckWarning& w : warnings) {
    list.push_back(
        Json{{"code", CheckCodeName(w.code)},
             {"stage", w.stage > 0 ? Json(w.stage) : Json(nullptr)},
             {"place", w.place != StagePlace::kNone ? Json(PlaceName(w.place)) : Json(nullptr)},
             {"point", w.point > 0 ? Json(w.point) : Json(nullptr)},
             {"message", WarningText(w, u)}});
  }
  return list;
}

Json DesignResultJson(const std::string& file, const DesignResult& r, UnitSystem u) {
  Json j = Header(u);
  j["routine"] = "design";
  j["file"] = file;
  j["project"] = ProjectJson(r.project);
  Json inputs = Json::object();
  AddFields(inputs, {r.inputs[0], r.inputs[1]}, u);
  inputs["inletFlow"] = ToUnits(r.inletFlowQuantity, u, r.inletFlow);
  inputs["inletFlowUnits"] = FlowUnitsName(r.inletFlowQuantity, u);
  AddFields(inputs, {r.inputs.begin() + 2, r.inputs.end()}, u);
  inputs["stageChoice"] = r.stageChoice == 0 ? Json("auto") : Json(r.stageChoice);
  inputs["gasDataMode"] = r.gasDataMode.empty() ? Json(nullptr) : Json(r.gasDataMode);
  j["inputs"] = inputs;
  Json gas = Json::object();
  AddFields(gas, r.gas, u);
  j["gas"] = gas;
  Json results = Json::object();
  results["stageCount"] = r.stageCount;
  AddFields(results, DesignTotals(r), u);
  j["results"] = results;
  if (r.realGas) j["realGas"] = RealGasJson(*r.realGas, u);
  Json stages = Json::array();
  for (const StageResult& s : r.stages) {
    Json st;
    st["stage"] = s.stage;
    AddFields(st, StageFields(s), u);
    if (r.realGas) {
      const auto i = static_cast<std::size_t>(s.stage - 1);
      st["realGas"] = i < r.realGas->stages.size()
                          ? RealGasStageJson(r.realGas->stages[i], s.head_ft, u)
                          : Json(nullptr);
    }
    stages.push_back(st);
  }
  j["stages"] = stages;
  j["warnings"] = WarningsJson(r.warnings, u);
  return j;
}

Json CurveResultJson(const std::string& file, const CurveResult& r, CurveKind kind, UnitSystem u) {
  Json j = Header(u);
  j["routine"] = CurveRoutineName(kind);
  j["file"] = file;
  j["project"] = ProjectJson(r.project);
  Json design = Json::object();
  Json other = Json::object();
  for (const ConditionPair& c : r.conditions) {
    const std::string key = KeyOf(c.name, c.quantity, u);
    design[key] = ToUnits(c.quantity, u, c.design);
    other[key] = ToUnits(c.quantity, u, c.actual);
  }
  j["conditions"] = Json{{"design", design}, {OtherColumn(kind), other}};
  j["pointCount"] = r.pointCount;
  Json points = Json::array();
  for (const CurvePoint& p : r.points) {
    Json pt;
    pt["point"] = p.point;
    AddFields(pt, PointFields(p), u);
    points.push_back(pt);
  }
  j["points"] = points;
  j["warnings"] = WarningsJson(r.warnings, u);
  return j;
}

}  // namespace velox
