// Where the stage lands for each scale mode and alignment.
#include <gtest/gtest.h>

#include "render/stage_layout.h"

namespace nlx::render {
namespace {

TEST(StageLayoutTest, EveryScaleModeWithEveryAlignment) {
  struct Case {
    int32_t mode, align;
    double scaleX, scaleY, offsetX, offsetY;
  } cases[] = {
      // A 200x100 stage in a 400x400 client: 2x across, 4x down.
      {kShowAll, 0, 2, 2, 0, 100},
      {kShowAll, kAlignLeft, 2, 2, 0, 100},
      {kShowAll, kAlignRight, 2, 2, 0, 100},
      {kShowAll, kAlignTop, 2, 2, 0, 0},
      {kShowAll, kAlignBottom, 2, 2, 0, 200},
      {kShowAll, kAlignRight | kAlignBottom, 2, 2, 0, 200},
      // The larger scale: the stage overflows across and is cut.
      {kNoBorder, 0, 4, 4, -200, 0},
      {kNoBorder, kAlignLeft, 4, 4, 0, 0},
      {kNoBorder, kAlignRight, 4, 4, -400, 0},
      {kNoBorder, kAlignTop, 4, 4, -200, 0},
      {kNoBorder, kAlignBottom, 4, 4, -200, 0},
      // Stretched to the client: nothing spare to align in.
      {kExactFit, 0, 2, 4, 0, 0},
      {kExactFit, kAlignRight | kAlignBottom, 2, 4, 0, 0},
      {kNoScale, 0, 1, 1, 100, 150},
      {kNoScale, kAlignLeft, 1, 1, 0, 150},
      {kNoScale, kAlignRight, 1, 1, 200, 150},
      {kNoScale, kAlignTop, 1, 1, 100, 0},
      {kNoScale, kAlignBottom, 1, 1, 100, 300},
      {kNoScale, kAlignLeft | kAlignTop, 1, 1, 0, 0},
      {kNoScale, kAlignRight | kAlignBottom, 1, 1, 200, 300},
      // Left and top win over right and bottom when both are set.
      {kNoScale, kAlignLeft | kAlignRight | kAlignTop | kAlignBottom, 1, 1, 0, 0},
      // An unknown mode shows all.
      {7, 0, 2, 2, 0, 100},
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
  EXPECT_TRUE(scaleModeFromText(u"noBorder", mode));
  EXPECT_EQ(mode, kNoBorder);
  EXPECT_TRUE(scaleModeFromText(u"exactfit", mode));
  EXPECT_EQ(mode, kExactFit);
  EXPECT_TRUE(scaleModeFromText(u"NOSCALE", mode));
  EXPECT_EQ(mode, kNoScale);
  EXPECT_FALSE(scaleModeFromText(u"Stretch", mode));
  EXPECT_EQ(mode, kNoScale);
}

}  // namespace
}  // namespace nlx::render
