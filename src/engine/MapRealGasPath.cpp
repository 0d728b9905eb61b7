#include "engine/MapRealGasPath.h"

#include <string>

#include "calc/CompressionPath.h"

namespace velox {
namespace {

class RealGasPath final : public CompressionPathFn {
 public:
  RealGasPath(const thermo::Model& model, RealGasPathKind kind) : model_(model), kind_(kind) {}

  PathEnd Compress(const SuctionState& suction, double P2, double etaP) const override {
    const PathInputs in{suction.T, suction.P, P2, etaP, 0};
    try {
      if (kind_ == RealGasPathKind::kMultistep) {
        const MultistepResult r = MultistepPath(model_, in);
        return {P2, r.head, r.discharge.T};
      }
      const SchultzResult r = SchultzPath(model_, in);
      return {P2, r.head, r.discharge.T};
    } catch (const PathError& e) {
      throw MapError{std::string(model_.Name()) + ": " + e.what()};
    } catch (const thermo::ThermoError& e) {
      throw MapError{std::string(model_.Name()) + ": " + e.what};
    }
  }

 private:
  const thermo::Model& model_;
  RealGasPathKind kind_;
};

}  // namespace

std::unique_ptr<CompressionPathFn> MakeRealGasPath(const thermo::Model& model,
                                                   RealGasPathKind kind) {
  return std::make_unique<RealGasPath>(model, kind);
}

}  // namespace velox
