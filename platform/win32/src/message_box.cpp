#include "nlx/platform/message_box.h"
#include "wide_text.h"

namespace nlx::platform {
namespace {

// The hook that relabels the buttons of the Abort/Ignore style while its box is open.
HHOOK relabelHook = nullptr;

LRESULT CALLBACK relabelButtons(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wParam);
    if (HWND first = GetDlgItem(box, IDOK)) SetWindowTextW(first, L"&Abort");
    if (HWND second = GetDlgItem(box, IDCANCEL)) SetWindowTextW(second, L"&Ignore");
    return 0;
  }
  return CallNextHookEx(relabelHook, code, wParam, lParam);
}

UINT iconFlags(unsigned style) {
  switch (style & 0xFF) {
    case kIconQuestion: return MB_ICONQUESTION;
    case kIconHand: return MB_ICONHAND;
    case kIconAsterisk: return MB_ICONASTERISK;
    case kIconExclamation: return MB_ICONEXCLAMATION;
    default: return 0;
  }
}

UINT buttonFlags(unsigned style) {
  switch (style & 0xFF00) {
    case kButtonsOkCancel: return MB_OKCANCEL;
    case kButtonsRetryCancel: return MB_RETRYCANCEL;
    case kButtonsYesNo: return MB_YESNO;
    case kButtonsYesNoCancel: return MB_YESNOCANCEL;
    case kButtonsAbortIgnore: return MB_OKCANCEL;
    default: return MB_OK;
  }
}

}  // namespace

UINT messageBoxFlags(unsigned style) { return iconFlags(style) | buttonFlags(style); }

int answerForButton(int pressed) {
  switch (pressed) {
    case IDABORT: return kAnswerAbort;
    case IDCANCEL: return kAnswerCancel;
    case IDIGNORE: return kAnswerIgnore;
    case IDNO: return kAnswerNo;
    case IDOK: return kAnswerOk;
    case IDRETRY: return kAnswerRetry;
    case IDYES: return kAnswerYes;
    default: return kAnswerOther;
  }
}

int showMessageBox(const std::u16string& text, const std::u16string& caption, unsigned style, HWND owner) {
  bool abortIgnore = (style & 0xFF00) == kButtonsAbortIgnore;
  if (abortIgnore) relabelHook = SetWindowsHookExW(WH_CBT, relabelButtons, nullptr, GetCurrentThreadId());
  int pressed = MessageBoxW(owner != nullptr ? owner : GetDesktopWindow(), detail::wide(text), detail::wide(caption),
                            messageBoxFlags(style));
  if (!abortIgnore) return answerForButton(pressed);
  if (relabelHook != nullptr) UnhookWindowsHookEx(relabelHook);
  relabelHook = nullptr;
  // The relabelled OK button is Abort, the relabelled Cancel button Ignore.
  if (pressed == IDOK) return kAnswerAbort;
  if (pressed == IDCANCEL) return kAnswerIgnore;
  return answerForButton(pressed);
}

}  // namespace nlx::platform
