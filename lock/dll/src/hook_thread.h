// The thread that owns the library's low-level keyboard hook (and, while the right mouse
// button is blocked, a low-level mouse hook) and pumps the messages the system delivers
// them through. Hooks run on the thread that set them, so this thread does nothing else.
#pragma once
#include <windows.h>
#include <cstdint>

namespace nlx::lock {

class HookThread {
 public:
  // Answers whether an event is swallowed: the key's virtual key (or VK_RBUTTON for the
  // mouse), whether it goes down, and whether the system reports Alt held (which covers an
  // Alt pressed before the hook was set). Called on the hook thread.
  using Filter = bool (*)(uint32_t virtualKey, bool down, bool altHeld);

  explicit HookThread(Filter filter) : filter_(filter) {}
  ~HookThread() { stop(); }

  // Starts the thread and waits until its keyboard hook is set; true when it is.
  bool start();
  bool running() const { return thread_ != nullptr; }
  // Sets or removes the mouse hook on the hook thread.
  void wantMouseHook(bool wanted);
  // Removes the hooks and waits for the thread to end.
  void stop();

 private:
  static DWORD WINAPI run(void* self);
  static LRESULT CALLBACK keyboardProc(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK mouseProc(int code, WPARAM wParam, LPARAM lParam);

  Filter filter_;
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
  HANDLE ready_ = nullptr;
  bool hooked_ = false;
};

}  // namespace nlx::lock
