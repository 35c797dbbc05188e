// The clock behind the script timers: one periodic multimedia timer (timeSetEvent) at
// the system's finest period runs while any timer is due, and on each of its beats posts
// one message per timer that fell due to a hidden window of the window thread. One
// system event for all timers: the system offers only a few multimedia events per
// process (Wine 16), and a movie may run many more timers.
//
// The multimedia timer's thread touches only the schedule, under its lock, and posts;
// everything else runs on the window thread that made the service. The Timer module owns
// one; it outlives the timers scheduled on it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <map>
#include <mutex>

namespace nlx::timer {

class MultimediaTimer;

class TimerService {
 public:
  TimerService();
  ~TimerService() { close(); }
  TimerService(const TimerService&) = delete;
  TimerService& operator=(const TimerService&) = delete;

  // Makes the tick window on the calling (window) thread; true when it exists.
  bool open(HINSTANCE instance);
  // Every timer is forgotten, the beat stops and the window goes with its queued ticks.
  void close();

  // Schedules `timer` every (or, not periodic, once after) `intervalMs`; answers the
  // serial its ticks carry, or 0 when the service is closed or the interval is outside
  // 1 ms to the system's longest period.
  uint32_t add(MultimediaTimer& timer, int32_t intervalMs, bool periodic);
  // No tick of `serial` is delivered after this, also none already posted.
  void remove(uint32_t serial);

  // The system's finest period, in ms.
  uint32_t resolution() const { return resolution_; }

 private:
  struct Due {
    DWORD next;  // timeGetTime() of the next tick
    DWORD interval;
    bool periodic;
  };
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static void CALLBACK beat(UINT, UINT, DWORD_PTR service, DWORD_PTR, DWORD_PTR);
  void postDueTicks();
  void startBeat();
  void stopBeat();

  uint32_t resolution_ = 1;
  uint32_t longestMs_ = 1000000;
  HWND window_ = nullptr;
  UINT beatEvent_ = 0;
  uint32_t lastSerial_ = 0;
  std::map<uint32_t, MultimediaTimer*> timers_;  // window thread only
  std::mutex lock_;                              // guards schedule_ and window_ for the beat
  std::map<uint32_t, Due> schedule_;
};

}  // namespace nlx::timer
