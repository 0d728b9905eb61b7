// The compressor map as a picture: time to draw it as braille text for a terminal of 100 x 40
// cells (the map command's plot) and as an SVG and a PNG file of 800 x 800, with the bytes of
// each, on a five-line map with an operating point between lines.
#include <benchmark/benchmark.h>

#include <string>

#include "calc/Map.h"
#include "calc/OperatingPoint.h"
#include "engine/MapPlot.h"

namespace velox {
namespace {

CompressorMap FiveLines() {
  const MapPoint base[] = {{2.0, 62000, 0.74}, {2.5, 60500, 0.79}, {3.0, 58000, 0.815},
                           {3.5, 54000, 0.81}, {4.0, 47000, 0.78}, {4.5, 36000, 0.70}};
  MapData m;
  for (double n : {7000.0, 8000.0, 9000.0, 10000.0, 10500.0}) {
    const double r = n / 10000;
    SpeedLine line{n, {}};
    for (const MapPoint& p : base) line.points.push_back({p.flow * r, p.head * r * r, p.eff});
    m.lines.push_back(line);
  }
  m.conditions = {100, 300, 28.96, 1, 1.4, "AIR"};
  return CompressorMap(m);
}

OperatingPoint Point(const CompressorMap& map) {
  OperatingRequest q;
  q.suction = {100, 300, 28.96, 1, 1.4};
  q.speed = 9500;
  q.value = 3.3;
  return OperatingPointOn(map, IdealGasPolytropicPath(), q);
}

void BM_MapBraille(benchmark::State& state) {
  const CompressorMap map = FiveLines();
  const OperatingPoint p = Point(map);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string t = MapBrailleText(map, &p, 100, 40, true, UnitSystem::kUs);
    bytes = t.size();
    benchmark::DoNotOptimize(t.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MapBraille)->Unit(benchmark::kMillisecond);

void BM_MapPicture(benchmark::State& state) {
  const CompressorMap map = FiveLines();
  const OperatingPoint p = Point(map);
  const auto format = static_cast<VectorFormat>(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string t = MapPictureBytes(map, &p, format, {}, UnitSystem::kUs);
    bytes = t.size();
    benchmark::DoNotOptimize(t.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MapPicture)
    ->Arg(static_cast<int>(VectorFormat::kSvg))
    ->Arg(static_cast<int>(VectorFormat::kPng))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velox
