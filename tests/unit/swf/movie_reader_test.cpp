// Reading whole movies: header fields, compression, tag headers, and what happens with
// damaged files (a clear error for non-movies, the tags read so far for damaged lists).
#include <gtest/gtest.h>
#include <zlib.h>

#include "nlx/swf/control_tag_writer.h"
#include "nlx/swf/control_tags.h"
#include "nlx/swf/movie_reader.h"
#include "nlx/swf/movie_writer.h"

namespace nlx::swf {
namespace {

Header stage(uint8_t version, bool compressed) {
  Header h;
  h.version = version;
  h.compressed = compressed;
  h.frameRect = Rect{0, 11000, 0, 8000};
  h.frameRate88 = 12 << 8 | 128;  // 12.5 fps
  h.frameCount = 2;
  return h;
}

std::vector<uint8_t> sampleMovie(bool compressed) {
  std::vector<Tag> tags = {makeSetBackgroundColor(Rgba{1, 2, 3, 255}), makeShowFrame(),
                           Tag{0x3ff, 0, std::vector<uint8_t>(100, 7)},  // unknown code, long header
                           makeShowFrame()};
  std::vector<uint8_t> file;
  std::string error;
  EXPECT_TRUE(writeMovie(stage(8, compressed), tags, file, error)) << error;
  return file;
}

TEST(MovieReader, ReadsHeaderAndTagsOfPlainAndCompressedMovies) {
  for (bool compressed : {false, true}) {
    auto file = sampleMovie(compressed);
    EXPECT_EQ(file[0], compressed ? 'C' : 'F');
    Movie movie;
    std::string error;
    ASSERT_TRUE(readMovie(file, movie, error)) << error;
    EXPECT_TRUE(movie.warning.empty()) << movie.warning;
    EXPECT_EQ(movie.header.compressed, compressed);
    EXPECT_EQ(movie.header.version, 8);
    EXPECT_EQ(movie.header.frameRect, (Rect{0, 11000, 0, 8000}));
    EXPECT_DOUBLE_EQ(movie.header.frameRate(), 12.5);
    EXPECT_EQ(movie.header.frameCount, 2);
    ASSERT_EQ(movie.tags.size(), 4u);
    EXPECT_EQ(movie.tags[0].kind(), TagCode::SetBackgroundColor);
    EXPECT_EQ(movie.tags[2].code, 0x3ff);
    EXPECT_EQ(movie.tags[2].body.size(), 100u);
    EXPECT_EQ(tagName(0x3ff), nullptr);
    Rgba c;
    ASSERT_TRUE(readSetBackgroundColor(movie.tags[0], c, error));
    EXPECT_EQ(c, (Rgba{1, 2, 3, 255}));
  }
}

TEST(MovieReader, RefusesWhatIsNoMovie) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {{}, "shorter"},
      {{'F', 'W', 'S'}, "shorter"},
      {{'G', 'I', 'F', '8', '9', 'a', 0, 0}, "bad signature"},
      {{'Z', 'W', 'S', 13, 30, 0, 0, 0, 0, 0}, "LZMA"},
      {{'F', 'W', 'S', 8, 9, 0, 0, 0, 0x78}, "header is cut short"},
      {{'C', 'W', 'S', 8, 100, 0, 0, 0, 1, 2, 3, 4}, "compressed movie data"},
  };
  for (const Case& c : cases) {
    Movie movie;
    std::string error;
    EXPECT_FALSE(readMovie(c.bytes, movie, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(MovieReader, DamagedTagListKeepsTheTagsBeforeTheDamage) {
  auto file = sampleMovie(false);
  // Cut inside the unknown tag's body: the first two tags survive.
  std::vector<uint8_t> cut(file.begin(), file.end() - 30);
  Movie movie;
  std::string error;
  ASSERT_TRUE(readMovie(cut, movie, error)) << error;
  EXPECT_EQ(movie.tags.size(), 2u);
  EXPECT_NE(movie.warning.find("runs past the end"), std::string::npos) << movie.warning;

  // A truncated compressed stream: same outcome.
  auto packed = sampleMovie(true);
  std::vector<uint8_t> packedCut(packed.begin(), packed.end() - 8);
  ASSERT_TRUE(readMovie(packedCut, movie, error)) << error;
  EXPECT_GE(movie.tags.size(), 1u);
  EXPECT_LT(movie.tags.size(), 4u);
  EXPECT_FALSE(movie.warning.empty());
}

TEST(MovieReader, BytesAfterTheDeclaredLengthAreIgnored) {
  auto file = sampleMovie(false);
  file.insert(file.end(), {0xff, 0xff, 0xff});
  Movie movie;
  std::string error;
  ASSERT_TRUE(readMovie(file, movie, error));
  EXPECT_EQ(movie.tags.size(), 4u);
  EXPECT_TRUE(movie.warning.empty());
}

TEST(MovieReader, SpritesCarryTheirOwnTagList) {
  DefineSprite sprite;
  sprite.id = 5;
  sprite.frameCount = 1;
  sprite.tags = {makeDoAction(std::vector<uint8_t>{0x07, 0x00}), makeShowFrame()};
  Tag tag = makeDefineSprite(sprite);
  DefineSprite back;
  std::string error;
  ASSERT_TRUE(readDefineSprite(tag, back, error)) << error;
  EXPECT_EQ(back.id, 5);
  ASSERT_EQ(back.tags.size(), 2u);
  EXPECT_EQ(back.tags[0].kind(), TagCode::DoAction);
  EXPECT_EQ(back.tags[0].body, (std::vector<uint8_t>{0x07, 0x00}));

  // The inner list cut short: what was read stays, with a warning.
  tag.body.resize(tag.body.size() - 3);
  ASSERT_TRUE(readDefineSprite(tag, back, error));
  EXPECT_EQ(back.tags.size(), 1u);
  EXPECT_FALSE(back.warning.empty());
}

TEST(MovieReader, MalformedTagBodiesAreReportedNotGuessed) {
  std::string error;
  PlaceObject place;
  // PlaceObject2 promising a name that has no terminator.
  Tag noName{static_cast<uint16_t>(TagCode::PlaceObject2), 40, {0x20, 1, 0, 'a', 'b'}};
  EXPECT_FALSE(readPlaceObject(noName, 8, place, error));
  EXPECT_NE(error.find("PlaceObject2 at offset 40 is malformed"), std::string::npos) << error;
  // Clip actions whose size runs past the tag.
  Tag clip{static_cast<uint16_t>(TagCode::PlaceObject2), 0, {0x80, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 50, 0, 0, 0}};
  EXPECT_FALSE(readPlaceObject(clip, 8, place, error));
  ScriptLimits limits;
  EXPECT_FALSE(readScriptLimits(Tag{static_cast<uint16_t>(TagCode::ScriptLimits), 0, {1}}, limits, error));
  DoInitAction init;
  EXPECT_FALSE(readDoInitAction(Tag{static_cast<uint16_t>(TagCode::DoInitAction), 0, {1}}, init, error));
  ExportAssets exports;
  EXPECT_FALSE(
      readExportAssets(Tag{static_cast<uint16_t>(TagCode::ExportAssets), 0, {2, 0, 1, 0, 'x', 0}}, exports, error));
  // A reader handed the wrong tag kind says so.
  Rgba color;
  EXPECT_FALSE(readSetBackgroundColor(makeShowFrame(), color, error));
  EXPECT_NE(error.find("unexpected tag kind"), std::string::npos);
}

}  // namespace
}  // namespace nlx::swf
