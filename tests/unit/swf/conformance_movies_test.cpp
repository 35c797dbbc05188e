// Every movie of the shared conformance suite, made by real Flash tools, parses: header,
// tags, and every tag structure the reader knows. Read in place, never copied.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "nlx/swf/action_decoder.h"
#include "nlx/swf/bitmap_tags.h"
#include "nlx/swf/button_tags.h"
#include "nlx/swf/control_tags.h"
#include "nlx/swf/shape_tags.h"
#include "nlx/swf/text_tags.h"

namespace nlx::swf {
namespace {

// Parses a tag with whichever reader its kind has; false with the message on failure.
bool parseKnown(const Tag& tag, uint8_t version, std::string& error) {
  switch (tag.kind()) {
    case TagCode::DefineSprite: {
      DefineSprite s;
      if (!readDefineSprite(tag, s, error)) return false;
      for (const Tag& inner : s.tags)
        if (!parseKnown(inner, version, error)) return false;
      return true;
    }
    case TagCode::PlaceObject:
    case TagCode::PlaceObject2:
    case TagCode::PlaceObject3: {
      PlaceObject p;
      return readPlaceObject(tag, version, p, error);
    }
    case TagCode::DefineShape:
    case TagCode::DefineShape2:
    case TagCode::DefineShape3:
    case TagCode::DefineShape4: {
      DefineShape s;
      return readDefineShape(tag, s, error);
    }
    case TagCode::DefineMorphShape:
    case TagCode::DefineMorphShape2: {
      DefineMorphShape m;
      return readDefineMorphShape(tag, m, error);
    }
    case TagCode::DefineFont:
    case TagCode::DefineFont2:
    case TagCode::DefineFont3: {
      DefineFont f;
      return readDefineFont(tag, f, error);
    }
    case TagCode::DefineText:
    case TagCode::DefineText2: {
      DefineText t;
      return readDefineText(tag, t, error);
    }
    case TagCode::DefineEditText: {
      DefineEditText t;
      return readDefineEditText(tag, t, error);
    }
    case TagCode::DefineButton:
    case TagCode::DefineButton2: {
      DefineButton b;
      return readDefineButton(tag, b, error);
    }
    case TagCode::DefineBitsLossless:
    case TagCode::DefineBitsLossless2: {
      DefineBitsLossless b;
      return readDefineBitsLossless(tag, b, error);
    }
    case TagCode::DefineBitsJPEG2:
    case TagCode::DefineBitsJPEG3: {
      DefineBitsJpeg b;
      return readDefineBitsJpeg(tag, b, error);
    }
    case TagCode::ExportAssets: {
      ExportAssets e;
      return readExportAssets(tag, e, error);
    }
    case TagCode::ImportAssets:
    case TagCode::ImportAssets2: {
      ImportAssets i;
      return readImportAssets(tag, i, error);
    }
    case TagCode::DoAction: {
      // Every record of a script splits cleanly.
      for (uint32_t offset = 0; offset < tag.body.size();) {
        ActionRecord r;
        if (!decodeActionAt(tag.body, offset, r, error)) return false;
        if (r.code == 0) break;
        offset = r.nextOffset();
      }
      return true;
    }
    default: return true;
  }
}

TEST(ConformanceMovies, EveryMovieAndTagParses) {
  std::filesystem::path root = NLX_CONFORMANCE_DIR;
  ASSERT_TRUE(std::filesystem::is_directory(root)) << "the conformance suite is missing: no folder " << root;
  size_t movies = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    auto path = entry.path() / "test.swf";
    if (!std::filesystem::exists(path)) continue;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Movie movie;
    std::string error;
    ASSERT_TRUE(readMovie(bytes, movie, error)) << path << ": " << error;
    bool damagedOnPurpose = entry.path().filename() == "avm1__bad_swf_tag_past_eof";
    EXPECT_EQ(movie.warning.empty(), !damagedOnPurpose) << path << ": " << movie.warning;
    for (const Tag& tag : movie.tags)
      EXPECT_TRUE(parseKnown(tag, movie.header.version, error)) << path << ": " << error;
    ++movies;
  }
  EXPECT_GT(movies, 100u);
}

}  // namespace
}  // namespace nlx::swf
