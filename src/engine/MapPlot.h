#pragma once
// The compressor map as a picture: polytropic head against actual inlet flow with one line
// per speed, each drawn through the map's own interpolation and labelled with its speed at
// its highest-flow end, the surge and stonewall lines through the lines' ends, the
// operating point marked and labelled; polytropic efficiency against the same flow in a
// panel below. Scales come from the map's range in round grid values.
//
// The drawing goes onto a MapCanvas: as vectors (PNG, SVG, PDF and a page of the PDF
// report) or into a raster of dots that a terminal shows as braille, each speed line in a
// colour of its own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/Map.h"
#include "calc/OperatingPoint.h"
#include "engine/UnitSystem.h"
#include "picture/VectorDocument.h"

namespace velox {

// What a stroke or a text of the map belongs to; each form gives each its own style.
enum class MapInk : std::uint8_t {
  kGrid,       // the grid lines inside the frames
  kFrame,      // the frames and the axes' values
  kSpeedLine,  // a speed line, its label and its efficiency line (with the line's index)
  kSurge,      // the surge line
  kStonewall,  // the stonewall line
  kPoint,      // the operating point, its speed line and its label
  kText,       // the titles, the axis titles and the legend's words
};

// How text is placed against its point: its left end, its middle or its right end there.
enum class TextAnchor : std::uint8_t { kLeft, kCentre, kRight };

// What the map is drawn with. Coordinates are canvas units from the top-left corner, y
// downwards; a text line is LineHeight high and each character CharWidth wide.
class MapCanvas {
 public:
  MapCanvas() = default;
  MapCanvas(const MapCanvas&) = delete;
  MapCanvas& operator=(const MapCanvas&) = delete;
  virtual ~MapCanvas() = default;

  virtual double Width() const = 0;
  virtual double Height() const = 0;
  virtual double CharWidth() const = 0;
  virtual double LineHeight() const = 0;
  // Whether text can be read upwards (the y axes' titles beside their values); a canvas that
  // cannot gets them above the frames.
  virtual bool TurnsText() const = 0;

  // What the following drawing belongs to; `line` the speed line's index (in order of speed)
  // for kSpeedLine.
  virtual void SetInk(MapInk ink, std::size_t line = 0) = 0;
  // Lines are drawn inside the rectangle until Unclip.
  virtual void Clip(double x, double y, double w, double h) = 0;
  virtual void Unclip() = 0;
  // An open line through xy[0], xy[1], xy[2], xy[3], ...: `points` points, all finite.
  virtual void Polyline(const double* xy, std::size_t points) = 0;
  // The operating point's marker centred on (x, y).
  virtual void Marker(double x, double y) = 0;
  // One line of UTF-8 text, its middle at height y, anchored at x. Not clipped.
  virtual void Text(double x, double y, std::string_view utf8, TextAnchor anchor) = 0;
  // Text read upwards, centred on (x, y) (only where TurnsText).
  virtual void TextUp(double x, double y, std::string_view utf8) = 0;

  void Line(double x1, double y1, double x2, double y2) {
    const double xy[4] = {x1, y1, x2, y2};
    Polyline(xy, 2);
  }
};

// An axis: the range from lo to hi in the axis's units, grid lines every `step` from lo.
struct MapAxis {
  double lo = 0, hi = 1, step = 1;
  int decimals = 0;   // of the values' texts
  int Lines() const;  // grid lines from lo to hi, both ends included
  double Value(int k) const { return lo + k * step; }
};

// The round axis over the values lo to hi: a step of 1, 2, 2.5 or 5 times a power of ten, the
// smallest that gives at most `divisions` divisions of the values, the ends the multiples of
// the step at or outside the values. The axis starts from zero where the values start above
// it by no more than `zeroShare` of their span. A span of zero is widened by 10 % of the value
// (1 around zero) either side.
MapAxis RoundAxis(double lo, double hi, int divisions, double zeroShare = 0);

// The text of an axis value at the axis's decimals, with no "-0".
std::string AxisValueText(double value, int decimals);

// A panel of the map: its frame on the canvas and its axes.
struct MapPanel {
  double left = 0, top = 0, right = 0, bottom = 0;
  MapAxis x, y;
  // The canvas point of an axis point.
  double X(double v) const { return left + (v - x.lo) / (x.hi - x.lo) * (right - left); }
  double Y(double v) const { return bottom - (v - y.lo) / (y.hi - y.lo) * (bottom - top); }
};

// Where DrawMapPlot put the two panels. Their x axes are the same flow axis.
struct MapLayout {
  MapPanel head;        // head against flow
  MapPanel efficiency;  // efficiency [%] against flow
};

// The texts above the map: a title and a second line (either may be empty).
struct MapLabels {
  std::string title = "Compressor map";
  std::string subtitle;
};

// The map's labels in the units `u`: the title and, where the map gives its suction
// conditions, the gas, pressure and temperature they were at.
MapLabels DefaultMapLabels(const CompressorMap& map, UnitSystem u);

// The map's figures in the units of the plot: flow in ICFM or m3/h, head in ft or kJ/kg.
double PlotFlow(double flowM3s, UnitSystem u);
double PlotHead(double headJkg, UnitSystem u);

// The axis titles of the plot.
std::string MapFlowTitle(UnitSystem u);
std::string MapHeadTitle(UnitSystem u);
inline constexpr const char* kMapEfficiencyTitle = "Polytropic efficiency [%]";
// The legend's words.
inline constexpr const char* kMapSurgeLegend = "Surge line";
inline constexpr const char* kMapStonewallLegend = "Stonewall line";
inline constexpr const char* kMapPointLabel = "Operating point";

// A speed line's label: "9000 rpm".
std::string SpeedLabel(double rpm);

// Points along the speed at which each curve of the map is drawn: so many per line.
inline constexpr int kMapLineSamples = 120;

// Draws the map (and the operating point, when `point` is given) onto the whole canvas.
// A point off the map (no head) is marked by its flow: a line across both panels.
MapLayout DrawMapPlot(MapCanvas& canvas, const CompressorMap& map, const OperatingPoint* point,
                      const MapLabels& labels, UnitSystem units);

// The colour of each part of the vector forms: the speed lines in turn from a palette of
// eight colours, the surge line red, the stonewall line blue, the operating point black.
Rgb MapInkColour(MapInk ink, std::size_t line);

// The map drawn into the rectangle (left, top, width, height) of the document's current page.
MapLayout DrawVectorMap(VectorDocument& doc, double left, double top, double width, double height,
                        const CompressorMap& map, const OperatingPoint* point,
                        const MapLabels& labels, UnitSystem units);

// The sides of a map picture when none is asked for: pixels for PNG and SVG, points for PDF.
inline constexpr int kMapPictureWidth = 800;
inline constexpr int kMapPictureHeight = 800;

struct MapPictureSize {
  int width = kMapPictureWidth, height = kMapPictureHeight;
};

// The map as a file of `format` (SVG, a one-page PDF, PNG) on white with a narrow margin,
// each side kept to 64 to 8192. The same map and point give the same bytes. Throws
// RunTimeError at kPlacePlot (the font cannot be read, no memory).
std::string MapPictureBytes(const CompressorMap& map, const OperatingPoint* point,
                            VectorFormat format, MapPictureSize size, UnitSystem units,
                            const MapLabels* labels = nullptr,
                            const std::string& fontPath = kVectorFontPath);

// What a map page of the PDF report shows (ReportPdf::AddMap).
struct MapPage {
  CompressorMap map;
  std::optional<OperatingPoint> point;
  UnitSystem units = UnitSystem::kUs;
  MapLabels labels;
};

// A raster of dots for a terminal: each text cell 2 dots wide and 4 high, each dot the ink
// that set it last, texts in whole cells over the dots. Canvas units are dots.
class MapRaster final : public MapCanvas {
 public:
  // A raster of `cols` x `rows` text cells.
  MapRaster(int cols, int rows);

  int cols() const { return cols_; }
  int rows() const { return rows_; }

  double Width() const override { return 2.0 * cols_; }
  double Height() const override { return 4.0 * rows_; }
  double CharWidth() const override { return 2; }
  double LineHeight() const override { return 4; }
  bool TurnsText() const override { return false; }
  void SetInk(MapInk ink, std::size_t line = 0) override;
  void Clip(double x, double y, double w, double h) override;
  void Unclip() override;
  // Dashed for the surge line, dotted for the stonewall and the grid.
  void Polyline(const double* xy, std::size_t points) override;
  // A plus of five dots with the centre's cell marked.
  void Marker(double x, double y) override;
  void Text(double x, double y, std::string_view utf8, TextAnchor anchor) override;
  void TextUp(double, double, std::string_view) override {}

  // What set a dot (x, y) (0 <= x < 2 cols, 0 <= y < 4 rows): nothing, or an ink and its
  // line's index.
  struct Ink {
    MapInk ink = MapInk::kText;
    std::size_t line = 0;
    bool operator==(const Ink&) const = default;
  };
  std::optional<Ink> DotAt(int x, int y) const;
  // The text character of a cell (its UTF-8); nothing where no text is.
  std::optional<std::string> TextAt(int col, int row) const;

  // The raster as lines of text: each cell its text, else the braille pattern of its dots, a
  // blank where none is set. In colour each run of cells of one colour is preceded by its
  // ANSI colour code (MapAnsiColour of the cell's topmost ink) and every line ends with the
  // reset code; without colour there is no code at all.
  std::string Braille(bool colour) const;

 private:
  struct Cell {
    std::string text;  // UTF-8 of one character; empty for none
    Ink ink;
  };
  void Dot(long x, long y);
  Cell& CellAt(int col, int row) { return cells_[static_cast<std::size_t>(row * cols_ + col)]; }
  const Cell& CellAt(int col, int row) const {
    return cells_[static_cast<std::size_t>(row * cols_ + col)];
  }

  int cols_, rows_;
  std::vector<std::uint16_t> dots_;  // 0 none, else 1 + the ink's code (ink + 8 x line)
  std::vector<Cell> cells_;
  Ink ink_;
  long clipX1_ = 0, clipY1_ = 0, clipX2_ = 0, clipY2_ = 0;
  double dashPhase_ = 0;
};

// The ANSI foreground colour code (30 to 37, 90 to 97) of an ink in the terminal: the grid
// dark grey, the frame white, the speed lines in turn from a palette of eight, the surge
// line bright red, the stonewall bright blue, the point and the titles bright white.
int MapAnsiColour(MapInk ink, std::size_t line);

// The smallest map the terminal form draws: narrower or lower sizes are widened to these.
inline constexpr int kMapBrailleMinCols = 40;
inline constexpr int kMapBrailleMinRows = 20;

// The map as braille text of `cols` x `rows` cells (at least the minimum), one line of
// text per row each ending in a line feed, in ANSI colours when `colour`.
std::string MapBrailleText(const CompressorMap& map, const OperatingPoint* point, int cols,
                           int rows, bool colour, UnitSystem units,
                           const MapLabels* labels = nullptr);

}  // namespace velox
