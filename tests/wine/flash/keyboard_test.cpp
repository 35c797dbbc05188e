// Keys, characters and IME text typed into the real control reach an input field, and
// its copy and paste go through the Windows clipboard.
#include <gtest/gtest.h>

#include "clipboard_text.h"
#include "control_fixture.h"

namespace nlx::flash::test {
namespace {

const char kEntry[] = R"(#movie width=200 height=100 fps=30
#text Entry width=180 height=20 input var=typed
#place Entry depth=1 name=field
var codes = "";
var k = {};
k.onKeyDown = function() { codes += Key.getCode() + "/" + Key.getAscii() + (Key.isDown(Key.CONTROL) ? "c" : "") + " "; };
Key.addListener(k);
Selection.setFocus(field);
stop();
)";

void key(HWND control, UINT vk, wchar_t ch = 0) {
  SendMessageW(control, WM_KEYDOWN, vk, 0);
  if (ch) SendMessageW(control, WM_CHAR, ch, 0);
  SendMessageW(control, WM_KEYUP, vk, 0);
}

TEST(KeyboardTest, TypedAndPastedTextReachesTheFocusedField) {
  ASSERT_TRUE(loadControlCode());
  HostWindow form(300, 400, 200, 100);
  HWND control = form.createControl();
  ASSERT_NE(control, nullptr);
  std::vector<uint8_t> movie = compileMovie(kEntry);
  form.load(movie.data(), movie.size());

  key(control, 'H', L'h');
  key(control, 'I', L'i');
  SendMessageW(control, WM_CHAR, 0xE9, 0);        // a character with no key of its own
  SendMessageW(control, WM_IME_CHAR, 0x4E2D, 0);  // what an IME commits
  SendMessageW(control, WM_CHAR, 0xD83D, 0);      // a character past 16 bits, in two halves
  SendMessageW(control, WM_CHAR, 0xDE00, 0);
  key(control, VK_BACK, 8);
  EXPECT_EQ(form.movie().getMovieVariable(u"typed"), u"hi\u00e9\u4e2d");
  EXPECT_EQ(form.movie().getMovieVariable(u"codes"), u"72/104 73/105 8/8 ");

  // Select all and copy: the Windows clipboard holds the text; paste it back twice.
  SendMessageW(control, WM_KEYDOWN, VK_CONTROL, 0);
  key(control, 'A');
  key(control, 'C');
  SendMessageW(control, WM_KEYUP, VK_CONTROL, 0);
  EXPECT_EQ(control::readClipboardText(control), u"hi\u00e9\u4e2d");
  ASSERT_TRUE(control::writeClipboardText(control, u"pasted"));
  SendMessageW(control, WM_KEYDOWN, VK_CONTROL, 0);
  key(control, 'V');
  key(control, 'V');
  SendMessageW(control, WM_KEYUP, VK_CONTROL, 0);
  EXPECT_EQ(form.movie().getMovieVariable(u"typed"), u"pastedpasted");
  EXPECT_EQ(form.movie().getMovieVariable(u"codes"), u"72/104 73/105 8/8 17/0c 65/97c 67/99c 17/0c 86/118c 86/118c ");
}

}  // namespace
}  // namespace nlx::flash::test
