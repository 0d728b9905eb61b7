#include "picture/PictureView.h"

#include <bit>

#include "format/Cp437.h"

namespace velox {

std::uint8_t BrailleDots(const GraphicsScreen& g, int row, int col) {
  // The bit of each dot row's left and right block.
  static constexpr std::uint8_t kLeft[4] = {0x01, 0x02, 0x04, 0x40};
  static constexpr std::uint8_t kRight[4] = {0x08, 0x10, 0x20, 0x80};
  std::uint8_t dots = 0;
  const int top = (row - 1) * kCellPixels;
  for (int r = 0; r < 4; ++r) {
    const int b = g.PixelByte(col, top + 2 * r) | g.PixelByte(col, top + 2 * r + 1);
    if (b & 0xF0) dots |= kLeft[r];
    if (b & 0x0F) dots |= kRight[r];
  }
  return dots;
}

std::uint8_t LayerAttr(PictureLayer layer) {
  switch (layer) {
    case PictureLayer::kGrid:
      return 0x08;
    case PictureLayer::kFrame:
      return 0x07;
    case PictureLayer::kFirstCurve:
      return 0x0E;
    case PictureLayer::kSecondCurve:
      return 0x0B;
    case PictureLayer::kText:
      break;
  }
  return 0x0F;
}

std::optional<PictureLayer> CellLayer(const GraphicsScreen& g, int row, int col) {
  const int top = (row - 1) * kCellPixels;
  for (int l = kPictureLayers - 1; l >= 0; --l) {
    const auto layer = static_cast<PictureLayer>(l);
    for (int y = top; y < top + kCellPixels; ++y)
      if (g.LayerByte(layer, col, y) != 0) return layer;
  }
  return std::nullopt;
}

DisplayCell PictureCell(const GraphicsScreen& g, const CellScreen& layer, int index) {
  const Cell over = layer.GetIndex(index);
  if (over != kSeeThrough) return DisplayCell{over.ch, over.attr};
  const int row = index / kScreenCols + 1, col = index % kScreenCols + 1;
  const bool coloured = g.coloured();
  const int text = g.TextAt(row, col);
  if (text >= 0)
    return DisplayCell{static_cast<std::uint16_t>(text),
                       coloured ? LayerAttr(g.TextLayer(row, col)) : kPictureAttr};
  const int mark = g.MarkAt(row, col);
  if (mark >= 0) {
    return DisplayCell{static_cast<std::uint16_t>(mark),
                       coloured ? LayerAttr(g.MarkLayer(row, col)) : kPictureAttr};
  }
  const std::uint8_t dots = BrailleDots(g, row, col);
  if (dots == 0) return DisplayCell{32, coloured ? kBlankColourAttr : kPictureAttr};
  const PictureLayer top = CellLayer(g, row, col).value_or(PictureLayer::kText);
  const std::uint8_t attr =
      coloured ? LayerAttr(top) : top == PictureLayer::kGrid ? kPictureGridAttr : kPictureAttr;
  return DisplayCell{static_cast<std::uint16_t>(kBrailleGlyph + dots), attr};
}

std::string DisplayGlyphUtf8(std::uint16_t glyph) {
  if (glyph < kBrailleGlyph) return Cp437ToUtf8(static_cast<std::uint8_t>(glyph));
  const unsigned dots = glyph - kBrailleGlyph;  // U+2800 + dots in three bytes
  return std::string{static_cast<char>(0xE2), static_cast<char>(0xA0 | (dots >> 6)),
                     static_cast<char>(0x80 | (dots & 0x3F))};
}

char DisplayGlyphAscii(std::uint16_t glyph) {
  if (glyph < kBrailleGlyph) return Cp437ToAscii(static_cast<std::uint8_t>(glyph));
  const unsigned dots = glyph - kBrailleGlyph;
  if (dots == 0) return ' ';
  // The dots of each of the four rows, and of each half.
  constexpr unsigned kRows[4] = {0x09, 0x12, 0x24, 0xC0};
  constexpr unsigned kLeft = 0x47, kRight = 0xB8;
  int rows = 0, row = 0;
  for (int r = 0; r < 4; ++r)
    if (dots & kRows[r]) {
      ++rows;
      row = r;
    }
  if (rows == 1) return "`--_"[row];
  if ((dots & kLeft) == 0 || (dots & kRight) == 0) return '|';
  if (std::popcount(dots) >= 6) return '#';
  if ((dots & (kRows[2] | kRows[3])) == 0) return '\'';
  if ((dots & (kRows[0] | kRows[1])) == 0) return '.';
  return ':';
}

std::string PictureRowUtf8(const GraphicsScreen& g, const CellScreen& layer, int row) {
  std::string out;
  for (int c = 1; c <= kScreenCols; ++c)
    out += DisplayGlyphUtf8(PictureCell(g, layer, CellScreen::Index(row, c)).glyph);
  return out;
}

}  // namespace velox
