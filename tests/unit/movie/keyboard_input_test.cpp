// The player driven by key events: Key's state and listeners, key clip events, Tab
// focus order, typing and editing in input fields, and the host clipboard.
#include <gtest/gtest.h>

#include "avm1/text.h"
#include "keyboard_state.h"
#include "lexer.h"
#include "movie_builder.h"
#include "parser.h"
#include "player.h"

namespace nlx::movie {
namespace {

// A movie played for its first frame, fed key events, heard through its traces.
class Keys : public ::testing::Test {
 public:
  Player player;
  std::vector<std::string> lines;
  std::u16string clipboard;

  void load(const std::string& source) {
    std::string text = "#movie version=8 width=400 height=300\n" + source +
                       "\nflash.external.ExternalInterface.addCallback('sel', null, function() { return Selection.getBeginIndex() + ',' + "
                       "Selection.getEndIndex() + ',' + Selection.getCaretIndex(); });\n";
    player.onTrace = [&](const std::u16string& t) { lines.push_back(avm1::utf16ToUtf8(t)); };
    player.onClipboardRead = [&] { return clipboard; };
    player.onClipboardWrite = [&](const std::u16string& t) { clipboard = t; };
    ASSERT_TRUE(player.load(asc::buildMovie(asc::parseProgram(asc::tokenizeText(text, "keys.as")), {}), u""));
    player.advanceFrame();
  }
  void down(int code, int ch = 0) {
    InputEvent e{InputEvent::KeyDown};
    e.keyCode = code, e.charCode = ch;
    player.input(e);
  }
  void up(int code) {
    InputEvent e{InputEvent::KeyUp};
    e.keyCode = code;
    player.input(e);
  }
  // A key pressed and let go, with the character it types.
  void press(int code, int ch = 0) {
    down(code, ch);
    if (ch) typeChar(ch);
    up(code);
  }
  void typeChar(int ch) {
    InputEvent e{InputEvent::TextInput};
    e.charCode = ch;
    player.input(e);
  }
  void type(const std::u16string& text) {
    for (char16_t c : text) typeChar(c);
  }
  void command(EditCommand c) {
    InputEvent e{InputEvent::TextCommand};
    e.keyCode = static_cast<int>(c);
    player.input(e);
  }
  std::string var(const char16_t* path) {
    std::u16string v;
    return player.getVariable(path, v) ? avm1::utf16ToUtf8(v) : "(undefined)";
  }
  std::vector<std::string> take() { return std::exchange(lines, {}); }
  // Selection's begin, end and caret, through a callback the movie offers.
  std::string selection() {
    std::u16string r = player.callFunction(u"<invoke name=\"sel\" returntype=\"xml\"><arguments></arguments></invoke>");
    std::string out = avm1::utf16ToUtf8(r);
    size_t a = out.find('>'), b = out.rfind('<');
    return a != std::string::npos && b > a ? out.substr(a + 1, b - a - 1) : out;
  }
};

TEST_F(Keys, ListenersReadTheKeyState) {
  load(R"(
var l = {};
l.onKeyDown = function() { trace("down " + Key.getCode() + " " + Key.getAscii() + " " + Key.isDown(Key.SHIFT) + " " + Key.isDown(65)); };
l.onKeyUp = function() { trace("up " + Key.getCode() + " " + Key.isDown(65) + " " + Key.isToggled(Key.CAPSLOCK)); };
Key.addListener(l);
)");
  down(vk::kShift);
  down('A', 'A');
  up('A');
  up(vk::kShift);
  down('A');
  InputEvent e{InputEvent::KeyUp};
  e.keyCode = 'A', e.toggles = kToggleCaps;
  player.input(e);
  EXPECT_EQ(take(), (std::vector<std::string>{"down 16 0 true false", "down 65 65 true true", "up 65 false false",
                                              "up 16 false false", "down 65 97 false true", "up 65 false true"}));
}

TEST_F(Keys, ClipEventsAndTheFocusedClipHearKeys) {
  load(R"(#shape box rect width=20 height=20
#sprite Holder
#place box depth=1
#endsprite
#place Holder depth=1 name=a
#onclipevent keyDown
trace("a keyDown " + Key.getCode());
#endclipevent
#onclipevent keyUp
trace("a keyUp");
#endclipevent
#place Holder depth=2 name=b
#onclipevent keyPress key=13
trace("b Enter");
#endclipevent
b.onRelease = function() {};
b.onKeyDown = function() { trace("b onKeyDown"); };
Selection.setFocus(b);
)");
  press(vk::kEnter, 13);
  press('X', 'x');
  EXPECT_EQ(take(), (std::vector<std::string>{"a keyDown 13", "b onKeyDown", "b Enter", "a keyUp", "a keyDown 88",
                                              "b onKeyDown", "a keyUp"}));
}

TEST_F(Keys, TypingEditsTheFocusedInputField) {
  load(R"(#text Entry width=200 height=20 input var=bound
#place Entry depth=1 name=field
field.onChanged = function(f) { trace("changed " + f.text); };
Selection.setFocus(field);
)");
  struct Step {
    std::function<void(Keys&)> act;
    const char* text;
    int begin, end, caret;
    int changes;  // onChanged calls
  } steps[] = {
      {[](Keys& k) { k.type(u"hello"); }, "hello", 5, 5, 5, 5},
      {[](Keys& k) { k.press(vk::kLeft); k.press(vk::kLeft); }, "hello", 3, 3, 3, 0},
      {[](Keys& k) { k.type(u"\u00e9\u4e2d"); }, "hel\xc3\xa9\xe4\xb8\xadlo", 5, 5, 5, 2},  // beyond ASCII, as an IME commits
      {[](Keys& k) { k.press(vk::kBackspace, 8); }, "hel\xc3\xa9lo", 4, 4, 4, 1},
      {[](Keys& k) { k.press(vk::kDelete); }, "hel\xc3\xa9o", 4, 4, 4, 1},
      {[](Keys& k) { k.down(vk::kShift); k.press(vk::kHome); k.up(vk::kShift); }, "hel\xc3\xa9o", 0, 4, 0, 0},
      {[](Keys& k) { k.type(u"J"); }, "Jo", 1, 1, 1, 1},
      {[](Keys& k) { k.press(vk::kEnter, 13); }, "Jo", 1, 1, 1, 0},  // a single-line field takes no line break
      {[](Keys& k) { k.press(vk::kEnd); }, "Jo", 2, 2, 2, 0},
      {[](Keys& k) { k.typeChar(0x1F600); }, "Jo\xf0\x9f\x98\x80", 4, 4, 4, 1},  // a character past 16 bits: a pair
      {[](Keys& k) { k.down(vk::kControl); k.press(vk::kBackspace, 8); k.up(vk::kControl); }, "", 0, 0, 0, 1},
  };
  for (const Step& s : steps) {
    take();
    s.act(*this);
    EXPECT_EQ(var(u"field.text"), s.text);
    EXPECT_EQ(var(u"bound"), s.text);  // the variable follows the field
    EXPECT_EQ(selection(), std::to_string(s.begin) + "," + std::to_string(s.end) + "," + std::to_string(s.caret))
        << s.text;
    std::vector<std::string> heard = take();
    EXPECT_EQ(static_cast<int>(heard.size()), s.changes) << s.text;
    if (!heard.empty()) EXPECT_EQ(heard.back(), std::string("changed ") + s.text);
  }
}

}  // namespace
}  // namespace nlx::movie
