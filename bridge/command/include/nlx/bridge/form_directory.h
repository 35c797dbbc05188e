// The forms commands can reach, by id. The dispatcher keeps a table of its own for
// callers that register forms one by one (tests, tools); the runtime hands it the set
// that owns its forms instead, so the process has one table of forms.
//
// Lookups come from several threads (the window thread, the command thread, timers); an
// implementation guards its table itself and holds its lock only for the lookup.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "nlx/sdk/form_base.h"

namespace nlx::bridge {

class FormDirectory {
 public:
  virtual ~FormDirectory() = default;
  // The reachable form with this id; null when there is none.
  virtual sdk::FormBase* findForm(uint32_t id) const = 0;
  // Every reachable form, in id order.
  virtual std::vector<std::pair<uint32_t, sdk::FormBase*>> reachableForms() const = 0;
};

}  // namespace nlx::bridge
