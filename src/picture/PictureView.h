#pragma once
// What a character terminal shows in graphics mode: every 8 x 8 cell of the picture as one
// braille character, each of its 2 x 4 dots standing for a 4 x 2 block of pixels and set
// when any pixel of the block is (so a line one pixel thin never disappears), a cell that
// holds text as that character, and the cells of the cell screen's layer over it.
//
// A marker's cell shows its marker character in either form. A picture shown in colour
// (GraphicsScreen::coloured) gives each cell the colour of the topmost layer among its
// pixels, of its text or of its marker; otherwise every cell is bright white on black but
// those of the grid alone, which are white (a monochrome terminal shows bright as bold and
// white as plain, so the grid stays dimmer than the curves).
#include <cstdint>
#include <optional>
#include <string>

#include "picture/CellScreen.h"
#include "picture/GraphicsScreen.h"

namespace velox {

// One cell of the 80 x 25 grid as a terminal shows it: a code page 437 character (glyph 0
// to 255) or a braille pattern (glyph kBrailleGlyph + its dots), in a PC attribute.
struct DisplayCell {
  std::uint16_t glyph = 32;
  std::uint8_t attr = 7;
  bool operator==(const DisplayCell&) const = default;
};
inline constexpr std::uint16_t kBrailleGlyph = 256;
// A cell that a sixel image shows (TermWriter in sixel form): no character is written there.
inline constexpr std::uint16_t kImageGlyph = 512;
// The picture is bright white on black, its grid white on black.
inline constexpr std::uint8_t kPictureAttr = 15;
inline constexpr std::uint8_t kPictureGridAttr = 7;

// The attribute of a layer in colour, on black: the grid dark grey, the frame and the value
// labels light grey, the first curve yellow, the second light cyan, the titles white.
std::uint8_t LayerAttr(PictureLayer layer);
// The attribute of a cell in colour that shows nothing: that of the grid, which most
// cells of the plot area are, so that the terminal seldom changes colour for a blank.
inline constexpr std::uint8_t kBlankColourAttr = 8;

// The topmost layer among the set pixels of picture cell (row, col); none when no pixel is.
std::optional<PictureLayer> CellLayer(const GraphicsScreen& g, int row, int col);

// The dots of the braille pattern U+2800 + dots for picture cell (row, col): bit k - 1 for
// dot k, dots 1, 2, 3 and 7 down the left half of the cell, 4, 5, 6 and 8 down the right.
std::uint8_t BrailleDots(const GraphicsScreen& g, int row, int col);

// What cell `index` (0 to 1999) shows in graphics mode: the layer's cell unless it is
// kSeeThrough; else the picture's text character; else a marker's character; else the
// braille pattern of its pixels, a blank where none is set.
DisplayCell PictureCell(const GraphicsScreen& g, const CellScreen& layer, int index);

// UTF-8 of a display cell's character.
std::string DisplayGlyphUtf8(std::uint16_t glyph);
// The nearest ASCII character of a display cell's character (Cp437ToAscii), a braille
// pattern by where its dots are: ' ' none, '`' '-' '_' one row of dots (the top, a middle,
// the bottom one), '|' one column, '#' six dots or more, else '\'' the upper half, '.' the
// lower, ':' both.
char DisplayGlyphAscii(std::uint16_t glyph);

// One row (1 to 25) of what graphics mode shows, as UTF-8.
std::string PictureRowUtf8(const GraphicsScreen& g, const CellScreen& layer, int row);

}  // namespace velox
