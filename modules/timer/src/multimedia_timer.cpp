#include "nlx/timer/multimedia_timer.h"

#include <windows.h>
#include <mmsystem.h>

#include "nlx/timer/timer_service.h"

namespace nlx::timer {

MultimediaTimer::MultimediaTimer(uint32_t formId)
    : formId_(formId), resolution_(TimerService::instance().resolution()) {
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
  serial_ = TimerService::instance().add(*this, intervalMs, periodic);
  return serial_ != 0;
}

void MultimediaTimer::stop() {
  TimerService::instance().remove(serial_);
  serial_ = 0;
}

void MultimediaTimer::deliver() {
  if (!periodic_) stop();
  onTick();
}

}  // namespace nlx::timer
