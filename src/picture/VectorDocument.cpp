#include "picture/VectorDocument.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "model/RunTimeError.h"

namespace velox {
namespace {

// The largest page side, in page units: far beyond any paper or picture, well inside
// cairo's coordinate range.
constexpr double kMaxSide = 100000;
// The size at which the font's measures are taken (they scale with the size).
constexpr double kMeasureSize = 100;

// The FreeType library and face behind a cairo font face; freed when cairo lets the face go.
struct FontFile {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

void DestroyFontFile(void* p) {
  auto* f = static_cast<FontFile*>(p);
  if (f->face != nullptr) FT_Done_Face(f->face);
  if (f->library != nullptr) FT_Done_FreeType(f->library);
  delete f;
}

const cairo_user_data_key_t kFontFileKey{};

[[noreturn]] void NoMemory(std::uint32_t place, const char* what) {
  throw RunTimeError(kErrOutOfMemory, place, std::string("vector drawing: ") + what);
}

cairo_font_face_t* LoadFont(const std::string& path, std::uint32_t place) {
  auto* f = new FontFile;
  if (FT_Init_FreeType(&f->library) != 0) {
    DestroyFontFile(f);
    NoMemory(place, "no font library");
  }
  if (FT_New_Face(f->library, path.c_str(), 0, &f->face) != 0) {
    f->face = nullptr;
    DestroyFontFile(f);
    throw RunTimeError(kErrPathAccess, place,
                       "font " + path + " cannot be read (package fonts-dejavu-core)");
  }
  if (!FT_IS_SCALABLE(f->face) || !FT_IS_FIXED_WIDTH(f->face)) {
    DestroyFontFile(f);
    throw RunTimeError(kErrPathAccess, place, "font " + path + " is no monospaced outline font");
  }
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(f->face, 0);
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(face, &kFontFileKey, f, DestroyFontFile) !=
          CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    DestroyFontFile(f);
    NoMemory(place, "font face");
  }
  return face;
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
}

double Side(double v) {
  if (!std::isfinite(v)) return 1;
  return std::clamp(v, 1.0, kMaxSide);
}

// The UTF-8 of `s` with every byte that starts no well-formed character (and every control
// character) replaced by '?': cairo refuses the whole drawing after a malformed text.
std::string WellFormed(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool ok = len > 0 && i + len <= s.size();
    char32_t u = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; ok && k < len; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      ok = (d & 0xC0) == 0x80;
      u = (u << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are no characters.
    static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    ok = ok && u >= kLeast[len] && u <= 0x10FFFF && (u < 0xD800 || u > 0xDFFF) && u >= 0x20 &&
         u != 0x7F;
    if (ok) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      out += '?';
      ++i;
    }
  }
  return out;
}

// cairo names the group of an SVG's drawing by a count of the surfaces the process has
// made ("surface7"): the group of every picture gets the first name, so that the same drawing
// is the same file however many came before it.
void SameSurfaceId(std::string& svg) {
  static constexpr std::string_view kGroup = "<g id=\"surface";
  const std::size_t at = svg.find(kGroup);
  if (at == std::string::npos) return;
  const std::size_t digits = at + kGroup.size();
  const std::size_t end = svg.find_first_not_of("0123456789", digits);
  if (end == std::string::npos || end == digits || svg[end] != '"') return;
  svg.replace(digits, end - digits, "1");
}

}  // namespace

struct VectorDocument::Impl {
  VectorFormat format;
  std::uint32_t place;
  double width, height;
  std::string bytes;
  cairo_font_face_t* font = nullptr;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  FontMetrics metrics;
  bool finished = false;

  ~Impl() {
    if (cr != nullptr) cairo_destroy(cr);
    if (surface != nullptr) cairo_surface_destroy(surface);
    if (font != nullptr) cairo_font_face_destroy(font);
  }

  void Check() const {
    cairo_status_t s = cr != nullptr ? cairo_status(cr) : CAIRO_STATUS_NO_MEMORY;
    if (s == CAIRO_STATUS_SUCCESS && surface != nullptr) s = cairo_surface_status(surface);
    if (s == CAIRO_STATUS_SUCCESS) return;
    if (s == CAIRO_STATUS_NO_MEMORY) NoMemory(place, "out of memory");
    throw RunTimeError(kErrPathAccess, place,
                       std::string("vector drawing: ") + cairo_status_to_string(s));
  }

  void Ground() {
    // Paper is white; a picture gets a white ground of its own.
    if (format == VectorFormat::kPdf) return;
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_restore(cr);
  }
};

VectorDocument::VectorDocument(VectorFormat format, double width, double height,
                               std::uint32_t place, const std::string& fontPath)
    : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  d.format = format;
  d.place = place;
  d.width = Side(width);
  d.height = Side(height);
  d.font = LoadFont(fontPath, place);
  switch (format) {
    case VectorFormat::kPdf:
      d.surface = cairo_pdf_surface_create_for_stream(Append, &d.bytes, d.width, d.height);
      cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_CREATOR, "VELOX");
      // No creation date: the same drawing makes the same file.
      cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
      break;
    case VectorFormat::kSvg:
      d.surface = cairo_svg_surface_create_for_stream(Append, &d.bytes, d.width, d.height);
      cairo_svg_surface_set_document_unit(d.surface, CAIRO_SVG_UNIT_PX);
      break;
    case VectorFormat::kPng:
      d.width = std::ceil(d.width);
      d.height = std::ceil(d.height);
      d.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(d.width),
                                             static_cast<int>(d.height));
      break;
  }
  d.cr = cairo_create(d.surface);
  d.Check();

  cairo_font_options_t* options = cairo_font_options_create();
  // Unhinted: every character advances exactly its width, so columns line up at any size.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(d.cr, options);
  cairo_font_options_destroy(options);
  cairo_set_font_face(d.cr, d.font);
  cairo_set_line_cap(d.cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(d.cr, CAIRO_LINE_JOIN_ROUND);

  cairo_set_font_size(d.cr, kMeasureSize);
  cairo_font_extents_t fe;
  cairo_font_extents(d.cr, &fe);
  cairo_text_extents_t te;
  cairo_text_extents(d.cr, "0", &te);
  d.metrics = {te.x_advance / kMeasureSize, fe.ascent / kMeasureSize, fe.descent / kMeasureSize};
  d.Check();
  d.Ground();
}

VectorDocument::~VectorDocument() = default;

VectorFormat VectorDocument::format() const {
  return impl_->format;
}
double VectorDocument::width() const {
  return impl_->width;
}
double VectorDocument::height() const {
  return impl_->height;
}

FontMetrics VectorDocument::Metrics() const {
  return impl_->metrics;
}

void VectorDocument::SetTitle(const std::string& utf8) {
  if (impl_->format != VectorFormat::kPdf || impl_->finished) return;
  cairo_pdf_surface_set_metadata(impl_->surface, CAIRO_PDF_METADATA_TITLE,
                                 WellFormed(utf8).c_str());
}

void VectorDocument::NextPage(double width, double height) {
  Impl& d = *impl_;
  if (d.format != VectorFormat::kPdf || d.finished) return;
  cairo_show_page(d.cr);
  d.width = Side(width);
  d.height = Side(height);
  cairo_pdf_surface_set_size(d.surface, d.width, d.height);
}

void VectorDocument::SetPen(const Pen& pen) {
  cairo_t* cr = impl_->cr;
  cairo_set_line_width(cr, std::isfinite(pen.width) && pen.width > 0 ? pen.width : 1);
  const double g = std::clamp(std::isfinite(pen.grey) ? pen.grey : 0, 0.0, 1.0);
  cairo_set_source_rgb(cr, g, g, g);
  if (std::isfinite(pen.dash) && pen.dash > 0) {
    const double dashes[2] = {pen.dash, pen.dash};
    cairo_set_dash(cr, dashes, 2, 0);
  } else {
    cairo_set_dash(cr, nullptr, 0, 0);
  }
}

void VectorDocument::SetPen(const Pen& pen, const Rgb& colour) {
  SetPen(pen);
  auto part = [](double v) { return std::clamp(std::isfinite(v) ? v : 0, 0.0, 1.0); };
  cairo_set_source_rgb(impl_->cr, part(colour.r), part(colour.g), part(colour.b));
}

void VectorDocument::Line(double x1, double y1, double x2, double y2) {
  cairo_t* cr = impl_->cr;
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_stroke(cr);
}

void VectorDocument::Ellipse(double cx, double cy, double rx, double ry) {
  if (!(rx > 0) || !(ry > 0)) return;
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
  cairo_restore(cr);  // the outline in page units, not stretched with the ellipse
  cairo_stroke(cr);
}

void VectorDocument::Rectangle(double x, double y, double w, double h) {
  cairo_t* cr = impl_->cr;
  cairo_rectangle(cr, x, y, w, h);
  cairo_stroke(cr);
}

void VectorDocument::FillRectangle(double x, double y, double w, double h, double grey) {
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_restore(cr);
}

void VectorDocument::Dot(double cx, double cy, double radius, double grey) {
  if (!(radius > 0)) return;
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
  cairo_restore(cr);
}

void VectorDocument::Dot(double cx, double cy, double radius, const Rgb& colour) {
  if (!(radius > 0)) return;
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
  cairo_restore(cr);
}

void VectorDocument::Polyline(const double* xy, std::size_t points) {
  if (points < 2) return;
  cairo_t* cr = impl_->cr;
  cairo_new_path(cr);
  cairo_move_to(cr, xy[0], xy[1]);
  for (std::size_t i = 1; i < points; ++i) cairo_line_to(cr, xy[2 * i], xy[2 * i + 1]);
  cairo_stroke(cr);
}

void VectorDocument::Clip(double x, double y, double w, double h) {
  cairo_t* cr = impl_->cr;
  cairo_reset_clip(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
}

void VectorDocument::Unclip() {
  cairo_reset_clip(impl_->cr);
}

void VectorDocument::Text(double x, double baseline, std::string_view utf8, double size,
                          double grey) {
  if (utf8.empty() || !(size > 0) || !std::isfinite(size)) return;
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, WellFormed(utf8).c_str());
  cairo_new_path(cr);
  cairo_restore(cr);
}

void VectorDocument::Text(double x, double baseline, std::string_view utf8, double size,
                          const Rgb& colour) {
  if (utf8.empty() || !(size > 0) || !std::isfinite(size)) return;
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, WellFormed(utf8).c_str());
  cairo_new_path(cr);
  cairo_restore(cr);
}

void VectorDocument::TextUpwards(double x, double y, std::string_view utf8, double size,
                                 double grey) {
  if (utf8.empty() || !(size > 0) || !std::isfinite(size)) return;
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, -std::numbers::pi / 2);
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, 0, 0);
  cairo_show_text(cr, WellFormed(utf8).c_str());
  cairo_new_path(cr);
  cairo_restore(cr);
}

std::string VectorDocument::Finish() {
  Impl& d = *impl_;
  if (d.finished) return {};
  d.Check();
  d.finished = true;
  if (d.format == VectorFormat::kPng) {
    cairo_surface_flush(d.surface);
    const cairo_status_t s = cairo_surface_write_to_png_stream(d.surface, Append, &d.bytes);
    if (s == CAIRO_STATUS_NO_MEMORY) NoMemory(d.place, "out of memory");
    if (s != CAIRO_STATUS_SUCCESS) {
      throw RunTimeError(kErrPathAccess, d.place,
                         std::string("vector drawing: ") + cairo_status_to_string(s));
    }
  } else {
    cairo_surface_finish(d.surface);
    d.Check();
  }
  if (d.format == VectorFormat::kSvg) SameSurfaceId(d.bytes);
  return std::move(d.bytes);
}

}  // namespace velox
