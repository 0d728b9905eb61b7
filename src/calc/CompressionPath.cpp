#include "calc/CompressionPath.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace velox {
namespace {

using thermo::Model;
using thermo::State;

// Newton steps below these fractions of T are applied to the last state by its derivatives
// (the error left is of the order of the step squared) instead of asking the model again:
// for the two solves of a Schultz point, where each state saved is a tenth of its cost, and
// for each step of the multistep path, whose extrapolation in N wants smaller errors.
constexpr double kSchultzShiftTol = 1e-4;
constexpr double kPathShiftTol = 1e-6;
constexpr int kMaxNewton = 60;
// The largest Newton step, as a fraction of T.
constexpr double kMaxStep = 0.2;

std::string Num(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", x);
  return buf;
}

std::string At(double T, double P) {
  return " at " + Num(T) + " K and " + Num(P) + " kPa";
}

bool Finite(const State& st) {
  for (double x :
       {st.T, st.P, st.density, st.Z, st.molarMass, st.h, st.s, st.cp, st.cv, st.kv, st.kT, st.w}) {
    if (!std::isfinite(x)) return false;
  }
  return st.density > 0 && st.cp > 0 && st.molarMass > 0;
}

// The model's state at (T, P), counted; a refusal or an unusable state is a PathError that
// says what the path was looking for.
State Eval(const Model& model, double T, double P, int& calls, const char* what) {
  ++calls;
  State st;
  try {
    st = model.AtTP(T, P);
  } catch (const thermo::ThermoError& e) {
    throw PathError(std::string(what) + At(T, P) + ": " + e.what);
  }
  if (!Finite(st)) {
    throw PathError(std::string(what) + At(T, P) + ": " + model.Name() +
                    " gave a state that is not finite or has a density or cp that is not positive");
  }
  return st;
}

// P v [J/mol] of a state.
double Pv(const State& st) {
  return st.P / st.density;
}

// 1 + X, the relative expansion (T/v)(dv/dT)_P.
double OnePlusX(const State& st) {
  const double zr = Pv(st) / st.T;
  return st.cp * (st.kT - 1) / (st.kT * zr);
}

// A first estimate, or the fallback where a model's exponents make it no usable number.
double Guess(double x, double fallback) {
  return std::isfinite(x) && x > 0 ? x : fallback;
}

// A solved temperature: the root lies at st.T + dT.
struct Near {
  State st;
  double dT = 0;
};

// Newton's method on T at pressure P from the guess T0. `step(state)` gives the Newton step
// in T from a state; iterates are kept inside (lo, hi). Ends when the step is at most relTol T.
template <class Step>
Near SolveT(const Model& model, double P, double T0, double relTol, double lo, double hi,
            int& calls, const char* what, Step&& step) {
  double T = T0;
  for (int it = 0; it < kMaxNewton; ++it) {
    State st = Eval(model, T, P, calls, what);
    double d = step(st);
    if (!std::isfinite(d)) {
      throw PathError(std::string(what) + At(T, P) + ": the Newton step is not finite");
    }
    if (std::fabs(d) <= relTol * T) return {st, d};
    if (std::fabs(d) > kMaxStep * T) d = std::copysign(kMaxStep * T, d);
    double next = T + d;
    if (next <= lo) next = 0.5 * (T + lo);
    if (next >= hi) next = 0.5 * (T + hi);
    T = next;
  }
  throw PathError(std::string(what) + " at " + Num(P) + " kPa did not converge in " +
                  std::to_string(kMaxNewton) + " iterations (last " + Num(T) + " K)");
}

// The state moved by dT at its pressure, to first order in dT: T, h, s, density and Z; the
// other properties stay those of st.
State Shift(const State& st, double dT) {
  if (dT == 0) return st;
  State out = st;
  const double r = dT / st.T;
  out.T = st.T + dT;
  out.h = st.h + st.cp * dT;
  out.s = st.s + st.cp * std::log1p(r);
  const double vRatio = 1 + OnePlusX(st) * r;
  out.density = st.density / vRatio;
  out.Z = st.Z * vRatio / (1 + r);
  return out;
}

[[noreturn]] void NotFinite(const char* what) {
  throw PathError(std::string("the ") + what + " is not a finite number");
}

double CheckedValue(double x, const char* what) {
  if (!std::isfinite(x)) NotFinite(what);
  return x;
}

void CheckInputs(const PathInputs& in) {
  auto positive = [](double x, const char* what, const char* unit) {
    if (!(std::isfinite(x) && x > 0)) {
      throw PathError(std::string("the ") + what + " must be a positive number of " + unit + " (" +
                      Num(x) + ")");
    }
  };
  positive(in.suctionT, "suction temperature", "kelvins");
  positive(in.suctionP, "suction pressure", "kPa");
  positive(in.dischargeP, "discharge pressure", "kPa");
  if (!(std::isfinite(in.etaP) && in.etaP > 0 && in.etaP <= 1)) {
    throw PathError("the polytropic efficiency must be above 0 and at most 1 (" + Num(in.etaP) +
                    ")");
  }
  if (!(std::isfinite(in.massFlow) && in.massFlow >= 0)) {
    throw PathError("the mass flow must be a number of kg/s of at least 0 (" + Num(in.massFlow) +
                    ")");
  }
}

// Per mole to per kilogram.
double PerKg(double perMol, const State& st) {
  return perMol / (st.molarMass * 1e-3);
}

// The local polytropic volume exponent of a state, 1 / (Y - m (1 + X)) with Schultz's
// m = (ZR/cp)(1/etaP + X): the limit of n as P2 approaches P1.
double LocalExponent(const State& st, double etaP) {
  const SchultzFunctions xy = SchultzFunctionsOf(st);
  const double m = Pv(st) / st.T / st.cp * (1 / etaP + xy.X);
  return 1 / (xy.Y - m * (1 + xy.X));
}

// The results every path shares, from the end states and the head [J/mol].
void Finish(PathResult& r, const PathInputs& in, double headPerMol) {
  const double a = std::log(in.dischargeP / in.suctionP);
  r.n = CheckedValue(a / std::log(r.discharge.density / r.suction.density), "polytropic exponent");
  r.head = CheckedValue(PerKg(headPerMol, r.suction), "polytropic head");
  r.enthalpyRise = CheckedValue(PerKg(r.discharge.h - r.suction.h, r.suction), "enthalpy rise");
  r.gasPower = CheckedValue(in.massFlow * r.enthalpyRise, "gas power");
}

// No pressure change: no head, the discharge is the suction state and n is its limit.
template <class Result>
Result NoCompression(const State& st1, const PathInputs& in, int calls) {
  Result r;
  r.suction = r.discharge = st1;
  r.n = CheckedValue(LocalExponent(st1, in.etaP), "polytropic exponent");
  r.stateCalls = calls;
  return r;
}

}  // namespace

SchultzFunctions SchultzFunctionsOf(const State& st) {
  SchultzFunctions xy;
  const double onePlusX = OnePlusX(st);
  xy.X = onePlusX - 1;
  xy.Y = 1 / st.kv + onePlusX * (st.kT - 1) / st.kT;
  if (!std::isfinite(xy.X) || !std::isfinite(xy.Y)) {
    throw PathError("the compressibility functions X and Y" + At(st.T, st.P) +
                    " are not finite (kv " + Num(st.kv) + ", kT " + Num(st.kT) + ")");
  }
  return xy;
}

SchultzFunctions SchultzFunctionsByDifferences(const Model& model, double T, double P,
                                               double relStep) {
  int calls = 0;
  const char* what = "the compressibility functions";
  const double v = 1 / Eval(model, T, P, calls, what).density;
  const double dT = relStep * T, dP = relStep * P;
  const double vTp = 1 / Eval(model, T + dT, P, calls, what).density;
  const double vTm = 1 / Eval(model, T - dT, P, calls, what).density;
  const double vPp = 1 / Eval(model, T, P + dP, calls, what).density;
  const double vPm = 1 / Eval(model, T, P - dP, calls, what).density;
  SchultzFunctions xy;
  xy.X = CheckedValue(T / v * (vTp - vTm) / (2 * dT) - 1, "compressibility function X");
  xy.Y = CheckedValue(-P / v * (vPp - vPm) / (2 * dP), "compressibility function Y");
  return xy;
}

State StateAtPH(const Model& model, double P, double h, double Tguess, double relTol) {
  int calls = 0;
  return SolveT(model, P, Tguess, relTol, 0, HUGE_VAL, calls, "the state of a given enthalpy",
                [h](const State& st) { return (h - st.h) / st.cp; })
      .st;
}

State StateAtPS(const Model& model, double P, double s, double Tguess, double relTol) {
  int calls = 0;
  return SolveT(model, P, Tguess, relTol, 0, HUGE_VAL, calls, "the state of a given entropy",
                [s](const State& st) { return st.T * std::expm1((s - st.s) / st.cp); })
      .st;
}

double MixtureK(const State& st) {
  return st.kv;
}

SchultzResult SchultzPath(const Model& model, const PathInputs& in) {
  CheckInputs(in);
  int calls = 0;
  const State st1 = Eval(model, in.suctionT, in.suctionP, calls, "the suction state");
  const SchultzFunctions xy1 = SchultzFunctionsOf(st1);
  if (in.dischargeP == in.suctionP) {
    SchultzResult r = NoCompression<SchultzResult>(st1, in, calls);
    r.isentropicDischarge = st1;
    r.ns = st1.kv;
    r.atSuction = r.atDischarge = xy1;
    return r;
  }
  const double P1 = in.suctionP, P2 = in.dischargeP, eta = in.etaP;
  const double a = std::log(P2 / P1);
  const double v1 = 1 / st1.density;

  // The isentropic discharge, from the suction's temperature exponent (kT - 1)/kT.
  const double T2sGuess = Guess(st1.T * std::exp((st1.kT - 1) / st1.kT * a), st1.T);
  const Near ns2 = SolveT(
      model, P2, T2sGuess, kSchultzShiftTol, 0, HUGE_VAL, calls, "the isentropic discharge state",
      [s1 = st1.s](const State& st) { return st.T * std::expm1((s1 - st.s) / st.cp); });
  const State st2s = Shift(ns2.st, ns2.dT);
  const SchultzFunctions xy2s = SchultzFunctionsOf(st2s);
  const double v2s = 1 / st2s.density;
  const double bs = std::log(v1 / v2s);
  const double f = (st2s.h - st1.h) / (a / (a - bs) * (P2 * v2s - P1 * v1));

  // The actual discharge: h(T2) - h1 = f n/(n-1) (P2 v2 - P1 v1) / etaP. The first estimate
  // scales the isentropic temperature rise by Schultz's exponents (1/etaP + X)/(1 + X) at the
  // mean X; iterates stay beyond half the isentropic rise, away from the isothermal point
  // where n/(n-1) has its pole.
  const double xMean = 0.5 * (xy1.X + xy2s.X);
  const double T2Guess =
      Guess(st1.T * std::exp(std::log(st2s.T / st1.T) * (1 / eta + xMean) / (1 + xMean)), st2s.T);
  double lo = 0, hi = HUGE_VAL;
  if (st2s.T > st1.T) lo = st1.T + 0.5 * (st2s.T - st1.T);
  if (st2s.T < st1.T) hi = st1.T - 0.5 * (st1.T - st2s.T);
  const double fe = f / eta;
  const Near n2 = SolveT(model, P2, T2Guess, kSchultzShiftTol, lo, hi, calls, "the discharge state",
                         [&](const State& st) {
                           const double v = 1 / st.density;
                           const double b = std::log(v1 / v);
                           const double q = a / (a - b);  // n/(n-1)
                           const double work = P2 * v - P1 * v1;
                           const double g = st.h - st1.h - fe * q * work;
                           const double rel = OnePlusX(st) / st.T;  // (1/v)(dv/dT)_P
                           const double dq = -q / (a - b) * rel;    // dq/dT, as db/dT = -rel
                           double slope = st.cp - fe * (dq * work + q * P2 * v * rel);
                           if (!(std::isfinite(slope) && slope > 0)) slope = st.cp;
                           return -g / slope;
                         });

  SchultzResult r;
  r.suction = st1;
  r.discharge = Shift(n2.st, n2.dT);
  r.isentropicDischarge = st2s;
  r.atSuction = xy1;
  r.atDischarge = SchultzFunctionsOf(r.discharge);
  const double v2 = 1 / r.discharge.density;
  const double b = std::log(v1 / v2);
  r.f = CheckedValue(f, "polytropic work factor");
  r.ns = CheckedValue(a / bs, "isentropic exponent");
  r.isentropicHead = CheckedValue(PerKg(st2s.h - st1.h, st1), "isentropic head");
  r.stateCalls = calls;
  Finish(r, in, f * a / (a - b) * (P2 * v2 - P1 * v1));
  return r;
}

MultistepResult MultistepPath(const Model& model, const PathInputs& in,
                              const MultistepOptions& opt) {
  CheckInputs(in);
  int calls = 0;
  const State st1 = Eval(model, in.suctionT, in.suctionP, calls, "the suction state");
  if (in.dischargeP == in.suctionP) return NoCompression<MultistepResult>(st1, in, calls);
  const double P1 = in.suctionP, eta = in.etaP;
  const double a = std::log(in.dischargeP / P1);

  // The path in N steps of equal ln P: the head [J/mol] and the end state's temperature.
  auto integrate = [&](int N, double& endT) {
    const double du = a / N;
    const double c = du / (2 * eta);
    State st = st1;
    double head = 0, ratio = 0;
    for (int i = 1; i <= N; ++i) {
      const double P = i == N ? in.dischargeP : P1 * std::exp(a * i / N);
      // The first estimate repeats the last step's temperature ratio; the first step takes
      // Schultz's temperature exponent at the suction.
      if (i == 1) {
        ratio = Guess(std::exp(Pv(st) / st.T / st.cp * (1 / eta + OnePlusX(st) - 1) * du), 1);
      }
      const double h0 = st.h, g0 = Pv(st);
      const Near nx = SolveT(model, P, st.T * ratio, kPathShiftTol, 0, HUGE_VAL, calls,
                             "a state of the path", [&](const State& s) {
                               const double g = Pv(s);
                               const double res = s.h - h0 - c * (g0 + g);
                               double slope = s.cp - c * g * OnePlusX(s) / s.T;
                               if (!(std::isfinite(slope) && slope > 0)) slope = s.cp;
                               return -res / slope;
                             });
      const State next = Shift(nx.st, nx.dT);
      ratio = next.T / st.T;
      head += c * eta * (g0 + Pv(next));
      st = next;
    }
    endT = st.T;
    return head;
  };

  std::vector<double> prev, cur;
  double best = 0, endT = st1.T;
  int N = 1;
  bool done = false;
  for (int k = 0; N <= opt.maxSteps; ++k, N *= 2) {
    cur.assign(k + 1, 0);
    cur[0] = integrate(N, endT);
    double four = 1;
    for (int j = 1; j <= k; ++j) {
      four *= 4;
      cur[j] = cur[j - 1] + (cur[j - 1] - prev[j - 1]) / (four - 1);
    }
    const double est = opt.extrapolate ? cur[k] : cur[0];
    if (!std::isfinite(est)) NotFinite("head of the multistep path");
    if (k >= 2 && std::fabs(est - best) <= opt.tolerance * std::fabs(est)) {
      best = est;
      done = true;
      break;
    }
    best = est;
    prev.swap(cur);
  }
  if (!done) {
    throw PathError("the multistep path did not converge to " + Num(opt.tolerance) + " in " +
                    std::to_string(opt.maxSteps) + " steps");
  }

  MultistepResult r;
  r.suction = st1;
  r.steps = N;
  r.discharge = SolveT(model, in.dischargeP, endT, 1e-10, 0, HUGE_VAL, calls, "the discharge state",
                       [h = st1.h + best / eta](const State& s) { return (h - s.h) / s.cp; })
                    .st;
  r.stateCalls = calls;
  Finish(r, in, best);
  return r;
}

}  // namespace velox
