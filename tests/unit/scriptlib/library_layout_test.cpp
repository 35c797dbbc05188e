// The library file as the runtime needs it: an uncompressed SWF 8 with the tags in a
// fixed order and the form-id marker exactly once, so a byte-wise patch works.
#include <gtest/gtest.h>

#include <algorithm>

#include "library_harness.h"
#include "nlx/swf/control_tags.h"
#include "nlx/swf/movie_reader.h"
#include "nlx/swf/shape_tags.h"

namespace nlx::testing {
namespace {

using namespace nlx::swf;

TEST(LibraryLayout, UncompressedSwf8WithTheTagsInOrder) {
  const std::vector<uint8_t> file = libraryFile();
  ASSERT_GE(file.size(), 8u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 3), "FWS");
  EXPECT_EQ(file[3], 8);
  // The End tag closes the file.
  EXPECT_EQ(file[file.size() - 2], 0);
  EXPECT_EQ(file[file.size() - 1], 0);

  Movie movie;
  std::string error;
  ASSERT_TRUE(readMovie(file, movie, error)) << error;
  EXPECT_EQ(movie.header.frameRect, (Rect{0, 550 * 20, 0, 400 * 20}));
  EXPECT_EQ(movie.header.frameRate88, 12 << 8);
  EXPECT_EQ(movie.header.frameCount, 1);
  std::vector<TagCode> kinds;
  for (const Tag& t : movie.tags) kinds.push_back(t.kind());
  EXPECT_EQ(kinds,
            (std::vector<TagCode>{TagCode::ScriptLimits, TagCode::FileAttributes, TagCode::SetBackgroundColor,
                                  TagCode::DoAction, TagCode::DefineShape, TagCode::PlaceObject2, TagCode::ShowFrame}));
  ASSERT_EQ(kinds.size(), 7u);
  ScriptLimits limits;
  ASSERT_TRUE(readScriptLimits(movie.tags[0], limits, error));
  EXPECT_EQ(limits.maxRecursionDepth, 2000);
  EXPECT_EQ(limits.scriptTimeoutSeconds, 65535);
  FileAttributes attributes;
  ASSERT_TRUE(readFileAttributes(movie.tags[1], attributes, error));
  EXPECT_EQ(attributes.flags, 0u);
  Rgba background;
  ASSERT_TRUE(readSetBackgroundColor(movie.tags[2], background, error));
  EXPECT_EQ(background.r, 255);
  EXPECT_EQ(background.g, 255);
  EXPECT_EQ(background.b, 255);
  DefineShape shape;
  ASSERT_TRUE(readDefineShape(movie.tags[4], shape, error));
  EXPECT_EQ(shape.id, 1);
  PlaceObject place;
  ASSERT_TRUE(readPlaceObject(movie.tags[5], 8, place, error));
  EXPECT_EQ(place.depth, 1);
  EXPECT_EQ(place.characterId, std::optional<uint16_t>(1));
}

TEST(LibraryLayout, FormIdMarkerOccursOnceAndPatchingKeepsTheLength) {
  const std::vector<uint8_t> file = libraryFile();
  const std::string marker = "!}id}!";
  auto first = std::search(file.begin(), file.end(), marker.begin(), marker.end());
  ASSERT_NE(first, file.end());
  EXPECT_EQ(std::search(first + 1, file.end(), marker.begin(), marker.end()), file.end());

  const std::vector<uint8_t> patched = patchedLibrary(42);
  EXPECT_EQ(patched.size(), file.size());
  const std::string id = "000042";
  EXPECT_NE(std::search(patched.begin(), patched.end(), id.begin(), id.end()), patched.end());
  Movie movie;
  std::string error;
  EXPECT_TRUE(readMovie(patched, movie, error)) << error;
}

}  // namespace
}  // namespace nlx::testing
