#pragma once
// Off-design performance: converts a compressor's curve (discharge pressure against inlet
// volume flow) from one column of operating conditions to the other, keeping each point's
// flow and polytropic head, the head scaled by the square of the speed ratio when the speeds
// differ.
#include <cstdint>

#include "model/CaseRecord.h"
#include "model/Checked.h"
#include "model/FaultPlace.h"
#include "model/Units.h"

namespace velox {

// Faults raise RunTimeError at the conversion steps kPlacePerfExponentRatio (6301) to
// kPlacePerfSpeedPressure (6310) of model/FaultPlace.h.

// The polytropic efficiency the conversion takes for both columns.
inline constexpr double kConversionEff = 0.77;

// The two columns of operating conditions: design (designInletP ... designSpeed) and actual,
// which holds the test conditions in the testing routine.
enum class Column { kDesign, kActual };

// Sets curvePointCount to 10 minus the number of points whose designCurve flow and pressure
// (kCurveFlow, kCurvePressure) are both 0, and for points 1 to curvePointCount writes the
// discharge pressure at the `to` conditions (kCurveConvertedPressure); when the speeds differ
// also the head at the `from` conditions (kCurveHead) and the head at the `to` conditions
// (kCurveConvertedHead). Flow and pressure, the heads at equal speeds, and points above the
// count are left as they are. A k of either column at or below 1 raises kErrInputOutOfRange
// (CheckSpecificHeatRatio) before anything is written. A fault (a zero divisor, a real power
// of a negative base) raises its run-time error where it happens; when the speeds differ and
// a point with a flow but no discharge pressure leaves a negative base, the error (type 5,
// at kPlaceInputCurvePoint: the user's input) names the point in its detail.
void PerformanceCalc(CaseRecord& rec, Column from, Column to);

// The formulas of the conversion.
//
// Units: pressures absolute [psia], temperatures [F] (made absolute with 460 in the
// formulas), head [ft] (ft lbf/lb), speed [rpm]; molecular weight, k, compressibility,
// ratios and the exponent ratio m have none. The gas constant is 1545 / MW
// [ft lbf/(lb R)] and the polytropic efficiency 0.77 on both sides.
//
// Each formula is pure: its result depends on its arguments alone. One that can fault takes
// `at`, the fault place of the step it is used for, and raises there as the checked
// arithmetic of model/Checked.h does: a division by zero (a k of 1, a molecular weight,
// compressibility, pressure, speed or absolute temperature of 0), an overflow or a real
// power of a negative base. The operations are taken in the order the formula is written,
// so the results are those of the written expression, bit for bit.
//
// The examples are the worked conversion: design 14.69 psia, 60 F, MW 17.34, k 1.31, Z 1,
// 6000 rpm; actual 12 psia, 90 F, MW 19, k 1.28, Z 0.98 at 6000 rpm (or the design
// conditions at 6600 rpm); the point (10000 ICFM, 40 psia).
namespace performance {

// One column of operating conditions.
struct Conditions {
  double p;   // inlet pressure [psia]
  double t;   // inlet temperature [F]
  double mw;  // molecular weight
  double k;   // ratio of specific heats
  double z;   // compressibility
  double n;   // speed [rpm]
};

// The exponent ratio of the conversion, m = (k - 1) / (0.77 k).
//   k ratio of specific heats
// Example: ExponentRatio(1.31) = 0.307326 (design); ExponentRatio(1.28) = 0.284091.
inline double ExponentRatio(double k, FaultPlace at) {
  return (At(at, k) - 1.0) / (kConversionEff * k);
}

// The rise of a point's pressure ratio raised to m, (Pd / P)^m - 1: the polytropic head is
// proportional to it.
//   pd discharge pressure [psia], p inlet pressure [psia], m exponent ratio
// Example: RatioRise(40, 14.69, 0.307326) = 0.360500.
inline double RatioRise(double pd, double p, double m, FaultPlace at) {
  return Pow(At(at, pd) / p, m) - 1.0;
}

// The factor that carries the equal head from one set of conditions to another,
// F = (Zf / Zt) (MWt / MWf) ((Tf + 460) / (Tt + 460)) (kf / (kf - 1)) ((kt - 1) / kt), so that
// the to-side rise is F times the from-side one.
//   from, to the two columns of conditions
// Example: HeadFactor(design, actual) = 0.977185.
inline double HeadFactor(const Conditions& from, const Conditions& to, FaultPlace at) {
  // The head factors of the two conditions against each other, one ratio at a time.
  const double zRatio = At(at, from.z) / to.z;
  const double mwRatio = At(at, to.mw) / from.mw;
  const double tRatio = At(at, from.t + kRankineOffsetCurves) / (to.t + kRankineOffsetCurves);
  const double kFrom = At(at, from.k) / (from.k - 1);
  const double kTo = (At(at, to.k) - 1.0) / to.k;
  return At(at, zRatio) * mwRatio * tRatio * kFrom * kTo;
}

// The exponent that turns a rise back into a pressure ratio, 0.77 k / (k - 1) = 1 / m.
//   k ratio of specific heats
// Example: PressureExponent(1.28) = 3.52000 (actual).
inline double PressureExponent(double k, FaultPlace at) {
  return At(at, kConversionEff) * k / (k - 1);
}

// Discharge pressure at equal head, Pd_t = P_t (1 + F rise)^exponent [psia].
//   p to-side inlet pressure [psia], factor F, rise the from-side rise, exponent
//   0.77 k_t / (k_t - 1)
// Example: EqualHeadPressure(12, 0.977185, 0.360500, 3.52) = 34.716 psia.
inline double EqualHeadPressure(double p, double factor, double rise, double exponent,
                                FaultPlace at) {
  return p * Pow(At(at, 1 + factor * rise), exponent);
}

// Polytropic head of a curve point, H = (1545 / MW) Z (T + 460) / m ((Pd / P)^m - 1) [ft].
//   c the conditions of the point, m their exponent ratio, pd discharge pressure [psia]
// Example: PointHead(design, 0.307326, 40) = 54348.6 ft.
inline double PointHead(const Conditions& c, double m, double pd, FaultPlace at) {
  const double headPerRise =
      (At(at, kGasLawConstant) / c.mw) * c.z * (c.t + kRankineOffsetCurves) / m;
  const double rise = RatioRise(pd, c.p, m, at);
  return At(at, headPerRise) * rise;
}

// The fan law, H_t = (N_t / N_f)^2 H_f [ft].
//   nt, nf speeds [rpm], head at nf [ft]
// Example: FanLawHead(6600, 6000, 54348.65) = 65761.87 ft.
inline double FanLawHead(double nt, double nf, double head, FaultPlace at) {
  return Pow(At(at, nt) / nf, 2) * head;
}

// The pressure ratio raised to m that gives a head, (Pd / P)^m = 1 + MW H m / (1545 Z (T + 460)).
//   c the conditions [psia, F], head [ft], m their exponent ratio
// Example: RatioPowerOfHead(design, 65761.87, 0.307326) = 1.436205.
inline double RatioPowerOfHead(const Conditions& c, double head, double m, FaultPlace at) {
  return 1.0 + At(at, c.mw) * head * m / (kGasLawConstant * c.z * (c.t + kRankineOffsetCurves));
}

// Discharge pressure of a pressure ratio raised to m, Pd = P ((Pd / P)^m)^(1 / m) [psia].
//   p inlet pressure [psia], ratioPower (Pd / P)^m, m exponent ratio
// Example: PressureOfRatioPower(14.69, 1.436205, 0.307326) = 47.707 psia.
inline double PressureOfRatioPower(double p, double ratioPower, double m, FaultPlace at) {
  return p * Pow(At(at, ratioPower), 1.0 / At(at, m));
}

}  // namespace performance

}  // namespace velox
