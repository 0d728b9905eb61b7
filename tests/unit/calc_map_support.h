#pragma once
// Made-up maps for the mechanics of map reading and the operating point.
#include <vector>

#include "calc/Map.h"

namespace velox::testkit {

inline constexpr double kBaseSpeed = 10000;  // rpm

// A line at 10000 rpm: head falling with flow, an efficiency peak in the middle.
inline std::vector<MapPoint> BaseLine() {
  return {{2.0, 62000, 0.74}, {2.5, 60500, 0.79}, {3.0, 58000, 0.815},
          {3.5, 54000, 0.81}, {4.0, 47000, 0.78}, {4.5, 36000, 0.70}};
}

// The base line moved to another speed by the fan laws: flow with N, head with N^2.
inline SpeedLine FanLawImage(double speed) {
  SpeedLine line{speed, BaseLine()};
  const double r = speed / kBaseSpeed;
  for (MapPoint& p : line.points) {
    p.flow *= r;
    p.head *= r * r;
  }
  return line;
}

// A map whose lines are exact fan-law images of the base line, given out of speed order.
inline MapData SimilarMap(std::vector<double> speeds = {9000, 7000, 10500, 8000, 10000}) {
  MapData m;
  for (double n : speeds) m.lines.push_back(FanLawImage(n));
  m.conditions = {100, 300, 28.96, 1, 1.4, "AIR"};
  return m;
}

}  // namespace velox::testkit
