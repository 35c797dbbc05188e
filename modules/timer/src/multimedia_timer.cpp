#include "nlx/timer/multimedia_timer.h"

#include <windows.h>
#include <mmsystem.h>

#include "nlx/timer/timer_service.h"

namespace nlx::timer {

MultimediaTimer::MultimediaTimer(TimerService& service, uint32_t formId)
    : service_(service), formId_(formId), resolution_(service.resolution()) {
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
  serial_ = service_.add(*this, intervalMs, periodic);
  return serial_ != 0;
}

void MultimediaTimer::stop() {
  service_.remove(serial_);
  serial_ = 0;
}

void MultimediaTimer::deliver() {
  if (!periodic_) stop();
  onTick();
}

}  // namespace nlx::timer
