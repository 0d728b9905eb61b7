#pragma once
// A field test judged as ASME PTC 10-1997 judges a Type 2 test (calc/Ptc10.h), from a case
// taken through Testing Performance and the machine's geometry.
//
// Each test point is one operation of the machine: the case's test conditions (the test
// column of the operating conditions: inlet pressure, temperature, molecular weight, k,
// average Z for suction and discharge, speed), the point's inlet volume flow as the routine
// converted it (ICFM at the test inlet) and its discharge pressure (psig + 14.69), and its
// discharge temperature. The code's test efficiency is the one the measured discharge
// temperature gives; test data that hold no temperatures give their efficiency instead, one
// for every point, and the discharge temperature follows from it on the ideal-gas path of
// the test k. Neither given is refused: no efficiency of the test would be the test's.
//
// The specified operation of a point is the design column of the operating conditions at
// the design speed and the test's flow coefficient, with the discharge the test gives there
// (its head coefficient and efficiency carried over, the efficiency Reynolds-corrected where
// both machine Reynolds numbers are known): that is how a test point is carried to the
// specified conditions, and the volume ratio, Mach and Reynolds checks compare the test's
// groups with those of the point so carried. The flow coefficient check compares the
// test's flow coefficient with the specified operating point's (its given inlet flow at the
// design speed); without that flow it is not asked.
//
// The gas is that of the case's operating conditions (ideal gas with the average Z of each
// column, the speed of sound sqrt(k Z R T / M)). Geometry is given in the units of the run:
// US inches, centipoise and microinches; SI millimetres, mPa s and micrometres.
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/Ptc10.h"
#include "engine/Results.h"
#include "engine/UnitSystem.h"
#include "model/CaseRecord.h"

namespace velox {

// What a similarity judgement cannot be made from: a value missing or out of range, a test
// point the code's groups cannot be formed for. The text says what and where ("point 2:
// ...") in words a front end prints as they stand.
class SimilarityError : public std::invalid_argument {
 public:
  explicit SimilarityError(const std::string& what) : std::invalid_argument(what) {}
};

// The machine and the test data beyond the case, every number in the units of `units`.
struct SimilarityInputs {
  UnitSystem units = UnitSystem::kUs;
  double tipDiameter = 0;  // the first impeller's tip diameter [in | mm]
  int impellers = 1;       // impellers of that diameter in the section
  // The first impeller's tip (exit) width [in | mm]; with the viscosities it gives the
  // machine Reynolds number. 0: not given.
  double tipWidth = 0;
  // The dynamic viscosity of the gas at the design and at the test suction [cP | mPa s];
  // 0: not given.
  double designViscosity = 0, testViscosity = 0;
  // The surface roughness of the flow passages [microinch | micrometre]; 0: the code's
  // reference, 125 microinches.
  double roughness = 0;
  // The measured discharge temperature of each test point [F | C], in the order of the
  // points; or else
  std::vector<double> dischargeTemperatures;
  // the polytropic efficiency of every test point [%].
  std::optional<double> testEfficiency;
  // The inlet volume flow of the specified operating point at the design conditions and the
  // design speed [ICFM | m3/h]: the flow coefficient of each test point is judged against
  // the specified point's. 0: not given, and that check is not asked.
  double specifiedFlow = 0;
};

// Where the test efficiency came from.
enum class EfficiencySource { kDischargeTemperatures, kGiven };
// "discharge temperatures" or "given".
const char* EfficiencySourceName(EfficiencySource s);

// One test point judged.
struct SimilarityPoint {
  int point = 0;
  ptc10::Judgement judgement;  // SI, as calc/Ptc10.h gives it
  // The operations' discharge states in SI [kPa, K], which the code's groups do not hold.
  double testDischargePressure = 0, testDischargeTemperature = 0;
  double specifiedDischargePressure = 0, specifiedDischargeTemperature = 0;
};

struct SimilarityResult {
  SimilarityInputs inputs;  // as given
  ptc10::Machine machine;   // SI
  EfficiencySource source = EfficiencySource::kDischargeTemperatures;
  std::vector<SimilarityPoint> points;
  // Every point passed each check that could be made (ptc10::Similarity::Passes).
  bool Passes() const;
};

// Throws SimilarityError for inputs that cannot be judged with, before anything is
// computed: a tip diameter, width, viscosity or roughness that is not a positive finite
// number (the width also below the diameter); no impeller; a tip width without the
// viscosities or these without it; a roughness without both; a test efficiency outside
// (0, 100]; both or neither of the discharge temperatures and the efficiency; a specified
// flow that is given and not a positive finite number.
void CheckSimilarityInputs(const SimilarityInputs& in);

// The judgement of every test point of a case taken through Testing Performance (the record
// of its run). Throws SimilarityError as CheckSimilarityInputs does, for a count of
// discharge temperatures unlike the count of test points, and for a point the groups cannot
// be formed for (named, with what is at fault).
SimilarityResult JudgeTestRun(const CaseRecord& rec, const SimilarityInputs& in);

// The similarity block of the output schema (definitions similarityUs and similaritySi):
// the edition, the machine, the efficiency's source, whether the test passed, and per point
// the test and specified groups, the four checks with their limits and verdicts, and the
// results converted to the specified conditions.
nlohmann::ordered_json SimilarityJson(const SimilarityResult& r, UnitSystem u);

// The same as text, one line each (at most 100 characters): the heading, the checks of each
// point (test, specified, measure, limits, verdict) and the converted results.
std::vector<std::string> SimilarityTableLines(const SimilarityResult& r, UnitSystem u);

// The CSV columns of a test point's judgement after the curve's: their names, and the
// values of point `point` (1-based; a point not judged gives empty fields), each field led
// by its comma.
std::string SimilarityCsvNames(UnitSystem u);
std::string SimilarityCsvFields(const SimilarityResult& r, int point, UnitSystem u);

}  // namespace velox
