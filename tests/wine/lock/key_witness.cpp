#include "key_witness.h"

#include <algorithm>

namespace nlx::testing {

KeyWitness::KeyWitness() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &KeyWitness::proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"NlxKeyWitness";
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    registered = RegisterClassW(&windowClass) != 0;
  }
  window_ = CreateWindowExW(WS_EX_TOPMOST, L"NlxKeyWitness", L"witness", WS_POPUP | WS_VISIBLE, 300, 300, 200, 150,
                            nullptr, nullptr, GetModuleHandleW(nullptr), this);
}

KeyWitness::~KeyWitness() {
  if (window_ != nullptr) DestroyWindow(window_);
}

LRESULT CALLBACK KeyWitness::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE)
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  auto* self = reinterpret_cast<KeyWitness*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr) {
    self->messages_.emplace_back(message, wParam);
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) self->keys_.push_back(static_cast<UINT>(wParam));
    if (message == WM_RBUTTONDOWN) ++self->rightPresses_;
    // Alt+F4 and the window menu would end or hold the witness: it only watches.
    if (message == WM_SYSCOMMAND || message == WM_CLOSE) return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool KeyWitness::takeForeground() {
  for (int attempt = 0; attempt < 20; ++attempt) {
    SetForegroundWindow(window_);
    SetActiveWindow(window_);
    SetFocus(window_);
    pump(50);
    if (GetForegroundWindow() == window_ && GetFocus() == window_) return true;
  }
  return false;
}

void KeyWitness::pump(int ms) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  MSG message;
  do {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  } while (static_cast<int>(end - GetTickCount()) > 0);
}

bool KeyWitness::sawKey(UINT virtualKey) const {
  return std::find(keys_.begin(), keys_.end(), virtualKey) != keys_.end();
}

std::vector<WPARAM> KeyWitness::messages(UINT message) const {
  std::vector<WPARAM> found;
  for (const auto& [number, wParam] : messages_)
    if (number == message) found.push_back(wParam);
  return found;
}

bool pressChord(const std::vector<WORD>& keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    inputs.push_back(input);
  }
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = *key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(*key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(input);
  }
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

bool rightClick(HWND window) {
  RECT bounds;
  GetWindowRect(window, &bounds);
  SetCursorPos((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  return SendInput(2, inputs, sizeof(INPUT)) == 2;
}

}  // namespace nlx::testing
