#include "thermo/Gerg2008.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "thermo/Gerg2008Data.h"

namespace velox::thermo {
namespace {

using gerg::kComponents;
using gerg::kR;

constexpr int kMaxD = 10;       // the highest density exponent of any term
constexpr int kMaxTerms = 192;  // more than any mixture's merged residual part holds

// The residual Helmholtz energy and its reduced derivatives: a = α, d1 = δ α_δ,
// d2 = δ² α_δδ, t1 = τ α_τ, t2 = τ² α_ττ, dt = δ τ α_δτ.
struct Residual {
  double a = 0, d1 = 0, d2 = 0, t1 = 0, t2 = 0, dt = 0;
};

// A sum of terms n δ^d τ^t E(δ) with E one of 1, exp(-δ^c) and exp(aδ² + bδ), built once
// with the weights of a mixture (terms of equal exponents merged into one) and evaluated
// for any δ, τ.
class TermSet {
 public:
  void AddPure(double w, std::span<const double> n, std::span<const gerg::PureExponents> e) {
    for (std::size_t k = 0; k < n.size(); ++k) {
      Raw r;
      r.n = w * n[k];
      r.d = e[k].d;
      r.t = e[k].t;
      r.c = e[k].c;
      r.kind = e[k].c == 0 ? kPoly : kPowerExp;
      raw_.push_back(r);
    }
  }
  void AddDeparture(double w, std::span<const gerg::DepartureTerm> terms) {
    for (const gerg::DepartureTerm& dt : terms) {
      Raw r;
      r.d = dt.d;
      r.t = dt.t;
      if (dt.eta == 0 && dt.beta == 0) {
        r.kind = kPoly;
        r.n = w * dt.n;
      } else {
        // -η(δ-ε)² - β(δ-γ) = -η δ² + (2ηε - β) δ + (βγ - ηε²)
        r.kind = kGauss;
        r.ga = -dt.eta;
        r.gb = 2 * dt.eta * dt.epsilon - dt.beta;
        r.n = w * dt.n * std::exp(dt.beta * dt.gamma - dt.eta * dt.epsilon * dt.epsilon);
      }
      raw_.push_back(r);
    }
  }
  // Merges terms of equal exponents and indexes the distinct τ exponents and exponentials.
  void Finish() {
    std::stable_sort(raw_.begin(), raw_.end(), [](const Raw& x, const Raw& y) {
      if (x.kind != y.kind) return x.kind < y.kind;
      if (x.d != y.d) return x.d < y.d;
      if (x.t != y.t) return x.t < y.t;
      if (x.c != y.c) return x.c < y.c;
      if (x.ga != y.ga) return x.ga < y.ga;
      return x.gb < y.gb;
    });
    std::vector<Raw> merged;
    for (const Raw& r : raw_) {
      if (!merged.empty() && Same(merged.back(), r)) {
        merged.back().n += r.n;
      } else {
        merged.push_back(r);
      }
    }
    raw_.clear();
    terms_.clear();
    tExp_.clear();
    gauss_.clear();
    cMask_ = 0;
    nPoly_ = nPowerExp_ = 0;
    for (const Raw& r : merged) {
      if (r.n == 0) continue;
      Term t;
      t.n = r.n;
      t.t = r.t;
      t.d = r.d;
      auto ti = std::find(tExp_.begin(), tExp_.end(), r.t);
      t.ti = static_cast<int>(ti - tExp_.begin());
      if (ti == tExp_.end()) tExp_.push_back(r.t);
      if (r.kind == kPoly) {
        ++nPoly_;
      } else if (r.kind == kPowerExp) {
        ++nPowerExp_;
        t.c = r.c;
        cMask_ |= 1u << r.c;
      } else {
        auto gi = std::find(gauss_.begin(), gauss_.end(), std::pair{r.ga, r.gb});
        t.c = static_cast<int>(gi - gauss_.begin());
        if (gi == gauss_.end()) gauss_.emplace_back(r.ga, r.gb);
      }
      terms_.push_back(t);
    }
    if (terms_.size() > static_cast<std::size_t>(kMaxTerms) || gauss_.size() > 32) {
      throw ThermoError{"GERG-2008: too many residual terms"};
    }
  }

  std::size_t size() const { return terms_.size(); }

  // nt[k] = n_k τ^t_k.
  void TauFactors(double lnTau, double* nt) const {
    std::array<double, kMaxTerms> tp;
    for (std::size_t u = 0; u < tExp_.size(); ++u) {
      tp[u] = tExp_[u] == 0 ? 1.0 : std::exp(tExp_[u] * lnTau);
    }
    for (std::size_t k = 0; k < terms_.size(); ++k) nt[k] = terms_[k].n * tp[terms_[k].ti];
  }

  // The sums at δ with the τ factors of TauFactors; the τ derivatives only when kFull.
  template <bool kFull>
  void Sums(double delta, const double* nt, Residual& r) const {
    std::array<double, kMaxD + 1> dp;
    dp[0] = 1;
    for (int i = 1; i <= kMaxD; ++i) dp[i] = dp[i - 1] * delta;
    std::array<double, 8> ec{};
    for (int c = 1; c < 8; ++c) {
      if (cMask_ & (1u << c)) ec[c] = std::exp(-dp[c]);
    }
    std::array<double, 32> ge;
    const double d2 = delta * delta;
    for (std::size_t u = 0; u < gauss_.size(); ++u) {
      ge[u] = std::exp(gauss_[u].first * d2 + gauss_[u].second * delta);
    }
    double a = 0, s1 = 0, s2 = 0, t1 = 0, t2 = 0, dt = 0;
    std::size_t k = 0;
    for (; k < nPoly_; ++k) {
      const Term& tm = terms_[k];
      const double f = nt[k] * dp[tm.d];
      const double d = tm.d;
      s1 += d * f;
      s2 += d * (d - 1) * f;
      if constexpr (kFull) {
        a += f;
        t1 += tm.t * f;
        t2 += tm.t * (tm.t - 1) * f;
        dt += tm.t * d * f;
      }
    }
    for (; k < nPoly_ + nPowerExp_; ++k) {
      const Term& tm = terms_[k];
      const double f = nt[k] * dp[tm.d] * ec[tm.c];
      const double cdc = tm.c * dp[tm.c];
      const double e1 = tm.d - cdc;
      const double e2 = e1 * (e1 - 1) - tm.c * cdc;
      s1 += e1 * f;
      s2 += e2 * f;
      if constexpr (kFull) {
        a += f;
        t1 += tm.t * f;
        t2 += tm.t * (tm.t - 1) * f;
        dt += tm.t * e1 * f;
      }
    }
    for (; k < terms_.size(); ++k) {
      const Term& tm = terms_[k];
      const double f = nt[k] * dp[tm.d] * ge[tm.c];
      const double ga2 = gauss_[tm.c].first * d2;
      const double e1 = tm.d + 2 * ga2 + gauss_[tm.c].second * delta;
      const double e2 = e1 * e1 - tm.d + 2 * ga2;
      s1 += e1 * f;
      s2 += e2 * f;
      if constexpr (kFull) {
        a += f;
        t1 += tm.t * f;
        t2 += tm.t * (tm.t - 1) * f;
        dt += tm.t * e1 * f;
      }
    }
    r.d1 = s1;
    r.d2 = s2;
    if constexpr (kFull) {
      r.a = a;
      r.t1 = t1;
      r.t2 = t2;
      r.dt = dt;
    }
  }

  // α alone at δ and ln τ (for the composition derivatives).
  double Alpha(double delta, double lnTau) const {
    std::array<double, kMaxTerms> nt;
    TauFactors(lnTau, nt.data());
    Residual r;
    Sums<true>(delta, nt.data(), r);
    return r.a;
  }

 private:
  enum Kind : int { kPoly = 0, kPowerExp = 1, kGauss = 2 };
  struct Raw {
    double n = 0, t = 0, ga = 0, gb = 0;
    int d = 0, c = 0;
    int kind = kPoly;
  };
  struct Term {
    double n = 0, t = 0;
    int d = 0;
    int c = 0;   // power of the exponential, or index of the Gaussian-type exponential
    int ti = 0;  // index of τ^t
  };
  static bool Same(const Raw& x, const Raw& y) {
    return x.kind == y.kind && x.d == y.d && x.t == y.t && x.c == y.c && x.ga == y.ga &&
           x.gb == y.gb;
  }

  std::vector<Raw> raw_;
  std::vector<Term> terms_;
  std::vector<double> tExp_;
  std::vector<std::pair<double, double>> gauss_;
  unsigned cMask_ = 0;
  std::size_t nPoly_ = 0, nPowerExp_ = 0;
};

// One component's ideal part in temperature form, per mole, without ln ρ and ln x.
struct Ideal {
  double x = 0, xlnx = 0;
  double c1 = 0, c2 = 0, c3 = 0;
  int nh = 0;
  std::array<double, 4> n{}, theta{};
  std::array<bool, 4> isSinh{};
};

// The reducing parameters of one pair of the mixture's components, in the mixture's order.
struct PairReducing {
  double bT2 = 1, gT = 0;  // β_T², β_T γ_T Tc,ij
  double bV2 = 1, gV = 0;  // β_v², β_v γ_v v_c,ij
};

// What depends on the composition: the reducing values and the merged residual part.
struct Core {
  double Tr = 0, rhor = 0;
  TermSet residual;
};

// ∂f/∂x_a and ∂f/∂x_b of f = x_a x_b (x_a + x_b) / (β² x_a + x_b).
void PairFactorDerivatives(double xa, double xb, double b2, double& fa, double& fb) {
  const double den = b2 * xa + xb;
  const double s = xa + xb;
  fa = xb * s / den + xa * xb / den - xa * xb * s * b2 / (den * den);
  fb = xa * s / den + xa * xb / den - xa * xb * s / (den * den);
}

}  // namespace

struct Gerg2008::Impl {
  std::vector<int> comp;  // 0-based component numbers of the components present
  std::vector<double> x;
  double molarMass = 0;
  std::vector<Ideal> ideal;
  std::vector<PairReducing> pairs;  // n × n, for a < b
  std::vector<TermSet> pure;        // each component's residual part, weight 1
  struct Dep {
    int a, b;
    double F;
    TermSet terms;
  };
  std::vector<Dep> deps;
  Core core;

  std::size_t N() const { return comp.size(); }
  const PairReducing& Pair(std::size_t a, std::size_t b) const { return pairs[a * N() + b]; }

  void Reducing(const std::vector<double>& y, double& Tr, double& Vr) const {
    Tr = 0;
    Vr = 0;
    const std::size_t n = N();
    for (std::size_t a = 0; a < n; ++a) {
      const gerg::Pure& p = gerg::kPure[comp[a]];
      Tr += y[a] * y[a] * p.Tc;
      Vr += y[a] * y[a] / p.rhoc;
      for (std::size_t b = a + 1; b < n; ++b) {
        const PairReducing& pr = Pair(a, b);
        const double xab = 2 * y[a] * y[b] * (y[a] + y[b]);
        Tr += xab * pr.gT / (pr.bT2 * y[a] + y[b]);
        Vr += xab * pr.gV / (pr.bV2 * y[a] + y[b]);
      }
    }
  }

  Core BuildCore(const std::vector<double>& y) const {
    Core c;
    double Vr = 0;
    Reducing(y, c.Tr, Vr);
    c.rhor = 1 / Vr;
    for (std::size_t a = 0; a < N(); ++a) {
      const gerg::Pure& p = gerg::kPure[comp[a]];
      c.residual.AddPure(y[a], p.coef, p.exponents);
    }
    for (const Dep& d : deps) {
      c.residual.AddDeparture(y[d.a] * y[d.b] * d.F,
                              gerg::kDepartureFunction[DepartureFunctionOf(d)]);
    }
    c.residual.Finish();
    return c;
  }

  int DepartureFunctionOf(const Dep& d) const {
    for (const gerg::Departure& g : gerg::kDeparture) {
      const int i = comp[d.a] + 1, j = comp[d.b] + 1;
      if ((g.i == i && g.j == j) || (g.i == j && g.j == i)) return g.function;
    }
    return 0;
  }

  // The density root at T and P. `liquid` searches from the dense side. Returns false when
  // the search finds no root of that kind.
  static bool Root(const Core& c, const double* nt, double T, double P, bool liquid, double start,
                   double& rho) {
    const double RT = kR * T;
    double lo = 0, hi = std::numeric_limits<double>::infinity();
    double r = start;
    const double lnP = std::log(P);
    for (int it = 0; it < 200; ++it) {
      Residual res;
      c.residual.Sums<false>(r / c.rhor, nt, res);
      const double p = r * RT * (1 + res.d1);
      const double dp = RT * (1 + 2 * res.d1 + res.d2);
      double next;
      if (!std::isfinite(p) || !std::isfinite(dp)) {
        hi = r;
        next = 0.5 * (lo + hi);
      } else if (dp <= 0 || p <= 0) {
        // Mechanically unstable: the vapour root lies below, the liquid root above.
        if (liquid) {
          lo = r;
        } else {
          hi = r;
        }
        next = std::isfinite(hi) ? 0.5 * (lo + hi) : 1.5 * r;
      } else {
        if (p < P) {
          lo = std::max(lo, r);
        } else {
          hi = std::min(hi, r);
        }
        double dl = (lnP - std::log(p)) * p / (r * dp);
        dl = std::clamp(dl, -1.0, 1.0);
        next = r * std::exp(dl);
        if (std::abs(dl) < 1e-10) {
          rho = next;
          return true;
        }
        if (next <= lo || next >= hi) next = std::isfinite(hi) ? 0.5 * (lo + hi) : 1.5 * r;
      }
      if (std::isfinite(hi) && hi - lo <= 1e-14 * hi) return false;
      r = next;
    }
    return false;
  }

  // The density at T and P of a mixture of the core's composition, and whether it is the
  // liquid-like root.
  static double Density(const Core& c, const double* nt, double T, double P, bool& isLiquid) {
    double rv = 0, rl = 0;
    const bool okV = Root(c, nt, T, P, false, P / (kR * T), rv);
    bool okL = false;
    if (!okV || T < 1.1 * c.Tr) okL = Root(c, nt, T, P, true, 3 * c.rhor, rl);
    if (okV && okL && std::abs(rl - rv) > 1e-7 * rv) {
      // Two roots: the one of the lower Gibbs energy (the ideal part's T terms cancel).
      Residual v, l;
      c.residual.Sums<true>(rv / c.rhor, nt, v);
      c.residual.Sums<true>(rl / c.rhor, nt, l);
      const double dg = std::log(rl / rv) + l.a - v.a + l.d1 - v.d1;
      isLiquid = dg < 0;
      return isLiquid ? rl : rv;
    }
    if (okV) {
      isLiquid = T < c.Tr && rv > c.rhor;
      return rv;
    }
    if (okL) {
      isLiquid = T < c.Tr || rl > c.rhor;
      return rl;
    }
    throw ThermoError{"GERG-2008: no density root at this temperature and pressure"};
  }

  // The ideal part: a0 = α0, a1 = τ α0_τ, a2 = τ² α0_ττ.
  void IdealPart(double T, double rho, double& a0, double& a1, double& a2) const {
    const double lnT = std::log(T);
    const double lnRho = std::log(rho > 0 ? rho : 1e-300);
    a0 = lnRho;
    a1 = 0;
    a2 = 0;
    for (const Ideal& id : ideal) {
      double s0 = id.c1 + id.c2 / T - id.c3 * lnT;
      double s1 = id.c3 + id.c2 / T;
      double s2 = -id.c3;
      for (int k = 0; k < id.nh; ++k) {
        const double u = id.theta[k] / T;
        const double e = std::exp(-2 * u);
        if (id.isSinh[k]) {
          // ln sinh u = u + ln(1 - e^-2u) - ln 2
          s0 += id.n[k] * (u + std::log1p(-e) - std::log(2.0));
          s1 += id.n[k] * u * (1 + e) / (1 - e);
          s2 -= id.n[k] * u * u * 4 * e / ((1 - e) * (1 - e));
        } else {
          s0 -= id.n[k] * (u + std::log1p(e) - std::log(2.0));
          s1 -= id.n[k] * u * (1 - e) / (1 + e);
          s2 -= id.n[k] * u * u * 4 * e / ((1 + e) * (1 + e));
        }
      }
      a0 += id.x * s0 + id.xlnx;
      a1 += id.x * s1;
      a2 += id.x * s2;
    }
  }

  GergProperties Properties(double T, double rho, const double* nt) const {
    const Core& c = core;
    Residual r;
    c.residual.Sums<true>(rho / c.rhor, nt, r);
    double a0, a1, a2;
    IdealPart(T, rho, a0, a1, a2);
    GergProperties g;
    const double RT = kR * T;
    g.T = T;
    g.density = rho;
    g.alphaR = r.a;
    g.Z = 1 + r.d1;
    g.P = rho * RT * g.Z;
    g.dPdrho = RT * (1 + 2 * r.d1 + r.d2);
    g.dPdT = rho * kR * (1 + r.d1 - r.dt);
    g.u = RT * (a1 + r.t1);
    g.h = RT * (1 + r.d1 + a1 + r.t1);
    g.s = kR * (a1 + r.t1 - a0 - r.a);
    g.g = RT * (1 + r.d1 + a0 + r.a);
    g.cv = -kR * (a2 + r.t2);
    if (rho > 0) {
      const double dTv = g.dPdT / rho;
      g.cp = g.cv + T * dTv * dTv / g.dPdrho;
      g.jouleThomson = (T / rho * g.dPdT / g.dPdrho - 1) / g.cp / rho;
      g.kT = 1 / (1 - g.P * g.dPdT / (rho * rho * g.dPdrho * g.cp));
    } else {
      g.cp = g.cv + kR;
      g.jouleThomson = 0;
      g.kT = g.cp / g.cv;
    }
    const double w2 = 1000 * g.cp / g.cv * g.dPdrho / molarMass;
    g.w = w2 > 0 ? std::sqrt(w2) : 0;
    g.kv = g.cp / g.cv * g.dPdrho * rho / g.P;
    return g;
  }

  // ln φ of each component of composition y at T and rho, with y's core.
  std::vector<double> LnPhi(const Core& c, const std::vector<double>& y, double T,
                            double rho) const {
    const std::size_t n = N();
    const double tau = c.Tr / T, delta = rho / c.rhor;
    const double lnTau = std::log(tau);
    std::array<double, kMaxTerms> nt;
    c.residual.TauFactors(lnTau, nt.data());
    Residual r;
    c.residual.Sums<true>(delta, nt.data(), r);
    // The reducing functions' composition derivatives.
    std::vector<double> dTr(n, 0), dVr(n, 0), ax(n, 0);
    for (std::size_t a = 0; a < n; ++a) {
      const gerg::Pure& p = gerg::kPure[comp[a]];
      dTr[a] += 2 * y[a] * p.Tc;
      dVr[a] += 2 * y[a] / p.rhoc;
      ax[a] += pure[a].Alpha(delta, lnTau);
      for (std::size_t b = a + 1; b < n; ++b) {
        const PairReducing& pr = Pair(a, b);
        double fa, fb;
        PairFactorDerivatives(y[a], y[b], pr.bT2, fa, fb);
        dTr[a] += 2 * pr.gT * fa;
        dTr[b] += 2 * pr.gT * fb;
        PairFactorDerivatives(y[a], y[b], pr.bV2, fa, fb);
        dVr[a] += 2 * pr.gV * fa;
        dVr[b] += 2 * pr.gV * fb;
      }
    }
    for (const Dep& d : deps) {
      const double aij = d.F * d.terms.Alpha(delta, lnTau);
      ax[d.a] += y[d.b] * aij;
      ax[d.b] += y[d.a] * aij;
    }
    double sT = 0, sV = 0, sA = 0;
    for (std::size_t a = 0; a < n; ++a) {
      sT += y[a] * dTr[a];
      sV += y[a] * dVr[a];
      sA += y[a] * ax[a];
    }
    const double Z = 1 + r.d1;
    std::vector<double> out(n);
    for (std::size_t a = 0; a < n; ++a) {
      const double nTr = dTr[a] - sT;          // n ∂Tr/∂n_a
      const double nRr = -c.rhor * (dVr[a] - sV);  // (1/ρr) n ∂ρr/∂n_a
      const double ndA = r.d1 * (1 - nRr) + r.t1 * nTr / c.Tr + ax[a] - sA;
      out[a] = r.a + ndA - std::log(Z);
    }
    return out;
  }
};

namespace {

double Sum(const GergMixture& x) {
  double s = 0;
  for (const auto& [c, f] : x) s += f;
  return s;
}

}  // namespace

const char* GergName(GergComponent c) {
  const int i = static_cast<int>(c);
  if (i < 1 || i > kComponents) return "";
  return gerg::kPure[i - 1].name;
}

std::optional<GergComponent> GergComponentNamed(std::string_view name) {
  for (int i = 0; i < kComponents; ++i) {
    if (name == gerg::kPure[i].name) return static_cast<GergComponent>(i + 1);
  }
  return std::nullopt;
}

double GergMolarMass(GergComponent c) {
  const int i = static_cast<int>(c);
  if (i < 1 || i > kComponents) return 0;
  return gerg::kPure[i - 1].molarMass;
}

GergRange GergRangeOf(double T, double P) {
  if (T >= 90 && T <= 450 && P > 0 && P <= 35000) return GergRange::kNormal;
  if (T >= 60 && T <= 700 && P > 0 && P <= 70000) return GergRange::kExtended;
  return GergRange::kOutside;
}

std::unique_ptr<Model> MakeGerg2008(const GergMixture& x) { return std::make_unique<Gerg2008>(x); }

Gerg2008::Gerg2008(const GergMixture& mix) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  std::array<double, kComponents> x{};
  for (const auto& [c, f] : mix) {
    const int i = static_cast<int>(c);
    if (i < 1 || i > kComponents) throw ThermoError{"GERG-2008: not a component of the equation"};
    if (!std::isfinite(f) || f < 0) throw ThermoError{"GERG-2008: a mole fraction is negative"};
    x[i - 1] += f;
  }
  const double sum = Sum(mix);
  if (!(sum > 0) || std::abs(sum - 1) > 1e-6) {
    throw ThermoError{"GERG-2008: the mole fractions do not sum to 1"};
  }
  for (int i = 0; i < kComponents; ++i) {
    if (x[i] > 0) {
      m.comp.push_back(i);
      m.x.push_back(sum == 1 ? x[i] : x[i] / sum);
    }
  }
  const std::size_t n = m.comp.size();
  // Ideal parts.
  const double rr = gerg::kRStar / kR;
  const double lnRho0 = std::log(gerg::kP0 / (kR * gerg::kT0));
  for (std::size_t a = 0; a < n; ++a) {
    const gerg::Pure& p = gerg::kPure[m.comp[a]];
    m.molarMass += m.x[a] * p.molarMass;
    Ideal id;
    id.x = m.x[a];
    id.xlnx = m.x[a] * std::log(m.x[a]);
    id.c1 = rr * p.a1 - lnRho0;
    id.c2 = rr * (p.a2 + gerg::kT0) - gerg::kT0;
    id.c3 = rr * p.n3;
    for (int k = 0; k < 4; ++k) {
      if (p.theta[k] > 0) {
        id.n[id.nh] = rr * p.n[k];
        id.theta[id.nh] = p.theta[k];
        id.isSinh[id.nh] = k % 2 == 0;
        ++id.nh;
      }
    }
    m.ideal.push_back(id);
    TermSet ts;
    ts.AddPure(1, p.coef, p.exponents);
    ts.Finish();
    m.pure.push_back(std::move(ts));
  }
  // Reducing parameters of each pair.
  m.pairs.assign(n * n, PairReducing{});
  for (const gerg::Binary& b : gerg::kBinary) {
    const auto ia = std::find(m.comp.begin(), m.comp.end(), b.i - 1);
    const auto ib = std::find(m.comp.begin(), m.comp.end(), b.j - 1);
    if (ia == m.comp.end() || ib == m.comp.end()) continue;
    std::size_t a = static_cast<std::size_t>(ia - m.comp.begin());
    std::size_t c = static_cast<std::size_t>(ib - m.comp.begin());
    double bT = b.betaT, bV = b.betaV;
    if (a > c) {
      std::swap(a, c);
      bT = 1 / bT;
      bV = 1 / bV;
    }
    const gerg::Pure& pa = gerg::kPure[m.comp[a]];
    const gerg::Pure& pc = gerg::kPure[m.comp[c]];
    PairReducing& pr = m.pairs[a * n + c];
    pr.bT2 = bT * bT;
    pr.bV2 = bV * bV;
    pr.gT = bT * b.gammaT * std::sqrt(pa.Tc * pc.Tc);
    const double v = std::cbrt(1 / pa.rhoc) + std::cbrt(1 / pc.rhoc);
    pr.gV = bV * b.gammaV * v * v * v / 8;
  }
  // Departure functions of the pairs present.
  for (const gerg::Departure& d : gerg::kDeparture) {
    const auto ia = std::find(m.comp.begin(), m.comp.end(), d.i - 1);
    const auto ib = std::find(m.comp.begin(), m.comp.end(), d.j - 1);
    if (ia == m.comp.end() || ib == m.comp.end()) continue;
    Impl::Dep dep;
    dep.a = static_cast<int>(ia - m.comp.begin());
    dep.b = static_cast<int>(ib - m.comp.begin());
    dep.F = d.F;
    dep.terms.AddDeparture(1, gerg::kDepartureFunction[d.function]);
    dep.terms.Finish();
    m.deps.push_back(std::move(dep));
  }
  m.core = m.BuildCore(m.x);
}

Gerg2008::~Gerg2008() = default;

double Gerg2008::MolarMass() const { return impl_->molarMass; }

std::vector<GergComponent> Gerg2008::Components() const {
  std::vector<GergComponent> out;
  for (int i : impl_->comp) out.push_back(static_cast<GergComponent>(i + 1));
  return out;
}

GergProperties Gerg2008::AtTRho(double T, double rho) const {
  if (!(T > 0) || !(rho >= 0)) throw ThermoError{"GERG-2008: temperature or density not positive"};
  std::array<double, kMaxTerms> nt;
  impl_->core.residual.TauFactors(std::log(impl_->core.Tr / T), nt.data());
  return impl_->Properties(T, rho, nt.data());
}

double Gerg2008::Density(double T, double P) const {
  if (!(T > 0) || !(P > 0)) throw ThermoError{"GERG-2008: temperature or pressure not positive"};
  std::array<double, kMaxTerms> nt;
  impl_->core.residual.TauFactors(std::log(impl_->core.Tr / T), nt.data());
  bool liquid = false;
  return Impl::Density(impl_->core, nt.data(), T, P, liquid);
}

State Gerg2008::AtTP(double T, double P) const {
  if (!(T > 0) || !(P > 0)) throw ThermoError{"GERG-2008: temperature or pressure not positive"};
  const Impl& m = *impl_;
  std::array<double, kMaxTerms> nt;
  m.core.residual.TauFactors(std::log(m.core.Tr / T), nt.data());
  bool liquid = false;
  const double rho = Impl::Density(m.core, nt.data(), T, P, liquid);
  const GergProperties g = m.Properties(T, rho, nt.data());
  State s;
  s.T = T;
  s.P = g.P;
  s.density = rho;
  s.Z = g.Z;
  s.molarMass = m.molarMass;
  s.h = g.h;
  s.s = g.s;
  s.cp = g.cp;
  s.cv = g.cv;
  s.kv = g.kv;
  s.kT = g.kT;
  s.w = g.w;
  s.phase = liquid ? Phase::kLiquid : Phase::kVapour;
  return s;
}

std::vector<double> Gerg2008::LnFugacityCoefficients(double T, double rho) const {
  if (!(T > 0) || !(rho > 0)) throw ThermoError{"GERG-2008: temperature or density not positive"};
  return impl_->LnPhi(impl_->core, impl_->x, T, rho);
}

double Gerg2008::DewPointPressure(double T) const {
  if (!(T > 0)) throw ThermoError{"GERG-2008: temperature not positive"};
  const Impl& m = *impl_;
  const std::size_t n = m.N();
  const std::vector<double>& z = m.x;
  // Start: Wilson's K values, K = (Pc/P) exp(5.373 (1 + ω)(1 - Tc/T)).
  std::vector<double> y(n);
  double inv = 0;
  for (std::size_t a = 0; a < n; ++a) {
    const gerg::Pure& p = gerg::kPure[m.comp[a]];
    const double pw = p.Pc * std::exp(5.373 * (1 + p.omega) * (1 - p.Tc / T));
    y[a] = z[a] / pw;
    inv += y[a];
  }
  double P = 1 / inv;
  for (double& v : y) v /= inv;
  std::array<double, kMaxTerms> ntV, ntL;
  for (int it = 0; it < 500; ++it) {
    if (!(P > 0) || P > 1e6) return 0;
    m.core.residual.TauFactors(std::log(m.core.Tr / T), ntV.data());
    double rv = 0, rl = 0;
    if (!Impl::Root(m.core, ntV.data(), T, P, false, P / (kR * T), rv)) {
      P *= 0.7;  // no vapour of the mixture at this pressure: lower it
      continue;
    }
    const Core liq = m.BuildCore(y);
    liq.residual.TauFactors(std::log(liq.Tr / T), ntL.data());
    if (!Impl::Root(liq, ntL.data(), T, P, true, 3 * liq.rhor, rl)) return 0;
    if (std::abs(rl - rv) < 1e-3 * rv) return 0;  // the trivial solution: no dew point
    const std::vector<double> fv = m.LnPhi(m.core, z, T, rv);
    const std::vector<double> fl = m.LnPhi(liq, y, T, rl);
    double S = 0;
    std::vector<double> yn(n);
    for (std::size_t a = 0; a < n; ++a) {
      yn[a] = z[a] * std::exp(fv[a] - fl[a]);
      S += yn[a];
    }
    double change = 0;
    for (std::size_t a = 0; a < n; ++a) {
      yn[a] /= S;
      change = std::max(change, std::abs(yn[a] - y[a]));
    }
    y = yn;
    P /= S;
    if (std::abs(S - 1) < 1e-11 && change < 1e-11) return P;
  }
  return 0;
}

}  // namespace velox::thermo
