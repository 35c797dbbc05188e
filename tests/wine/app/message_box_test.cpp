// The program's message box, shown for real and answered from a helper thread.
#include <gtest/gtest.h>
#include <windows.h>
#include <thread>

#include "nlx/platform/message_box.h"
#include "window_driver.h"

namespace {

using nlx::platform::showMessageBox;
using nlx::testing::ChildControl;

struct SeenBox {
  bool found = false;
  std::wstring text;
  std::vector<std::pair<int, std::wstring>> buttons;  // id and label, in window order
  HICON icon = nullptr;
};

// Shows a box with `style`, presses the button with id `press` once it is up, and
// answers what the box showed and what showMessageBox returned.
int showAndPress(unsigned style, int press, SeenBox* seen) {
  static int counter = 0;
  std::wstring caption = L"nlx message box " + std::to_wstring(++counter);
  std::thread driver([&] {
    HWND box = nlx::testing::waitForDialog(caption, 0);
    if (box == nullptr) {
      nlx::testing::closeAllDialogs();
      return;
    }
    seen->found = true;
    for (const ChildControl& child : nlx::testing::childControls(box)) {
      if (child.className == L"button") seen->buttons.emplace_back(child.id, child.text);
      if (child.className == L"static" && (child.style & SS_TYPEMASK) == SS_ICON)
        seen->icon = reinterpret_cast<HICON>(SendMessageW(child.window, STM_GETICON, 0, 0));
      else if (child.className == L"static" && !child.text.empty()) seen->text = child.text;
    }
    nlx::testing::pressButton(box, press);
    // A box that ignored the press must not hang the run.
    if (!nlx::testing::waitUntilClosed(box)) PostMessageW(box, WM_CLOSE, 0, 0);
  });
  std::u16string u16caption(caption.begin(), caption.end());
  int answer = showMessageBox(u"Something happened", u16caption, style, nullptr);
  driver.join();
  return answer;
}

HICON systemIcon(LPCWSTR id) { return LoadIconW(nullptr, id); }

struct BoxCase {
  const char* name;
  unsigned style;
  int press;
  int answer;
  std::vector<std::wstring> labels;
  LPCWSTR icon;  // null: no icon
};

TEST(ProgramMessageBox, ShowsIconAndButtonsOfTheStyleAndAnswersThePressedButton) {
  const BoxCase cases[] = {
      {"exclamation, OK and Cancel, Cancel pressed", 0x208, IDCANCEL, 2, {L"OK", L"Cancel"}, IDI_EXCLAMATION},
      {"question, Abort and Ignore, second pressed", 0x2001, IDCANCEL, 4, {L"&Abort", L"&Ignore"}, IDI_QUESTION},
      {"question, Abort and Ignore, first pressed", 0x2001, IDOK, 1, {L"&Abort", L"&Ignore"}, IDI_QUESTION},
      {"no icon, buttons code 0 gives OK", 0x0010, IDOK, 16, {L"OK"}, nullptr},
      {"hand, Retry and Cancel, Retry pressed", 0x402, IDRETRY, 32, {L"&Retry", L"Cancel"}, IDI_HAND},
      {"asterisk, Yes and No, No pressed", 0x804, IDNO, 8, {L"&Yes", L"&No"}, IDI_ASTERISK},
      {"Yes, No and Cancel, Yes pressed", 0x1000, IDYES, 64, {L"&Yes", L"&No", L"Cancel"}, nullptr},
      {"unknown buttons code gives OK", 0x4000, IDOK, 16, {L"OK"}, nullptr},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    SeenBox seen;
    EXPECT_EQ(showAndPress(c.style, c.press, &seen), c.answer);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.text, L"Something happened");
    std::vector<std::wstring> labels;
    for (const auto& button : seen.buttons) labels.push_back(button.second);
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(seen.icon, c.icon != nullptr ? systemIcon(c.icon) : nullptr);
  }
}

TEST(ProgramMessageBox, RelabellingEndsWithItsBox) {
  SeenBox relabelled, plain;
  showAndPress(0x2001, IDOK, &relabelled);
  // The next box of another style keeps its own labels: the hook is gone.
  showAndPress(0x0201, IDOK, &plain);
  ASSERT_EQ(plain.buttons.size(), 2u);
  EXPECT_EQ(plain.buttons[0].second, L"OK");
  EXPECT_EQ(plain.buttons[1].second, L"Cancel");
}

}  // namespace
