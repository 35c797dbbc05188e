// The built-in module behind `nlx.Application.Timer`: numbered timers a movie starts
// ("start" id, interval in ms, periodic), stops singly ("stop" id) or all together
// ("stopAll"). One table of timers for the whole process, keyed by the script's id.
#pragma once
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>

#include "nlx/sdk/plugin_module.h"
#include "nlx/timer/script_timer.h"
#include "nlx/timer/timer_host.h"
#include "nlx/timer/timer_service.h"

namespace nlx::timer {

class TimerModule : public sdk::PluginModule {
 public:
  // `host` is borrowed; without one no timer starts.
  explicit TimerModule(TimerHost* host = nullptr, HINSTANCE instance = nullptr);
  ~TimerModule() override;

  // Opens the timer service and enters start, stop and stopAll; false when the service
  // cannot make its window.
  bool registerMethods() override;
  // Releases the methods, then destroys every timer and closes the service.
  void releaseMethods() override;
  void poll() override {}

  // Stops every timer (entries stay, so a later start of the same id begins afresh).
  void stopAll();
  // Stops the timers a form started: the form is closing.
  void stopTimersOfForm(uint32_t formId);

  // The timer with this id, or null (for tests).
  const ScriptTimer* find(int32_t id) const;

 private:
  void start(uint32_t formId, int32_t id, int32_t intervalMs, bool periodic);
  void destroyTimers();

  TimerHost* host_;
  HINSTANCE instance_;
  TimerService service_;  // declared before the timers: it outlives them
  std::map<int32_t, std::unique_ptr<ScriptTimer>> timers_;
};

}  // namespace nlx::timer
