// One Windows multimedia timer (timeSetEvent) whose ticks arrive on the window thread
// that created it. The multimedia timer's own thread only posts a message carrying the
// timer's serial number to a hidden window; onTick then runs there. So a tick never
// touches a timer that is being stopped or destroyed, a timer may be stopped from inside
// its own tick, and nothing waits across threads while a movie handles the tick.
//
// All operations run on the window thread that made the timer.
#pragma once
#include <windows.h>

#include <cstdint>

namespace nlx::timer {

class MultimediaTimer {
 public:
  // Begins the finest timer period the system offers, for as long as the timer lives.
  explicit MultimediaTimer(uint32_t formId);
  // Stops the timer and ends its period.
  virtual ~MultimediaTimer();
  MultimediaTimer(const MultimediaTimer&) = delete;
  MultimediaTimer& operator=(const MultimediaTimer&) = delete;

  // Starts ticking every `intervalMs` (or once, when not periodic); a running timer is
  // stopped first. False, and no tick ever, for an interval the system refuses
  // (below 1 ms or beyond its maximum) or when no tick window exists.
  bool start(int32_t id, int32_t intervalMs, bool periodic);
  // No tick is delivered after this returns, also none already on its way.
  void stop();
  // One tick, on the window thread.
  virtual void onTick() = 0;

  bool running() const { return eventHandle_ != 0; }
  int32_t id() const { return id_; }
  uint32_t formId() const { return formId_; }
  uint32_t tickCount() const { return tickCount_; }
  uint32_t resolution() const { return resolution_; }

  // The hidden window ticks are posted to; made on the window thread before any timer
  // starts and destroyed after every timer stopped. One per process.
  static bool createTickWindow(HINSTANCE instance);
  static void destroyTickWindow();

 protected:
  uint32_t tickCount_ = 0;  // ticks handled so far

 private:
  static LRESULT CALLBACK tickWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static void CALLBACK timerCallback(UINT eventId, UINT, DWORD_PTR serial, DWORD_PTR, DWORD_PTR);
  void deliver();

  int32_t id_ = 0;
  uint32_t formId_;
  UINT eventHandle_ = 0;  // the multimedia event, 0 when not running
  uint32_t resolution_ = 1;
  bool periodic_ = false;
  uint32_t serial_ = 0;  // names this run in posted ticks; 0 while stopped
};

}  // namespace nlx::timer
