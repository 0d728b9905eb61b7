// The compressor map as a picture: where its lines, ends and operating point land, its axes,
// its files (PNG, SVG, PDF and the report's page) and its braille form for the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "calc/Map.h"
#include "calc/OperatingPoint.h"
#include "engine/MapPlot.h"
#include "engine/ReportFiles.h"
#include "engine/ReportPdf.h"
#include "support/VeloxTest.h"
#include "support/WorkedCases.h"
#include "unit/calc_map_support.h"

namespace velox {
namespace {

using namespace testkit;

// Records what is drawn, with the clip it was drawn in.
class RecordingCanvas final : public MapCanvas {
 public:
  struct Stroke {
    MapInk ink;
    std::size_t line;
    double clipTop;  // NaN when unclipped
    std::vector<double> x, y;
  };
  struct Label {
    MapInk ink;
    std::size_t line;
    double x, y;
    std::string text;
    TextAnchor anchor;
    bool up;
  };
  struct Mark {
    double x, y;
  };

  double Width() const override { return 900; }
  double Height() const override { return 800; }
  double CharWidth() const override { return 7; }
  double LineHeight() const override { return 14; }
  bool TurnsText() const override { return true; }
  void SetInk(MapInk ink, std::size_t line) override {
    ink_ = ink;
    line_ = line;
  }
  void Clip(double, double y, double, double) override { clipTop_ = y; }
  void Unclip() override { clipTop_ = kNaN; }
  void Polyline(const double* xy, std::size_t points) override {
    Stroke s{ink_, line_, clipTop_, {}, {}};
    for (std::size_t k = 0; k < points; ++k) {
      s.x.push_back(xy[2 * k]);
      s.y.push_back(xy[2 * k + 1]);
    }
    strokes.push_back(std::move(s));
  }
  void Marker(double x, double y) override { marks.push_back({x, y}); }
  void Text(double x, double y, std::string_view t, TextAnchor a) override {
    texts.push_back({ink_, line_, x, y, std::string(t), a, false});
  }
  void TextUp(double x, double y, std::string_view t) override {
    texts.push_back({ink_, line_, x, y, std::string(t), TextAnchor::kCentre, true});
  }

  const Label* FindExact(const std::string& text) const {
    for (const Label& l : texts)
      if (l.text == text) return &l;
    return nullptr;
  }
  const Label* FindText(const std::string& part) const {
    for (const Label& l : texts)
      if (l.text.find(part) != std::string::npos) return &l;
    return nullptr;
  }
  // The strokes of an ink drawn in the panel whose frame starts at `top`.
  std::vector<const Stroke*> In(MapInk ink, double top) const {
    std::vector<const Stroke*> out;
    for (const Stroke& s : strokes)
      if (s.ink == ink && s.clipTop == top) out.push_back(&s);
    return out;
  }

  std::vector<Stroke> strokes;
  std::vector<Label> texts;
  std::vector<Mark> marks;

 private:
  static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  MapInk ink_ = MapInk::kText;
  std::size_t line_ = 0;
  double clipTop_ = kNaN;
};

// The flow [m3/s] of a canvas x in a panel.
double FlowAt(const MapPanel& p, double x, UnitSystem u) {
  const double plot = p.x.lo + (x - p.left) / (p.right - p.left) * (p.x.hi - p.x.lo);
  return plot / PlotFlow(1, u);
}

// Whether a vertex of the stroke lies within `tol` of (x, y).
bool PassesThrough(const RecordingCanvas::Stroke& s, double x, double y, double tol) {
  for (std::size_t k = 0; k < s.x.size(); ++k)
    if (std::hypot(s.x[k] - x, s.y[k] - y) <= tol) return true;
  return false;
}

// The stroke's y at x, linearly between its vertices; NaN outside its x range.
double StrokeYAt(const RecordingCanvas::Stroke& s, double x) {
  for (std::size_t k = 0; k + 1 < s.x.size(); ++k) {
    const double a = s.x[k], b = s.x[k + 1];
    if ((x - a) * (x - b) <= 0 && a != b) return s.y[k] + (x - a) / (b - a) * (s.y[k + 1] - s.y[k]);
  }
  return std::numeric_limits<double>::quiet_NaN();
}

// Whether a dot within `r` dots of (x, y) was set by the ink.
bool InkNear(const MapRaster& raster, double x, double y, MapRaster::Ink ink, int r = 1) {
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (raster.DotAt(cx + dx, cy + dy) == ink) return true;
  return false;
}

// Three points a line, far apart: between them the line bends well away from its chords.
std::vector<MapPoint> BentLine() {
  return {{2.0, 60000, 0.72}, {3.0, 56000, 0.82}, {4.5, 30000, 0.70}};
}

// The bent line and its fan-law images at 7000 and 8500 rpm.
CompressorMap BentMap() {
  MapData m = SimilarMap({7000, 8500, 10000});
  for (SpeedLine& l : m.lines) {
    const double r = l.speed / kBaseSpeed;
    l.points = BentLine();
    for (MapPoint& p : l.points) {
      p.flow *= r;
      p.head *= r * r;
    }
  }
  return CompressorMap(m);
}

IdealGasPolytropicPath kPath;

OperatingPoint PointAt(const CompressorMap& map, double speed, double flow) {
  OperatingRequest q;
  q.suction = {100, 300, 28.96, 1, 1.4};
  q.speed = speed;
  q.given = OperatingInput::kInletFlow;
  q.value = flow;
  return OperatingPointOn(map, kPath, q);
}

TEST(RoundAxisTest, RoundStepsAtOrOutsideTheValues) {
  struct Case {
    double lo, hi;
    int divisions;
    double zeroShare;
    double axisLo, axisHi, step;
    int decimals;
  } cases[] = {
      {3012, 9488, 6, 0, 2000, 10000, 2000, 0},
      {3012, 9488, 6, 0.5, 0, 10000, 2000, 0},  // starts within half the span of zero
      {3012, 9488, 6, 0.25, 2000, 10000, 2000, 0},
      {67.4, 82.6, 6, 0, 65, 85, 5, 0},
      {67.4, 82.6, 7, 0, 65, 85, 2.5, 1},
      {0.21, 0.93, 5, 0, 0.2, 1.0, 0.2, 1},
      {0.0123, 0.0177, 4, 0, 0.012, 0.018, 0.002, 3},
      {-35, 12, 5, 0.5, -40, 20, 10, 0},
      {5, 5, 4, 0, 4.5, 5.5, 0.25, 2},  // no span: 10 % either side
      {0, 0, 4, 0, -1, 1, 0.5, 1},
  };
  for (const Case& c : cases) {
    const MapAxis a = RoundAxis(c.lo, c.hi, c.divisions, c.zeroShare);
    const std::string what = std::to_string(c.lo) + " to " + std::to_string(c.hi);
    EXPECT_NEAR(a.lo, c.axisLo, 1e-9) << what;
    EXPECT_NEAR(a.hi, c.axisHi, 1e-9) << what;
    EXPECT_NEAR(a.step, c.step, 1e-12) << what;
    EXPECT_EQ(a.decimals, c.decimals) << what;
    EXPECT_EQ(a.Lines(), static_cast<int>(std::lround((c.axisHi - c.axisLo) / c.step)) + 1) << what;
  }
}

TEST(RoundAxisTest, ValueTextsAtTheAxisDecimalsWithoutMinusZero) {
  struct Case {
    double v;
    int decimals;
    const char* text;
  } cases[] = {{-0.0, 0, "0"},      {-0.0001, 2, "0.00"}, {67.5, 1, "67.5"},
               {12000, 0, "12000"}, {-2.5, 1, "-2.5"},    {0.014, 3, "0.014"}};
  for (const Case& c : cases) EXPECT_EQ(AxisValueText(c.v, c.decimals), c.text) << c.v;
}

TEST(MapPlotTest, PlotUnitsAreTheRunsUnits) {
  struct Case {
    UnitSystem u;
    double flowPerM3s, headPerJkg;
    const char* flowTitle;
    const char* headTitle;
  } cases[] = {
      // 1 m3/s = 60 / 0.028316846592 ft3/min; 1 ft of head = 0.3048 m x 9.80665 m/s2.
      {UnitSystem::kUs, 2118.8800032893, 1 / 2.98906692, "Actual inlet flow [ICFM]",
       "Polytropic head [ft]"},
      {UnitSystem::kSi, 3600, 0.001, "Actual inlet flow [m3/h]", "Polytropic head [kJ/kg]"},
  };
  const CompressorMap map = BentMap();
  for (const Case& c : cases) {
    EXPECT_NEAR(PlotFlow(1, c.u), c.flowPerM3s, 1e-9 * c.flowPerM3s);
    EXPECT_NEAR(PlotHead(1, c.u), c.headPerJkg, 1e-9 * c.headPerJkg);
    RecordingCanvas canvas;
    DrawMapPlot(canvas, map, nullptr, DefaultMapLabels(map, c.u), c.u);
    for (const char* title : {c.flowTitle, c.headTitle, kMapEfficiencyTitle}) {
      const RecordingCanvas::Label* l = canvas.FindText(title);
      ASSERT_NE(l, nullptr) << title;
      EXPECT_EQ(l->text, title);
    }
    // The y axes' titles read upwards, the x axis's across.
    EXPECT_TRUE(canvas.FindText(c.headTitle)->up);
    EXPECT_TRUE(canvas.FindText(kMapEfficiencyTitle)->up);
    EXPECT_FALSE(canvas.FindText(c.flowTitle)->up);
  }
}

TEST(MapPlotTest, TheSuctionConditionsInTheSubtitle) {
  const CompressorMap map = BentMap();  // AIR at 100 kPa, 300 K
  EXPECT_EQ(DefaultMapLabels(map, UnitSystem::kSi).subtitle, "Suction: AIR at 100.0 kPa, 26.85 C");
  EXPECT_EQ(DefaultMapLabels(map, UnitSystem::kUs).subtitle, "Suction: AIR at 14.50 psia, 80.33 F");
  MapData bare = SimilarMap({7000, 9000});
  bare.conditions = {};
  EXPECT_EQ(DefaultMapLabels(CompressorMap(bare), UnitSystem::kSi).subtitle, "");
}

// Every vertex of a speed line (head and efficiency) lies on the map's own interpolation at
// the line's speed, from its lowest flow to its highest, sampled finer than its points.
TEST(MapPlotTest, SpeedLinesFollowTheMapsInterpolation) {
  const CompressorMap map = BentMap();
  for (UnitSystem u : {UnitSystem::kUs, UnitSystem::kSi}) {
    RecordingCanvas canvas;
    const MapLayout L = DrawMapPlot(canvas, map, nullptr, {}, u);
    for (const MapPanel* p : {&L.head, &L.efficiency}) {
      const bool head = p == &L.head;
      const auto strokes = canvas.In(MapInk::kSpeedLine, p->top);
      ASSERT_EQ(strokes.size(), map.LineCount());
      for (const auto* s : strokes) {
        const double n = map.LineSpeed(s->line);
        ASSERT_GT(s->x.size(), 4 * map.PointCount(s->line)) << n;
        EXPECT_NEAR(s->x.front(), p->X(PlotFlow(map.LineLowFlow(n), u)), 1e-9);
        EXPECT_NEAR(s->x.back(), p->X(PlotFlow(map.StonewallFlow(n), u)), 1e-9);
        for (std::size_t k = 0; k < s->x.size(); ++k) {
          const MapReading r = map.At(FlowAt(*p, s->x[k], u), n);
          const double want = head ? p->Y(PlotHead(r.head, u)) : p->Y(100 * r.eff);
          ASSERT_NEAR(s->y[k], want, 1e-6) << n << " rpm, vertex " << k;
          // Inside the frame: the scales hold the whole map.
          EXPECT_GE(s->x[k], p->left);
          EXPECT_LE(s->x[k], p->right);
          EXPECT_GE(s->y[k], p->top);
          EXPECT_LE(s->y[k], p->bottom);
        }
        // Its speed at its highest-flow end, inside the frame.
        if (head) {
          const RecordingCanvas::Label* l = canvas.FindText(SpeedLabel(n));
          ASSERT_NE(l, nullptr) << n;
          EXPECT_EQ(l->anchor, TextAnchor::kLeft);
          EXPECT_NEAR(l->x, s->x.back() + 0.5 * canvas.CharWidth(), 1e-9);
          EXPECT_GE(l->y, s->y.back());  // beside the end, not over the line
          EXPECT_LE(l->y, s->y.back() + 0.5 * canvas.LineHeight());
          EXPECT_LE(l->x + static_cast<double>(l->text.size()) * canvas.CharWidth(), p->right);
        }
      }
    }
  }
}

// In the dots of the terminal form a line lands where its interpolated points are, and not
// on the straight chords between its points.
TEST(MapPlotTest, SpeedLinesLandInTheDotsOfTheirInterpolatedPoints) {
  const CompressorMap map = BentMap();
  MapRaster raster(240, 120);
  const MapLayout L = DrawMapPlot(raster, map, nullptr, {}, UnitSystem::kUs);
  const MapPanel& p = L.head;
  auto x = [&](double q) { return p.X(PlotFlow(q, UnitSystem::kUs)); };
  auto y = [&](double h) { return p.Y(PlotHead(h, UnitSystem::kUs)); };
  for (std::size_t i = 0; i < map.LineCount(); ++i) {
    const double n = map.LineSpeed(i);
    const MapRaster::Ink ink{MapInk::kSpeedLine, i};
    const double lo = map.LineLowFlow(n), hi = map.StonewallFlow(n);
    for (double f = 0.03; f < 1; f += 0.07) {
      const double q = lo + f * (hi - lo);
      EXPECT_TRUE(InkNear(raster, x(q), y(map.At(q, n).head), ink)) << n << " rpm at " << f;
    }
    // Where the curve parts from the chords of its points the most, the chord's dots are
    // not the line's.
    const std::vector<MapPoint> pts = BentLine();
    const double r = n / kBaseSpeed;
    double worst = 0, at = 0, chordHead = 0;
    for (std::size_t j = 0; j + 1 < pts.size(); ++j) {
      const MapPoint a = pts[j], b = pts[j + 1];
      for (double t = 0.1; t < 0.95; t += 0.05) {
        const double q = r * (a.flow + t * (b.flow - a.flow));
        const double chord = r * r * (a.head + t * (b.head - a.head));
        const double apart = std::fabs(y(map.At(q, n).head) - y(chord));
        if (apart > worst) worst = apart, at = q, chordHead = chord;
      }
    }
    ASSERT_GT(worst, 4) << "the line bends too little to tell its curve from its chords";
    EXPECT_FALSE(InkNear(raster, x(at), y(chordHead), ink)) << n << " rpm";
  }
}

TEST(MapPlotTest, SurgeAndStonewallLinesThroughTheLinesEnds) {
  struct Case {
    const char* what;
    bool givenSurge;
  } cases[] = {{"surge through the lowest flows", false}, {"a given surge line", true}};
  for (const Case& c : cases) {
    MapData data = SimilarMap({7000, 8500, 10000});
    if (c.givenSurge) {
      // 10 % above each line's lowest flow (the base line starts at 2.0 m3/s at 10000 rpm).
      for (double n : {7000.0, 8500.0, 10000.0})
        data.surgeLine.push_back({n, 2.2 * n / kBaseSpeed});
    }
    const CompressorMap map(data);
    RecordingCanvas canvas;
    const MapLayout L = DrawMapPlot(canvas, map, nullptr, {}, UnitSystem::kSi);
    const MapPanel& p = L.head;
    const auto surge = canvas.In(MapInk::kSurge, p.top);
    const auto stonewall = canvas.In(MapInk::kStonewall, p.top);
    ASSERT_EQ(surge.size(), 1u) << c.what;
    ASSERT_EQ(stonewall.size(), 1u) << c.what;
    for (std::size_t i = 0; i < map.LineCount(); ++i) {
      const double n = map.LineSpeed(i);
      const double qs = map.SurgeFlow(n), qw = map.StonewallFlow(n);
      if (c.givenSurge) {
        EXPECT_NEAR(qs, 2.2 * n / kBaseSpeed, 1e-12);
      } else {
        EXPECT_NEAR(qs, 2.0 * n / kBaseSpeed, 1e-12);  // the line's first point
      }
      EXPECT_TRUE(PassesThrough(*surge[0], p.X(PlotFlow(qs, UnitSystem::kSi)),
                                p.Y(PlotHead(map.At(qs, n).head, UnitSystem::kSi)), 1e-6))
          << c.what << ", " << n << " rpm";
      EXPECT_TRUE(PassesThrough(*stonewall[0], p.X(PlotFlow(qw, UnitSystem::kSi)),
                                p.Y(PlotHead(map.At(qw, n).head, UnitSystem::kSi)), 1e-6))
          << c.what << ", " << n << " rpm";
    }
    // Both only across the lines' speeds: from the lowest line's end to the highest's.
    EXPECT_NEAR(surge[0]->x.front(), p.X(PlotFlow(map.SurgeFlow(map.MinSpeed()), UnitSystem::kSi)),
                1e-9);
    EXPECT_NEAR(surge[0]->x.back(), p.X(PlotFlow(map.SurgeFlow(map.MaxSpeed()), UnitSystem::kSi)),
                1e-9);
    EXPECT_NE(canvas.FindText(kMapSurgeLegend), nullptr);
    EXPECT_NE(canvas.FindText(kMapStonewallLegend), nullptr);
  }
}

TEST(MapPlotTest, TheOperatingPointIsMarkedAtItsFlowAndHead) {
  const CompressorMap map = BentMap();
  struct Case {
    const char* what;
    double speed, flow;
    bool ownLine;  // the point's speed is none of the lines': its line is drawn
  } cases[] = {{"on a line", 8500, 2.5, false}, {"between lines", 9300, 2.9, true}};
  for (const Case& c : cases) {
    const OperatingPoint op = PointAt(map, c.speed, c.flow);
    ASSERT_TRUE(op.onMap) << c.what;
    for (UnitSystem u : {UnitSystem::kUs, UnitSystem::kSi}) {
      RecordingCanvas canvas;
      const MapLayout L = DrawMapPlot(canvas, map, &op, {}, u);
      const double x = L.head.X(PlotFlow(op.inletFlow, u));
      const double yh = L.head.Y(PlotHead(op.head, u)), ye = L.efficiency.Y(100 * op.eff);
      bool head = false, eff = false;
      for (const auto& m : canvas.marks) {
        head = head || (std::fabs(m.x - x) < 1e-9 && std::fabs(m.y - yh) < 1e-9);
        eff = eff || (std::fabs(m.x - x) < 1e-9 && std::fabs(m.y - ye) < 1e-9);
      }
      EXPECT_TRUE(head) << c.what;
      EXPECT_TRUE(eff) << c.what;
      const RecordingCanvas::Label* label = canvas.FindExact(kMapPointLabel);
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->ink, MapInk::kPoint);
      EXPECT_LT(std::fabs(label->x - x), 2 * canvas.CharWidth()) << c.what;
      const RecordingCanvas::Label* legend = canvas.FindText(SpeedLabel(c.speed) + ",");
      ASSERT_NE(legend, nullptr) << c.what;
      const auto own = canvas.In(MapInk::kPoint, L.head.top);
      ASSERT_EQ(own.size(), c.ownLine ? 1u : 0u) << c.what;
      if (c.ownLine) {
        EXPECT_NEAR(StrokeYAt(*own[0], x), yh, 0.5) << c.what;
      }
    }
    // In the dots: the marker's cell.
    MapRaster raster(160, 80);
    const MapLayout L = DrawMapPlot(raster, map, &op, {}, UnitSystem::kUs);
    const int col =
        static_cast<int>(std::floor(L.head.X(PlotFlow(op.inletFlow, UnitSystem::kUs)))) / 2;
    const int row = static_cast<int>(std::floor(L.head.Y(PlotHead(op.head, UnitSystem::kUs)))) / 4;
    EXPECT_EQ(raster.TextAt(col, row), std::optional<std::string>("\u25CF")) << c.what;
  }
}

TEST(MapPlotTest, APointOffTheMapIsMarkedByItsFlow) {
  const CompressorMap map = BentMap();
  const OperatingPoint op = PointAt(map, 8500, 4.2);  // beyond stonewall at 8500 rpm (3.825)
  ASSERT_FALSE(op.onMap);
  RecordingCanvas canvas;
  const MapLayout L = DrawMapPlot(canvas, map, &op, {}, UnitSystem::kUs);
  const double x = L.head.X(PlotFlow(op.inletFlow, UnitSystem::kUs));
  int across = 0;
  for (const auto& s : canvas.strokes) {
    if (s.ink != MapInk::kPoint || s.x.size() != 2) continue;
    if (std::fabs(s.x[0] - x) < 1e-9 && std::fabs(s.x[1] - x) < 1e-9) ++across;
  }
  EXPECT_EQ(across, 2);                   // one line in each panel
  EXPECT_TRUE(canvas.marks.size() == 1);  // only the legend's
  ASSERT_NE(canvas.FindText("off the map"), nullptr);
}

// ---- Files -----------------------------------------------------------------------------

int PdfPages(const std::string& pdf) {
  static const std::regex page(R"(/Type /Page\b(?!s))");
  return static_cast<int>(
      std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// The words pdftotext finds on a page of a PDF file.
std::string PdfText(const std::string& file, int page) {
  const std::string out = file + ".txt";
  const std::string cmd = "pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) +
                          " " + file + " " + out;
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return ReadFile(out);
}

TEST(MapPictureTest, TheSameMapGivesTheSameBytesInEveryForm) {
  const CompressorMap map = BentMap();
  const OperatingPoint op = PointAt(map, 9300, 2.9);
  for (VectorFormat f : {VectorFormat::kPng, VectorFormat::kSvg, VectorFormat::kPdf}) {
    const std::string a = MapPictureBytes(map, &op, f, {}, UnitSystem::kUs);
    EXPECT_EQ(a, MapPictureBytes(map, &op, f, {}, UnitSystem::kUs));
    // The point is part of the picture.
    EXPECT_NE(a, MapPictureBytes(map, nullptr, f, {}, UnitSystem::kUs));
  }
}

TEST(MapPictureTest, ThePngHasItsSize) {
  const CompressorMap map = BentMap();
  struct Case {
    MapPictureSize size;
    unsigned width, height;
  } cases[] = {{{}, 800, 800}, {{1200, 700}, 1200, 700}, {{10, 99999}, 64, 8192}};
  for (const Case& c : cases) {
    const std::string png =
        MapPictureBytes(map, nullptr, VectorFormat::kPng, c.size, UnitSystem::kSi);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto be32 = [&](std::size_t at) {
      unsigned v = 0;
      for (std::size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(png[at + k]);
      return v;
    };
    EXPECT_EQ(be32(16), c.width);
    EXPECT_EQ(be32(20), c.height);
  }
}

TEST(MapPictureTest, SvgAndPdfReadBackWithTheirTexts) {
  TempFolder folder("mapplot");
  const CompressorMap map = BentMap();
  const OperatingPoint op = PointAt(map, 8500, 2.5);
  for (UnitSystem u : {UnitSystem::kUs, UnitSystem::kSi}) {
    WriteFile("map.svg", MapPictureBytes(map, &op, VectorFormat::kSvg, {}, u));
    EXPECT_EQ(std::system("python3 -c 'import sys, xml.dom.minidom as m; m.parse(sys.argv[1])' "
                          "map.svg"),
              0);
    const std::string pdf = MapPictureBytes(map, &op, VectorFormat::kPdf, {}, u);
    EXPECT_EQ(PdfPages(pdf), 1);
    WriteFile("map.pdf", pdf);
    EXPECT_EQ(std::system("qpdf --check map.pdf >/dev/null 2>&1"), 0);
    const std::string text = PdfText("map.pdf", 1);
    for (const std::string& t : {MapHeadTitle(u), MapFlowTitle(u), std::string(kMapEfficiencyTitle),
                                 std::string(kMapSurgeLegend), std::string(kMapStonewallLegend),
                                 std::string(kMapPointLabel), SpeedLabel(7000), SpeedLabel(8500),
                                 SpeedLabel(10000), std::string("Compressor map")}) {
      EXPECT_NE(text.find(t), std::string::npos) << t << " in\n" << text;
    }
  }
}

TEST(MapPictureTest, TheReportGetsAMapPageNumberedWithTheRest) {
  TempFolder folder("mapplot");
  const CompressorMap map = BentMap();
  const OperatingPoint op = PointAt(map, 8500, 2.5);
  ReportDocument doc(ReportForm::kPdf, Paper::kA4);
  doc.Add(WorkedDesignCase(), GasTable{}, Routine::kCompressorDesign);  // text and inputs
  ASSERT_TRUE(doc.AddMap({"Map: K-101", "Suction drum A"}, map, &op, UnitSystem::kUs));
  doc.Add(WorkedDesignCase(), GasTable{}, Routine::kCompressorDesign);
  const std::string pdf = doc.Finish();
  ASSERT_EQ(PdfPages(pdf), 5);
  WriteFile("report.pdf", pdf);
  EXPECT_EQ(std::system("qpdf --check report.pdf >/dev/null 2>&1"), 0);
  const std::string page3 = PdfText("report.pdf", 3);
  for (const char* t : {"Map: K-101", "Suction drum A", "page 3 of 5", "Polytropic head [ft]",
                        "Actual inlet flow [ICFM]", kMapEfficiencyTitle, kMapPointLabel}) {
    EXPECT_NE(page3.find(t), std::string::npos) << t << " in\n" << page3;
  }
  EXPECT_NE(PdfText("report.pdf", 5).find("page 5 of 5"), std::string::npos);

  // A text report has no pictures.
  ReportDocument text(ReportForm::kText, Paper::kA4);
  EXPECT_FALSE(text.AddMap({"Map"}, map, nullptr, UnitSystem::kUs));
  EXPECT_EQ(text.Finish(), "");
}

// ---- The terminal form -----------------------------------------------------------------

struct ShownCell {
  std::string glyph;
  int colour = -1;  // the ANSI code in force; -1 none
};

// A line of braille text split into its cells with the colour each is shown in.
std::vector<ShownCell> ShownCells(const std::string& line) {
  std::vector<ShownCell> cells;
  int colour = -1;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '\x1b') {
      const std::size_t m = line.find('m', i);
      colour = std::stoi(line.substr(i + 2, m - i - 2));
      i = m + 1;
      continue;
    }
    std::size_t len = 1;
    const auto c = static_cast<unsigned char>(line[i]);
    if (c >= 0xF0)
      len = 4;
    else if (c >= 0xE0)
      len = 3;
    else if (c >= 0xC0)
      len = 2;
    cells.push_back({line.substr(i, len), colour});
    i += len;
  }
  return cells;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t nl = text.find('\n', at);
    out.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  return out;
}

TEST(MapBrailleTest, DotsAreBraillePatterns) {
  struct Case {
    double x1, y1, x2, y2;
    const char* glyph;
  } cases[] = {
      {0, 0, 0, 3, "\u2847"},  // the left column: dots 1, 2, 3, 7
      {1, 0, 1, 3, "\u28B8"},  // the right column: dots 4, 5, 6, 8
      {0, 0, 1, 0, "\u2809"},  // the top row: dots 1, 4
      {0, 3, 1, 3, "\u28C0"},  // the bottom row: dots 7, 8
  };
  for (const Case& c : cases) {
    MapRaster r(1, 1);
    r.SetInk(MapInk::kFrame);
    r.Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(r.Braille(false), std::string(c.glyph) + "\n") << c.glyph;
    EXPECT_EQ(r.Braille(true), "\x1b[37m" + std::string(c.glyph) + "\x1b[0m\n") << c.glyph;
  }
}

TEST(MapBrailleTest, TheTextHasItsSizeAndColours) {
  const CompressorMap map = BentMap();
  const OperatingPoint op = PointAt(map, 8500, 2.5);
  struct Case {
    int cols, rows;
    bool colour;
    int shownCols, shownRows;
  } cases[] = {{100, 40, true, 100, 40},
               {100, 40, false, 100, 40},
               {132, 50, true, 132, 50},
               {20, 10, true, kMapBrailleMinCols, kMapBrailleMinRows}};
  for (const Case& c : cases) {
    const std::string text = MapBrailleText(map, &op, c.cols, c.rows, c.colour, UnitSystem::kUs);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(static_cast<int>(lines.size()), c.shownRows) << c.cols;
    EXPECT_EQ(text.back(), '\n');
    std::vector<int> seen;
    for (const std::string& l : lines) {
      EXPECT_EQ(static_cast<int>(ShownCells(l).size()), c.shownCols) << l;
      if (c.colour) {
        EXPECT_TRUE(l.size() >= 4 && l.substr(l.size() - 4) == "\x1b[0m") << l;
        for (const ShownCell& s : ShownCells(l)) seen.push_back(s.colour);
      } else {
        EXPECT_EQ(l.find('\x1b'), std::string::npos) << l;
      }
    }
    if (!c.colour) continue;
    auto shown = [&](int code) { return std::find(seen.begin(), seen.end(), code) != seen.end(); };
    for (std::size_t i = 0; i < map.LineCount(); ++i) {
      EXPECT_TRUE(shown(MapAnsiColour(MapInk::kSpeedLine, i))) << i;
    }
    EXPECT_TRUE(shown(MapAnsiColour(MapInk::kSurge, 0)));
    EXPECT_TRUE(shown(MapAnsiColour(MapInk::kStonewall, 0)));
    EXPECT_TRUE(shown(MapAnsiColour(MapInk::kPoint, 0)));
  }
}

// Each speed line's cells are shown in its own colour.
TEST(MapBrailleTest, ACellOfALineIsInTheLinesColour) {
  const CompressorMap map = BentMap();
  MapRaster raster(120, 48);
  const MapLayout L = DrawMapPlot(raster, map, nullptr, {}, UnitSystem::kSi);
  const std::vector<std::string> lines = Lines(raster.Braille(true));
  std::vector<int> colours;
  for (std::size_t i = 0; i < map.LineCount(); ++i) {
    const double n = map.LineSpeed(i);
    const double q = 0.5 * (map.LineLowFlow(n) + map.StonewallFlow(n));
    const int x = static_cast<int>(std::floor(L.head.X(PlotFlow(q, UnitSystem::kSi))));
    const int y =
        static_cast<int>(std::floor(L.head.Y(PlotHead(map.At(q, n).head, UnitSystem::kSi))));
    const ShownCell cell =
        ShownCells(lines[static_cast<std::size_t>(y / 4)])[static_cast<std::size_t>(x / 2)];
    EXPECT_EQ(cell.colour, MapAnsiColour(MapInk::kSpeedLine, i)) << n;
    colours.push_back(cell.colour);
    // A braille pattern with the line's dot set.
    ASSERT_EQ(cell.glyph.size(), 3u);
    const unsigned bits = (static_cast<unsigned char>(cell.glyph[1]) & 0x3u) << 6 |
                          (static_cast<unsigned char>(cell.glyph[2]) & 0x3Fu);
    static const int kBit[4][2] = {{0, 3}, {1, 4}, {2, 5}, {6, 7}};
    EXPECT_NE(bits & (1u << kBit[y % 4][x % 2]), 0u) << n;
  }
  // Every line its own.
  std::sort(colours.begin(), colours.end());
  EXPECT_EQ(std::unique(colours.begin(), colours.end()), colours.end());
}

}  // namespace
}  // namespace velox
