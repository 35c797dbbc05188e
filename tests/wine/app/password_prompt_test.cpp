// The start-up password dialog, shown for real and answered from a helper thread.
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <thread>

#include "nlx/runtime/password_prompt.h"
#include "resource_ids.h"
#include "window_driver.h"

namespace {

using nlx::testing::ChildControl;

enum class Action { PressOk, PressCancel, EscapeKey, CloseBox };

struct Observed {
  bool dialogShown = false;
  bool fieldMasked = false;
  std::vector<std::wstring> messages;  // texts of the message boxes that appeared
  int messageButtons = 0;
};

// Runs the prompt while a helper thread types `typed` and then does `action`; every
// message box that follows is read and dismissed with OK.
bool runPrompt(const std::u16string& title, const std::u16string& password, const std::wstring& typed, Action action,
               Observed* seen) {
  std::wstring caption(title.begin(), title.end());
  std::atomic<bool> done{false};
  std::thread driver([&] {
    HWND dialog = nlx::testing::waitForDialog(caption, NLX_CONTROL_PASSWORD_EDIT);
    if (dialog == nullptr) {
      while (!done) {
        nlx::testing::closeAllDialogs();
        Sleep(50);
      }
      return;
    }
    seen->dialogShown = true;
    HWND field = GetDlgItem(dialog, NLX_CONTROL_PASSWORD_EDIT);
    seen->fieldMasked = (GetWindowLongW(field, GWL_STYLE) & ES_PASSWORD) != 0;
    SetWindowTextW(field, typed.c_str());
    switch (action) {
      case Action::PressOk: nlx::testing::pressButton(dialog, IDOK); break;
      case Action::PressCancel: nlx::testing::pressButton(dialog, IDCANCEL); break;
      case Action::EscapeKey:
        PostMessageW(field, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(field, WM_KEYUP, VK_ESCAPE, 0xC0000001);
        break;
      case Action::CloseBox: PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    }
    nlx::testing::waitUntilClosed(dialog);
    while (!done) {
      HWND box = nlx::testing::waitForDialog(caption, 0, 50);
      if (box == nullptr || GetDlgItem(box, NLX_CONTROL_PASSWORD_EDIT) != nullptr) continue;
      for (const ChildControl& child : nlx::testing::childControls(box)) {
        if (child.className == L"button") ++seen->messageButtons;
        if (child.className == L"static" && !child.text.empty()) seen->messages.push_back(child.text);
      }
      nlx::testing::pressButton(box, IDOK);
      nlx::testing::waitUntilClosed(box);
    }
  });
  bool accepted = nlx::runtime::promptForPassword(GetModuleHandleW(nullptr), title, password);
  done = true;
  driver.join();
  return accepted;
}

struct PromptCase {
  const char* name;
  std::u16string password;
  std::wstring typed;
  Action action;
  bool accepted;
  bool incorrectMessage;
};

TEST(PasswordPrompt, AcceptsOnlyTheExactPasswordConfirmedWithOk) {
  const std::u16string longPassword(300, u'k');
  const PromptCase cases[] = {
      {"right password", u"Open Sesame", L"Open Sesame", Action::PressOk, true, false},
      {"differs only in letter case", u"Open Sesame", L"open sesame", Action::PressOk, false, true},
      {"a prefix of the password", u"Open Sesame", L"Open", Action::PressOk, false, true},
      {"right password, but Cancel", u"Open Sesame", L"Open Sesame", Action::PressCancel, false, false},
      {"Escape key", u"Open Sesame", L"Open Sesame", Action::EscapeKey, false, false},
      {"close box", u"Open Sesame", L"Open Sesame", Action::CloseBox, false, false},
      {"empty stored password, empty field", u"", L"", Action::PressOk, true, false},
      {"text beyond ASCII", u"p\u00E4ss \u20AC \u4E2D", L"p\u00E4ss \u20AC \u4E2D", Action::PressOk, true, false},
      // Only 259 typed characters are read, so this one can never match.
      {"longer than 259 characters", longPassword, std::wstring(300, L'k'), Action::PressOk, false, true},
  };
  int run = 0;
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string title = u"Projector title " + std::u16string(1, static_cast<char16_t>(u'A' + run++));
    Observed seen;
    EXPECT_EQ(runPrompt(title, c.password, c.typed, c.action, &seen), c.accepted);
    EXPECT_TRUE(seen.dialogShown);
    EXPECT_TRUE(seen.fieldMasked);
    if (c.incorrectMessage) {
      EXPECT_EQ(seen.messages, std::vector<std::wstring>{L"Password is incorrect!"});
      EXPECT_EQ(seen.messageButtons, 1);
    } else {
      EXPECT_TRUE(seen.messages.empty());
    }
  }
}

TEST(PasswordPrompt, MissingDialogCountsAsCancel) {
  // A module without dialog 150: the dialog cannot be created.
  HMODULE withoutDialogs = LoadLibraryExW(L"version.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(withoutDialogs, nullptr);
  EXPECT_FALSE(nlx::runtime::promptForPassword(withoutDialogs, u"t", u""));
  FreeLibrary(withoutDialogs);
}

}  // namespace
