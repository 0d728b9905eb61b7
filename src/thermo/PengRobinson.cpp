#include "thermo/PengRobinson.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace velox::thermo {

namespace {

// Binary interaction parameters k_ij of the Peng-Robinson equation with van der Waals mixing,
// from the Peng-Robinson tables of H. Knapp, R. Doring, L. Oellrich, U. Plocker,
// J. M. Prausnitz, "Vapor-Liquid Equilibria for Mixtures of Low Boiling Substances", DECHEMA
// Chemistry Data Series, Vol. VI, Frankfurt 1982, as the ChemSep databank (H. A. Kooijman,
// R. Taylor, ChemSep, its Peng-Robinson interaction parameter file) reproduces them, each
// with the page of that volume it comes from (the number after each row). Every pair of the
// component table that the databank holds is here, as printed there; pairs it does not hold
// (methane with hydrogen sulfide and every pair with water but carbon dioxide and hydrogen
// sulfide among them) and pairs it gives as 0 are 0.
struct KijRow {
  const char* a;
  const char* b;
  double kij;
};
constexpr KijRow kKij[] = {
    {"METHANE", "ETHANE", -0.0059},             // p. 390
    {"METHANE", "PROPANE", 0.0119},             // p. 413
    {"METHANE", "I-BUTANE", 0.0256},            // p. 419
    {"METHANE", "N-BUTANE", 0.0185},            // p. 425
    {"METHANE", "I-PENTANE", -0.0056},          // p. 436
    {"METHANE", "N-PENTANE", 0.0230},           // p. 438
    {"METHANE", "N-HEXANE", 0.0400},            // p. 453
    {"METHANE", "N-HEPTANE", 0.0300},           // p. 471
    {"METHANE", "N-OCTANE", 0.0496},            // p. 477
    {"METHANE", "N-NONANE", 0.0474},            // p. 481
    {"METHANE", "N-DECANE", 0.0411},            // p. 486
    {"METHANE", "ETHYLENE", 0.0244},            // p. 383
    {"METHANE", "PROPYLENE", 0.0330},           // p. 412
    {"METHANE", "NITROGEN", 0.0289},            // p. 285
    {"METHANE", "CARBON DIOXIDE", 0.0978},      // p. 399
    {"METHANE", "HYDROGEN", -0.0044},           // p. 225
    {"METHANE", "CARBON MONOXIDE", 0.0300},     // p. 353
    {"METHANE", "ARGON", 0.0152},               // p. 364
    {"ETHANE", "PROPANE", 0.0011},              // p. 539
    {"ETHANE", "I-BUTANE", -0.0067},            // p. 542
    {"ETHANE", "N-BUTANE", 0.0089},             // p. 544
    {"ETHANE", "N-PENTANE", 0.0078},            // p. 550
    {"ETHANE", "N-HEXANE", -0.0400},            // p. 557
    {"ETHANE", "N-HEPTANE", 0.0033},            // p. 568
    {"ETHANE", "N-OCTANE", 0.0185},             // p. 570
    {"ETHANE", "N-DECANE", 0.0144},             // p. 572
    {"ETHANE", "ETHYLENE", 0.0078},             // p. 507
    {"ETHANE", "PROPYLENE", 0.0089},            // p. 537
    {"ETHANE", "NITROGEN", 0.0533},             // p. 302
    {"ETHANE", "CARBON DIOXIDE", 0.1300},       // p. 527
    {"ETHANE", "H2 SULFIDE", 0.0952},           // p. 535
    {"ETHANE", "HYDROGEN", -0.0781},            // p. 235
    {"ETHANE", "CARBON MONOXIDE", -0.0226},     // p. 354
    {"PROPANE", "I-BUTANE", -0.0078},           // p. 663
    {"PROPANE", "N-BUTANE", 0.0033},            // p. 666
    {"PROPANE", "I-PENTANE", 0.0111},           // p. 668
    {"PROPANE", "N-PENTANE", 0.0267},           // p. 671
    {"PROPANE", "N-HEXANE", 0.0007},            // p. 674
    {"PROPANE", "N-HEPTANE", 0.0056},           // p. 681
    {"PROPANE", "PROPYLENE", 0.0078},           // p. 656
    {"PROPANE", "NITROGEN", 0.0878},            // p. 322
    {"PROPANE", "CARBON DIOXIDE", 0.1315},      // p. 589
    {"PROPANE", "H2 SULFIDE", 0.0878},          // p. 644
    {"PROPANE", "HYDROGEN", -0.1311},           // p. 245
    {"PROPANE", "CARBON MONOXIDE", 0.0259},     // p. 358
    {"I-BUTANE", "N-BUTANE", -0.0004},          // p. 694
    {"I-BUTANE", "PROPYLENE", -0.0144},         // p. 660
    {"I-BUTANE", "NITROGEN", 0.1033},           // p. 330
    {"I-BUTANE", "CARBON DIOXIDE", 0.1300},     // p. 601
    {"I-BUTANE", "H2 SULFIDE", 0.0474},         // p. 645
    {"N-BUTANE", "N-PENTANE", 0.0174},          // p. 704
    {"N-BUTANE", "N-HEXANE", -0.0056},          // p. 706
    {"N-BUTANE", "N-HEPTANE", 0.0033},          // p. 707
    {"N-BUTANE", "N-OCTANE", 0.0074},           // p. 708
    {"N-BUTANE", "N-DECANE", 0.0078},           // p. 710
    {"N-BUTANE", "ETHYLENE", 0.0922},           // p. 518
    {"N-BUTANE", "NITROGEN", 0.0711},           // p. 333
    {"N-BUTANE", "CARBON DIOXIDE", 0.1352},     // p. 607
    {"N-BUTANE", "HYDROGEN", -0.3970},          // p. 247
    {"I-PENTANE", "NITROGEN", 0.0922},          // p. 336
    {"I-PENTANE", "CARBON DIOXIDE", 0.1219},    // p. 612
    {"N-PENTANE", "N-HEPTANE", 0.0074},         // p. 720
    {"N-PENTANE", "NITROGEN", 0.1000},          // p. 338
    {"N-PENTANE", "CARBON DIOXIDE", 0.1252},    // p. 617
    {"N-PENTANE", "H2 SULFIDE", 0.0630},        // p. 647
    {"N-HEXANE", "N-HEPTANE", -0.0078},         // p. 745
    {"N-HEXANE", "NITROGEN", 0.1496},           // p. 341
    {"N-HEXANE", "CARBON DIOXIDE", 0.1100},     // p. 625
    {"N-HEXANE", "HYDROGEN", -0.0300},          // p. 250
    {"N-HEPTANE", "NITROGEN", 0.1441},          // p. 344
    {"N-HEPTANE", "CARBON DIOXIDE", 0.1000},    // p. 631
    {"N-HEPTANE", "HYDROGEN", -0.1167},         // p. 253
    {"ETHYLENE", "N-HEPTANE", 0.0144},          // p. 522
    {"ETHYLENE", "N-DECANE", 0.0253},           // p. 524
    {"ETHYLENE", "NITROGEN", 0.0856},           // p. 298
    {"ETHYLENE", "CARBON DIOXIDE", 0.0541},     // p. 516
    {"ETHYLENE", "HYDROGEN", 0.0633},           // p. 229
    {"PROPYLENE", "NITROGEN", 0.0900},          // p. 320
    {"PROPYLENE", "CARBON DIOXIDE", 0.0933},    // p. 587
    {"PROPYLENE", "HYDROGEN", -0.1037},         // p. 244
    {"NITROGEN", "OXYGEN", -0.0159},            // p. 277
    {"NITROGEN", "CARBON DIOXIDE", -0.0122},    // p. 312
    {"NITROGEN", "H2 SULFIDE", 0.1652},         // p. 318
    {"NITROGEN", "HYDROGEN", 0.0711},           // p. 210
    {"NITROGEN", "CARBON MONOXIDE", 0.0300},    // p. 267
    {"NITROGEN", "ARGON", -0.0004},             // p. 271
    {"NITROGEN", "N-OCTANE", -0.4000},          // p. 347
    {"NITROGEN", "N-DECANE", 0.1122},           // p. 349
    {"OXYGEN", "ARGON", 0.0089},                // p. 362
    {"CARBON DIOXIDE", "H2 SULFIDE", 0.0967},   // p. 583
    {"CARBON DIOXIDE", "HYDROGEN", -0.1622},    // p. 242
    {"CARBON DIOXIDE", "WATER VAPOR", 0.0952},  // p. 635
    {"CARBON DIOXIDE", "N-DECANE", 0.1141},     // p. 638
    {"H2 SULFIDE", "CARBON MONOXIDE", 0.0544},  // p. 356
    {"H2 SULFIDE", "WATER VAPOR", 0.0394},      // p. 648
    {"H2 SULFIDE", "N-DECANE", 0.0333},         // p. 652
    {"HYDROGEN", "CARBON MONOXIDE", 0.0919},    // p. 215
    {"CARBON MONOXIDE", "HELIUM", 0.5463},      // p. 203
};

constexpr double kR = kMolarGasConstant;  // J/(mol K), also kPa dm3/(mol K)
constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kD1 = 1 + kSqrt2;
constexpr double kD2 = 1 - kSqrt2;
// The constants of the equation from its critical conditions, where the cubic in Z is
// (Z - Z_c)^3 (the paper rounds them to 0.45724 and 0.07780); the critical volume is
// Z_c / Omega_b co-volumes.
constexpr double kOmegaA = 0.4572355289213821;
constexpr double kOmegaB = 0.07779607390388846;
constexpr double kZc = 0.3074013086987038;
constexpr double kVcOverB = kZc / kOmegaB;
// The largest number of components of one model (stack arrays of the state's work).
constexpr int kMax = 48;
using Vec = std::array<double, kMax>;

// The roots Z > B of Z^3 + p2 Z^2 + p1 Z + p0 = 0, ascending; returns their count.
int CubicRoots(double p2, double p1, double p0, double B, double* z) {
  const double p = p1 - p2 * p2 / 3;
  const double q = 2 * p2 * p2 * p2 / 27 - p2 * p1 / 3 + p0;
  const double disc = q * q / 4 + p * p * p / 27;
  double t[3];
  int n = 0;
  if (disc > 0) {
    const double sq = std::sqrt(disc);
    t[n++] = std::cbrt(-q / 2 + sq) + std::cbrt(-q / 2 - sq);
  } else {
    const double r = std::sqrt(-p / 3);
    const double c = r > 0 ? std::clamp(-q / (2 * r * r * r), -1.0, 1.0) : 0.0;
    const double phi = std::acos(c);
    for (int k = 0; k < 3; ++k) t[n++] = 2 * r * std::cos((phi - 2 * M_PI * k) / 3);
  }
  int m = 0;
  for (int k = 0; k < n; ++k) {
    double x = t[k] - p2 / 3;
    // Newton's polish of the closed form, which loses digits where roots are close or B
    // is small.
    for (int it = 0; it < 3; ++it) {
      const double f = ((x + p2) * x + p1) * x + p0;
      const double d = (3 * x + 2 * p2) * x + p1;
      if (d == 0) break;
      const double dx = f / d;
      x -= dx;
      if (std::fabs(dx) <= 1e-15 * std::fabs(x)) break;
    }
    if (x > B) z[m++] = x;
  }
  std::sort(z, z + m);
  // Distinct roots only.
  int u = 0;
  for (int k = 0; k < m; ++k) {
    if (u == 0 || z[k] - z[u - 1] > 1e-12 * z[k]) z[u++] = z[k];
  }
  return u;
}

// ln((Z + d1 B) / (Z + d2 B)).
double LogTerm(double Z, double B) {
  return std::log((Z + kD1 * B) / (Z + kD2 * B));
}

// The residual Gibbs energy g_res / RT of one phase at root Z.
double ResidualGibbs(double Z, double A, double B) {
  return Z - 1 - std::log(Z - B) - A / (2 * kSqrt2 * B) * LogTerm(Z, B);
}

class PengRobinsonModel final : public Model {
 public:
  explicit PengRobinsonModel(std::vector<ComponentData> comps, std::vector<double> x);

  State AtTP(double T, double P) const override;
  double DewPointPressure(double T) const override;
  const char* Name() const override { return "Peng-Robinson"; }

 private:
  // The components' square roots of a(T) and their temperature derivatives.
  struct AtT {
    Vec s, ds, d2s;
  };
  // The mixture's parameters for one composition at one temperature.
  struct Mix {
    double a = 0, b = 0;
    Vec sq;  // sum_j x_j a_ij for each i
  };
  enum class Root { kLowGibbs, kLargest, kSmallest };

  void Temperature(double T, AtT& t) const;
  void Mixing(const AtT& t, const double* x, Mix& m) const;
  // Z of the root chosen; false where the cubic has no root above B.
  bool SolveZ(double A, double B, Root which, double& Z) const;
  // ln phi_i of composition x at T, P and the root chosen; its Z.
  bool LnPhi(const AtT& t, double T, double P, const double* x, Root which, double* lnphi,
             double* Zout) const;
  // Michelsen's tangent-plane test of the feed at T, P with the feed's d_i = ln z_i +
  // ln phi_i(z): true where a trial phase lowers the Gibbs energy. `liquidTrial` (if not null)
  // gets the composition of the liquid-like trial's stationary point.
  bool Unstable(const AtT& t, double T, double P, const double* d, double* liquidTrial) const;
  bool UnstableAt(double T, double P, double* liquidTrial) const;
  double SaturationPressure(double T) const;
  double MixtureDewPressure(double T) const;
  bool DewSolve(double T, double& P, double* lnK) const;
  double Cricondentherm() const;

  int n_ = 0;
  std::vector<ComponentData> comps_;
  Vec x_{}, lnx_{}, tc_{}, pc_{}, omega_{}, sqrtAc_{}, kappa_{}, b_{}, sqrtTc_{};
  std::vector<double> m_;  // 1 - k_ij, n x n
  double bMix_ = 0, molarMass_ = 0, tpc_ = 0, xlnx_ = 0, tcMax_ = 0;
  mutable std::once_flag tctOnce_;
  mutable double tct_ = 0;
};

PengRobinsonModel::PengRobinsonModel(std::vector<ComponentData> comps, std::vector<double> x)
    : n_(static_cast<int>(comps.size())), comps_(std::move(comps)) {
  m_.assign(static_cast<size_t>(n_) * n_, 1.0);
  for (int i = 0; i < n_; ++i) {
    const ComponentData& c = comps_[i];
    x_[i] = x[i];
    lnx_[i] = std::log(x[i]);
    tc_[i] = c.Tc;
    pc_[i] = c.Pc;
    omega_[i] = c.omega;
    sqrtTc_[i] = std::sqrt(c.Tc);
    sqrtAc_[i] = std::sqrt(kOmegaA * kR * kR * c.Tc * c.Tc / c.Pc);
    b_[i] = kOmegaB * kR * c.Tc / c.Pc;
    const double w = c.omega;
    kappa_[i] = w <= 0.491 ? 0.37464 + 1.54226 * w - 0.26992 * w * w
                           : 0.379642 + 1.48503 * w - 0.164423 * w * w + 0.016666 * w * w * w;
    bMix_ += x[i] * b_[i];
    molarMass_ += x[i] * c.molarMass;
    tpc_ += x[i] * c.Tc;
    xlnx_ += x[i] * lnx_[i];
    tcMax_ = std::max(tcMax_, c.Tc);
    for (int j = 0; j < i; ++j) {
      const double k = PengRobinsonKij(c.name, comps_[j].name);
      m_[i * n_ + j] = m_[j * n_ + i] = 1 - k;
    }
  }
}

void PengRobinsonModel::Temperature(double T, AtT& t) const {
  const double sqrtT = std::sqrt(T);
  for (int i = 0; i < n_; ++i) {
    const double sr = sqrtT / sqrtTc_[i];
    const double ka = sqrtAc_[i] * kappa_[i];
    t.s[i] = sqrtAc_[i] + ka * (1 - sr);
    t.ds[i] = -ka / (2 * sqrtT * sqrtTc_[i]);
    t.d2s[i] = ka / (4 * T * sqrtT * sqrtTc_[i]);
  }
}

void PengRobinsonModel::Mixing(const AtT& t, const double* x, Mix& m) const {
  m.a = 0;
  m.b = 0;
  for (int i = 0; i < n_; ++i) {
    const double* mi = &m_[static_cast<size_t>(i) * n_];
    double q = 0;
    for (int j = 0; j < n_; ++j) q += mi[j] * x[j] * t.s[j];
    m.sq[i] = t.s[i] * q;
    m.a += x[i] * m.sq[i];
    m.b += x[i] * b_[i];
  }
}

bool PengRobinsonModel::SolveZ(double A, double B, Root which, double& Z) const {
  double z[3];
  const int k = CubicRoots(-(1 - B), A - 3 * B * B - 2 * B, -(A * B - B * B - B * B * B), B, z);
  if (k == 0) return false;
  if (k == 1 || which == Root::kSmallest) {
    Z = z[0];
  } else if (which == Root::kLargest) {
    Z = z[k - 1];
  } else {
    Z = ResidualGibbs(z[0], A, B) < ResidualGibbs(z[k - 1], A, B) ? z[0] : z[k - 1];
  }
  return true;
}

bool PengRobinsonModel::LnPhi(const AtT& t, double T, double P, const double* x, Root which,
                              double* lnphi, double* Zout) const {
  Mix m;
  Mixing(t, x, m);
  const double RT = kR * T;
  const double A = m.a * P / (RT * RT);
  const double B = m.b * P / RT;
  double Z;
  if (!SolveZ(A, B, which, Z)) return false;
  const double L = LogTerm(Z, B);
  const double lnZB = std::log(Z - B);
  const double c = A / (2 * kSqrt2 * B) * L;
  for (int i = 0; i < n_; ++i) {
    const double bi = b_[i] / m.b;
    lnphi[i] = bi * (Z - 1) - lnZB - c * (2 * m.sq[i] / m.a - bi);
  }
  if (Zout) *Zout = Z;
  return true;
}

bool PengRobinsonModel::Unstable(const AtT& t, double T, double P, const double* d,
                                 double* liquidTrial) const {
  Vec K, W, w, lnphi;
  for (int i = 0; i < n_; ++i) {
    K[i] = pc_[i] / P * std::exp(5.373 * (1 + omega_[i]) * (1 - tc_[i] / T));
  }
  for (int trial = 0; trial < 2; ++trial) {
    const bool liquid = trial == 1;
    for (int i = 0; i < n_; ++i) W[i] = liquid ? x_[i] / K[i] : x_[i] * K[i];
    bool trivial = false;
    for (int it = 0; it < 300; ++it) {
      double sum = 0;
      for (int i = 0; i < n_; ++i) sum += W[i];
      for (int i = 0; i < n_; ++i) w[i] = W[i] / sum;
      if (!LnPhi(t, T, P, w.data(), Root::kLowGibbs, lnphi.data(), nullptr)) break;
      // The modified tangent-plane distance of W: below 0 proves the feed unstable.
      double tm = 1;
      double step = 0;
      double dist = 0;
      for (int i = 0; i < n_; ++i) {
        const double lnW = std::log(W[i]);
        tm += W[i] * (lnW + lnphi[i] - d[i] - 1);
        const double next = d[i] - lnphi[i];
        step = std::max(step, std::fabs(next - lnW));
        const double r = next - lnx_[i];
        dist += r * r;
        W[i] = std::exp(next);
      }
      if (tm < -1e-10) {
        if (liquidTrial && liquid) std::copy(w.begin(), w.begin() + n_, liquidTrial);
        return true;
      }
      if (dist < 1e-8) {
        trivial = true;
        break;
      }
      if (step < 1e-10) break;
    }
    (void)trivial;
  }
  return false;
}

bool PengRobinsonModel::UnstableAt(double T, double P, double* liquidTrial) const {
  AtT t;
  Temperature(T, t);
  Vec d, lnphi;
  if (!LnPhi(t, T, P, x_.data(), Root::kLowGibbs, lnphi.data(), nullptr)) return false;
  for (int i = 0; i < n_; ++i) d[i] = lnx_[i] + lnphi[i];
  return Unstable(t, T, P, d.data(), liquidTrial);
}

State PengRobinsonModel::AtTP(double T, double P) const {
  if (!(T > 0) || !(P > 0) || !std::isfinite(T) || !std::isfinite(P)) {
    throw ThermoError{"Peng-Robinson: the temperature and the pressure must be positive"};
  }
  AtT t{};
  Temperature(T, t);
  Mix m;
  Mixing(t, x_.data(), m);
  // The temperature derivatives of a.
  double da = 0, d2a = 0;
  for (int i = 0; i < n_; ++i) {
    const double* mi = &m_[static_cast<size_t>(i) * n_];
    double q = 0, r = 0;
    for (int j = 0; j < n_; ++j) {
      q += mi[j] * x_[j] * t.s[j];
      r += mi[j] * x_[j] * t.ds[j];
    }
    da += 2 * x_[i] * t.ds[i] * q;
    d2a += 2 * x_[i] * (t.d2s[i] * q + t.ds[i] * r);
  }
  const double a = m.a, b = m.b;
  const double RT = kR * T;
  const double A = a * P / (RT * RT);
  const double B = b * P / RT;
  double Z;
  if (!SolveZ(A, B, Root::kLowGibbs, Z)) {
    throw ThermoError{"Peng-Robinson: no density solves the equation at this state"};
  }
  const double v = Z * RT / P;  // dm3/mol
  const double D = v * v + 2 * b * v - b * b;
  const double dPdT = kR / (v - b) - da / D;
  const double dPdv = -RT / ((v - b) * (v - b)) + a * (2 * v + 2 * b) / (D * D);
  const double L = LogTerm(Z, B);
  const double c = L / (2 * kSqrt2 * b);

  double cpIg = 0, hIg = 0, sIg = 0;
  for (int i = 0; i < n_; ++i) {
    const IdealGasCp& cp = comps_[i].cp;
    cpIg += x_[i] * cp.CpR(T);
    hIg += x_[i] * cp.HR(T);
    sIg += x_[i] * cp.SR(T);
  }
  State s;
  s.T = T;
  s.P = P;
  s.Z = Z;
  s.density = 1 / v;
  s.molarMass = molarMass_;
  s.h = kR * hIg + (P * v - RT) + (T * da - a) * c;
  s.s = kR * (sIg - std::log(P / kReferenceP) - xlnx_) + kR * std::log(Z - B) + da * c;
  s.cv = kR * (cpIg - 1) + T * d2a * c;
  s.cp = s.cv - T * dPdT * dPdT / dPdv;
  const double gamma = s.cp / s.cv;
  s.kv = -(v / P) * gamma * dPdv;
  s.kT = 1 / (1 + P * dPdT / (dPdv * s.cp));
  s.w = std::sqrt(-gamma * v * v * dPdv / (molarMass_ * 1e-3));

  // The phase: two-phase where the tangent-plane test finds the state unstable; else liquid
  // where the temperature is below the mixture's pseudo-critical temperature (Kay's mean of
  // the critical temperatures) and the volume below the equation's critical volume
  // (Z_c / Omega_b = 3.95 co-volumes), vapour otherwise (supercritical states among them).
  // The test is skipped for a pure component and above the model's cricondentherm, where
  // no pressure splits the mixture.
  bool split = false;
  if (n_ > 1 && T < tcMax_ * 1.5 && T <= Cricondentherm()) {
    Vec d, lnphi;
    const double lnZB = std::log(Z - B);
    for (int i = 0; i < n_; ++i) {
      const double bi = b_[i] / b;
      lnphi[i] = bi * (Z - 1) - lnZB - A / (2 * kSqrt2 * B) * L * (2 * m.sq[i] / a - bi);
      d[i] = lnx_[i] + lnphi[i];
    }
    split = Unstable(t, T, P, d.data(), nullptr);
  }
  if (split) {
    s.phase = Phase::kTwoPhase;
  } else if (T < tpc_ && v < kVcOverB * b) {
    s.phase = Phase::kLiquid;
  } else {
    s.phase = Phase::kVapour;
  }
  return s;
}

double PengRobinsonModel::SaturationPressure(double T) const {
  if (T >= tc_[0]) return 0;
  AtT t;
  Temperature(T, t);
  const double one = 1;
  // Start from Wilson's estimate; Newton on ln P with d(ln phi_L - ln phi_V)/d ln P =
  // Z_L - Z_V, the pressure moved toward the three-root range where it has one root only.
  double lnP = std::log(pc_[0]) + 5.373 * (1 + omega_[0]) * (1 - tc_[0] / T);
  for (int it = 0; it < 200; ++it) {
    const double P = std::exp(lnP);
    Mix m;
    Mixing(t, &one, m);
    const double RT = kR * T;
    const double A = m.a * P / (RT * RT);
    const double B = m.b * P / RT;
    double z[3];
    const int k = CubicRoots(-(1 - B), A - 3 * B * B - 2 * B, -(A * B - B * B - B * B * B), B, z);
    if (k == 0) return 0;
    if (k == 1) {
      // One root: a vapour-like root means the pressure is below the range, a liquid-like
      // root above it.
      lnP += z[0] * RT / P > kVcOverB * m.b ? 0.1 : -0.1;
      continue;
    }
    const double zl = z[0], zv = z[k - 1];
    const double f = ResidualGibbs(zl, A, B) - ResidualGibbs(zv, A, B);
    const double step = -f / (zl - zv);
    lnP += std::clamp(step, -0.5, 0.5);
    if (std::fabs(step) < 1e-12) return std::exp(lnP);
  }
  throw ThermoError{"Peng-Robinson: no vapour pressure found at this temperature"};
}

// Successive substitution, then Newton's method, on the dew point at T: ln K_i + ln phi_i of
// the incipient liquid (composition z_i / K_i) - ln phi_i of the vapour feed = 0 and
// sum z_i / K_i = 1. P and lnK carry the start and the result; false where the iteration
// fails or falls to the trivial solution K = 1.
bool PengRobinsonModel::DewSolve(double T, double& P, double* lnK) const {
  AtT t;
  Temperature(T, t);
  Vec w, lnphiL, lnphiV;
  auto residual = [&](const double* lk, double lnP, double* g) {
    const double p = std::exp(lnP);
    double sum = 0;
    for (int i = 0; i < n_; ++i) sum += x_[i] * std::exp(-lk[i]);
    for (int i = 0; i < n_; ++i) w[i] = x_[i] * std::exp(-lk[i]) / sum;
    if (!LnPhi(t, T, p, x_.data(), Root::kLargest, lnphiV.data(), nullptr)) return false;
    if (!LnPhi(t, T, p, w.data(), Root::kSmallest, lnphiL.data(), nullptr)) return false;
    for (int i = 0; i < n_; ++i) g[i] = lk[i] + lnphiL[i] - lnphiV[i];
    g[n_] = std::log(sum);
    return true;
  };
  double lnP = std::log(P);
  Vec g;
  // Successive substitution: K from the fugacity coefficients, P from sum z / K.
  for (int it = 0; it < 60; ++it) {
    if (!residual(lnK, lnP, g.data())) return false;
    double err = std::fabs(g[n_]);
    for (int i = 0; i < n_; ++i) {
      err = std::max(err, std::fabs(g[i]));
      lnK[i] = lnphiV[i] - lnphiL[i];
    }
    double sum = 0;
    for (int i = 0; i < n_; ++i) sum += x_[i] * std::exp(-lnK[i]);
    lnP -= std::log(sum);
    if (err < 1e-6) break;
  }
  // Newton's method on (ln K, ln P) with a Jacobian by differences.
  const int N = n_ + 1;
  std::vector<double> J(static_cast<size_t>(N) * N);
  Vec u, gu, du;
  for (int it = 0; it < 30; ++it) {
    for (int i = 0; i < n_; ++i) u[i] = lnK[i];
    u[n_] = lnP;
    if (!residual(u.data(), u[n_], g.data())) return false;
    double err = 0;
    for (int i = 0; i < N; ++i) err = std::max(err, std::fabs(g[i]));
    if (err < 1e-11) break;
    for (int j = 0; j < N; ++j) {
      const double h = 1e-7;
      u[j] += h;
      if (!residual(u.data(), u[n_], gu.data())) return false;
      u[j] -= h;
      for (int i = 0; i < N; ++i) J[i * N + j] = (gu[i] - g[i]) / h;
    }
    // Gaussian elimination with partial pivoting.
    for (int i = 0; i < N; ++i) du[i] = -g[i];
    for (int c = 0; c < N; ++c) {
      int p = c;
      for (int r = c + 1; r < N; ++r) {
        if (std::fabs(J[r * N + c]) > std::fabs(J[p * N + c])) p = r;
      }
      if (J[p * N + c] == 0) return false;
      if (p != c) {
        for (int k = 0; k < N; ++k) std::swap(J[c * N + k], J[p * N + k]);
        std::swap(du[c], du[p]);
      }
      for (int r = c + 1; r < N; ++r) {
        const double f = J[r * N + c] / J[c * N + c];
        for (int k = c; k < N; ++k) J[r * N + k] -= f * J[c * N + k];
        du[r] -= f * du[c];
      }
    }
    for (int c = N - 1; c >= 0; --c) {
      double sum = du[c];
      for (int k = c + 1; k < N; ++k) sum -= J[c * N + k] * du[k];
      du[c] = sum / J[c * N + c];
    }
    for (int i = 0; i < n_; ++i) lnK[i] += std::clamp(du[i], -1.0, 1.0);
    lnP += std::clamp(du[n_], -0.5, 0.5);
  }
  if (!residual(lnK, lnP, g.data())) return false;
  double err = 0, trivial = 0;
  for (int i = 0; i <= n_; ++i) err = std::max(err, std::fabs(g[i]));
  for (int i = 0; i < n_; ++i) trivial += lnK[i] * lnK[i];
  if (err > 1e-8 || trivial < 1e-6) return false;
  P = std::exp(lnP);
  return true;
}

// The lowest pressure at which liquid appears in the vapour compressed at T: a scan of the
// tangent-plane test upward in pressure brackets it, the dew-point iteration started from the
// bracket's trial liquid finds it, bisection of the test where the iteration leaves the
// bracket. 0 where no pressure up to 100 MPa splits the mixture.
double PengRobinsonModel::MixtureDewPressure(double T) const {
  constexpr double kStep = 1.1;
  double lo = 0;
  Vec trial;
  double hi = 0;
  for (double P = 1.0; P < 1e5; P *= kStep) {
    if (UnstableAt(T, P, trial.data())) {
      hi = P;
      break;
    }
    lo = P;
  }
  if (hi == 0) return 0;
  if (lo == 0) lo = hi / kStep;
  Vec lnK;
  for (int i = 0; i < n_; ++i) lnK[i] = std::log(x_[i] / std::max(trial[i], 1e-300));
  double P = hi;
  if (DewSolve(T, P, lnK.data()) && P >= lo * (1 - 1e-9) && P <= hi * (1 + 1e-9)) return P;
  for (int it = 0; it < 60 && hi / lo > 1 + 1e-10; ++it) {
    const double mid = std::sqrt(lo * hi);
    (UnstableAt(T, mid, nullptr) ? hi : lo) = mid;
  }
  return std::sqrt(lo * hi);
}

// The highest temperature at which some pressure splits the mixture, found once by bisection
// to 0.5 K of a pressure scan of the tangent-plane test (steps of 10 % from 1 kPa to 100 MPa)
// between 0.3 and 1 times the highest critical temperature of the components (1.5 times where
// the mixture splits even there), plus 2 K for the steps of the scan and the bisection.
double PengRobinsonModel::Cricondentherm() const {
  std::call_once(tctOnce_, [this] {
    auto splits = [this](double T) {
      for (double P = 1.0; P < 1e5; P *= 1.1) {
        if (UnstableAt(T, P, nullptr)) return true;
      }
      return false;
    };
    double lo = 0.3 * tcMax_, hi = tcMax_;
    if (!splits(lo)) {
      tct_ = lo;
      return;
    }
    if (splits(hi)) {
      hi = 1.5 * tcMax_;
      if (splits(hi)) {
        tct_ = hi;
        return;
      }
    }
    while (hi - lo > 0.5) {
      const double mid = (lo + hi) / 2;
      (splits(mid) ? lo : hi) = mid;
    }
    tct_ = hi + 2;
  });
  return tct_;
}

double PengRobinsonModel::DewPointPressure(double T) const {
  if (!(T > 0) || !std::isfinite(T)) {
    throw ThermoError{"Peng-Robinson: the temperature must be positive"};
  }
  if (n_ == 1) return SaturationPressure(T);
  if (T > Cricondentherm()) return 0;
  return MixtureDewPressure(T);
}

}  // namespace

double PengRobinsonKij(std::string_view a, std::string_view b) {
  for (const KijRow& r : kKij) {
    if ((a == r.a && b == r.b) || (a == r.b && b == r.a)) return r.kij;
  }
  return 0;
}

std::unique_ptr<Model> MakePengRobinson(const Mixture& mix, std::span<const ComponentData> added) {
  const Mixture parts = ExpandAir(mix);
  std::vector<ComponentData> comps;
  std::vector<double> x;
  double sum = 0;
  for (const Part& p : parts) {
    if (!(p.x >= 0) || !std::isfinite(p.x)) {
      throw ThermoError{"Peng-Robinson: the fraction of " + p.name + " is not a fraction"};
    }
    const ComponentData* c = nullptr;
    for (const ComponentData& a : added) {
      if (a.name == p.name) c = &a;
    }
    if (!c) c = FindComponent(p.name);
    if (!c) throw ThermoError{"Peng-Robinson: no data for the gas " + p.name};
    if (p.x == 0) continue;
    comps.push_back(*c);
    x.push_back(p.x);
    sum += p.x;
  }
  if (comps.empty() || !(sum > 0)) throw ThermoError{"Peng-Robinson: the mixture is empty"};
  if (comps.size() > static_cast<size_t>(kMax)) {
    throw ThermoError{"Peng-Robinson: more than " + std::to_string(kMax) + " components"};
  }
  for (double& v : x) v /= sum;
  return std::make_unique<PengRobinsonModel>(std::move(comps), std::move(x));
}

}  // namespace velox::thermo
