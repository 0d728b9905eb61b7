#include "engine/MapPlot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "model/FaultPlace.h"

namespace velox {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The UTF-8 characters of a text, one string each.
std::vector<std::string> Characters(std::string_view s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 || out.empty()) {
      out.emplace_back(1, s[i]);
    } else {
      out.back() += s[i];
    }
  }
  return out;
}

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// A figure to four significant digits, no fewer than none and no more than three decimals.
std::string Figure(double v) {
  const double a = std::fabs(v);
  const int decimals =
      a >= 1000 || a == 0 ? 0 : std::clamp(3 - static_cast<int>(std::floor(std::log10(a))), 0, 3);
  return Fixed(v, decimals);
}

// The curves of the picture in the plot's units, each a run of finite points.
struct Curve {
  std::vector<double> flow, head, eff;  // eff in %
  void Add(double q, double h, double e) {
    flow.push_back(q);
    head.push_back(h);
    eff.push_back(e);
  }
};

// The line of the map at `speed` from its lowest flow to its highest.
Curve SpeedCurve(const CompressorMap& map, double speed, UnitSystem u) {
  Curve c;
  const double lo = map.LineLowFlow(speed), hi = map.StonewallFlow(speed);
  for (int k = 0; k <= kMapLineSamples; ++k) {
    // The ends exactly, so that the drawn line ends on the line's end points.
    const double q = k == kMapLineSamples ? hi : lo + (hi - lo) * k / kMapLineSamples;
    const MapReading r = map.At(q, speed);
    if (std::isfinite(r.head) && std::isfinite(r.eff)) {
      c.Add(PlotFlow(q, u), PlotHead(r.head, u), 100 * r.eff);
    }
  }
  return c;
}

// The surge line (or the stonewall line) across the lines' speeds: at each speed its flow
// with the head there, through each line's end at the line's own speed. A given surge line
// below a line's lowest flow takes the head on from the line's end tangent.
Curve EndCurve(const CompressorMap& map, bool surge, UnitSystem u) {
  Curve c;
  constexpr int kPerGap = 16;
  for (std::size_t i = 0; i < map.LineCount(); ++i) {
    const double n0 = map.LineSpeed(i);
    const int steps = i + 1 < map.LineCount() ? kPerGap : 1;
    for (int k = 0; k < steps; ++k) {
      const double n =
          i + 1 < map.LineCount() ? n0 + (map.LineSpeed(i + 1) - n0) * k / kPerGap : n0;
      const double q = surge ? map.SurgeFlow(n) : map.StonewallFlow(n);
      const MapReading r = map.Extended(q, n);
      if (std::isfinite(r.head)) c.Add(PlotFlow(q, u), PlotHead(r.head, u), 100 * r.eff);
    }
  }
  return c;
}

// How near zero the heads and the flows start for their axes to start from zero.
constexpr double kHeadZeroShare = 0.5;
constexpr double kFlowZeroShare = 0.25;
// How far below a line's end its label's middle is, in lines.
constexpr double kSpeedLabelDrop = 0.4;

void Widen(double& lo, double& hi, double v) {
  if (!std::isfinite(v)) return;
  lo = std::min(lo, v);
  hi = std::max(hi, v);
}

// Draws a curve of a panel: its flows against its heads or its efficiencies.
void DrawCurve(MapCanvas& canvas, const MapPanel& p, const std::vector<double>& x,
               const std::vector<double>& y) {
  std::vector<double> xy;
  xy.reserve(2 * x.size());
  for (std::size_t k = 0; k < x.size(); ++k) {
    const double cx = p.X(x[k]), cy = p.Y(y[k]);
    if (!std::isfinite(cx) || !std::isfinite(cy)) continue;
    xy.push_back(cx);
    xy.push_back(cy);
  }
  canvas.Polyline(xy.data(), xy.size() / 2);
}

void Frame(MapCanvas& canvas, const MapPanel& p) {
  const double xy[10] = {p.left,   p.top,  p.right,  p.top,  p.right,
                         p.bottom, p.left, p.bottom, p.left, p.top};
  canvas.Polyline(xy, 5);
}

void Grid(MapCanvas& canvas, const MapPanel& p) {
  for (int k = 1; k + 1 < p.x.Lines(); ++k) {
    const double x = p.X(p.x.Value(k));
    canvas.Line(x, p.top, x, p.bottom);
  }
  for (int k = 1; k + 1 < p.y.Lines(); ++k) {
    const double y = p.Y(p.y.Value(k));
    canvas.Line(p.left, y, p.right, y);
  }
}

int WidestValue(const MapAxis& a) {
  int w = 0;
  for (int k = 0; k < a.Lines(); ++k) {
    w = std::max(w, static_cast<int>(AxisValueText(a.Value(k), a.decimals).size()));
  }
  return w;
}

}  // namespace

int MapAxis::Lines() const {
  if (!(step > 0)) return 1;
  return static_cast<int>(std::lround((hi - lo) / step)) + 1;
}

MapAxis RoundAxis(double lo, double hi, int divisions, double zeroShare) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0, hi = 1;
  if (lo > hi) std::swap(lo, hi);
  if (hi - lo <= 1e-9 * std::max(std::fabs(lo), std::fabs(hi))) {
    const double half = lo == 0 ? 1 : 0.1 * std::fabs(lo);
    lo -= half;
    hi += half;
  }
  if (lo > 0 && lo <= zeroShare * (hi - lo)) lo = 0;
  divisions = std::max(divisions, 1);
  const double raw = (hi - lo) / divisions;
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  double step = 10 * mag;
  for (double m : {1.0, 2.0, 2.5, 5.0}) {
    if (m * mag >= raw * (1 - 1e-12)) {
      step = m * mag;
      break;
    }
  }
  MapAxis a;
  const double tol = 1e-9;
  a.lo = std::floor(lo / step + tol) * step;
  a.hi = std::ceil(hi / step - tol) * step;
  if (a.hi <= a.lo) a.hi = a.lo + step;
  a.step = step;
  a.decimals = 0;
  while (a.decimals < 9) {
    const double scaled = step * std::pow(10.0, a.decimals);
    if (std::fabs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled)) break;
    ++a.decimals;
  }
  return a;
}

std::string AxisValueText(double value, int decimals) {
  std::string t = Fixed(value, decimals);
  if (t[0] == '-' && t.find_first_not_of("-0.") == std::string::npos) t.erase(0, 1);
  return t;
}

double PlotFlow(double flowM3s, UnitSystem u) {
  // m3/s in ft3/min, then in the units' flow.
  return ToUnits(Quantity::kInletFlow, u, flowM3s * 60 / kCubicMetresPerCubicFoot);
}

double PlotHead(double headJkg, UnitSystem u) {
  return ToUnits(Quantity::kHead, u, headJkg / (kMetresPerFoot * kStandardGravity));
}

std::string MapFlowTitle(UnitSystem u) {
  return std::string("Actual inlet flow [") + UnitText(Quantity::kInletFlow, u) + "]";
}

std::string MapHeadTitle(UnitSystem u) {
  return std::string("Polytropic head [") + UnitText(Quantity::kHead, u) + "]";
}

std::string SpeedLabel(double rpm) {
  return Fixed(rpm, 0) + " rpm";
}

MapLabels DefaultMapLabels(const CompressorMap& map, UnitSystem u) {
  MapLabels l;
  const MapConditions& c = map.data().conditions;
  if (c.P > 0) {
    const double p = ToUnits(Quantity::kPressure, u, c.P / kKpaPerPsi);
    const double t = ToUnits(Quantity::kTemperature, u, c.T * 1.8 - 459.67);
    l.subtitle = "Suction: ";
    if (!c.gas.empty()) l.subtitle += c.gas + " at ";
    l.subtitle += Figure(p) + " " + UnitText(Quantity::kPressure, u) + ", " + Figure(t) + " " +
                  UnitText(Quantity::kTemperature, u);
  }
  return l;
}

MapLayout DrawMapPlot(MapCanvas& canvas, const CompressorMap& map, const OperatingPoint* point,
                      const MapLabels& labels, UnitSystem units) {
  const double W = canvas.Width(), H = canvas.Height();
  const double cw = canvas.CharWidth(), lh = canvas.LineHeight();
  const bool cells = !canvas.TurnsText();
  const std::size_t n = map.LineCount();

  // The curves, and the ranges they span.
  std::vector<Curve> lines;
  for (std::size_t i = 0; i < n; ++i) lines.push_back(SpeedCurve(map, map.LineSpeed(i), units));
  const Curve surge = EndCurve(map, true, units);
  const Curve stonewall = EndCurve(map, false, units);
  const bool pointGiven = point != nullptr && point->speed > 0 && std::isfinite(point->speed) &&
                          point->inletFlow > 0 && std::isfinite(point->inletFlow);
  const bool pointOnMap = pointGiven && std::isfinite(point->head) && std::isfinite(point->eff);
  // The line at the point's speed where it is none of the map's.
  Curve pointLine;
  if (pointGiven) {
    bool own = false;
    for (std::size_t i = 0; i < n; ++i) {
      own = own || std::fabs(point->speed - map.LineSpeed(i)) <= 1e-6 * map.LineSpeed(i);
    }
    if (!own) pointLine = SpeedCurve(map, point->speed, units);
  }
  const double pq = pointGiven ? PlotFlow(point->inletFlow, units) : kNaN;
  const double ph = pointOnMap ? PlotHead(point->head, units) : kNaN;
  const double pe = pointOnMap ? 100 * point->eff : kNaN;

  double qlo = std::numeric_limits<double>::infinity(), qhi = -qlo;
  double hlo = qlo, hhi = -qlo, elo = qlo, ehi = -qlo;
  auto span = [&](const Curve& c) {
    for (std::size_t k = 0; k < c.flow.size(); ++k) {
      Widen(qlo, qhi, c.flow[k]);
      Widen(hlo, hhi, c.head[k]);
      Widen(elo, ehi, c.eff[k]);
    }
  };
  for (const Curve& c : lines) span(c);
  span(surge);
  span(stonewall);
  span(pointLine);
  Widen(qlo, qhi, pq);
  Widen(hlo, hhi, ph);
  Widen(elo, ehi, pe);

  // The legend's items: a sample of each line's style and its words; the operating point's
  // on a row of its own where the three do not fit on one.
  struct LegendItem {
    MapInk ink;
    std::string words;
  };
  std::vector<LegendItem> legend = {{MapInk::kSurge, kMapSurgeLegend},
                                    {MapInk::kStonewall, kMapStonewallLegend}};
  if (pointGiven) {
    std::string words = std::string(kMapPointLabel) + ": " + SpeedLabel(point->speed) + ", " +
                        Figure(pq) + " " + UnitText(Quantity::kInletFlow, units);
    if (pointOnMap) {
      words +=
          ", " + Figure(ph) + " " + UnitText(Quantity::kHead, units) + ", " + Fixed(pe, 1) + " %";
    } else {
      words += ", off the map";
    }
    legend.push_back({MapInk::kPoint, std::move(words)});
  }
  constexpr double kSampleCells = 4, kItemGapCells = 3;
  auto itemWidth = [&](const LegendItem& it) {
    return (kSampleCells + 1 + static_cast<double>(CodePoints(it.words)) + kItemGapCells) * cw;
  };
  double legendWidth = 0;
  for (const LegendItem& it : legend) legendWidth += itemWidth(it);

  // Rows from the top: the title, the subtitle, the legend; in cells the head axis's title.
  const double pad = cells ? 0 : 0.5 * lh;
  double y = pad;
  auto row = [&] {
    const double middle = y + lh / 2;
    y += lh;
    return middle;
  };
  const double titleY = labels.title.empty() ? kNaN : row();
  const double subtitleY = labels.subtitle.empty() ? kNaN : row();
  const double legendY = row();
  const double pointLegendY = legend.size() > 2 && legendWidth > W - 2 * pad ? row() : legendY;
  const double headTitleY = cells ? row() : kNaN;
  if (!cells) y += 0.4 * lh;

  MapLayout L;
  MapPanel& hp = L.head;
  MapPanel& ep = L.efficiency;
  hp.top = y;
  // Rows from the foot: the x axis's title under its values.
  const double footRows = 2 * lh + (cells ? 0 : 0.3 * lh);
  ep.bottom = H - pad - footRows - (cells ? 1 : 0);
  const double gap = cells ? lh : 1.5 * lh;
  const double avail = ep.bottom + (cells ? 1 : 0) - hp.top - gap;
  double headHeight = 0.6 * avail;
  if (cells) headHeight = std::max(1.0, std::round(headHeight / lh)) * lh;
  hp.bottom = hp.top + headHeight - (cells ? 1 : 0);
  ep.top = hp.bottom + (cells ? 1 : 0) + gap;
  const double effTitleY = cells ? hp.bottom + (cells ? 1 : 0) + lh / 2 : kNaN;

  // The y axes, their grid lines some two and a half lines apart.
  auto divisionsOf = [&](double height) {
    return std::clamp(static_cast<int>(height / (2.5 * lh)), 2, 10);
  };
  const double headRoom = 0.03 * (hhi - hlo);
  hp.y = RoundAxis(hlo, hhi + headRoom, divisionsOf(hp.bottom - hp.top), kHeadZeroShare);
  const double effRoom = 0.03 * (ehi - elo);
  ep.y = RoundAxis(elo - effRoom, ehi + effRoom, divisionsOf(ep.bottom - ep.top));

  const int valueCells = std::max(WidestValue(hp.y), WidestValue(ep.y));
  const double left = cells ? (valueCells + 1) * cw : pad + 1.6 * lh + (valueCells + 0.6) * cw;
  const double right = W - pad - (cells ? 3 : 3.5) * cw;
  hp.left = ep.left = left;
  hp.right = ep.right = std::max(right, left + 10 * cw);

  // The x axis: room right of the highest-flow line's end for its label.
  std::size_t labelCells = 0;
  for (std::size_t i = 0; i < n; ++i) {
    labelCells = std::max(labelCells, CodePoints(SpeedLabel(map.LineSpeed(i))));
  }
  const double labelWidth = (static_cast<double>(labelCells) + 1) * cw;
  const double plotWidth = hp.right - hp.left;
  const int xDivisions = std::clamp(static_cast<int>(plotWidth / (9 * cw)), 2, 10);
  double want = qhi;
  for (int tries = 0; tries < 8; ++tries) {
    hp.x = RoundAxis(qlo, want, xDivisions, kFlowZeroShare);
    const double room = hp.right - hp.X(qhi);
    if (room >= labelWidth || plotWidth <= labelWidth) break;
    const double frac = labelWidth / plotWidth;
    want = hp.x.lo + (qhi - hp.x.lo) / (1 - frac) * (1 + 1e-9);
  }
  ep.x = hp.x;

  // Grid, frames, the axes' values.
  canvas.SetInk(MapInk::kGrid);
  Grid(canvas, hp);
  Grid(canvas, ep);
  canvas.SetInk(MapInk::kFrame);
  Frame(canvas, hp);
  Frame(canvas, ep);
  for (const MapPanel* p : {&hp, &ep}) {
    for (int k = 0; k < p->y.Lines(); ++k) {
      const double v = p->y.Value(k);
      canvas.Text(p->left - 0.5 * cw, p->Y(v), AxisValueText(v, p->y.decimals), TextAnchor::kRight);
    }
  }
  const double xValuesY = ep.bottom + (cells ? 1 + lh / 2 : 0.8 * lh);
  for (int k = 0; k < ep.x.Lines(); ++k) {
    const double v = ep.x.Value(k);
    canvas.Text(ep.X(v), xValuesY, AxisValueText(v, ep.x.decimals), TextAnchor::kCentre);
  }

  // The titles.
  canvas.SetInk(MapInk::kText);
  if (!labels.title.empty()) canvas.Text(W / 2, titleY, labels.title, TextAnchor::kCentre);
  if (!labels.subtitle.empty()) {
    canvas.Text(W / 2, subtitleY, labels.subtitle, TextAnchor::kCentre);
  }
  canvas.Text((ep.left + ep.right) / 2, xValuesY + lh, MapFlowTitle(units), TextAnchor::kCentre);
  if (cells) {
    canvas.Text(0, headTitleY, MapHeadTitle(units), TextAnchor::kLeft);
    canvas.Text(0, effTitleY, kMapEfficiencyTitle, TextAnchor::kLeft);
  } else {
    const double x = pad + 0.6 * lh;
    canvas.TextUp(x, (hp.top + hp.bottom) / 2, MapHeadTitle(units));
    canvas.TextUp(x, (ep.top + ep.bottom) / 2, kMapEfficiencyTitle);
  }

  // The legend.
  {
    double x = pad;
    for (const LegendItem& it : legend) {
      const bool own = it.ink == MapInk::kPoint && pointLegendY != legendY;
      if (own) x = pad;
      const double ly = own ? pointLegendY : legendY;
      canvas.SetInk(it.ink);
      if (it.ink == MapInk::kPoint) {
        canvas.Marker(x + kSampleCells / 2 * cw, ly);
      } else {
        canvas.Line(x, ly, x + (kSampleCells - 0.25) * cw, ly);
      }
      canvas.SetInk(MapInk::kText);
      canvas.Text(x + (kSampleCells + 1) * cw, ly, it.words, TextAnchor::kLeft);
      x += itemWidth(it);
    }
  }

  // The head panel: the surge and stonewall lines under the speed lines.
  canvas.Clip(hp.left, hp.top, hp.right - hp.left, hp.bottom - hp.top);
  canvas.SetInk(MapInk::kStonewall);
  DrawCurve(canvas, hp, stonewall.flow, stonewall.head);
  canvas.SetInk(MapInk::kSurge);
  DrawCurve(canvas, hp, surge.flow, surge.head);
  for (std::size_t i = 0; i < n; ++i) {
    canvas.SetInk(MapInk::kSpeedLine, i);
    DrawCurve(canvas, hp, lines[i].flow, lines[i].head);
  }
  if (!pointLine.flow.empty()) {
    canvas.SetInk(MapInk::kPoint);
    DrawCurve(canvas, hp, pointLine.flow, pointLine.head);
  }
  canvas.Unclip();

  // Each line's speed right of its highest-flow end, half a line lower: clear of the
  // stonewall line, which rises to the right from there.
  for (std::size_t i = 0; i < n; ++i) {
    if (lines[i].flow.empty()) continue;
    canvas.SetInk(MapInk::kSpeedLine, i);
    canvas.Text(hp.X(lines[i].flow.back()) + 0.5 * cw,
                hp.Y(lines[i].head.back()) + kSpeedLabelDrop * lh, SpeedLabel(map.LineSpeed(i)),
                TextAnchor::kLeft);
  }

  // The efficiency panel.
  canvas.Clip(ep.left, ep.top, ep.right - ep.left, ep.bottom - ep.top);
  for (std::size_t i = 0; i < n; ++i) {
    canvas.SetInk(MapInk::kSpeedLine, i);
    DrawCurve(canvas, ep, lines[i].flow, lines[i].eff);
  }
  if (!pointLine.flow.empty()) {
    canvas.SetInk(MapInk::kPoint);
    DrawCurve(canvas, ep, pointLine.flow, pointLine.eff);
  }
  canvas.Unclip();

  // The operating point over everything, its label beside it.
  if (pointGiven) {
    canvas.SetInk(MapInk::kPoint);
    const double x = hp.X(pq);
    const std::size_t chars = CodePoints(kMapPointLabel);
    const double width = static_cast<double>(chars) * cw;
    const bool leftOfIt = x + cw + width > hp.right;
    const TextAnchor anchor = leftOfIt ? TextAnchor::kRight : TextAnchor::kLeft;
    const double tx = leftOfIt ? x - cw : x + cw;
    if (pointOnMap) {
      canvas.Marker(x, hp.Y(ph));
      canvas.Marker(x, ep.Y(pe));
      canvas.Text(tx, hp.Y(ph) - 0.8 * lh, kMapPointLabel, anchor);
    } else if (x >= hp.left && x <= hp.right) {
      canvas.Line(x, hp.top, x, hp.bottom);
      canvas.Line(x, ep.top, x, ep.bottom);
      canvas.Text(tx, hp.top + 0.8 * lh, kMapPointLabel, anchor);
    }
  }
  return L;
}

// ---- The vector forms ----------------------------------------------------------------------

namespace {

constexpr std::array<Rgb, 8> kLinePalette = {{
    {0.12, 0.47, 0.71},  // blue
    {0.89, 0.47, 0.05},  // orange
    {0.17, 0.55, 0.17},  // green
    {0.58, 0.40, 0.74},  // purple
    {0.55, 0.34, 0.29},  // brown
    {0.85, 0.37, 0.70},  // pink
    {0.55, 0.55, 0.10},  // olive
    {0.09, 0.62, 0.70},  // teal
}};

// The map drawn as vectors into a rectangle of a page.
class VectorMapCanvas final : public MapCanvas {
 public:
  VectorMapCanvas(VectorDocument& doc, double left, double top, double width, double height)
      : doc_(doc), left_(left), top_(top), width_(width), height_(height) {
    // The text's size follows the picture's, within what stays readable and what fits.
    size_ = std::clamp(std::min(width, height) / 62, 5.0, 12.0);
    metrics_ = doc.Metrics();
    unit_ = size_ / 10;
  }
  double Width() const override { return width_; }
  double Height() const override { return height_; }
  double CharWidth() const override { return metrics_.advance * size_; }
  double LineHeight() const override { return 1.3 * size_; }
  bool TurnsText() const override { return true; }

  void SetInk(MapInk ink, std::size_t line) override {
    ink_ = ink;
    line_ = line;
    Pen pen{.width = 1.6 * unit_, .grey = 0, .dash = 0};
    switch (ink) {
      case MapInk::kGrid:
        pen = {.width = 0.5 * unit_, .grey = 0.8, .dash = 0};
        break;
      case MapInk::kFrame:
      case MapInk::kText:
        pen = {.width = 1.0 * unit_, .grey = 0, .dash = 0};
        break;
      case MapInk::kSurge:
        pen.dash = 6 * unit_;
        break;
      case MapInk::kStonewall:
        pen.dash = 2.5 * unit_;
        break;
      case MapInk::kPoint:
        pen = {.width = 1.0 * unit_, .grey = 0, .dash = 4 * unit_};
        break;
      case MapInk::kSpeedLine:
        break;
    }
    pen_ = pen;
    doc_.SetPen(pen, MapInkColour(ink, line));
  }
  void Clip(double x, double y, double w, double h) override {
    doc_.Clip(left_ + x, top_ + y, w, h);
  }
  void Unclip() override { doc_.Unclip(); }
  void Polyline(const double* xy, std::size_t points) override {
    std::vector<double> p(xy, xy + 2 * points);
    for (std::size_t k = 0; k < points; ++k) {
      p[2 * k] += left_;
      p[2 * k + 1] += top_;
    }
    doc_.Polyline(p.data(), points);
  }
  void Marker(double x, double y) override {
    const double cx = left_ + x, cy = top_ + y, r = 0.45 * LineHeight();
    const Rgb colour = MapInkColour(MapInk::kPoint, 0);
    doc_.SetPen({.width = 1.2 * unit_, .grey = 0, .dash = 0}, colour);
    doc_.Dot(cx, cy, 0.45 * r, colour);
    doc_.Ellipse(cx, cy, r, r);
    doc_.Line(cx - 1.6 * r, cy, cx - r, cy);
    doc_.Line(cx + r, cy, cx + 1.6 * r, cy);
    doc_.Line(cx, cy - 1.6 * r, cx, cy - r);
    doc_.Line(cx, cy + r, cx, cy + 1.6 * r);
    doc_.SetPen(pen_, MapInkColour(ink_, line_));
  }
  void Text(double x, double y, std::string_view utf8, TextAnchor anchor) override {
    const double w = static_cast<double>(CodePoints(utf8)) * CharWidth();
    const double x0 = anchor == TextAnchor::kLeft     ? x
                      : anchor == TextAnchor::kCentre ? x - w / 2
                                                      : x - w;
    const double baseline = y + (metrics_.ascent - metrics_.descent) / 2 * size_;
    doc_.Text(left_ + x0, top_ + baseline, utf8, size_, TextColour());
  }
  void TextUp(double x, double y, std::string_view utf8) override {
    const double w = static_cast<double>(CodePoints(utf8)) * CharWidth();
    const double baseline = x + (metrics_.ascent - metrics_.descent) / 2 * size_;
    doc_.TextUpwards(left_ + baseline, top_ + y + w / 2, utf8, size_);
  }

 private:
  Rgb TextColour() const {
    if (ink_ == MapInk::kSpeedLine) return MapInkColour(ink_, line_);
    if (ink_ == MapInk::kFrame) return {0.25, 0.25, 0.25};
    return {0, 0, 0};
  }

  VectorDocument& doc_;
  double left_, top_, width_, height_;
  double size_ = 10, unit_ = 1;
  FontMetrics metrics_;
  MapInk ink_ = MapInk::kText;
  std::size_t line_ = 0;
  Pen pen_;
};

constexpr double kPictureMargin = 0.02;
constexpr int kPictureMinSide = 64;
constexpr int kPictureMaxSide = 8192;

}  // namespace

Rgb MapInkColour(MapInk ink, std::size_t line) {
  switch (ink) {
    case MapInk::kGrid:
      return {0.8, 0.8, 0.8};
    case MapInk::kSpeedLine:
      return kLinePalette[line % kLinePalette.size()];
    case MapInk::kSurge:
      return {0.84, 0.15, 0.16};
    case MapInk::kStonewall:
      return {0.15, 0.25, 0.75};
    case MapInk::kFrame:
    case MapInk::kPoint:
    case MapInk::kText:
      break;
  }
  return {0, 0, 0};
}

MapLayout DrawVectorMap(VectorDocument& doc, double left, double top, double width, double height,
                        const CompressorMap& map, const OperatingPoint* point,
                        const MapLabels& labels, UnitSystem units) {
  VectorMapCanvas canvas(doc, left, top, width, height);
  return DrawMapPlot(canvas, map, point, labels, units);
}

std::string MapPictureBytes(const CompressorMap& map, const OperatingPoint* point,
                            VectorFormat format, MapPictureSize size, UnitSystem units,
                            const MapLabels* labels, const std::string& fontPath) {
  const double w = std::clamp(size.width, kPictureMinSide, kPictureMaxSide);
  const double h = std::clamp(size.height, kPictureMinSide, kPictureMaxSide);
  VectorDocument doc(format, w, h, kPlacePlot, fontPath);
  const MapLabels own = labels != nullptr ? *labels : DefaultMapLabels(map, units);
  if (!own.title.empty()) doc.SetTitle(own.title);
  const double margin = kPictureMargin * std::min(w, h);
  DrawVectorMap(doc, margin, margin, w - 2 * margin, h - 2 * margin, map, point, own, units);
  return doc.Finish();
}

// ---- The terminal form ---------------------------------------------------------------------

namespace {

std::uint16_t InkCode(MapInk ink, std::size_t line) {
  return static_cast<std::uint16_t>(1 + static_cast<unsigned>(ink) + 8 * (line % 4096));
}

// Which ink shows in a cell that holds several: the point over the speed lines over the
// surge and stonewall lines over the frame over the grid.
int InkRank(MapInk ink) {
  switch (ink) {
    case MapInk::kGrid:
      return 0;
    case MapInk::kText:
      return 1;
    case MapInk::kFrame:
      return 2;
    case MapInk::kStonewall:
      return 3;
    case MapInk::kSurge:
      return 4;
    case MapInk::kSpeedLine:
      return 5;
    case MapInk::kPoint:
      return 6;
  }
  return 0;
}

// Coordinates beyond this many dots are drawn nowhere: far beyond any terminal, and a
// segment walked dot by dot stays short.
constexpr double kFarOff = 1e5;

constexpr std::array<int, 8> kAnsiPalette = {93, 96, 92, 95, 33, 36, 32, 35};
constexpr const char* kMarkerGlyph = "\u25CF";  // a black circle

}  // namespace

int MapAnsiColour(MapInk ink, std::size_t line) {
  switch (ink) {
    case MapInk::kGrid:
      return 90;
    case MapInk::kFrame:
      return 37;
    case MapInk::kSpeedLine:
      return kAnsiPalette[line % kAnsiPalette.size()];
    case MapInk::kSurge:
      return 91;
    case MapInk::kStonewall:
      return 94;
    case MapInk::kPoint:
    case MapInk::kText:
      break;
  }
  return 97;
}

MapRaster::MapRaster(int cols, int rows)
    : cols_(std::max(cols, 1)),
      rows_(std::max(rows, 1)),
      dots_(static_cast<std::size_t>(8 * cols_ * rows_), 0),
      cells_(static_cast<std::size_t>(cols_ * rows_)) {
  Unclip();
}

void MapRaster::SetInk(MapInk ink, std::size_t line) {
  ink_ = {ink, ink == MapInk::kSpeedLine ? line : 0};
}

void MapRaster::Clip(double x, double y, double w, double h) {
  clipX1_ = std::max(0L, static_cast<long>(std::floor(x)));
  clipY1_ = std::max(0L, static_cast<long>(std::floor(y)));
  clipX2_ = std::min(2L * cols_ - 1, static_cast<long>(std::floor(x + w)));
  clipY2_ = std::min(4L * rows_ - 1, static_cast<long>(std::floor(y + h)));
}

void MapRaster::Unclip() {
  clipX1_ = 0;
  clipY1_ = 0;
  clipX2_ = 2L * cols_ - 1;
  clipY2_ = 4L * rows_ - 1;
}

void MapRaster::Dot(long x, long y) {
  if (x < clipX1_ || x > clipX2_ || y < clipY1_ || y > clipY2_) return;
  dots_[static_cast<std::size_t>(y * 2 * cols_ + x)] = InkCode(ink_.ink, ink_.line);
}

void MapRaster::Polyline(const double* xy, std::size_t points) {
  // Dashes in dots: on for `on` of every `period`, running on over the joints.
  int on = 0, period = 0;
  switch (ink_.ink) {
    case MapInk::kSurge:
      on = 3, period = 5;
      break;
    case MapInk::kStonewall:
      on = 2, period = 4;
      break;
    case MapInk::kGrid:
      on = 1, period = 4;
      break;
    default:
      break;
  }
  long step = 0;
  const double limit = kFarOff;
  for (std::size_t k = 0; k + 1 < points; ++k) {
    const double fx0 = xy[2 * k], fy0 = xy[2 * k + 1], fx1 = xy[2 * k + 2], fy1 = xy[2 * k + 3];
    if (!(std::fabs(fx0) < limit && std::fabs(fy0) < limit && std::fabs(fx1) < limit &&
          std::fabs(fy1) < limit)) {
      continue;
    }
    long x0 = static_cast<long>(std::floor(fx0)), y0 = static_cast<long>(std::floor(fy0));
    const long x1 = static_cast<long>(std::floor(fx1)), y1 = static_cast<long>(std::floor(fy1));
    const long dx = std::labs(x1 - x0), dy = -std::labs(y1 - y0);
    const long sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    long err = dx + dy;
    // The first dot of every segment but the first is the last of the one before.
    bool skip = k > 0;
    while (true) {
      if (!skip) {
        if (period == 0 || step % period < on) Dot(x0, y0);
        ++step;
      }
      skip = false;
      if (x0 == x1 && y0 == y1) break;
      const long e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }
}

void MapRaster::Marker(double x, double y) {
  if (!(std::fabs(x) < kFarOff && std::fabs(y) < kFarOff)) return;
  const long cx = static_cast<long>(std::floor(x)), cy = static_cast<long>(std::floor(y));
  const Ink saved = ink_;
  ink_ = {MapInk::kPoint, 0};
  for (long d = -1; d <= 1; ++d) {
    Dot(cx + d, cy);
    Dot(cx, cy + d);
  }
  const long col = cx / 2, row = cy / 4;
  if (cx >= 0 && cy >= 0 && col < cols_ && row < rows_) {
    CellAt(static_cast<int>(col), static_cast<int>(row)) = {kMarkerGlyph, ink_};
  }
  ink_ = saved;
}

void MapRaster::Text(double x, double y, std::string_view utf8, TextAnchor anchor) {
  if (!(std::fabs(x) < kFarOff && std::fabs(y) < kFarOff)) return;
  const std::vector<std::string> chars = Characters(utf8);
  const long len = static_cast<long>(chars.size());
  const long row = static_cast<long>(std::floor(y / 4));
  long first = 0;
  switch (anchor) {
    case TextAnchor::kLeft:
      first = static_cast<long>(std::ceil(x / 2));
      break;
    case TextAnchor::kCentre:
      first = std::lround(x / 2 - static_cast<double>(len) / 2);
      break;
    case TextAnchor::kRight:
      first = static_cast<long>(std::floor(x / 2)) - len;
      break;
  }
  if (row < 0 || row >= rows_) return;
  for (long i = 0; i < len; ++i) {
    const long col = first + i;
    if (col < 0 || col >= cols_) continue;
    CellAt(static_cast<int>(col), static_cast<int>(row)) = {chars[static_cast<std::size_t>(i)],
                                                            ink_};
  }
}

std::optional<MapRaster::Ink> MapRaster::DotAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= 2 * cols_ || y >= 4 * rows_) return std::nullopt;
  const std::uint16_t code = dots_[static_cast<std::size_t>(y * 2 * cols_ + x)];
  if (code == 0) return std::nullopt;
  return Ink{static_cast<MapInk>((code - 1) % 8), static_cast<std::size_t>((code - 1) / 8)};
}

std::optional<std::string> MapRaster::TextAt(int col, int row) const {
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return std::nullopt;
  const Cell& c = CellAt(col, row);
  if (c.text.empty()) return std::nullopt;
  return c.text;
}

std::string MapRaster::Braille(bool colour) const {
  // Dot k of a braille cell is bit k - 1: 1, 2, 3, 7 down the left half, 4, 5, 6, 8 down
  // the right.
  static constexpr std::array<std::array<int, 2>, 4> kBit = {{{0, 3}, {1, 4}, {2, 5}, {6, 7}}};
  std::string out;
  for (int row = 0; row < rows_; ++row) {
    int current = -1;
    auto use = [&](int code) {
      if (colour && code != current) {
        out += "\x1b[" + std::to_string(code) + "m";
        current = code;
      }
    };
    for (int col = 0; col < cols_; ++col) {
      const Cell& cell = CellAt(col, row);
      if (!cell.text.empty()) {
        if (cell.text != " ") use(MapAnsiColour(cell.ink.ink, cell.ink.line));
        out += cell.text;
        continue;
      }
      unsigned bits = 0;
      std::optional<Ink> top;
      for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const std::optional<Ink> d = DotAt(2 * col + dx, 4 * row + dy);
          if (!d) continue;
          bits |= 1u << kBit[static_cast<std::size_t>(dy)][static_cast<std::size_t>(dx)];
          if (!top || InkRank(d->ink) > InkRank(top->ink)) top = d;
        }
      }
      if (bits == 0) {
        out += ' ';
        continue;
      }
      use(MapAnsiColour(top->ink, top->line));
      // U+2800 + bits in UTF-8.
      out += static_cast<char>(0xE2);
      out += static_cast<char>(0xA0 | (bits >> 6));
      out += static_cast<char>(0x80 | (bits & 0x3F));
    }
    if (colour) out += "\x1b[0m";
    out += '\n';
  }
  return out;
}

std::string MapBrailleText(const CompressorMap& map, const OperatingPoint* point, int cols,
                           int rows, bool colour, UnitSystem units, const MapLabels* labels) {
  MapRaster raster(std::max(cols, kMapBrailleMinCols), std::max(rows, kMapBrailleMinRows));
  const MapLabels own = labels != nullptr ? *labels : DefaultMapLabels(map, units);
  DrawMapPlot(raster, map, point, own, units);
  return raster.Braille(colour);
}

}  // namespace velox
