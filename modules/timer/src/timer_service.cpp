#include "nlx/timer/timer_service.h"

#include <mmsystem.h>

#include "nlx/timer/multimedia_timer.h"

namespace nlx::timer {
namespace {

constexpr wchar_t kTickWindowClass[] = L"NLXTIMERTICKWINDOW";
constexpr UINT kTickMessage = WM_APP + 0x7A1;

}  // namespace

TimerService::TimerService() {
  TIMECAPS caps = {};
  if (timeGetDevCaps(&caps, sizeof caps) == MMSYSERR_NOERROR) {
    resolution_ = caps.wPeriodMin < caps.wPeriodMax ? caps.wPeriodMin : caps.wPeriodMax;
    longestMs_ = caps.wPeriodMax;
  }
  if (resolution_ == 0) resolution_ = 1;
}

bool TimerService::open(HINSTANCE instance) {
  if (window_ != nullptr) return true;
  if (instance == nullptr) instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &TimerService::windowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kTickWindowClass;
  RegisterClassExW(&windowClass);  // registered by an earlier run in this process is fine
  HWND window = CreateWindowExW(0, kTickWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  if (window != nullptr) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  std::lock_guard<std::mutex> hold(lock_);
  window_ = window;
  return window_ != nullptr;
}

void TimerService::close() {
  stopBeat();
  HWND window;
  {
    std::lock_guard<std::mutex> hold(lock_);
    schedule_.clear();
    window = window_;
    window_ = nullptr;
  }
  timers_.clear();
  if (window != nullptr) DestroyWindow(window);
}

uint32_t TimerService::add(MultimediaTimer& timer, int32_t intervalMs, bool periodic) {
  if (window_ == nullptr || intervalMs < 1 || static_cast<uint32_t>(intervalMs) > longestMs_) return 0;
  if (++lastSerial_ == 0) ++lastSerial_;  // 0 names no timer
  const uint32_t serial = lastSerial_;
  timers_[serial] = &timer;
  bool first;
  {
    std::lock_guard<std::mutex> hold(lock_);
    first = schedule_.empty();
    schedule_[serial] = Due{timeGetTime() + static_cast<DWORD>(intervalMs), static_cast<DWORD>(intervalMs), periodic};
  }
  if (first || beatEvent_ == 0) startBeat();
  return serial;
}

void TimerService::remove(uint32_t serial) {
  if (serial == 0) return;
  timers_.erase(serial);
  bool none;
  {
    std::lock_guard<std::mutex> hold(lock_);
    schedule_.erase(serial);
    none = schedule_.empty();
  }
  // Outside the lock: a synchronous kill waits for a beat that may be waiting for it.
  if (none) stopBeat();
}

void TimerService::startBeat() {
  if (beatEvent_ != 0) return;
  beatEvent_ = timeSetEvent(resolution_, resolution_, &TimerService::beat, reinterpret_cast<DWORD_PTR>(this),
                            TIME_PERIODIC | TIME_CALLBACK_FUNCTION | TIME_KILL_SYNCHRONOUS);
}

void TimerService::stopBeat() {
  if (beatEvent_ != 0) timeKillEvent(beatEvent_);
  beatEvent_ = 0;
}

void CALLBACK TimerService::beat(UINT, UINT, DWORD_PTR service, DWORD_PTR, DWORD_PTR) {
  reinterpret_cast<TimerService*>(service)->postDueTicks();
}

// A periodic timer keeps its phase: its next tick is one interval after the last one
// was due, not after the beat that noticed it; one that fell more than an interval
// behind (a stalled system) starts afresh from now instead of posting a burst.
void TimerService::postDueTicks() {
  std::lock_guard<std::mutex> hold(lock_);
  if (window_ == nullptr) return;
  const DWORD now = timeGetTime();
  for (auto entry = schedule_.begin(); entry != schedule_.end();) {
    Due& due = entry->second;
    if (static_cast<int32_t>(now - due.next) < 0) {
      ++entry;
      continue;
    }
    PostMessageW(window_, kTickMessage, static_cast<WPARAM>(entry->first), 0);
    if (!due.periodic) {
      entry = schedule_.erase(entry);
      continue;
    }
    due.next += due.interval;
    if (static_cast<int32_t>(now - due.next) >= 0) due.next = now + due.interval;
    ++entry;
  }
}

LRESULT CALLBACK TimerService::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* service = reinterpret_cast<TimerService*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message != kTickMessage || service == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  auto found = service->timers_.find(static_cast<uint32_t>(wParam));
  if (found != service->timers_.end()) found->second->deliver();  // a removed timer's tick is dropped
  return 0;
}

}  // namespace nlx::timer
