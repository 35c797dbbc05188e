// The Screensaver module's two flags, and the reading of the command lines Windows starts
// screen savers with.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "nlx/screensaver/screensaver_command_line.h"
#include "nlx/screensaver/screensaver_module.h"
#include "stub_form.h"

namespace nlx::screensaver {
namespace {

class FlagForm : public testing::StubForm {
 public:
  std::optional<bool> mouse, keys;
  bool setMouseMoveExits(bool exits) override { return *(mouse = exits); }
  bool setKeyPressExits(bool exits) override { return *(keys = exits); }
};

TEST(ScreensaverModule, TrueSetsAFlagAnyOtherTextClearsItNoArgumentLeavesIt) {
  ScreensaverModule module;
  ASSERT_TRUE(module.registerMethods());
  EXPECT_EQ(module.name, u"nlx.Application.Screensaver");
  ASSERT_EQ(module.methods.size(), 2u);
  const struct {
    const char16_t* method;
    std::vector<std::u16string> arguments;
    std::optional<bool> mouse, keys;
  } cases[] = {
      {u"mouseMoveExits", {u"true"}, true, std::nullopt},  {u"mouseMoveExits", {u"false"}, false, std::nullopt},
      {u"mouseMoveExits", {u"TRUE"}, false, std::nullopt}, {u"keyPressExits", {u"true"}, std::nullopt, true},
      {u"keyPressExits", {u"1"}, std::nullopt, false},     {u"keyPressExits", {}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    FlagForm form;
    module.methods.at(c.method)->invoke(&form, c.arguments);
    EXPECT_EQ(form.mouse, c.mouse);
    EXPECT_EQ(form.keys, c.keys);
    EXPECT_EQ(module.methods.at(c.method)->result, u"");
  }
}

TEST(ScreensaverCommandLine, ReadsTheFormsWindowsUses) {
  using R = ScreensaverRequest;
  const struct {
    const char16_t* arguments;
    ScreensaverRequest request;
    uintptr_t window;
  } cases[] = {
      {u"", R::None, 0},
      {u"   ", R::None, 0},
      {u"/s", R::FullScreen, 0},
      {u"/S", R::FullScreen, 0},
      {u"-s", R::FullScreen, 0},
      {u"/p 1234", R::Preview, 1234},
      {u"/P:987654", R::Preview, 987654},
      {u"/p   42  ", R::Preview, 42},
      {u"/c", R::Configure, 0},
      {u"/c:5566", R::Configure, 5566},
      {u"/c junk", R::Configure, 0},
      {u"/p", R::Invalid, 0},
      {u"/p 0", R::Invalid, 0},
      {u"/p abc", R::Invalid, 0},
      {u"/p -5", R::Invalid, 0},
      {u"/p 99999999999999999999999", R::Invalid, 0},
      {u"/scr", R::Invalid, 0},
      {u"/x", R::Invalid, 0},
      {u"/", R::Invalid, 0},
      {u"movie.swf", R::Invalid, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.arguments, c.arguments + std::char_traits<char16_t>::length(c.arguments)).c_str());
    const ScreensaverCommand command = parseScreensaverArguments(c.arguments);
    EXPECT_EQ(command.request, c.request);
    EXPECT_EQ(command.window, c.window);
  }
}

TEST(ScreensaverCommandLine, FindsTheArgumentsAfterTheProgramsName) {
  EXPECT_EQ(argumentsOfCommandLine(u"\"C:\\My Savers\\show.scr\" /p 77"), u"/p 77");
  EXPECT_EQ(argumentsOfCommandLine(u"C:\\show.scr /s"), u"/s");
  EXPECT_EQ(argumentsOfCommandLine(u"show.scr"), u"");
  EXPECT_EQ(argumentsOfCommandLine(u"\"unclosed quote /s"), u"");
  EXPECT_EQ(argumentsOfCommandLine(u""), u"");
}

}  // namespace
}  // namespace nlx::screensaver
