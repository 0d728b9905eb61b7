#include "picture/GraphicsScreen.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "format/Letters.h"

namespace velox {
namespace {

// Screen coordinates beyond this are far off the screen; a line that reaches so far is
// clipped before it is stepped through, and the cursor is held within it.
constexpr double kFar = 8192;
constexpr double kCursorLimit = 1e9;

double Round(double v) {
  return std::floor(v + 0.5);
}

long ToLong(double v) {
  return static_cast<long>(std::clamp(v, -kCursorLimit, kCursorLimit));
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

void GraphicsScreen::Clear() {
  bits_.fill(0);
  text_.fill(-1);
  for (Bits& b : layerBits_) b.fill(0);
  textLayer_.fill(PictureLayer::kText);
  mark_.fill(-1);
  markLayer_.fill(PictureLayer::kText);
  markedBy_.fill(0);
  layer_ = PictureLayer::kText;
  ResetGeometry();
  wx1_ = wy1_ = wx2_ = wy2_ = 0;
  curX_ = kGraphicsWidth / 2;
  curY_ = kGraphicsHeight / 2;
}

bool GraphicsScreen::Pixel(int x, int y) const {
  if (x < 0 || x >= kGraphicsWidth || y < 0 || y >= kGraphicsHeight) return false;
  return (bits_[static_cast<std::size_t>(y * kBytesPerRow + x / 8)] >> (7 - x % 8)) & 1;
}

void GraphicsScreen::SetPixel(int x, int y, bool on) {
  if (x < 0 || x >= kGraphicsWidth || y < 0 || y >= kGraphicsHeight) return;
  const auto at = static_cast<std::size_t>(y * kBytesPerRow + x / 8);
  const auto mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
  if (on) {
    bits_[at] |= mask;
    layerBits_[static_cast<std::size_t>(layer_)][at] |= mask;
    return;
  }
  bits_[at] = static_cast<std::uint8_t>(bits_[at] & ~mask);
  for (Bits& b : layerBits_) b[at] = static_cast<std::uint8_t>(b[at] & ~mask);
}

std::uint8_t GraphicsScreen::PixelByte(int col, int y) const {
  if (col < 1 || col > kGraphicsCols || y < 0 || y >= kGraphicsHeight) return 0;
  return bits_[static_cast<std::size_t>(y * kBytesPerRow + col - 1)];
}

std::uint8_t GraphicsScreen::LayerByte(PictureLayer layer, int col, int y) const {
  const auto l = static_cast<std::size_t>(layer);
  if (l >= layerBits_.size() || col < 1 || col > kGraphicsCols || y < 0 || y >= kGraphicsHeight)
    return 0;
  return layerBits_[l][static_cast<std::size_t>(y * kBytesPerRow + col - 1)];
}

void GraphicsScreen::SetViewport(int x1, int y1, int x2, int y2) {
  SetViewportRect(x1, y1, x2, y2);
}

void GraphicsScreen::Plot(long x, long y) {
  if (InViewport(x, y)) SetPixel(static_cast<int>(x), static_cast<int>(y), true);
}

void GraphicsScreen::SetCursor(double x, double y) {
  curX_ = ToLong(Round(x));
  curY_ = ToLong(Round(y));
}

void GraphicsScreen::ScreenLine(double x1, double y1, double x2, double y2) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  x1 = Round(x1);
  y1 = Round(y1);
  x2 = Round(x2);
  y2 = Round(y2);
  if (std::max(x1, x2) < vx1_ || std::min(x1, x2) > vx2_ || std::max(y1, y2) < vy1_ ||
      std::min(y1, y2) > vy2_)
    return;
  const auto far = [](double v) { return v < -kFar || v > kFar; };
  if (far(x1) || far(y1) || far(x2) || far(y2)) {
    // Only the part near the viewport is stepped through.
    if (!ClipSegment(x1, y1, x2, y2, vx1_ - 1, vy1_ - 1, vx2_ + 1, vy2_ + 1)) return;
    x1 = Round(x1);
    y1 = Round(y1);
    x2 = Round(x2);
    y2 = Round(y2);
  }
  long x = static_cast<long>(x1), y = static_cast<long>(y1);
  const long ex = static_cast<long>(x2), ey = static_cast<long>(y2);
  const long dx = std::labs(ex - x), dy = -std::labs(ey - y);
  const long sx = x < ex ? 1 : -1, sy = y < ey ? 1 : -1;
  long err = dx + dy;
  for (;;) {
    Plot(x, y);
    if (x == ex && y == ey) break;
    const long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void GraphicsScreen::Point(double x, double y) {
  const double sx = ScreenX(x), sy = ScreenY(y);
  if (!std::isfinite(sx) || !std::isfinite(sy)) return;
  SetCursor(sx, sy);
  if (std::fabs(sx) < kFar && std::fabs(sy) < kFar) Plot(curX_, curY_);
}

void GraphicsScreen::Line(double x1, double y1, double x2, double y2) {
  const double ax = ScreenX(x1), ay = ScreenY(y1), bx = ScreenX(x2), by = ScreenY(y2);
  ScreenLine(ax, ay, bx, by);
  if (std::isfinite(bx) && std::isfinite(by)) SetCursor(bx, by);
}

void GraphicsScreen::Circle(double x, double y, double radius) {
  const double cx = ScreenX(x), cy = ScreenY(y);
  const double scale = window_ ? (vx2_ - vx1_) / (wx2_ - wx1_) : 1.0;
  const double rx = std::fabs(radius * scale), ry = rx * kCircleAspect;
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(rx)) return;
  SetCursor(cx, cy);
  const double ccx = Round(cx), ccy = Round(cy);
  // Whole-pixel offsets rounded away from the centre alike on every side, so that the
  // outline is symmetric; about one step per pixel of circumference.
  const int steps = static_cast<int>(
      std::clamp(std::ceil(2 * std::numbers::pi * std::max(rx, 1.0)), 16.0, 4096.0));
  double px = ccx + std::round(rx), py = ccy;
  for (int i = 1; i <= steps; ++i) {
    const double a = 2 * std::numbers::pi * i / steps;
    const double nx = ccx + std::round(rx * std::cos(a));
    const double ny = ccy - std::round(ry * std::sin(a));
    ScreenLine(px, py, nx, ny);
    px = nx;
    py = ny;
  }
}

void GraphicsScreen::Draw(std::string_view turtle) {
  std::size_t i = 0;
  const std::size_t n = turtle.size();
  auto number = [&](long fallback) {
    if (i >= n || !IsDigit(turtle[i])) return fallback;
    long v = 0;
    while (i < n && IsDigit(turtle[i])) {
      v = std::min(v * 10 + (turtle[i] - '0'), 1000000L);
      ++i;
    }
    return v;
  };
  auto skipBlanks = [&] {
    while (i < n && turtle[i] == ' ') ++i;
  };
  bool blind = false, back = false;
  while (i < n) {
    const char c = UpperAscii(turtle[i++]);
    long dx = 0, dy = 0;
    bool move = true;
    switch (c) {
      case 'B':
        blind = true;
        continue;
      case 'N':
        back = true;
        continue;
      case 'U':
        dy = -1;
        break;
      case 'D':
        dy = 1;
        break;
      case 'L':
        dx = -1;
        break;
      case 'R':
        dx = 1;
        break;
      case 'E':
        dx = 1;
        dy = -1;
        break;
      case 'F':
        dx = 1;
        dy = 1;
        break;
      case 'G':
        dx = -1;
        dy = 1;
        break;
      case 'H':
        dx = -1;
        dy = -1;
        break;
      case 'M': {
        skipBlanks();
        const bool relative = i < n && (turtle[i] == '+' || turtle[i] == '-');
        long sx = 1;
        if (relative && turtle[i++] == '-') sx = -1;
        const long mx = sx * number(0);
        skipBlanks();
        if (i < n && turtle[i] == ',') ++i;
        skipBlanks();
        long sy = 1;
        if (i < n && (turtle[i] == '+' || turtle[i] == '-')) sy = turtle[i++] == '-' ? -1 : 1;
        const long my = sy * number(0);
        dx = relative ? mx : mx - curX_;
        dy = relative ? my : my - curY_;
        move = false;
        break;
      }
      default:
        blind = back = false;
        continue;
    }
    if (move) {
      skipBlanks();
      const long count = number(1);
      dx *= count;
      dy *= count;
    }
    const long tx = ToLong(static_cast<double>(curX_ + dx)),
               ty = ToLong(static_cast<double>(curY_ + dy));
    if (!blind)
      ScreenLine(static_cast<double>(curX_), static_cast<double>(curY_), static_cast<double>(tx),
                 static_cast<double>(ty));
    if (!back) {
      curX_ = tx;
      curY_ = ty;
    }
    blind = back = false;
  }
}

void GraphicsScreen::Text(int row, int col, std::string_view text) {
  if (row < 1 || row > kGraphicsRows) return;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const long c = col + static_cast<long>(k);
    if (c < 1) continue;
    if (c > kGraphicsCols) break;
    const std::size_t cell = CellIndex(row, static_cast<int>(c));
    text_[cell] = static_cast<std::uint8_t>(text[k]);
    textLayer_[cell] = layer_;
    mark_[cell] = -1;
    markedBy_[cell] = 0;
    for (int y = (row - 1) * kCellPixels; y < row * kCellPixels; ++y) {
      const auto at = static_cast<std::size_t>(y * kBytesPerRow + (c - 1));
      bits_[at] = 0;
      for (Bits& b : layerBits_) b[at] = 0;
    }
  }
}

int GraphicsScreen::TextAt(int row, int col) const {
  if (row < 1 || row > kGraphicsRows || col < 1 || col > kGraphicsCols) return -1;
  return text_[CellIndex(row, col)];
}

PictureLayer GraphicsScreen::TextLayer(int row, int col) const {
  if (row < 1 || row > kGraphicsRows || col < 1 || col > kGraphicsCols) return PictureLayer::kText;
  return textLayer_[CellIndex(row, col)];
}

void GraphicsScreen::Mark(std::uint8_t glyph) {
  if (!InViewport(curX_, curY_)) return;
  MarkCell(static_cast<int>(curY_ / kCellPixels) + 1, static_cast<int>(curX_ / kCellPixels) + 1,
           glyph);
}

void GraphicsScreen::MarkCell(int row, int col, std::uint8_t glyph) {
  if (row < 1 || row > kGraphicsRows || col < 1 || col > kGraphicsCols) return;
  const std::size_t cell = CellIndex(row, col);
  markedBy_[cell] = static_cast<std::uint8_t>(markedBy_[cell] | LayerBit(layer_));
  if (mark_[cell] >= 0 && markLayer_[cell] > layer_) return;
  mark_[cell] = glyph;
  markLayer_[cell] = layer_;
}

std::uint8_t GraphicsScreen::MarkedBy(int row, int col) const {
  if (row < 1 || row > kGraphicsRows || col < 1 || col > kGraphicsCols) return 0;
  return markedBy_[CellIndex(row, col)];
}

int GraphicsScreen::MarkAt(int row, int col) const {
  if (row < 1 || row > kGraphicsRows || col < 1 || col > kGraphicsCols) return -1;
  return mark_[CellIndex(row, col)];
}

PictureLayer GraphicsScreen::MarkLayer(int row, int col) const {
  if (row < 1 || row > kGraphicsRows || col < 1 || col > kGraphicsCols) return PictureLayer::kText;
  return markLayer_[CellIndex(row, col)];
}

bool GraphicsScreen::operator==(const GraphicsScreen& o) const {
  return bits_ == o.bits_ && text_ == o.text_ && layerBits_ == o.layerBits_ &&
         textLayer_ == o.textLayer_ && mark_ == o.mark_ && markLayer_ == o.markLayer_ &&
         markedBy_ == o.markedBy_ &&
         layer_ == o.layer_ && ScreenGeometry::operator==(o) && curX_ == o.curX_ &&
         curY_ == o.curY_;
}

}  // namespace velox
