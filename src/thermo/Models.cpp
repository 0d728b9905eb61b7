#include "thermo/Models.h"

#include <cmath>
#include <string>

#include "thermo/Gerg2008.h"
#include "thermo/PengRobinson.h"

namespace velox::thermo {
namespace {

std::unique_ptr<Model> MakeGergOf(const Mixture& mix, std::span<const ComponentData> added) {
  GergMixture x;
  double sum = 0;
  for (const Part& p : ExpandAir(mix)) {
    if (!(std::isfinite(p.x) && p.x >= 0)) {
      throw ThermoError{p.name + ": a mole fraction that is negative or not a number"};
    }
    if (p.x == 0) continue;
    for (const ComponentData& a : added) {
      if (a.name == p.name) throw ThermoError{p.name + " has no GERG-2008 component"};
    }
    const ComponentData* c = FindComponent(p.name);
    if (c == nullptr) throw ThermoError{p.name + ": no data of this gas"};
    if (c->gergIndex == 0) throw ThermoError{p.name + " has no GERG-2008 component"};
    x.emplace_back(static_cast<GergComponent>(c->gergIndex), p.x);
    sum += p.x;
  }
  if (!(sum > 0)) throw ThermoError{"a mixture of no positive fraction"};
  for (auto& part : x) part.second /= sum;
  return MakeGerg2008(x);
}

}  // namespace

const char* PropertyMethodName(PropertyMethod m) {
  return m == PropertyMethod::kGerg2008 ? "gerg-2008" : "peng-robinson";
}

std::optional<PropertyMethod> PropertyMethodNamed(std::string_view name) {
  if (name == "peng-robinson") return PropertyMethod::kPengRobinson;
  if (name == "gerg-2008") return PropertyMethod::kGerg2008;
  return std::nullopt;
}

std::unique_ptr<Model> MakeModel(PropertyMethod method, const Mixture& mix,
                                 std::span<const ComponentData> added) {
  if (method == PropertyMethod::kGerg2008) return MakeGergOf(mix, added);
  return MakePengRobinson(mix, added);
}

}  // namespace velox::thermo
