#include "calc/InputChecks.h"

#include <sstream>
#include <string>

#include "model/RunTimeError.h"

namespace velox {
namespace {

const char* SpecificHeatRatioName(FaultPlace place) {
  switch (place) {
    case kPlaceInputDesignK:
      return "the design conditions' k";
    case kPlaceInputActualK:
      return "the actual (test) conditions' k";
    default:
      return "the gas's specific heat ratio k";
  }
}

}  // namespace

void RaiseSpecificHeatRatio(double k, FaultPlace place) {
  std::ostringstream detail;
  detail << SpecificHeatRatioName(place) << " is " << k << "; k must be above 1";
  throw RunTimeError(kErrInputOutOfRange, place, detail.str());
}

}  // namespace velox
