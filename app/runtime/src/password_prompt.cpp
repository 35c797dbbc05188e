#include "nlx/runtime/password_prompt.h"
#include "resource_ids.h"

namespace nlx::runtime {
namespace {

// What the dialog procedure needs and hands back; it travels with the dialog window.
struct PromptState {
  const std::u16string* title;
  std::u16string entered;
};

const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

INT_PTR CALLBACK passwordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* state = reinterpret_cast<PromptState*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      SetWindowTextW(dialog, wide(*state->title));
      return TRUE;  // the system focuses the first tab stop, the OK button
    }
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (id != IDOK && id != IDCANCEL) return FALSE;
      auto* state = reinterpret_cast<PromptState*>(GetWindowLongPtrW(dialog, DWLP_USER));
      wchar_t typed[kPasswordBufferLength] = {};
      int length = GetWindowTextW(GetDlgItem(dialog, NLX_CONTROL_PASSWORD_EDIT), typed, kPasswordBufferLength);
      if (state != nullptr) state->entered.assign(reinterpret_cast<const char16_t*>(typed), length > 0 ? length : 0);
      EndDialog(dialog, id);
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace

bool promptForPassword(HINSTANCE resources, const std::u16string& title, const std::u16string& password) {
  PromptState state{&title, {}};
  INT_PTR result = DialogBoxParamW(resources, MAKEINTRESOURCEW(NLX_DIALOG_PASSWORD), GetDesktopWindow(),
                                   passwordDialogProc, reinterpret_cast<LPARAM>(&state));
  if (result != IDOK) return false;
  if (state.entered != password) {
    MessageBoxW(GetDesktopWindow(), L"Password is incorrect!", wide(title), MB_OK);
    return false;
  }
  return true;
}

}  // namespace nlx::runtime
