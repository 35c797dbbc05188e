#include "nlx/timer/script_timer.h"

#include <string>

namespace nlx::timer {
namespace {

std::u16string decimal(long long value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

// The movie may stop, restart or replace this very timer from inside the tick, which
// destroys it: everything the tick needs is copied first and nothing of the timer is
// touched once the movie has been called.
void ScriptTimer::onTick() {
  const uint32_t count = tickCount_++;
  TimerHost& host = host_;
  const uint32_t formId = this->formId();
  const std::u16string idText = decimal(id());
  const std::u16string countText = decimal(count);
  if (sdk::FormBase* form = host.findForm(formId))
    form->raiseScriptEvent(u"onAppTimer" + idText, countText, u"@~~@}{~@~@}{~");
  // Looked up again: the callback may have closed the form.
  if (sdk::FormBase* form = host.findForm(formId))
    form->raiseScriptEvent(u"nlx.__dispatchEvent", u"Timer" + idText + u"{}Application.Timer{}{}count<{f}>" + countText,
                           u"{}");
}

}  // namespace nlx::timer
