// Buttons place the characters of their up state as children when they are placed.
#include <gtest/gtest.h>

#include <array>

#include "../avm1/assembler.h"
#include "avm1/text.h"
#include "nlx/swf/button_tags.h"
#include "nlx/swf/control_tag_writer.h"
#include "nlx/swf/movie_writer.h"
#include "player.h"

namespace nlx::movie {
namespace {

using avm1::test::Asm;

// DefineButton2 with records of (states, character, depth), identity matrices, no actions.
swf::Tag button2(uint16_t id, const std::vector<std::array<uint16_t, 3>>& records) {
  swf::Tag t;
  t.code = 34;
  t.body = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), 0, 0, 0};
  for (auto& r : records) {
    uint8_t rec[] = {static_cast<uint8_t>(r[0]), static_cast<uint8_t>(r[1]), static_cast<uint8_t>(r[1] >> 8),
                     static_cast<uint8_t>(r[2]), static_cast<uint8_t>(r[2] >> 8), 0 /* matrix */, 0 /* colour */};
    t.body.insert(t.body.end(), rec, rec + sizeof rec);
  }
  t.body.push_back(0);
  return t;
}

swf::Tag place(uint16_t depth, uint16_t id, const char* name) {
  swf::PlaceObject p;
  p.version = 2;
  p.depth = depth;
  p.characterId = id;
  p.name = name;
  return swf::makePlaceObject(p, 8);
}

TEST(Button, UpStatePartsBecomeChildrenAndSelfNestingStops) {
  swf::DefineSprite sprite;
  sprite.id = 1;
  sprite.frameCount = 1;
  sprite.tags = {swf::makeDoAction(Asm().getVar("this").trace().bytes), swf::makeShowFrame()};
  std::vector<swf::Tag> tags = {
      swf::makeDefineSprite(sprite),
      button2(2, {{{swf::ButtonRecord::kUp, 1, 1}}, {{swf::ButtonRecord::kOver, 1, 2}}}),
      button2(3, {{{swf::ButtonRecord::kUp | swf::ButtonRecord::kHitTest, 3, 1}}}),  // contains itself
      place(1, 2, "b"),
      place(2, 3, "c"),
      swf::makeShowFrame()};
  swf::Header h;
  h.version = 8;
  h.frameRate88 = 12 << 8;
  h.frameCount = 1;
  h.frameRect = swf::Rect{0, 11000, 0, 8000};
  std::vector<uint8_t> file;
  std::string err;
  ASSERT_TRUE(swf::writeMovie(h, tags, file, err)) << err;

  Player player;
  std::vector<std::string> lines;
  player.onTrace = [&](const std::u16string& t) { lines.push_back(avm1::utf16ToUtf8(t)); };
  ASSERT_TRUE(player.load(file, u"file:///t.swf"));
  player.advanceFrame();
  ASSERT_EQ(lines.size(), 1u);  // the over-state sprite is not shown
  EXPECT_EQ(lines[0].rfind("_level0.b.", 0), 0u) << lines[0];
}

}  // namespace
}  // namespace nlx::movie
