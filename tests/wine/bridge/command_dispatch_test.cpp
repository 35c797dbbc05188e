// Commands dispatched to the sample module loaded for real, request text in and encoded
// answer out, and the RUNTIME ERROR message box shown for real.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "module_files.h"
#include "nlx/bridge/command_bridge.h"
#include "nlx/wire/argument_block.h"
#include "nlx/wire/command_request.h"
#include "stub_form.h"
#include "window_driver.h"

namespace nlx {
namespace {

// The request the control writes for a library call of `name` from form `formId`.
std::u16string libraryCall(const std::u16string& name, const std::u16string& formId,
                           const std::vector<std::u16string>& stringArguments) {
  std::vector<std::u16string> escaped;
  for (const auto& argument : stringArguments) escaped.push_back(wire::escapeStringArgument(argument));
  return wire::buildCommandRequest(name, {formId, wire::buildArgumentBlock(escaped)});
}

class SampleModuleDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    bridge.setErrorBox([this](const std::u16string& text, const std::u16string& caption) {
      errors.push_back(caption + u": " + text);
    });
    ASSERT_TRUE(bridge.loadRuntimeModule(testing::sampleModulePath()));
    bridge.registerForm(0, &mainForm);
    bridge.registerForm(3, &thirdForm);
  }

  bridge::CommandBridge bridge;
  testing::StubForm mainForm{0, u"Main"};
  testing::StubForm thirdForm{3, u"Third"};
  std::vector<std::u16string> errors;
};

TEST_F(SampleModuleDispatch, TheSampleRegistersUnderItsNameWithItsMethods) {
  sdk::PluginModule* sample = bridge.findModule(u"nlx.Extensions.Sample");
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->author, u"nlx");
  EXPECT_EQ(sample->version, u"1.0.0");
  EXPECT_EQ(sample->bridge, &bridge);
  std::vector<std::u16string> names;
  for (const auto& entry : sample->methods) names.push_back(entry.first);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"add", u"echo", u"getformId", u"getpollCount"}));
}

TEST_F(SampleModuleDispatch, RequestsAnswerEncodedResults) {
  struct Case {
    std::u16string name;
    std::u16string formId;
    std::vector<std::u16string> arguments;
    std::u16string answer;
  };
  const Case cases[] = {
      {u"nlx.Extensions.Sample.echo", u"000000", {u"hello"}, u"<string>&quot;hello&quot;</string>"},
      // Commas, quotes and ampersands survive the library's escapes; inner quotes of the
      // answer travel as @q@, backslashes doubled, the ampersand as an entity the
      // control decodes.
      {u"nlx.Extensions.Sample.echo",
       u"000000",
       {u"a, \"b\" & c\\d"},
       u"<string>&quot;a, @q@b@q@ &amp; c\\\\d&quot;</string>"},
      {u"nlx.Extensions.Sample.echo", u"000000", {u"<tag>"}, u"<string>&quot;&lt;tag&gt;&quot;</string>"},
      {u"nlx.Extensions.Sample.echo", u"000000", {}, u"<string>&quot;&quot;</string>"},
      {u"nlx.Extensions.Sample.add", u"000000", {u"2", u"40", u"-5"}, u"<string>37</string>"},
      {u"nlx.Extensions.Sample.getformId", u"000003", {}, u"<string>3</string>"},
      // A form that is not registered runs nothing and answers empty.
      {u"nlx.Extensions.Sample.getformId", u"000004", {}, u"<string></string>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bridge.handleFlashCall(libraryCall(c.name, c.formId, c.arguments)), c.answer);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(SampleModuleDispatch, UnknownModuleOrMethodReportsAndAnswersEmpty) {
  EXPECT_EQ(bridge.handleFlashCall(libraryCall(u"nlx.Extensions.Missing.echo", u"000000", {u"x"})),
            u"<string></string>");
  EXPECT_EQ(bridge.handleFlashCall(libraryCall(u"nlx.Extensions.Sample.shout", u"000000", {u"x"})),
            u"<string></string>");
  EXPECT_EQ(errors,
            (std::vector<std::u16string>{
                u"RUNTIME ERROR: Error: couldn't locate runtime module: nlx.Extensions.Missing",
                u"RUNTIME ERROR: Error: couldn't locate method 'shout' in runtime module: nlx.Extensions.Sample",
            }));
}

// The production box: owned by the desktop, exclamation icon, one OK button, and the
// command answers only once the box is dismissed.
TEST(RuntimeErrorBox, IsARealMessageBoxThatBlocksTheCommand) {
  bridge::CommandBridge bridge;  // with its own message box
  testing::StubForm form{0, u"Main"};
  bridge.registerForm(0, &form);

  std::wstring shownText;
  std::vector<std::wstring> buttons;
  bool iconShown = false;
  std::thread user([&] {
    HWND box = nlx::testing::waitForDialog(L"RUNTIME ERROR", 0);
    if (box == nullptr) return;
    for (const auto& child : nlx::testing::childControls(box)) {
      if (child.className == L"button") buttons.push_back(child.text);
      if (child.className == L"static" && (child.style & SS_TYPEMASK) == SS_ICON) iconShown = true;
      else if (child.className == L"static" && !child.text.empty()) shownText = child.text;
    }
    nlx::testing::pressButton(box, IDOK);
    if (!nlx::testing::waitUntilClosed(box)) PostMessageW(box, WM_CLOSE, 0, 0);
  });
  const std::u16string answer = bridge.dispatchCommand(u"nlx.Nowhere.call", u"000000", u"");
  user.join();
  EXPECT_EQ(answer, u"<string></string>");
  EXPECT_EQ(shownText, L"Error: couldn't locate runtime module: nlx.Nowhere");
  EXPECT_EQ(buttons, std::vector<std::wstring>{L"OK"});
  EXPECT_TRUE(iconShown);
}

}  // namespace
}  // namespace nlx
