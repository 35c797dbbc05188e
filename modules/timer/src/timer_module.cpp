#include "nlx/timer/timer_module.h"

#include <string>
#include <vector>

#include "nlx/bridge/leading_integer.h"
#include "nlx/sdk/function_method.h"

namespace nlx::timer {

TimerModule::TimerModule(TimerHost* host, HINSTANCE instance)
    : PluginModule(u"nlx runtime", u"1.0.0", u"nlx.Application.Timer"), host_(host), instance_(instance) {}

TimerModule::~TimerModule() { releaseMethods(); }

bool TimerModule::registerMethods() {
  if (!service_.open(instance_)) return false;
  using Arguments = std::vector<std::u16string>;
  addMethod(new sdk::FunctionMethod(u"start", [this](sdk::FormBase& form, const Arguments& args) {
    if (args.size() >= 3)
      start(form.getId(), bridge::leadingInteger(args[0]), bridge::leadingInteger(args[1]), args[2] != u"false");
    return std::u16string();
  }));
  addMethod(new sdk::FunctionMethod(u"stop", [this](sdk::FormBase&, const Arguments& args) {
    if (!args.empty()) {
      auto found = timers_.find(bridge::leadingInteger(args[0]));
      if (found != timers_.end()) found->second->stop();
    }
    return std::u16string();
  }));
  addMethod(new sdk::FunctionMethod(u"stopAll", [this](sdk::FormBase&, const Arguments&) {
    stopAll();
    return std::u16string();
  }));
  return true;
}

void TimerModule::releaseMethods() {
  sdk::PluginModule::releaseMethods();
  destroyTimers();
  service_.close();
}

// A new timer under a taken id replaces the old one, which stops first: a timer left
// running outside the table could never be stopped again.
void TimerModule::start(uint32_t formId, int32_t id, int32_t intervalMs, bool periodic) {
  if (host_ == nullptr) return;
  auto& slot = timers_[id];
  slot.reset();
  slot = std::make_unique<ScriptTimer>(*host_, service_, formId);
  slot->start(id, intervalMs, periodic);
}

void TimerModule::stopAll() {
  for (auto& entry : timers_) entry.second->stop();
}

void TimerModule::stopTimersOfForm(uint32_t formId) {
  for (auto& entry : timers_)
    if (entry.second->formId() == formId) entry.second->stop();
}

const ScriptTimer* TimerModule::find(int32_t id) const {
  auto found = timers_.find(id);
  return found != timers_.end() ? found->second.get() : nullptr;
}

void TimerModule::destroyTimers() { timers_.clear(); }

}  // namespace nlx::timer
