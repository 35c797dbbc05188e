// What the Timer module needs from the projector around it: the forms its ticks go to.
// The runtime implements it over its form set; tests give a fake.
#pragma once

#include <cstdint>

#include "nlx/sdk/form_base.h"

namespace nlx::timer {

class TimerHost {
 public:
  virtual ~TimerHost() = default;
  // The reachable form with this id; null once it is closed or gone.
  virtual sdk::FormBase* findForm(uint32_t id) = 0;
};

}  // namespace nlx::timer
