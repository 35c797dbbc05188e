#include "nlx/forms/cross_thread_calls.h"

#include <algorithm>

#include "nlx/platform/sent_message_wait.h"

namespace nlx::forms {

bool CrossThreadCalls::run(HWND window, UINT wakeUp, const std::function<void()>& work) {
  Call call{&work, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  if (call.done == nullptr) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(&call);
  }
  SendMessageW(window, wakeUp, 0, 0);
  bool taken;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    taken = call.taken;
    // Still waiting: the window is gone (or never answered); the work must not run later.
    if (!taken) queue_.erase(std::find(queue_.begin(), queue_.end(), &call));
  }
  // Taken by an earlier wake-up whose work is still under way (it may run a message loop);
  // the window thread may send to this thread meanwhile.
  if (taken) platform::waitDispatchingSentMessages(call.done, INFINITE);
  CloseHandle(call.done);
  return taken;
}

void CrossThreadCalls::runQueued() {
  for (;;) {
    Call* call;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (queue_.empty()) return;
      call = queue_.front();
      queue_.pop_front();
      call->taken = true;
    }
    (*call->work)();
    SetEvent(call->done);  // the caller may be gone right after this
  }
}

}  // namespace nlx::forms
