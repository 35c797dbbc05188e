// The library in the headless player, talking to the command dispatcher.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "avm1/text.h"
#include "library_harness.h"

namespace nlx::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string utf8(const std::u16string& s) { return avm1::utf16ToUtf8(s); }

TEST(LibraryHandshake, AsksInOrderThenLoadsTheFormMovie) {
  LibraryHarness h;
  ASSERT_TRUE(h.start("trace('movie ' + nlx.formid + ' ' + nlx.__hasEI);"));
  EXPECT_THAT(h.commandNames(), ElementsAre(u"nlx.hasEI", u"nlx.initialise", u"nlx.initforms", u"nlx.initppsv"));
  EXPECT_EQ(utf8(h.pendingLoad), "file://\\C:\\nlx\\tmp\\~diz2.dat");
  EXPECT_EQ(utf8(h.traces()), "movie 000001 true");
  ASSERT_EQ(h.requests.size(), 4u);
  EXPECT_EQ(utf8(h.requests[0]), "<invoke name=\"nlx.hasEI\" returntype=\"xml\"><arguments><null/></arguments></invoke>");
  EXPECT_EQ(utf8(h.requests[2]),
            "<invoke name=\"nlx.initforms\" returntype=\"xml\"><arguments><string>000001</string>"
            "<string>&lt;{fern}&gt;&quot;000001&quot;</string></arguments></invoke>");
}

}  // namespace
}  // namespace nlx::testing
