// Work that other threads hand to a form's window thread. The work waits in this queue,
// on the runtime's side; the window message that wakes the window thread carries
// nothing, so a message another program sends can only make it look at the queue.
#pragma once
#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

namespace nlx::forms {

class CrossThreadCalls {
 public:
  // Runs `work` on the thread of `window` and waits for it to end; `wakeUp` is the
  // message the window answers with runQueued. False when the window is gone before the
  // work ran.
  bool run(HWND window, UINT wakeUp, const std::function<void()>& work);
  // Runs the waiting work, oldest first (on the window thread).
  void runQueued();

 private:
  struct Call {
    const std::function<void()>* work;
    HANDLE done;  // set once the work has run
    bool taken = false;
  };
  std::mutex mutex_;
  std::deque<Call*> queue_;
};

}  // namespace nlx::forms
