// The editing model of input fields on plain text, and the key state: tables of cases.
#include <gtest/gtest.h>

#include "avm1/text.h"
#include "keyboard_state.h"
#include "text_editing.h"

namespace nlx::movie {
namespace {

std::string u8(const std::u16string& s) { return avm1::utf16ToUtf8(s); }
std::u16string u16(const std::string& s) { return avm1::utf8ToUtf16(s); }

TEST(InputRestriction, PatternsAdmitWhatTheyList) {
  struct Case {
    const char* pattern;
    const char* typed;
    const char* kept;
  } cases[] = {
      {"", "abc", ""},  // nothing may be typed
      {"abc", "abcd", "abc"},
      {"A-Z 0-9", "Hi 42!", "HI 42"},  // a refused letter comes in its accepted case
      {"^a-z", "aB1c", "AB1C"},        // leading ^: everything but the listed, in the other case
      {"^a-zA-Z", "aB1c", "1"},
      {"A-Z^Q", "QRS", "RS"},    // ^ later switches to refusing
      {"\\-\\^", "a-^b", "-^"},  // \\ takes - and ^ as themselves
      {"0-9\\\\", "1\\2/", "1\\2"},
      {"a-", "a-b", "a-"},                                             // a dash at the end is a dash
      {"z-a", "amz", "amz"},                                           // a range given backwards still covers it
      {"^", "xyz", "xyz"},                                             // a lone ^ accepts everything
      {"\xc3\xa0-\xc3\xbf", "\xc3\xa9t\xc3\xa9", "\xc3\xa9\xc3\xa9"},  // ranges beyond ASCII
  };
  for (const Case& c : cases) {
    InputRestriction r(u16(c.pattern));
    EXPECT_EQ(u8(admitTyped(u16(c.typed), &r, false, -1)), c.kept) << c.pattern << " / " << c.typed;
  }
}

TEST(AdmitTyped, RoomLineBreaksAndControlCharacters) {
  struct Case {
    std::u16string typed;
    bool multiline;
    int room;
    std::u16string kept;
  } cases[] = {
      {u"hello", false, 3, u"hel"},  // maxChars cuts a paste
      {u"hello", false, 0, u""},
      {u"a\r\nb\nc", true, -1, u"a\rb\rc"},  // every line break becomes \r
      {u"a\r\nb", false, -1, u"ab"},         // none in a single-line field
      {u"a\x01\x7f"
       u"b",
       false, -1,
       u"a\x7f"
       u"b"},
      {u"x\U0001F600", false, 2, u"x"},  // half a surrogate pair is not kept
      {u"x\U0001F600", false, 3, u"x\U0001F600"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(admitTyped(c.typed, nullptr, c.multiline, c.room), c.kept) << u8(c.typed) << " room " << c.room;
}

// Text with the caret as "|" and the selection's far end (the anchor) as "[".
EditState parse(const std::string& marked) {
  EditState s;
  int anchor = -1;
  for (char ch : marked) {
    if (ch == '|') s.caret = static_cast<int>(s.text.size());
    else if (ch == '[') anchor = static_cast<int>(s.text.size());
    else s.text += static_cast<char16_t>(ch);
  }
  s.anchor = anchor < 0 ? s.caret : anchor;
  return s;
}

std::string show(const EditState& s) {
  std::string out;
  for (int i = 0; i <= static_cast<int>(s.text.size()); ++i) {
    if (i == s.anchor && s.anchor != s.caret) out += '[';
    if (i == s.caret) out += '|';
    if (i < static_cast<int>(s.text.size())) out += static_cast<char>(s.text[static_cast<size_t>(i)]);
  }
  return out;
}

TEST(MoveCaret, KeysMoveAndExtendTheSelection) {
  struct Case {
    const char* before;
    CaretMove move;
    bool extend;
    const char* after;
  } cases[] = {
      {"ab|c", CaretMove::Left, false, "a|bc"},
      {"|abc", CaretMove::Left, false, "|abc"},
      {"ab|c", CaretMove::Left, true, "a|b[c"},
      {"a[bc|", CaretMove::Left, false, "a|bc"},  // a selection collapses to its edge
      {"a|bc[", CaretMove::Right, false, "abc|"},
      {"ab|c", CaretMove::Right, true, "ab[c|"},
      {"one two| three", CaretMove::WordLeft, false, "one |two three"},
      {"one |two three", CaretMove::WordLeft, false, "|one two three"},
      {"one |two three", CaretMove::WordRight, false, "one two |three"},
      {"one two |three", CaretMove::WordRight, true, "one two [three|"},
      {"ab\rc|d", CaretMove::LineStart, false, "ab\r|cd"},
      {"a|b\rcd", CaretMove::LineEnd, false, "ab|\rcd"},
      {"a|b\rcd", CaretMove::LineEnd, true, "a[b|\rcd"},
      {"abc\rd|e", CaretMove::Up, false, "a|bc\rde"},
      {"ab|c\rd", CaretMove::Down, false, "abc\rd|"},  // the shorter line's end
      {"ab|c", CaretMove::Up, false, "|abc"},          // above the first line: the start
      {"ab|c", CaretMove::Down, false, "abc|"},
      {"ab|c", CaretMove::TextStart, true, "|ab[c"},
      {"a\r\n|b", CaretMove::Left, false, "a|\r\nb"},  // \r\n is one step
  };
  for (const Case& c : cases) {
    EditState s = parse(c.before);
    moveCaret(s, c.move, c.extend, lineStarts(s.text, false, 0));
    EXPECT_EQ(show(s), c.after) << c.before << " move " << static_cast<int>(c.move);
  }
}

TEST(MoveCaret, SurrogatePairsAreOneStep) {
  EditState s{u"a\U0001F600b", 3, 3};
  moveCaret(s, CaretMove::Left, false, {0});
  EXPECT_EQ(s.caret, 1);
  moveCaret(s, CaretMove::Right, false, {0});
  EXPECT_EQ(s.caret, 3);
  EXPECT_TRUE(deleteBackward(s, false));
  EXPECT_EQ(s.text, u"ab");
}

TEST(EditState, DeletingAndReplacing) {
  struct Case {
    const char* before;
    enum { Back, Forward, BackWord, ForwardWord, Insert } op;
    const char* after;
    bool changed;
  } cases[] = {
      {"ab|c", Case::Back, "a|c", true},           {"|abc", Case::Back, "|abc", false},
      {"a[bc|", Case::Back, "a|", true},  // a selection goes whole
      {"ab|c", Case::Forward, "ab|", true},        {"abc|", Case::Forward, "abc|", false},
      {"one two|", Case::BackWord, "one |", true}, {"|one two", Case::ForwardWord, "|two", true},
      {"a[b|c", Case::Insert, "aXY|c", true},
  };
  for (const Case& c : cases) {
    EditState s = parse(c.before);
    bool changed = true;
    switch (c.op) {
      case Case::Back: changed = deleteBackward(s, false); break;
      case Case::Forward: changed = deleteForward(s, false); break;
      case Case::BackWord: changed = deleteBackward(s, true); break;
      case Case::ForwardWord: changed = deleteForward(s, true); break;
      case Case::Insert: replaceSelection(s, u"XY"); break;
    }
    EXPECT_EQ(show(s), c.after) << c.before;
    EXPECT_EQ(changed, c.changed) << c.before;
  }
}

TEST(LineStarts, BreaksAndWordWrap) {
  struct Case {
    std::u16string text;
    bool wrap;
    int width;
    std::vector<int> starts;
  } cases[] = {
      {u"", false, 0, {0}},
      {u"ab\rcd\r\nef\n", false, 0, {0, 3, 7, 10}},
      {u"aaa bbb ccc", true, 5, {0, 4, 8}},  // wraps after the space before the word
      {u"abcdefgh", true, 3, {0, 3, 6}},     // a word longer than the line is cut
      {u"aaa bbb ccc", false, 5, {0}},
  };
  for (const Case& c : cases) EXPECT_EQ(lineStarts(c.text, c.wrap, c.width), c.starts) << u8(c.text);
}

TEST(KeyboardState, PressesReleasesAndToggles) {
  KeyboardState k;
  struct Step {
    enum { Down, Up, Toggles } op;
    int code, ascii;
    int lastCode, lastAscii;
    bool shiftDown, capsToggled, numToggled;
  } steps[] = {
      {Step::Down, 'A', 0, 'A', 'a', false, false, false},  // the character made up: lower case
      {Step::Down, vk::kShift, 0, vk::kShift, 0, true, false, false},
      {Step::Down, 'A', 0, 'A', 'A', true, false, false},
      {Step::Down, '1', 0, '1', '!', true, false, false},
      {Step::Up, vk::kShift, 0, vk::kShift, '!', false, false, false},
      {Step::Down, vk::kCapsLock, 0, vk::kCapsLock, 0, false, true, false},
      {Step::Down, vk::kCapsLock, 0, vk::kCapsLock, 0, false, true, false},  // auto-repeat: no second flip
      {Step::Up, vk::kCapsLock, 0, vk::kCapsLock, 0, false, true, false},
      {Step::Down, 'B', 0, 'B', 'B', false, true, false},
      {Step::Down, 'E', 0xE9, 'E', 0xE9, false, true, false},  // the host's character wins
      {Step::Toggles, kToggleNum, 0, 'E', 0xE9, false, false, true},
  };
  for (const Step& s : steps) {
    if (s.op == Step::Down) k.press(s.code, s.ascii);
    else if (s.op == Step::Up) k.release(s.code);
    else k.setToggles(s.code);
    EXPECT_EQ(k.lastCode(), s.lastCode) << s.code;
    EXPECT_EQ(k.lastAscii(), s.lastAscii) << s.code;
    EXPECT_EQ(k.shift(), s.shiftDown) << s.code;
    EXPECT_EQ(k.isToggled(vk::kCapsLock), s.capsToggled) << s.code;
    EXPECT_EQ(k.isToggled(vk::kNumLock), s.numToggled) << s.code;
  }
  EXPECT_TRUE(k.isDown('A'));
  EXPECT_FALSE(k.isDown(300));
  k.releaseAll();
  EXPECT_FALSE(k.isDown('A'));
}

TEST(ButtonKeyCode, SpecialKeysAndCharacters) {
  struct Case {
    int code, ascii, button;
  } cases[] = {
      {vk::kLeft, 0, 1},      {vk::kRight, 0, 2},     {vk::kHome, 0, 3},    {vk::kEnd, 0, 4},      {vk::kInsert, 0, 5},
      {vk::kDelete, 127, 6},  {vk::kBackspace, 8, 8}, {vk::kEnter, 13, 13}, {vk::kUp, 0, 14},      {vk::kDown, 0, 15},
      {vk::kPageUp, 0, 16},   {vk::kPageDown, 0, 17}, {vk::kTab, 9, 18},    {vk::kEscape, 27, 19}, {'A', 'a', 'a'},
      {vk::kSpace, ' ', ' '}, {vk::kShift, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(buttonKeyCode(c.code, c.ascii), c.button) << c.code;
}

}  // namespace
}  // namespace nlx::movie
