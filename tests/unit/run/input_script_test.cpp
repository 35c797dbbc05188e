// Input files of headless runs: events cut into frame batches at each Wait, key names
// and characters turned into key codes, typed characters and editing commands read.
#include <gtest/gtest.h>

#include "input_script.h"

namespace nlx::run {
namespace {

using movie::InputEvent;

TEST(InputScript, WaitsCutTheEventsIntoFrameBatches) {
  InputBatches b;
  std::string err;
  ASSERT_TRUE(parseInputScript(R"([
    {"type": "MouseMove", "pos": [10.5, 20]},
    {"type": "MouseDown", "pos": [11, 21], "btn": "Left"},
    {"type": "Wait"},
    {"type": "Wait"},
    {"type": "MouseUp", "pos": [12, 22], "btn": "Right"},
    {"type": "SetClipboardText", "text": "caf\u00e9"}
  ])",
                               b, err))
      << err;
  ASSERT_EQ(b.size(), 3u);
  ASSERT_EQ(b[0].size(), 2u);
  EXPECT_EQ(b[0][0].kind, InputEvent::MouseMove);
  EXPECT_EQ(b[0][0].x, 10.5);
  EXPECT_EQ(b[0][0].y, 20);
  EXPECT_EQ(b[0][1].kind, InputEvent::MouseDown);
  EXPECT_EQ(b[0][1].button, InputEvent::Left);
  EXPECT_TRUE(b[1].empty());
  ASSERT_EQ(b[2].size(), 2u);
  EXPECT_EQ(b[2][0].kind, InputEvent::MouseUp);
  EXPECT_EQ(b[2][0].button, InputEvent::Right);
  EXPECT_EQ(b[2][0].x, 12);
  EXPECT_EQ(b[2][1].kind, InputEvent::ClipboardText);
  EXPECT_EQ(b[2][1].text, u"caf\u00e9");
}

TEST(InputScript, KeysTextAndCommands) {
  struct Case {
    const char* event;
    InputEvent::Kind kind;
    int keyCode, charCode;
    char32_t codePoint;
    movie::TextCommand command;
  } cases[] = {
      {R"({"type": "KeyDown", "key": "Tab"})", InputEvent::KeyDown, 9, 9, 0, movie::TextCommand::None},
      {R"({"type": "KeyUp", "key": "ArrowLeft"})", InputEvent::KeyUp, 37, 0, 0, movie::TextCommand::None},
      {R"({"type": "KeyDown", "key": "LeftShift"})", InputEvent::KeyDown, 16, 0, 0, movie::TextCommand::None},
      {R"({"type": "KeyDown", "key": {"Char": "a"}})", InputEvent::KeyDown, 65, 'a', 0, movie::TextCommand::None},
      {R"({"type": "KeyDown", "key": "F5"})", InputEvent::KeyDown, 116, 0, 0, movie::TextCommand::None},
      {R"({"type": "TextInput", "codepoint": "\u00e9"})", InputEvent::TextInput, 0, 0, 0xE9, movie::TextCommand::None},
      {R"({"type": "TextInput", "codepoint": "\ud83d\ude00"})", InputEvent::TextInput, 0, 0, 0x1F600,
       movie::TextCommand::None},
      {R"({"type": "TextControl", "code": "SelectAll"})", InputEvent::TextControl, 0, 0, 0,
       movie::TextCommand::SelectAll},
      {R"({"type": "FocusLost"})", InputEvent::FocusOut, 0, 0, 0, movie::TextCommand::None},
  };
  for (const Case& c : cases) {
    InputBatches b;
    std::string err;
    ASSERT_TRUE(parseInputScript(std::string("[") + c.event + "]", b, err)) << c.event << ": " << err;
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(b[0].size(), 1u) << c.event;
    const InputEvent& e = b[0][0];
    EXPECT_EQ(e.kind, c.kind) << c.event;
    EXPECT_EQ(e.keyCode, c.keyCode) << c.event;
    EXPECT_EQ(e.charCode, c.charCode) << c.event;
    EXPECT_EQ(e.codePoint, c.codePoint) << c.event;
    EXPECT_EQ(e.command, c.command) << c.event;
  }
}

TEST(InputScript, MalformedFilesAreRefused) {
  for (const char* text : {"", "{}", "[{\"type\": \"MouseMove\"", "[{\"type\" \"Wait\"}]", "[] trailing"}) {
    InputBatches b;
    std::string err;
    EXPECT_FALSE(parseInputScript(text, b, err)) << text;
    EXPECT_FALSE(err.empty()) << text;
  }
}

}  // namespace
}  // namespace nlx::run
