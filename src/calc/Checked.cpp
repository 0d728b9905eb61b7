#include "calc/Checked.h"

#include "model/RunTimeError.h"

namespace velox {

void RaiseCalcError(int type, std::uint32_t place) { throw RunTimeError(type, place); }

}  // namespace velox
