// One timer of the multimedia timer service, whose ticks arrive on the window thread.
// The multimedia timer's thread only posts a message naming the timer's run to a hidden
// window (TimerService); onTick then runs there. So a tick never touches a timer that is
// being stopped or destroyed, a timer may be stopped from inside its own tick, and
// nothing waits across threads while a movie handles the tick.
//
// All operations run on the window thread that opened the service.
#pragma once

#include <cstdint>

namespace nlx::timer {

class TimerService;

class MultimediaTimer {
 public:
  // Begins the finest timer period the system offers, for as long as the timer lives.
  // `service` is borrowed and outlives the timer.
  MultimediaTimer(TimerService& service, uint32_t formId);
  // Stops the timer and ends its period.
  virtual ~MultimediaTimer();
  MultimediaTimer(const MultimediaTimer&) = delete;
  MultimediaTimer& operator=(const MultimediaTimer&) = delete;

  // Starts ticking every `intervalMs` (or once, when not periodic); a running timer is
  // stopped first. False, and no tick ever, for an interval outside 1 ms to the system's
  // longest period, or while the service is closed.
  bool start(int32_t id, int32_t intervalMs, bool periodic);
  // No tick is delivered after this returns, also none already on its way.
  void stop();
  // One tick, on the window thread.
  virtual void onTick() = 0;

  bool running() const { return serial_ != 0; }
  int32_t id() const { return id_; }
  uint32_t formId() const { return formId_; }
  uint32_t tickCount() const { return tickCount_; }
  uint32_t resolution() const { return resolution_; }

 protected:
  uint32_t tickCount_ = 0;  // ticks handled so far

 private:
  friend class TimerService;
  // A tick arrived: a one-shot timer is finished before its tick runs, so the tick may
  // start it again.
  void deliver();

  TimerService& service_;
  int32_t id_ = 0;
  uint32_t formId_;
  uint32_t resolution_;
  bool periodic_ = false;
  uint32_t serial_ = 0;  // this run's name in the service; 0 when not running
};

}  // namespace nlx::timer
