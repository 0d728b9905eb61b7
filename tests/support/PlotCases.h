#pragma once
// The plots of the plot tests: curves, the drawn picture of a known curve and the forms the
// terminal shows it in, checked against the reviewed blocks tests/data/plot_braille*.txt by
// the engine's plot tests and the plot screen's alike.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/Plot.h"
#include "picture/CellScreen.h"
#include "picture/GraphicsScreen.h"
#include "picture/PictureView.h"
#include "support/VeloxTest.h"

namespace velox::testkit {

struct Point3 {
  double flow, first, second;
};

inline CurveTable Curve(std::initializer_list<Point3> points) {
  CurveTable t{};
  std::size_t i = 1;
  for (const Point3& p : points) {
    t[i][1] = p.flow;
    t[i][2] = p.first;
    t[i][3] = p.second;
    ++i;
  }
  return t;
}

// A performance analysis result: the design curve and the curve at the actual conditions.
inline const CurveTable kPerformance = Curve(
    {{4000, 120, 110}, {5000, 118, 108.5}, {6000, 114, 104}, {7000, 108, 98}, {8000, 100, 90.5}});

inline PlotLabels Labels() {
  CaseRecord rec;
  rec.compressorTitle = "K-101 BOOSTER";
  return PerformancePlotLabels(rec);
}

inline GraphicsScreen Drawn(const CurveTable& curve, int n, const PlotLabels& labels = Labels()) {
  GraphicsScreen g;
  DrawPlot(g, curve, labels, n);
  return g;
}

inline std::filesystem::path GoldenPath(const char* name = "plot_braille.txt") {
  return std::filesystem::path(VELOX_SOURCE_DIR) / "tests" / "data" / name;
}

// The glyphs of a picture as the terminal shows it, one row a line ending in a bar so
// that its blanks show.
inline std::string ShownGlyphs(const GraphicsScreen& g) {
  CellScreen layer;
  layer.cells().fill(kSeeThrough);
  std::string shown;
  for (int row = 1; row <= kScreenRows; ++row) shown += PictureRowUtf8(g, layer, row) + "|\n";
  return shown;
}

// The same, then a blank line and the attributes in the same shape: 'g' for the grid's,
// 'f' the frame's, '1' and '2' the curves', 'T' the titles' white; a blank in the colour
// of a blank is a blank.
inline std::string ShownGlyphsAndColours(const GraphicsScreen& g) {
  CellScreen layer;
  layer.cells().fill(kSeeThrough);
  CellScreen attrs;
  for (int i = 0; i < CellScreen::kCells; ++i) {
    const DisplayCell d = PictureCell(g, layer, i);
    attrs.PutIndex(
        i, Cell{32, d.glyph == 32 && d.attr == kBlankColourAttr ? std::uint8_t{0} : d.attr});
  }
  std::string colours =
      AttrText(attrs, kWholeScreen,
               {{0, ' '}, {0x08, 'g'}, {0x07, 'f'}, {0x0E, '1'}, {0x0B, '2'}, {0x0F, 'T'}});
  std::string barred;
  for (std::size_t at = 0, end; (end = colours.find('\n', at)) != std::string::npos; at = end + 1)
    barred += colours.substr(at, end - at) + "|\n";
  return ShownGlyphs(g) + "\n" + barred;
}

}  // namespace velox::testkit
