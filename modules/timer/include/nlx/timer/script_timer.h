// The timer a movie starts: each tick calls the movie's onAppTimer<id>(count) and raises
// the Timer<id> event record on the form that started it. A tick for a form that is
// gone raises nothing but still counts.
#pragma once

#include <cstdint>

#include "nlx/timer/multimedia_timer.h"
#include "nlx/timer/timer_host.h"

namespace nlx::timer {

class ScriptTimer : public MultimediaTimer {
 public:
  // `host` and `service` are borrowed; they outlive the timer.
  ScriptTimer(TimerHost& host, TimerService& service, uint32_t formId)
      : MultimediaTimer(service, formId), host_(host) {}
  void onTick() override;

 private:
  TimerHost& host_;
};

}  // namespace nlx::timer
