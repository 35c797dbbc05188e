// Static text placed from the timeline, read back from the screen: each glyph is the
// font's outline at the record's height and pen position, in the record's colour, moved
// by the placement, changed by the colour transform and cut by masks like any shape.
#include <gtest/gtest.h>

#include "control_fixture.h"
#include "nlx/swf/byte_writer.h"
#include "nlx/swf/control_tag_writer.h"
#include "nlx/swf/control_tags.h"
#include "nlx/swf/movie_writer.h"
#include "nlx/swf/shape_tags.h"
#include "nlx/swf/tag_codes.h"

namespace nlx::flash::test {
namespace {

swf::Tag tagOf(swf::TagCode code, swf::ByteWriter& out) {
  swf::Tag tag;
  tag.code = static_cast<uint16_t>(code);
  tag.body = out.take();
  return tag;
}

// A glyph outline: the square from (0, -size) to (size, 0), sitting on the baseline.
void writeSquareGlyph(swf::ByteWriter& out, int size) {
  out.ubits(1, 4);         // fill bits
  out.ubits(0, 4);         // line bits
  out.ubits(0b000011, 6);  // style change: fill 0 and a move
  unsigned moveBits = std::max(swf::ByteWriter::signedBits(-size), 2u);
  out.ubits(moveBits, 5);
  out.sbits(0, moveBits);
  out.sbits(-size, moveBits);
  out.ubits(1, 1);  // fill 0 is style 1
  for (auto [dx, dy] : {std::pair{size, 0}, {0, size}, {-size, 0}, {0, -size}}) {
    unsigned bits = std::max({swf::ByteWriter::signedBits(dx), swf::ByteWriter::signedBits(dy), 2u});
    out.ubits(0b11, 2);  // straight edge
    out.ubits(bits - 2, 4);
    out.ubits(1, 1);  // general line
    out.sbits(dx, bits);
    out.sbits(dy, bits);
  }
  out.ubits(0, 6);  // end
  out.align();
}

// A font whose one glyph, for 'A', is an em square: DefineFont (with a DefineFontInfo for
// its character), DefineFont2 or DefineFont3 by `version`. With `outlines` false the glyph
// is empty and stands for 'W', as in a device font.
std::vector<swf::Tag> squareFont(uint16_t id, int version, bool outlines = true) {
  swf::ByteWriter glyph;
  if (outlines) {
    writeSquareGlyph(glyph, version == 3 ? 1024 * 20 : 1024);
  } else {
    glyph.ubits(1, 4), glyph.ubits(0, 4), glyph.ubits(0, 6);
  }
  std::vector<uint8_t> shape = glyph.take();
  const uint8_t code = outlines ? 'A' : 'W';
  const std::string name = "Test";
  swf::ByteWriter out;
  out.u16(id);
  if (version == 1) {
    out.u16(2);  // the glyph, after its offset
    out.bytes(shape);
    swf::ByteWriter info;
    info.u16(id);
    info.u8(static_cast<uint8_t>(name.size()));
    for (char c : name) info.u8(static_cast<uint8_t>(c));
    info.u8(0);  // narrow codes
    info.u8(code);
    return {tagOf(swf::TagCode::DefineFont, out), tagOf(swf::TagCode::DefineFontInfo, info)};
  }
  out.u8(0);  // narrow offsets and codes, no layout
  out.u8(0);
  out.u8(static_cast<uint8_t>(name.size()));
  for (char c : name) out.u8(static_cast<uint8_t>(c));
  out.u16(1);
  out.u16(4);                                        // the glyph, after the two offsets
  out.u16(static_cast<uint16_t>(4 + shape.size()));  // the code table, after the glyph
  out.bytes(shape);
  out.u8(code);
  return {tagOf(version == 3 ? swf::TagCode::DefineFont3 : swf::TagCode::DefineFont2, out)};
}

// Glyph 0 twice, `height` twips high: pen at (200, 800) twips, advancing 800 twips.
swf::Tag twoGlyphText(uint16_t id, uint16_t font, int version, swf::Rgba colour, uint16_t height = 400) {
  swf::ByteWriter out;
  out.u16(id);
  swf::writeRect(out, swf::Rect{200, 1400, 400, 800});
  swf::writeMatrix(out, swf::Matrix{});
  out.u8(1);   // glyph index bits
  out.u8(16);  // advance bits
  out.u8(0x80 | 0x08 | 0x04 | 0x02 | 0x01);
  out.u16(font);
  if (version == 2) swf::writeRgba(out, colour);
  else swf::writeRgb(out, colour);
  out.s16(200);
  out.s16(800);
  out.u16(height);
  out.u8(2);
  out.ubits(0, 1), out.sbits(800, 16);
  out.ubits(0, 1), out.sbits(800, 16);
  out.align();
  out.u8(0);
  return tagOf(version == 2 ? swf::TagCode::DefineText2 : swf::TagCode::DefineText, out);
}

class StaticTextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(loadControlCode()); }
  ScreenGrab show(const std::vector<uint8_t>& movie) {
    form_ = showMovie(movie, 160, 160, 100, 100);
    return ScreenGrab(160, 160, 100, 100);
  }
  std::unique_ptr<HostWindow> form_;
};

const COLORREF kWhite = RGB(255, 255, 255);

TEST_F(StaticTextTest, GlyphsAreTheFontsOutlinesAtTheirPenPositions) {
  // The text's squares cover (10..30, 20..40) and (50..70, 20..40) before the placement.
  struct Case {
    const char* what;
    int fontVersion, textVersion;
    swf::Rgba colour;
    int placeX;
    std::optional<swf::ColorTransform> transform;
    bool maskFirstGlyph;
    COLORREF first, second;
  };
  swf::ColorTransform toBlue;
  toBlue.redMultiply = 0, toBlue.blueAdd = 255;
  const Case cases[] = {
      {"DefineFont in DefineText", 1, 1, {255, 0, 0, 255}, 0, {}, false, RGB(255, 0, 0), RGB(255, 0, 0)},
      {"DefineFont2 in DefineText", 2, 1, {255, 0, 0, 255}, 0, {}, false, RGB(255, 0, 0), RGB(255, 0, 0)},
      {"finer DefineFont3 units", 3, 1, {255, 0, 0, 255}, 0, {}, false, RGB(255, 0, 0), RGB(255, 0, 0)},
      {"DefineText2 alpha over white", 2, 2, {0, 0, 255, 128}, 0, {}, false, RGB(127, 127, 255), RGB(127, 127, 255)},
      {"moved by its placement", 2, 1, {255, 0, 0, 255}, 10, {}, false, RGB(255, 0, 0), RGB(255, 0, 0)},
      {"colour transform", 2, 1, {255, 0, 0, 255}, 0, toBlue, false, RGB(0, 0, 255), RGB(0, 0, 255)},
      {"mask over the first glyph only", 2, 1, {255, 0, 0, 255}, 0, {}, true, RGB(255, 0, 0), kWhite},
  };
  for (const Case& c : cases) {
    std::vector<swf::Tag> tags = squareFont(1, c.fontVersion);
    tags.insert(tags.begin(), swf::makeSetBackgroundColor(swf::Rgba{255, 255, 255, 255}));
    tags.push_back(twoGlyphText(2, 1, c.textVersion, c.colour));
    if (c.maskFirstGlyph) {
      tags.push_back(rectangleShape(3, 0, 0, 40, 100, swf::Rgba{0, 255, 0, 255}));
      tags.push_back(placeObject(1, 3, 0, 2));
    }
    tags.push_back(placeObject(2, 2, c.placeX));
    std::vector<uint8_t> movie = movieFromTags(tags, 100, 100);
    if (c.transform) movie = withColorTransform(movie, 2, *c.transform);
    ScreenGrab shot = show(movie);
    const int dx = c.placeX;
    struct Probe {
      int x, y;
      COLORREF want;
    } probes[] = {{20 + dx, 30, c.first},  {60 + dx, 30, c.second}, {12 + dx, 22, c.first},
                  {68 + dx, 38, c.second}, {40 + dx, 30, kWhite},   {20 + dx, 15, kWhite},
                  {60 + dx, 45, kWhite},   {5 + dx, 30, kWhite},    {75 + dx, 30, kWhite}};
    for (const Probe& p : probes)
      EXPECT_TRUE(closeTo(shot.at(p.x, p.y), p.want, 16)) << c.what << " at " << p.x << "," << p.y;
    auto notWhite = [](COLORREF px) { return !closeTo(px, kWhite, 8); };
    // Nothing between the glyphs, above or below them.
    EXPECT_EQ(shot.count(32 + dx, 18, 16, 24, notWhite), 0) << c.what;
    EXPECT_EQ(shot.count(0, 0, 100, 18, notWhite), 0) << c.what;
    EXPECT_EQ(shot.count(0, 42, 100, 58, notWhite), 0) << c.what;
    // Every pixel inside a glyph is ink.
    EXPECT_EQ(shot.count(12 + dx, 22, 16, 16, inkOf(c.first, 16)), 16 * 16) << c.what;
    form_.reset();
  }
}

TEST_F(StaticTextTest, DeviceFontTextIsDrawnWithAnInstalledFace) {
  // A font whose glyph has no outline: 'W' in an installed face, 40 px high, black. Its
  // character comes from the DefineFontInfo for a DefineFont, from the font's own table
  // for a DefineFont2.
  for (int version : {1, 2}) {
    std::vector<swf::Tag> tags = squareFont(1, version, false);
    tags.insert(tags.begin(), swf::makeSetBackgroundColor(swf::Rgba{255, 255, 255, 255}));
    tags.push_back(twoGlyphText(2, 1, 1, swf::Rgba{0, 0, 0, 255}, 800));
    tags.push_back(placeObject(1, 2));
    ScreenGrab shot = show(movieFromTags(tags, 100, 100));
    // Baseline at y 40, pens at x 10 and 50: each letter lies above the baseline, right of its pen.
    auto black = inkOf(RGB(0, 0, 0), 100);
    EXPECT_GT(shot.count(10, 5, 38, 36, black), 40) << version;
    EXPECT_GT(shot.count(50, 5, 40, 36, black), 40) << version;
    EXPECT_EQ(shot.count(0, 0, 100, 5, black), 0) << version;
    EXPECT_EQ(shot.count(0, 0, 9, 100, black), 0) << version;
    EXPECT_EQ(shot.count(0, 50, 100, 50, black), 0) << version;
    form_.reset();
  }
}

}  // namespace
}  // namespace nlx::flash::test
