#include "clipboard_text.h"

#include <cstring>

namespace nlx::control {

std::u16string readClipboardText(HWND owner) {
  std::u16string text;
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* chars = static_cast<const char16_t*>(GlobalLock(data))) {
      // The text ends at its terminator or at the end of the block, whichever comes first.
      size_t most = GlobalSize(data) / sizeof(char16_t);
      size_t n = 0;
      while (n < most && chars[n]) ++n;
      text.assign(chars, n);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

bool writeClipboardText(HWND owner, const std::u16string& text) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  bool ok = false;
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t))) {
    if (void* to = GlobalLock(block)) {
      std::memcpy(to, text.c_str(), (text.size() + 1) * sizeof(char16_t));
      GlobalUnlock(block);
      ok = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    }
    if (!ok) GlobalFree(block);
  }
  CloseClipboard();
  return ok;
}

}  // namespace nlx::control
