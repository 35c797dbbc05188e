// Where the stage lands for each scale mode and alignment.
#include <gtest/gtest.h>

#include "stage_layout.h"

namespace nlx::control {
namespace {

TEST(StageLayoutTest, ScaleModesAndAlignment) {
  struct Case {
    int32_t mode, align;
    double scaleX, scaleY, offsetX, offsetY;
  } cases[] = {
      // A 200x100 stage in a 400x400 client.
      {kShowAll, 0, 2, 2, 0, 100},
      {kShowAll, kAlignTop, 2, 2, 0, 0},
      {kShowAll, kAlignBottom, 2, 2, 0, 200},
      {kNoBorder, 0, 4, 4, -200, 0},
      {kExactFit, 0, 2, 4, 0, 0},
      {kNoScale, 0, 1, 1, 100, 150},
      {kNoScale, kAlignLeft | kAlignTop, 1, 1, 0, 0},
      {kNoScale, kAlignRight | kAlignBottom, 1, 1, 200, 300},
  };
  for (const Case& c : cases) {
    StageLayout l = layoutStage(200, 100, 400, 400, c.mode, c.align);
    EXPECT_DOUBLE_EQ(l.scaleX, c.scaleX) << c.mode << " " << c.align;
    EXPECT_DOUBLE_EQ(l.scaleY, c.scaleY) << c.mode << " " << c.align;
    EXPECT_DOUBLE_EQ(l.offsetX, c.offsetX) << c.mode << " " << c.align;
    EXPECT_DOUBLE_EQ(l.offsetY, c.offsetY) << c.mode << " " << c.align;
  }
  // A stage without size leaves the picture as it is.
  StageLayout none = layoutStage(0, 0, 400, 400, kShowAll, 0);
  EXPECT_EQ(none.scaleX, 1);
  EXPECT_EQ(none.offsetX, 0);
}

TEST(StageLayoutTest, ScaleTextsInAnyLetterCase) {
  int32_t mode = -1;
  EXPECT_TRUE(scaleModeFromText(u"ShowAll", mode));
  EXPECT_EQ(mode, kShowAll);
  EXPECT_TRUE(scaleModeFromText(u"exactfit", mode));
  EXPECT_EQ(mode, kExactFit);
  EXPECT_TRUE(scaleModeFromText(u"NOSCALE", mode));
  EXPECT_EQ(mode, kNoScale);
  EXPECT_FALSE(scaleModeFromText(u"Stretch", mode));
  EXPECT_EQ(mode, kNoScale);
}

}  // namespace
}  // namespace nlx::control
