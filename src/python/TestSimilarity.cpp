#include "python/TestSimilarity.h"

#include <string>

#include "python/Routines.h"

namespace py = pybind11;

namespace velox::python {
namespace {

// The argument `name` taken out of `inputs`; None (or missing) gives nothing.
std::optional<py::object> Take(py::kwargs& inputs, const char* name) {
  if (!inputs.contains(name)) return std::nullopt;
  py::object v = inputs[name];
  PyDict_DelItemString(inputs.ptr(), name);
  if (v.is_none()) return std::nullopt;
  return v;
}

std::vector<double> Numbers(const py::object& v, const std::string& name) {
  if (py::isinstance<py::str>(v) || !py::isinstance<py::iterable>(v)) {
    throw py::type_error(name + ": a sequence of numbers, not " +
                         py::str(v.get_type().attr("__name__")).cast<std::string>());
  }
  std::vector<double> numbers;
  for (py::handle item : v) numbers.push_back(InputNumber(item, name));
  return numbers;
}

}  // namespace

std::optional<SimilarityInputs> TakeSimilarityArgs(py::kwargs& inputs, UnitSystem u) {
  const std::optional<py::object> diameter = Take(inputs, "tip_diameter");
  const std::optional<py::object> impellers = Take(inputs, "impellers");
  const std::optional<py::object> width = Take(inputs, "tip_width");
  const std::optional<py::object> viscosity = Take(inputs, "viscosity");
  const std::optional<py::object> roughness = Take(inputs, "roughness");
  const std::optional<py::object> temperatures = Take(inputs, "discharge_temperatures");
  const std::optional<py::object> efficiency = Take(inputs, "test_efficiency");
  const std::optional<py::object> specifiedFlow = Take(inputs, "specified_flow");
  if (!diameter) {
    for (const auto& [given, name] :
         {std::pair{&impellers, "impellers"}, {&width, "tip_width"}, {&viscosity, "viscosity"},
          {&roughness, "roughness"}, {&temperatures, "discharge_temperatures"},
          {&efficiency, "test_efficiency"}, {&specifiedFlow, "specified_flow"}}) {
      if (*given) throw py::value_error(std::string(name) + " needs tip_diameter");
    }
    return std::nullopt;
  }
  SimilarityInputs in;
  in.units = u;
  in.tipDiameter = InputNumber(*diameter, "tip_diameter");
  if (impellers) {
    if (!PyLong_Check(impellers->ptr()) || py::isinstance<py::bool_>(*impellers)) {
      throw py::type_error("impellers: an int");
    }
    in.impellers = impellers->cast<int>();
  }
  if (width) in.tipWidth = InputNumber(*width, "tip_width");
  if (viscosity) {
    const std::vector<double> v = PyNumber_Check(viscosity->ptr()) != 0
                                      ? std::vector<double>{InputNumber(*viscosity, "viscosity")}
                                      : Numbers(*viscosity, "viscosity");
    if (v.empty() || v.size() > 2) {
      throw py::value_error("viscosity: one number, or the design's and the test's");
    }
    in.designViscosity = v.front();
    in.testViscosity = v.back();
  }
  if (roughness) in.roughness = InputNumber(*roughness, "roughness");
  if (temperatures) in.dischargeTemperatures = Numbers(*temperatures, "discharge_temperatures");
  if (efficiency) in.testEfficiency = InputNumber(*efficiency, "test_efficiency");
  if (specifiedFlow) in.specifiedFlow = InputNumber(*specifiedFlow, "specified_flow");
  if (in.dischargeTemperatures.empty() && !in.testEfficiency) {
    throw py::value_error(
        "tip_diameter needs the test efficiency: the measured discharge temperatures "
        "(discharge_temperatures=[T1, T2, ...], one per test point) or test_efficiency=PERCENT");
  }
  // A value given as 0 is refused, not taken for one left out.
  for (const auto& [given, value, name] :
       {std::tuple{width.has_value(), in.tipWidth, "tip width"},
        {roughness.has_value(), in.roughness, "roughness"},
        {specifiedFlow.has_value(), in.specifiedFlow, "specified flow"},
        {viscosity.has_value(), in.designViscosity * in.testViscosity, "viscosity"}}) {
    if (given && value == 0) throw py::value_error(std::string("the ") + name + " is not positive");
  }
  CheckSimilarityInputs(in);  // SimilarityError is a ValueError
  return in;
}

}  // namespace velox::python
