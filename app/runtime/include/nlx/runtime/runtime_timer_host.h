// The Timer module's host in the runtime: the reachable forms of the projector's form set.
#pragma once

#include "nlx/forms/form_set.h"
#include "nlx/timer/timer_host.h"

namespace nlx::runtime {

class RuntimeTimerHost : public timer::TimerHost {
 public:
  // `forms` is borrowed: the runtime owns both.
  explicit RuntimeTimerHost(const forms::FormSet& forms) : forms_(forms) {}
  sdk::FormBase* findForm(uint32_t id) override { return forms_.findForm(id); }

 private:
  const forms::FormSet& forms_;
};

}  // namespace nlx::runtime
