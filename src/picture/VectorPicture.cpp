#include "picture/VectorPicture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "format/Cp437.h"

namespace velox {
namespace {

// The share of its lane's width that upward text takes, the rest a gap either side.
constexpr double kLaneShare = 0.7;

bool Finite(double a, double b) {
  return std::isfinite(a) && std::isfinite(b);
}

}  // namespace

VectorPicture::VectorPicture(VectorDocument& doc, double left, double top, double width,
                           double height)
    : doc_(doc) {
  if (!(width > 0) || !std::isfinite(width)) width = kGraphicsWidth;
  if (!(height > 0) || !std::isfinite(height)) height = width * kDisplayAspect;
  const double w = std::min(width, height / kDisplayAspect);
  const double h = w * kDisplayAspect;
  left_ = left + (width - w) / 2;
  top_ = top + (height - h) / 2;
  px_ = w / kGraphicsWidth;
  py_ = h / kGraphicsHeight;
  SetPen(pen_);
  ClipToViewport();
}

void VectorPicture::SetPen(const Pen& pen) {
  pen_ = pen;
  doc_.SetPen({.width = pen.width * px_, .grey = pen.grey, .dash = pen.dash * px_});
}

void VectorPicture::ClipToViewport() {
  doc_.Clip(left_ + vx1_ * px_, top_ + vy1_ * py_, (vx2_ - vx1_ + 1) * px_,
            (vy2_ - vy1_ + 1) * py_);
}

void VectorPicture::SetViewport(int x1, int y1, int x2, int y2) {
  SetViewportRect(x1, y1, x2, y2);
  ClipToViewport();
}

void VectorPicture::Line(double x1, double y1, double x2, double y2) {
  double ax = ScreenX(x1), ay = ScreenY(y1), bx = ScreenX(x2), by = ScreenY(y2);
  if (!Finite(ax, ay) || !Finite(bx, by)) return;
  // Cut to just beyond the viewport (the page clip takes off the rest), so that no
  // coordinate far off the page reaches the drawing.
  if (!ClipSegment(ax, ay, bx, by, vx1_ - 1, vy1_ - 1, vx2_ + 1, vy2_ + 1)) return;
  doc_.Line(PageX(ax), PageY(ay), PageX(bx), PageY(by));
}

bool VectorPicture::InViewport(double sx, double sy) const {
  return sx >= vx1_ - 1 && sx <= vx2_ + 1 && sy >= vy1_ - 1 && sy <= vy2_ + 1;
}

// Draws with no clip while it lives, when `whole`.
class Unclipped {
 public:
  Unclipped(VectorDocument& doc, bool whole, std::function<void()> clip)
      : doc_(doc), whole_(whole), clip_(std::move(clip)) {
    if (whole_) doc_.Unclip();
  }
  ~Unclipped() {
    if (whole_) clip_();
  }
  Unclipped(const Unclipped&) = delete;
  Unclipped& operator=(const Unclipped&) = delete;

 private:
  VectorDocument& doc_;
  bool whole_;
  std::function<void()> clip_;
};

void VectorPicture::Point(double x, double y) {
  const double sx = ScreenX(x), sy = ScreenY(y);
  if (!Finite(sx, sy) || !InViewport(sx, sy)) return;
  const Unclipped whole(doc_, true, [this] { ClipToViewport(); });
  doc_.Dot(PageX(sx), PageY(sy), kPointRadius * px_, pen_.grey);
}

void VectorPicture::Circle(double x, double y, double radius) {
  const double cx = ScreenX(x), cy = ScreenY(y);
  const double scale = window_ ? (vx2_ - vx1_) / (wx2_ - wx1_) : 1.0;
  const double rx = std::fabs(radius * scale), ry = rx * GraphicsScreen::kCircleAspect;
  if (!Finite(cx, cy) || !std::isfinite(rx)) return;
  // One that cannot reach the viewport is left out.
  if (cx + rx < vx1_ - 1 || cx - rx > vx2_ + 1 || cy + ry < vy1_ - 1 || cy - ry > vy2_ + 1) return;
  const Unclipped whole(doc_, InViewport(cx, cy), [this] { ClipToViewport(); });
  doc_.Ellipse(PageX(cx), PageY(cy), rx * px_, ry * py_);
}

void VectorPicture::Square(double x, double y) {
  const double cx = ScreenX(x), cy = ScreenY(y);
  const double half = kSquareSide / 2;  // pixel widths
  const double halfRows = half * px_ / py_;
  if (!Finite(cx, cy) || cx + half < vx1_ - 1 || cx - half > vx2_ + 1 ||
      cy + halfRows < vy1_ - 1 || cy - halfRows > vy2_ + 1)
    return;
  const double side = kSquareSide * px_;
  const Unclipped whole(doc_, InViewport(cx, cy), [this] { ClipToViewport(); });
  doc_.Rectangle(PageX(cx) - side / 2, PageY(cy) - side / 2, side, side);
}

void VectorPicture::Text(int row, int col, std::string_view text) {
  if (row < 1 || row > kGraphicsRows) return;
  // The cells of the text that lie on the grid.
  long first = 0, last = -1;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const long c = col + static_cast<long>(k);
    if (c < 1) continue;
    if (c > kGraphicsCols) break;
    if (last < first) first = c;
    last = c;
  }
  if (last < first) return;
  const std::string_view shown =
      text.substr(static_cast<std::size_t>(first - col), static_cast<std::size_t>(last - first + 1));

  const double cellW = kCellPixels * px_, cellH = kCellPixels * py_;
  const double x = left_ + static_cast<double>(first - 1) * cellW;
  const double y = top_ + (row - 1) * cellH;
  const FontMetrics m = doc_.Metrics();
  const double size = std::min(cellW / m.advance, cellH / (m.ascent + m.descent));
  const double baseline = y + (cellH + (m.ascent - m.descent) * size) / 2;
  // Text is not clipped to the viewport, as on the screen.
  doc_.Unclip();
  doc_.FillRectangle(x, y, static_cast<double>(last - first + 1) * cellW, cellH, 1);
  doc_.Text(x, baseline, Cp437StringToUtf8(shown), size, pen_.grey);
  ClipToViewport();
}

void VectorPicture::TextRight(int row, int lastCol, int cells, std::string_view utf8) {
  if (row < 1 || row > kGraphicsRows || cells < 1 || utf8.empty()) return;
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  const double cellW = kCellPixels * px_, cellH = kCellPixels * py_;
  const FontMetrics m = doc_.Metrics();
  const double full = std::min(cellW / m.advance, cellH / (m.ascent + m.descent));
  const double size = std::min(full, cells * cellW / (static_cast<double>(n) * m.advance));
  const double right = left_ + lastCol * cellW;
  const double y = top_ + (row - 1) * cellH;
  const double baseline = y + (cellH + (m.ascent - m.descent) * size) / 2;
  doc_.Unclip();
  doc_.Text(right - static_cast<double>(n) * m.advance * size, baseline, utf8, size, pen_.grey);
  ClipToViewport();
}

void VectorPicture::TextUp(int firstCol, int lastCol, int firstRow, int lastRow,
                           std::string_view utf8) {
  firstCol = std::max(firstCol, 1);
  lastCol = std::min(lastCol, kGraphicsCols);
  if (lastCol < firstCol || lastRow < firstRow || utf8.empty()) return;
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  const double cellW = kCellPixels * px_, cellH = kCellPixels * py_;
  const FontMetrics m = doc_.Metrics();
  const double lane = (lastCol - firstCol + 1) * cellW;
  const double span = (lastRow - firstRow + 1) * cellH;
  const double cellText = std::min(cellW / m.advance, cellH / (m.ascent + m.descent));
  const double size = std::min({kLaneShare * lane / (m.ascent + m.descent), cellText,
                                span / (static_cast<double>(n) * m.advance)});
  const double length = static_cast<double>(n) * m.advance * size;
  const double middle = top_ + (firstRow - 1) * cellH + span / 2;
  // The characters' tops to the left: the baseline lies the descent in from the right side
  // of the text, which is centred across the lane.
  const double right = left_ + (firstCol - 1) * cellW + (lane + (m.ascent + m.descent) * size) / 2;
  doc_.Unclip();
  doc_.TextUpwards(right - m.descent * size, middle + length / 2, utf8, size, pen_.grey);
  ClipToViewport();
}

}  // namespace velox
