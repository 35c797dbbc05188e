// test.toml as the picture suite writes it: frame counts, pictures named plainly or
// quoted with dots, triggers as dotted keys, single tolerances and lists of checks in
// both spellings, the viewport and the quality the pictures were taken at.
#include <gtest/gtest.h>

#include "visual_case.h"

namespace nlx::render_tool {
namespace {

TEST(VisualCaseTest, ReadsFramesPicturesTriggersAndChecks) {
  VisualCase t = parseVisualCase(R"(# a comment
num_frames = 10

image_comparisons."output.01".trigger = 1
image_comparisons."output.02".trigger = 2

[[image_comparisons."output.01".checks]]
tolerance = 40

[[image_comparisons."output.02".checks]]
tolerance = 2
max_outliers = 7

[[image_comparisons."output.02".checks]]
tolerance = 64

[image_comparisons.plain]
tolerance = 5 # trailing comment
max_outliers = 100

[image_comparisons.inline]
checks = [{ tolerance = 3, max_outliers = 4 }, { tolerance = 9 }]

[player_options]
with_renderer = { optional = true, quality = "low" }
viewport_dimensions = { width = 400, height = 300, scale_factor = 1.0 }
)");
  EXPECT_EQ(t.frames, 10);
  EXPECT_EQ(t.viewWidth, 400);
  EXPECT_EQ(t.viewHeight, 300);
  EXPECT_EQ(t.quality, "low");
  ASSERT_EQ(t.pictures.size(), 4u);
  EXPECT_EQ(t.pictures[0].name, "output.01");
  EXPECT_EQ(t.pictures[0].afterFrame, 1);
  ASSERT_EQ(t.pictures[0].checks.size(), 1u);
  EXPECT_EQ(t.pictures[0].checks[0].tolerance, 40);
  EXPECT_EQ(t.pictures[0].checks[0].maxOutliers, 0);
  ASSERT_EQ(t.pictures[1].checks.size(), 2u);
  EXPECT_EQ(t.pictures[1].checks[0].maxOutliers, 7);
  EXPECT_EQ(t.pictures[1].checks[1].tolerance, 64);
  EXPECT_EQ(t.pictures[2].name, "plain");
  EXPECT_EQ(t.pictures[2].afterFrame, 0);  // the last frame
  ASSERT_EQ(t.pictures[2].checks.size(), 1u);
  EXPECT_EQ(t.pictures[2].checks[0].tolerance, 5);
  EXPECT_EQ(t.pictures[2].checks[0].maxOutliers, 100);
  ASSERT_EQ(t.pictures[3].checks.size(), 2u);
  EXPECT_EQ(t.pictures[3].checks[0].maxOutliers, 4);
  EXPECT_EQ(t.pictures[3].checks[1].tolerance, 9);
}

TEST(VisualCaseTest, TicksCountAsFramesAndMissingKeysAreZero) {
  VisualCase t = parseVisualCase("num_ticks = 1\n[image_comparisons.\"output\"]\ntrigger = 1\nmax_outliers = 11\n");
  EXPECT_EQ(t.frames, 1);
  EXPECT_TRUE(t.quality.empty());
  ASSERT_EQ(t.pictures.size(), 1u);
  EXPECT_EQ(t.pictures[0].name, "output");
  EXPECT_EQ(t.pictures[0].checks[0].tolerance, 0);
  EXPECT_EQ(t.pictures[0].checks[0].maxOutliers, 11);
}

}  // namespace
}  // namespace nlx::render_tool
