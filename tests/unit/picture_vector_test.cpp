// The vector forms: cairo documents with their font, and the graphics screen's primitives
// drawn as vectors, checked on the pixels of a PNG rendered from them.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "model/FaultPlace.h"
#include "model/RunTimeError.h"
#include "picture/VectorDocument.h"
#include "picture/VectorPicture.h"
#include "support/VeloxTest.h"

namespace velox {
namespace {

using namespace testkit;

constexpr FaultPlace kPlace = kPlacePlot;

// A PNG read back as grey pixels, 0 black to 255 white.
struct Grey {
  int width = 0, height = 0;
  std::vector<std::uint8_t> px;
  int at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 255;
    return px[static_cast<std::size_t>(y * width + x)];
  }
  bool dark(int x, int y) const { return at(x, y) < 128; }
  bool white(int x, int y) const { return at(x, y) > 240; }
};

Grey Decode(const std::string& png) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Grey g;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) {
    ADD_FAILURE() << "not a PNG: " << image.message;
    return g;
  }
  image.format = PNG_FORMAT_GRAY;
  g.width = static_cast<int>(image.width);
  g.height = static_cast<int>(image.height);
  g.px.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, g.px.data(), 0, nullptr) == 0) {
    ADD_FAILURE() << "PNG: " << image.message;
  }
  return g;
}

// The screen drawn onto a 640 x 480 picture: each pixel of the screen one page unit wide and
// 2.4 high, pixel x at page x + 0.5.
class VectorPictureTest : public ::testing::Test {
 protected:
  VectorDocument doc_{VectorFormat::kPng, 640, 480, kPlace};
  VectorPicture screen_{doc_, 0, 0, 640, 480};

  // The plot's viewport and logical window.
  void PlotArea() {
    screen_.SetViewport(200, 4, 600, 164);
    screen_.SetWindow(0, 0, 100, 100);
  }
  Grey Picture() { return Decode(doc_.Finish()); }
  // The page row of a screen row.
  static int Row(double screenY) { return static_cast<int>((screenY + 0.5) * 2.4); }
};

TEST(VectorPictureFitTest, TheScreenKeepsItsDisplayProportionsCentredInItsRectangle) {
  struct Case {
    double left, top, width, height;         // the rectangle given
    double wantLeft, wantTop, wantWidth;     // the screen in it
  } cases[] = {
      {0, 0, 640, 480, 0, 0, 640},
      {10, 20, 800, 600, 10, 20, 800},
      {0, 0, 1000, 480, 180, 0, 640},   // too wide: centred across
      {0, 0, 640, 1000, 0, 260, 640},   // too high: centred down
      {54, 54, 487, 365.25, 54, 54, 487},
  };
  for (const Case& c : cases) {
    VectorDocument doc(VectorFormat::kSvg, 1200, 1200, kPlace);
    VectorPicture s(doc, c.left, c.top, c.width, c.height);
    EXPECT_DOUBLE_EQ(s.left(), c.wantLeft) << c.width << " x " << c.height;
    EXPECT_DOUBLE_EQ(s.top(), c.wantTop) << c.width << " x " << c.height;
    EXPECT_DOUBLE_EQ(s.width(), c.wantWidth) << c.width << " x " << c.height;
    EXPECT_DOUBLE_EQ(s.height(), c.wantWidth * VectorPicture::kDisplayAspect);
  }
}

TEST_F(VectorPictureTest, LinesAreClippedToTheViewport) {
  PlotArea();
  screen_.SetPen({.width = 1});
  screen_.Line(-50, 50, 150, 50);  // beyond both sides
  // Coordinates far off the page draw their visible part and nothing else.
  screen_.Line(50, -1e12, 50, 1e12);
  screen_.Line(1e300, 1e300, -1e300, -1e300);
  const Grey g = Picture();
  const int row = Row(84);  // logical 50 is screen row 84
  EXPECT_TRUE(g.dark(200, row));
  EXPECT_TRUE(g.dark(600, row));
  EXPECT_TRUE(g.white(197, row));
  EXPECT_TRUE(g.white(603, row));
  EXPECT_TRUE(g.dark(400, Row(4) + 1));
  EXPECT_TRUE(g.dark(400, Row(164) - 1));
  EXPECT_TRUE(g.white(400, Row(4) - 4));
  EXPECT_TRUE(g.white(400, Row(164) + 4));
}

TEST_F(VectorPictureTest, CirclesAreRoundAndSquaresSquare) {
  PlotArea();
  screen_.SetPen({.width = 1});
  screen_.Circle(25, 50, 10);  // 40 pixels across, 40 / 2.4 screen rows up and down
  screen_.Square(75, 50);
  const Grey g = Picture();
  // From the centre outwards, the distance of the outline each way.
  auto reach = [&](int cx, int cy, int dx, int dy) {
    for (int d = 1; d < 100; ++d)
      if (g.dark(cx + d * dx, cy + d * dy)) return d;
    return -1;
  };
  const int cx = 300, cy = Row(84);
  for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    EXPECT_NEAR(reach(cx, cy, dx, dy), 40, 1.5) << "circle, direction " << dx << "," << dy;
    EXPECT_NEAR(reach(500, cy, dx, dy), VectorPicture::kSquareSide / 2, 1)
        << "square, direction " << dx << "," << dy;
  }
}

TEST_F(VectorPictureTest, TextCellsHideWhatWasDrawnBeforeAndAreNotClipped) {
  PlotArea();
  screen_.SetPen({.width = 2});
  screen_.Line(0, 50, 100, 50);                // screen row 84: text row 11
  screen_.Text(11, 31, "    ");               // cells 31 to 34: x 240 to 271
  screen_.Line(50, 0, 50, 100);               // x 400, drawn after
  screen_.Text(11, 35, std::string(1, '\0'));  // code 0 is a blank
  screen_.Text(1, 1, "\xdb\xdb");              // two full blocks, outside the viewport
  screen_.Text(2, 79, "\xdb\xdb\xdb");         // cut at column 80
  const Grey g = Picture();
  const int row = Row(84);
  EXPECT_TRUE(g.dark(230, row));
  for (int x = 241; x < 271; ++x) EXPECT_TRUE(g.white(x, row)) << x;
  EXPECT_TRUE(g.white(276, row));
  EXPECT_TRUE(g.dark(290, row));
  EXPECT_TRUE(g.dark(400, row));
  EXPECT_TRUE(g.dark(4, Row(3)));
  EXPECT_TRUE(g.dark(12, Row(3)));
  EXPECT_TRUE(g.dark(636, Row(11)));
}

TEST_F(VectorPictureTest, MarkersCentredInTheViewportAreDrawnWholeOverItsEdge) {
  PlotArea();
  screen_.SetPen({.width = 1});
  screen_.Circle(0, 50, 1);     // on the left edge: x 200, 4 pixels across each way
  screen_.Square(100, 50);      // on the right edge: x 600
  screen_.Circle(-3, 25, 1);    // centred outside: cut at the edge
  const Grey g = Picture();
  const int row = Row(84), low = Row(124);
  EXPECT_TRUE(g.dark(196, row) || g.dark(195, row) || g.dark(197, row)) << "circle cut";
  EXPECT_TRUE(g.dark(204, row) || g.dark(203, row) || g.dark(205, row));
  EXPECT_TRUE(g.dark(604, row) || g.dark(603, row) || g.dark(605, row)) << "square cut";
  for (int x = 180; x < 199; ++x) EXPECT_TRUE(g.white(x, low)) << "drawn outside at " << x;
}

TEST_F(VectorPictureTest, UpwardTextStaysInItsLane) {
  screen_.SetPen({.width = 1});
  screen_.TextUp(18, 19, 1, 21, "Discharge Pressure [psia]");
  const Grey g = Picture();
  int inside = 0;
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      if (!g.dark(x, y)) continue;
      EXPECT_TRUE(x >= 17 * 8 && x < 19 * 8) << "ink outside columns 18 and 19 at " << x;
      EXPECT_TRUE(y >= 0 && y < Row(168)) << "ink below row 21 at " << y;
      ++inside;
    }
  }
  EXPECT_GT(inside, 100);
}

// The same drawing is the same file, whatever was drawn before in the same process.
TEST(VectorDocumentTest, TheSameDrawingIsTheSameBytes) {
  for (VectorFormat f : {VectorFormat::kPdf, VectorFormat::kSvg, VectorFormat::kPng}) {
    auto draw = [f] {
      VectorDocument doc(f, 200, 100, kPlace);
      doc.Line(0, 0, 200, 100);
      doc.Text(10, 50, "same", 10);
      return doc.Finish();
    };
    const std::string first = draw();
    EXPECT_EQ(draw(), first) << static_cast<int>(f);
  }
}

TEST(VectorDocumentTest, MalformedTextLeavesTheDocumentWhole) {
  for (VectorFormat f : {VectorFormat::kPdf, VectorFormat::kSvg, VectorFormat::kPng}) {
    VectorDocument doc(f, 200, 100, kPlace);
    doc.Text(10, 50, "ok \xff\xfe \xc3( \xed\xa0\x80 \x01\t end", 10);
    doc.Text(10, 80, "\xe2\x94\x8c\xe2\x94\x80", 10);  // box drawing
    doc.SetPen({.width = 1, .grey = 0.5, .dash = 2});
    doc.Ellipse(50, 50, 0, 10);  // nothing to draw
    doc.Line(0, 0, 200, 100);
    std::string bytes;
    EXPECT_NO_THROW(bytes = doc.Finish());
    EXPECT_FALSE(bytes.empty());
    EXPECT_TRUE(doc.Finish().empty());  // once
  }
}

TEST(VectorDocumentTest, PdfPagesTakeTheirOwnSizes) {
  VectorDocument pdf(VectorFormat::kPdf, 595, 842, kPlace);
  pdf.Text(50, 50, "page one", 10);
  pdf.NextPage(842, 595);
  pdf.Text(50, 50, "page two", 10);
  EXPECT_EQ(pdf.width(), 842);
  const std::string bytes = pdf.Finish();
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  const std::regex page(R"(/Type /Page\b(?!s)[\s\S]*?/MediaBox \[ 0 0 (\d+) (\d+) \])");
  std::vector<std::string> boxes;
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), page); it != std::sregex_iterator();
       ++it)
    boxes.push_back((*it)[1].str() + "x" + (*it)[2].str());
  EXPECT_EQ(boxes, (std::vector<std::string>{"595x842", "842x595"}));
  // A picture has one page.
  VectorDocument svg(VectorFormat::kSvg, 300, 200, kPlace);
  svg.NextPage(100, 100);
  EXPECT_EQ(svg.width(), 300);
  EXPECT_NE(svg.Finish().find("width=\"300px\" height=\"200px\""), std::string::npos);
}

TEST(VectorDocumentTest, TheFontIsMonospacedDejaVuSansMono) {
  VectorDocument doc(VectorFormat::kSvg, 100, 100, kPlace);
  // 1233 of 2048 units of the em.
  EXPECT_NEAR(doc.Metrics().advance, 1233.0 / 2048, 1e-3);
  EXPECT_GT(doc.Metrics().ascent, 0.5);
  EXPECT_GT(doc.Metrics().descent, 0.1);
}

class VectorFontTest : public TempFolderTest {};

TEST_F(VectorFontTest, AFontThatCannotBeReadOrIsNotMonospacedIsRefused) {
  WriteFile("junk.ttf", "not a font");
  for (const std::string path : {"no-such-font.ttf", "junk.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
    if (auto e = ExpectRunTimeError(kErrPathAccess, [&] {
          VectorDocument(VectorFormat::kPdf, 100, 100, kPlace, path);
        })) {
      EXPECT_EQ(e->place(), kPlace);
      EXPECT_NE(e->detail().find(path), std::string::npos) << e->detail();
    }
  }
}

}  // namespace
}  // namespace velox
