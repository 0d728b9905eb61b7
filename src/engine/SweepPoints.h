#pragma once
// The points of a sweep: the design of one case recomputed over a grid of one or two
// numeric inputs of the process screen. What the command line writes row by row and the
// Python module gathers into arrays is computed here, point by point, on any thread.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CaseSettings.h"
#include "engine/RealGas.h"
#include "engine/Steps.h"
#include "engine/UnitSystem.h"
#include "model/CaseRecord.h"
#include "model/RunTimeError.h"

namespace velox {

// A numeric input of the process screen, named as in the case record, with the largest
// value its field takes (the fields take no negative values).
// inletTemp and interstageTemp are the temperatures' names in any units; inletTempF and
// interstageTempF name the same inputs.
struct SweepInput {
  const char* name;  // "outletPressure"
  double CaseRecord::*field;
  double largest;
  const char* key;    // the name of its key and column without the unit: "inletTemp"
  Quantity quantity;  // what it measures; the inlet flow's units are the case's flowUnits
};
const std::vector<SweepInput>& SweepInputs();

// The quantity of an input in a case with the flow units code `flowUnits`.
Quantity SweepQuantity(const SweepInput& input, const std::string& flowUnits);

// The column name of an input, with its unit: "outletPressure_psia", "inletTemp_F",
// "outletPressure_kPa"; the inlet flow is "inletFlow", its units (those of the case's
// flowUnits) in a column inletFlowUnits of their own.
std::string SweepColumnName(const SweepInput& input, UnitSystem u = UnitSystem::kUs);

// One axis of the grid: the values from, from + step, from + 2 step, ... up to `to`
// (reached when the steps divide the range; never passed by more than rounding), in the
// units the axis was given in, each rounded to the most decimals of the three numbers as
// typed (0:0.3:0.1 ends at 0.3 as typed).
struct SweepAxis {
  const SweepInput* input = nullptr;
  double from = 0, to = 0, step = 0;
  std::int64_t count = 0;
  int decimals = -1;  // -1: not rounded (a number written with an exponent)
  UnitSystem units = UnitSystem::kUs;
  double Value(std::int64_t i) const;
};

// One axis as a front end gives it: an input of SweepInputs() by its name, and its range in
// the units of the run.
struct SweepRange {
  std::string name;
  double from = 0, to = 0, step = 0;
  // The decimals the values are rounded to: the most of the three numbers as typed, or
  // DecimalsOfNumbers; -1 for none.
  int decimals = -1;
};

// The most decimals of the shortest forms of the numbers (those that read back as the same
// doubles, as Python's repr writes them): 0.1 has 1, 100 none; -1 when one of them is
// written with an exponent there (below 1e-4 or from 1e16 on).
int DecimalsOfNumbers(std::initializer_list<double> numbers);

// The axis of a range, in the units `u`. Throws InputError naming the input: a name that is
// not one of SweepInputs(); a from or to outside its field's range in the units `u` (the
// inlet flow under SI only below 0: its largest value is checked with the case, SweepPlan);
// a step that is not finite, is 0 (unless from = to) or points away from `to`; more than
// kMaxSweepPoints values.
SweepAxis SweepAxisOf(const SweepRange& range, UnitSystem u);

// The most points a sweep computes.
inline constexpr std::int64_t kMaxSweepPoints = 100'000'000;

// A sweep as the front ends ask for it, checked: its axes, the inputs set for it (--set,
// keyword arguments) and the units of the run. Every check of a sweep's inputs is here; the
// front ends only parse and format. An InputError of the plan says which of the front end's
// inputs it is about in `axis` or `setting`.
class SweepPlan {
 public:
  // Throws InputError: no range or more than two; an axis SweepAxisOf refuses (`axis` its
  // index); two axes of one input, in any of its names (`axis` 1); an input set among the
  // settings that an axis varies, in any of its names (`setting` its index); a grid of more
  // than kMaxSweepPoints points.
  // `realGas`: the real-gas method of every point (RealGasModelFor builds its model).
  SweepPlan(const std::vector<SweepRange>& ranges, std::vector<CaseSetting> settings,
            UnitSystem u, RealGasOptions realGas = {});
  const RealGasOptions& realGas() const { return realGas_; }
  // The one model of the sweep's gas, for every point and thread, when the plan has a
  // real-gas method: built from the case Base gave (its gas step run) and the database's
  // table. Throws InputError "method" for a gas the method cannot take (RealGasModelOf).
  std::optional<RealGasModel> RealGasModelFor(const CaseRecord& base, const GasTable& gas) const;
  const std::vector<SweepAxis>& axes() const { return axes_; }
  std::int64_t count() const { return count_; }
  UnitSystem units() const { return units_; }
  // The case a sweep starts from: `loaded` (a case as read from its file) with the settings
  // applied (ApplyCaseSettings), its gas step run through `steps` (DesignInputSteps), and the
  // process inputs as the settings left them, since each point applies the process screen's
  // rule itself (a 0 becomes the default that goes with that point's other inputs). Throws
  // InputError for an axis of the inlet flow that the field cannot hold in the case's flow
  // units, and the RunTimeError of the gas step.
  CaseRecord Base(CaseRecord loaded, CaseInputs& steps) const;

 private:
  std::vector<SweepAxis> axes_;
  std::vector<CaseSetting> settings_;
  UnitSystem units_;
  std::int64_t count_ = 1;
  RealGasOptions realGas_;
};

// The leaving rule of the process screen: zeros become defaults, F gives R.
using ProcessRule = void (*)(CaseRecord&);

// The numeric inputs of the process screen (those a sweep may vary), copied.
void CopyProcessInputs(const CaseRecord& from, CaseRecord& to);

// The columns of one sweep: the axes (the inlet flow followed by its units) and the
// results, in the units of the output.
struct SweepLayout {
  std::vector<std::string> axisNames;
  std::vector<Quantity> axisQuantities;
  std::string flowUnits;  // the name of the case's flow units, when an axis is the flow
  UnitSystem units = UnitSystem::kUs;
  bool realGas = false;  // the points have real-gas results (RealGasResultKeys)
};
SweepLayout SweepLayoutOf(const CaseRecord& base, const std::vector<SweepAxis>& axes, UnitSystem u);

// The count of result values after the stage count, and their keys in column order: the
// actual inlet flow first.
inline constexpr std::size_t kSweepResultValues = 5;
std::vector<std::string> ResultKeys(UnitSystem u);
// The values of a computed point in the order of ResultKeys, in the units `u`.
std::array<double, kSweepResultValues> ResultValues(const CaseRecord& rec, UnitSystem u);
// "stage2_dischargeTemp_F": the key of a stage's discharge temperature.
std::string DischargeTempKey(int stage, UnitSystem u);
// That temperature of a computed point, in the units `u`.
double DischargeTemp(const CaseRecord& rec, int stage, UnitSystem u);

// The real-gas results of a point, after the program's own, with a real-gas method: the
// totals along the path, then each stage's discharge temperature and head.
inline constexpr std::size_t kRealGasResultValues = 2 + 2 * CaseRecord::kStages;
// "realGas_totalHead_ft", "realGas_totalGasHP_hp", "stage1_realGas_dischargeTemp_F",
// "stage1_realGas_head_ft", ... stage 5.
std::vector<std::string> RealGasResultKeys(UnitSystem u);
// The values of a point in the order of RealGasResultKeys, in the units `u`; NaN where there
// is none (a stage beyond the stage count, a stage whose path failed, a total with such a
// stage).
std::array<double, kRealGasResultValues> RealGasResultValues(const RealGasDesign& d, UnitSystem u);

// The grid of a sweep, the first axis outermost.
class SweepPoints {
 public:
  // `base`: a case whose gas step has been run; `leave`: the process screen's rule.
  // `realGas`: the model every point is also computed on along its path, or none; shared by
  // every thread, read only.
  SweepPoints(const CaseRecord& base, const std::vector<SweepAxis>& axes, ProcessRule leave,
              UnitSystem u, const RealGasModel* realGas = nullptr);
  const RealGasModel* realGas() const { return realGas_; }
  std::int64_t count() const { return outer_ * inner_; }
  const SweepLayout& layout() const { return layout_; }
  // Point `p` computed in the working record `rec` (any contents). The point starts from
  // the case as it stands, sets every input an axis names and the design recomputes every
  // result it reports, so nothing of one point leaks into another, and a point is the same
  // whichever thread computes it (an interstage temperature left at 0 takes each point's
  // inlet temperature, as the process screen's rule gives it). `values` gets the inputs of
  // the axes as the design took them: a 0 as its default (in the units of the output), any
  // other value as the axis gives it. With a real-gas model and `realGas`, the design's
  // stages are computed along its path into `realGas` (its storage kept from point to
  // point). Returns the error of a design that failed.
  std::optional<RunTimeError> Compute(std::int64_t p, CaseRecord& rec, double values[2],
                                      RealGasDesign* realGas = nullptr) const;

 private:
  const CaseRecord& base_;
  const std::vector<SweepAxis>& axes_;
  ProcessRule leave_;
  SweepLayout layout_;
  std::int64_t outer_ = 1, inner_ = 1;
  const RealGasModel* realGas_ = nullptr;
};

}  // namespace velox
