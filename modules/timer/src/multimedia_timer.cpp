#include "nlx/timer/multimedia_timer.h"

#include <mmsystem.h>

#include <atomic>
#include <map>

namespace nlx::timer {
namespace {

constexpr wchar_t kTickWindowClass[] = L"NLXTIMERTICKWINDOW";
constexpr UINT kTickMessage = WM_APP + 0x7A1;

// The window ticks are posted to. Read by the multimedia timer's thread, which touches
// nothing else of ours.
std::atomic<HWND> tickWindow{nullptr};
// Running timers by serial; the window thread alone reads and writes it.
std::map<uint32_t, MultimediaTimer*>& runningTimers() {
  static std::map<uint32_t, MultimediaTimer*> timers;
  return timers;
}
uint32_t lastSerial = 0;

uint32_t nextSerial() {
  if (++lastSerial == 0) ++lastSerial;  // 0 means stopped
  return lastSerial;
}

}  // namespace

MultimediaTimer::MultimediaTimer(uint32_t formId) : formId_(formId) {
  TIMECAPS caps = {};
  if (timeGetDevCaps(&caps, sizeof caps) == MMSYSERR_NOERROR)
    resolution_ = caps.wPeriodMin < caps.wPeriodMax ? caps.wPeriodMin : caps.wPeriodMax;
  if (resolution_ == 0) resolution_ = 1;
  timeBeginPeriod(resolution_);
}

MultimediaTimer::~MultimediaTimer() {
  stop();
  timeEndPeriod(resolution_);
}

bool MultimediaTimer::start(int32_t id, int32_t intervalMs, bool periodic) {
  stop();
  id_ = id;
  periodic_ = periodic;
  // timeSetEvent takes the interval unsigned: a negative one would become a huge delay.
  if (intervalMs < 1 || tickWindow.load() == nullptr) return false;
  const uint32_t serial = nextSerial();
  const UINT kind = (periodic ? TIME_PERIODIC : TIME_ONESHOT) | TIME_CALLBACK_FUNCTION | TIME_KILL_SYNCHRONOUS;
  const UINT handle = timeSetEvent(static_cast<UINT>(intervalMs), resolution_, &MultimediaTimer::timerCallback,
                                   static_cast<DWORD_PTR>(serial), kind);
  if (handle == 0) return false;
  eventHandle_ = handle;
  serial_ = serial;
  runningTimers()[serial] = this;
  return true;
}

void MultimediaTimer::stop() {
  if (eventHandle_ != 0) timeKillEvent(eventHandle_);
  eventHandle_ = 0;
  if (serial_ != 0) runningTimers().erase(serial_);
  serial_ = 0;
}

// A one-shot timer is finished once its tick arrives, before the tick runs: the tick
// may start the same timer again.
void MultimediaTimer::deliver() {
  if (!periodic_) {
    eventHandle_ = 0;  // the system has already released a fired one-shot event
    runningTimers().erase(serial_);
    serial_ = 0;
  }
  onTick();
}

void CALLBACK MultimediaTimer::timerCallback(UINT, UINT, DWORD_PTR serial, DWORD_PTR, DWORD_PTR) {
  if (HWND window = tickWindow.load()) PostMessageW(window, kTickMessage, static_cast<WPARAM>(serial), 0);
}

LRESULT CALLBACK MultimediaTimer::tickWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kTickMessage) return DefWindowProcW(window, message, wParam, lParam);
  // A tick of a timer stopped meanwhile finds no entry and is dropped.
  auto& timers = runningTimers();
  auto found = timers.find(static_cast<uint32_t>(wParam));
  if (found != timers.end()) found->second->deliver();
  return 0;
}

bool MultimediaTimer::createTickWindow(HINSTANCE instance) {
  if (tickWindow.load() != nullptr) return true;
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &MultimediaTimer::tickWindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kTickWindowClass;
  if (windowClass.hInstance == nullptr) windowClass.hInstance = instance = GetModuleHandleW(nullptr);
  RegisterClassExW(&windowClass);  // already registered by an earlier run in this process is fine
  HWND window = CreateWindowExW(0, kTickWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  tickWindow.store(window);
  return window != nullptr;
}

// Ticks still queued for the window go with it.
void MultimediaTimer::destroyTickWindow() {
  HWND window = tickWindow.exchange(nullptr);
  if (window != nullptr) DestroyWindow(window);
}

}  // namespace nlx::timer
