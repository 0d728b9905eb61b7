#pragma once
// Vector documents drawn with cairo: the pages of a PDF file, one SVG picture, or a PNG image
// rendered from the same drawing. Coordinates are page units (points for PDF, pixels for SVG
// and PNG) from the top-left corner, y downwards. Text is set in one monospaced TrueType
// font loaded from its file (no font matching, so every machine sets the same glyphs); a
// PDF embeds the part of the font it uses and keeps the text as text. A document carries no
// date: the same drawing gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace velox {

enum class VectorFormat { kPdf, kSvg, kPng };

// DejaVu Sans Mono of Debian's fonts-dejavu-core.
inline constexpr const char* kVectorFontPath =
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// How lines are stroked.
struct Pen {
  double width = 1;  // page units
  double grey = 0;   // 0 black to 1 white
  double dash = 0;   // length of each dash and of each gap; 0 draws a solid line
};

// A colour: red, green and blue, each 0 to 1.
struct Rgb {
  double r = 0, g = 0, b = 0;
};

// The measures of the font per point of its size.
struct FontMetrics {
  double advance = 0;  // width of every character of the monospaced font
  double ascent = 0;   // above the baseline
  double descent = 0;  // below the baseline
};

class VectorDocument {
 public:
  // A document whose first page is `width` x `height` on a white ground (a PNG is rounded to
  // whole pixels), its text in the font at `fontPath`. Throws RunTimeError at `place`:
  // 75 when the font cannot be read, 7 when there is no memory for the drawing.
  VectorDocument(VectorFormat format, double width, double height, std::uint32_t place,
                 const std::string& fontPath = kVectorFontPath);
  ~VectorDocument();
  VectorDocument(const VectorDocument&) = delete;
  VectorDocument& operator=(const VectorDocument&) = delete;

  VectorFormat format() const;
  double width() const;
  double height() const;

  // The document's title (PDF metadata; the other forms have none).
  void SetTitle(const std::string& utf8);
  // Ends the page and starts a new one of `width` x `height`: PDF only, ignored otherwise.
  void NextPage(double width, double height);

  void SetPen(const Pen& pen);
  // The pen in `colour` in place of its grey.
  void SetPen(const Pen& pen, const Rgb& colour);
  void Line(double x1, double y1, double x2, double y2);
  // Outlines.
  void Ellipse(double cx, double cy, double rx, double ry);
  void Rectangle(double x, double y, double w, double h);
  // Filled shapes, with no outline.
  void FillRectangle(double x, double y, double w, double h, double grey);
  void Dot(double cx, double cy, double radius, double grey);
  void Dot(double cx, double cy, double radius, const Rgb& colour);
  // An open path through the points (x, y) in turn, stroked in the pen as one line, so that
  // its dashes run on over the joints.
  void Polyline(const double* xy, std::size_t points);
  // Everything drawn until Unclip (or the next clip) stays inside the rectangle.
  void Clip(double x, double y, double w, double h);
  void Unclip();

  // UTF-8 text of the font at `size` points, from x on the baseline y, in `grey`.
  void Text(double x, double baseline, std::string_view utf8, double size, double grey = 0);
  void Text(double x, double baseline, std::string_view utf8, double size, const Rgb& colour);
  // The same read upwards: the baseline runs up the page from (x, y), the tops of the
  // characters to the left.
  void TextUpwards(double x, double y, std::string_view utf8, double size, double grey = 0);
  FontMetrics Metrics() const;

  // Ends the document and returns the bytes of its file (once: a second call returns none).
  // Throws RunTimeError as the constructor does when cairo could not make it; the document
  // takes no drawing after.
  std::string Finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velox
