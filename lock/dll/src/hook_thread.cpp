#include "hook_thread.h"

namespace nlx::lock {
namespace {

constexpr UINT kUpdateMouseHook = WM_APP + 1;  // wParam: 1 to set it, 0 to remove it

// One hook thread per process; its procedures find their filter here.
HookThread::Filter activeFilter = nullptr;

bool isDown(WPARAM message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

}  // namespace

LRESULT CALLBACK HookThread::keyboardProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && activeFilter != nullptr) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (activeFilter(key->vkCode, isDown(wParam), (key->flags & LLKHF_ALTDOWN) != 0)) return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK HookThread::mouseProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && activeFilter != nullptr && (wParam == WM_RBUTTONDOWN || wParam == WM_RBUTTONUP)) {
    if (activeFilter(VK_RBUTTON, wParam == WM_RBUTTONDOWN, false)) return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

DWORD WINAPI HookThread::run(void* data) {
  auto* self = static_cast<HookThread*>(data);
  // The thread keeps the library loaded while its hook procedures may still be called,
  // and lets go of it only as its very last step.
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&HookThread::run), &module);
  MSG message;
  PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the thread's queue exists from here
  HHOOK keyboard = SetWindowsHookExW(WH_KEYBOARD_LL, &HookThread::keyboardProc, module, 0);
  HHOOK mouse = nullptr;
  self->hooked_ = keyboard != nullptr;
  SetEvent(self->ready_);
  if (keyboard != nullptr) {
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (message.hwnd == nullptr && message.message == kUpdateMouseHook) {
        if (message.wParam && mouse == nullptr)
          mouse = SetWindowsHookExW(WH_MOUSE_LL, &HookThread::mouseProc, module, 0);
        if (!message.wParam && mouse != nullptr) {
          UnhookWindowsHookEx(mouse);
          mouse = nullptr;
        }
        continue;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (mouse != nullptr) UnhookWindowsHookEx(mouse);
    UnhookWindowsHookEx(keyboard);
  }
  FreeLibraryAndExitThread(module, 0);
}

bool HookThread::start() {
  if (thread_ != nullptr) return true;
  activeFilter = filter_;
  ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (ready_ == nullptr) return false;
  hooked_ = false;
  thread_ = CreateThread(nullptr, 0, &HookThread::run, this, 0, &threadId_);
  if (thread_ != nullptr) WaitForSingleObject(ready_, INFINITE);
  CloseHandle(ready_);
  ready_ = nullptr;
  if (thread_ != nullptr && !hooked_) {
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  return thread_ != nullptr;
}

void HookThread::wantMouseHook(bool wanted) {
  if (thread_ != nullptr) PostThreadMessageW(threadId_, kUpdateMouseHook, wanted ? 1 : 0, 0);
}

void HookThread::stop() {
  if (thread_ == nullptr) return;
  PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  thread_ = nullptr;
  threadId_ = 0;
}

}  // namespace nlx::lock
