// Movie descriptions: the directives give the exact tag layout the runtime's script
// library needs, frames with labels, sprites, init scripts, shapes and text fields.
#include <gtest/gtest.h>

#include <algorithm>

#include "compiled_listing.h"
#include "nlx/swf/control_tags.h"
#include "nlx/swf/movie_reader.h"
#include "nlx/swf/shape_tags.h"
#include "nlx/swf/text_tags.h"

namespace nlx::asc {
namespace {

using namespace nlx::swf;
using testing::compileMovie;

std::vector<TagCode> kinds(const std::vector<Tag>& tags) {
  std::vector<TagCode> out;
  for (const Tag& t : tags) out.push_back(t.kind());
  return out;
}

TEST(MovieDescription, LibraryLayout) {
  const char* source =
      "#movie version=8 width=550 height=400 fps=12\n"
      "#scriptlimits recursion=2000 timeout=65535\n"
      "#fileattributes\n"
      "#background #FFFFFF\n"
      "var formid = '!}id}!';\n"
      "#shape box rect width=10 height=10 fill=#000000\n"
      "#place box depth=1\n";
  auto file = compileMovie(source, 8);
  ASSERT_EQ(std::string(file.begin(), file.begin() + 3), "FWS");
  Movie movie;
  std::string error;
  ASSERT_TRUE(readMovie(file, movie, error)) << error;
  EXPECT_EQ(movie.header.version, 8);
  EXPECT_EQ(movie.header.frameRect, (Rect{0, 11000, 0, 8000}));
  EXPECT_EQ(movie.header.frameRate88, 12 << 8);
  EXPECT_EQ(movie.header.frameCount, 1);
  EXPECT_EQ(kinds(movie.tags),
            (std::vector<TagCode>{TagCode::ScriptLimits, TagCode::FileAttributes, TagCode::SetBackgroundColor,
                                  TagCode::DoAction, TagCode::DefineShape, TagCode::PlaceObject2, TagCode::ShowFrame}));
  ScriptLimits limits;
  ASSERT_TRUE(readScriptLimits(movie.tags[0], limits, error));
  EXPECT_EQ(limits.maxRecursionDepth, 2000);
  EXPECT_EQ(limits.scriptTimeoutSeconds, 65535);
  FileAttributes attributes;
  ASSERT_TRUE(readFileAttributes(movie.tags[1], attributes, error));
  EXPECT_EQ(attributes.flags, 0u);
  DefineShape shape;
  ASSERT_TRUE(readDefineShape(movie.tags[4], shape, error));
  EXPECT_EQ(shape.id, 1);
  // The marker the runtime patches occurs exactly once in the file.
  std::string marker = "!}id}!";
  auto first = std::search(file.begin(), file.end(), marker.begin(), marker.end());
  ASSERT_NE(first, file.end());
  EXPECT_EQ(std::search(first + 1, file.end(), marker.begin(), marker.end()), file.end());
}

TEST(MovieDescription, DefaultsAndCompressionAreDeterministic) {
  auto plain = compileMovie("trace(1);", 8);
  Movie movie;
  std::string error;
  ASSERT_TRUE(readMovie(plain, movie, error));
  EXPECT_EQ(movie.header.frameRect, (Rect{0, 11000, 0, 8000}));
  EXPECT_EQ(movie.header.frameRate(), 12);
  EXPECT_EQ(kinds(movie.tags), (std::vector<TagCode>{TagCode::FileAttributes, TagCode::SetBackgroundColor,
                                                     TagCode::DoAction, TagCode::ShowFrame}));
  EXPECT_EQ(plain, compileMovie("trace(1);", 8));
  auto packed = compileMovie("#movie compress\ntrace(1);", 8);
  EXPECT_EQ(packed[0], 'C');
  EXPECT_EQ(packed, compileMovie("#movie compress\ntrace(1);", 8));
  // SWF 6 movies carry no FileAttributes unless asked for.
  ASSERT_TRUE(readMovie(compileMovie("trace(1);", 6), movie, error));
  EXPECT_EQ(movie.tags[0].kind(), TagCode::SetBackgroundColor);
}

TEST(MovieDescription, FramesSpritesInitScriptsAndText) {
  const char* source =
      "trace('one');\n"
      "#label start\n"
      "#sprite Ball export=ball\n"
      "trace('in ball');\n"
      "#frame\n"
      "stop();\n"
      "#endsprite\n"
      "#initclip Ball\n"
      "trace('init');\n"
      "#endinitclip\n"
      "#place Ball depth=5 name=b x=10 y=20\n"
      "#text score width=100 height=20 text=\"0\" var=points border\n"
      "#place score depth=6\n"
      "#frame second\n"
      "stop();\n";
  auto file = compileMovie(source, 8);
  Movie movie;
  std::string error;
  ASSERT_TRUE(readMovie(file, movie, error)) << error;
  EXPECT_EQ(movie.header.frameCount, 2);
  EXPECT_EQ(
      kinds(movie.tags),
      (std::vector<TagCode>{TagCode::FileAttributes, TagCode::SetBackgroundColor, TagCode::DoAction,
                            TagCode::FrameLabel, TagCode::DefineSprite, TagCode::ExportAssets, TagCode::DoInitAction,
                            TagCode::PlaceObject2, TagCode::DefineFont2, TagCode::DefineEditText, TagCode::PlaceObject2,
                            TagCode::ShowFrame, TagCode::FrameLabel, TagCode::DoAction, TagCode::ShowFrame}));
  DefineSprite sprite;
  ASSERT_TRUE(readDefineSprite(movie.tags[4], sprite, error));
  EXPECT_EQ(sprite.frameCount, 2);
  EXPECT_EQ(kinds(sprite.tags),
            (std::vector<TagCode>{TagCode::DoAction, TagCode::ShowFrame, TagCode::DoAction, TagCode::ShowFrame}));
  DoInitAction init;
  ASSERT_TRUE(readDoInitAction(movie.tags[6], init, error));
  EXPECT_EQ(init.spriteId, sprite.id);
  PlaceObject place;
  ASSERT_TRUE(readPlaceObject(movie.tags[7], 8, place, error));
  EXPECT_EQ(place.name, "b");
  EXPECT_EQ(place.matrix->translateX, 200);
  EXPECT_EQ(place.matrix->translateY, 400);
  DefineFont font;
  ASSERT_TRUE(readDefineFont(movie.tags[8], font, error));
  EXPECT_EQ(font.name, "_sans");
  DefineEditText text;
  ASSERT_TRUE(readDefineEditText(movie.tags[9], text, error));
  EXPECT_EQ(text.fontId, font.id);
  EXPECT_EQ(text.variableName, "points");
  EXPECT_EQ(text.initialText, "0");
  EXPECT_TRUE(text.border);
  FrameLabel label;
  ASSERT_TRUE(readFrameLabel(movie.tags[12], label, error));
  EXPECT_EQ(label.name, "second");
}

TEST(MovieDescription, EllipsesAreClosedCurves) {
  auto file = compileMovie("#shape dot ellipse width=40 height=20 line=#FF0000 thickness=2", 8);
  Movie movie;
  std::string error;
  ASSERT_TRUE(readMovie(file, movie, error));
  DefineShape shape;
  ASSERT_TRUE(readDefineShape(movie.tags[2], shape, error)) << error;
  int32_t x = 0, y = 0, curves = 0;
  for (const ShapeRecord& r : shape.shape.records) {
    if (r.moveX) x = *r.moveX, y = *r.moveY;
    if (r.kind == ShapeRecord::Kind::CurvedEdge) {
      x += r.dx + r.anchorDx, y += r.dy + r.anchorDy;
      ++curves;
    }
  }
  EXPECT_EQ(curves, 8);
  EXPECT_EQ(x, 800);  // back at the start: the right-hand end of the ellipse
  EXPECT_EQ(y, 200);
  EXPECT_EQ(shape.bounds, (Rect{-20, 820, -20, 420}));
}

}  // namespace
}  // namespace nlx::asc

namespace nlx::asc {
namespace {

TEST(MovieDescription, ClipEventsAttachToThePlacement) {
  const char* source =
      "#sprite Clip\n#endsprite\n"
      "#place Clip depth=1 name=c\n"
      "#onclipevent load\ntrace('loaded');\n#endclipevent\n"
      "#onclipevent keyPress,enterFrame key=13\ntrace('key');\n#endclipevent\n";
  auto file = testing::compileMovie(source, 8);
  swf::Movie movie;
  std::string error;
  ASSERT_TRUE(swf::readMovie(file, movie, error));
  auto place = std::find_if(movie.tags.begin(), movie.tags.end(),
                            [](const swf::Tag& t) { return t.kind() == swf::TagCode::PlaceObject2; });
  ASSERT_NE(place, movie.tags.end());
  swf::PlaceObject p;
  ASSERT_TRUE(swf::readPlaceObject(*place, 8, p, error)) << error;
  ASSERT_EQ(p.clipActions.size(), 2u);
  EXPECT_EQ(p.clipActions[0].events, swf::clip_event::kLoad);
  EXPECT_EQ(p.clipActions[1].events, swf::clip_event::kKeyPress | swf::clip_event::kEnterFrame);
  EXPECT_EQ(p.clipActions[1].keyCode, 13);
  EXPECT_EQ(p.clipActions[0].actions.back(), 0);  // each handler is a whole block ending in End

  EXPECT_EQ(testing::compileError("#onclipevent load\n"),
            "test.as:1:1: #onclipevent: needs a #place before it on the same timeline");
  EXPECT_EQ(
      testing::compileError("#sprite C\n#endsprite\n#place C depth=1\n#onclipevent keyPress key=1\n#endclipevent", 5),
      "test.as:4:1: #onclipevent: clip event 'keyPress' needs SWF 6 or later");
  EXPECT_EQ(testing::compileError("#sprite C\n#endsprite\n#place C depth=1\n#onclipevent load\n"),
            "test.as:4:1: #onclipevent without #endclipevent");
}

}  // namespace
}  // namespace nlx::asc
