// Which bitmap file images the packer takes: the same table the runtime's bitmaps are
// tested over under Wine.
#include <gtest/gtest.h>

#include "bitmap_header_cases.h"
#include "nlx/record/bitmap_file.h"

namespace nlx::record {
namespace {

TEST(BitmapFileLayout, TakesWhatTheRuntimeDrawsAndRefusesTheRest) {
  for (const test::BitmapHeaderCase& c : test::bitmapHeaderCases()) {
    SCOPED_TRACE(c.name);
    BitmapFileLayout layout;
    EXPECT_EQ(readBitmapFileLayout(c.bytes.data(), c.bytes.size(), layout), c.accepted);
    if (!c.accepted) continue;
    EXPECT_EQ(layout.width, c.width);
    EXPECT_EQ(layout.height, c.height);
  }
}

TEST(BitmapFileLayout, EveryCutOfAWholeImageIsRefused) {
  const std::vector<uint8_t> whole = test::bitmapHeaderCases()[1].bytes;  // core header with colours
  BitmapFileLayout layout;
  ASSERT_TRUE(readBitmapFileLayout(whole.data(), whole.size(), layout));
  for (size_t size = 0; size < whole.size(); ++size)
    EXPECT_FALSE(readBitmapFileLayout(whole.data(), size, layout)) << size;
  EXPECT_FALSE(readBitmapFileLayout(nullptr, 0, layout));
}

}  // namespace
}  // namespace nlx::record
