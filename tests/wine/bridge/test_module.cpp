// Runtime-module libraries that misbehave in the ways the loader must survive. One
// source, built once per variant (NLX_VARIANT_...), each as its own .nlm.
#include <windows.h>

#include <cstdint>
#include <string>

#include "nlx/sdk/function_method.h"
#include "nlx/sdk/module_exports.h"

namespace {

// Answers `name` to its `who` method and refuses its methods when asked to.
class TestModule : public nlx::sdk::PluginModule {
 public:
  TestModule(const char16_t* name, const char16_t* answer, bool refuses = false)
      : PluginModule(u"tests", u"1.0.0", name), answer_(answer), refuses_(refuses) {}

  bool registerMethods() override {
    addMethod(new nlx::sdk::FunctionMethod(u"who", [this](nlx::sdk::FormBase&, const auto&) { return answer_; }));
    return !refuses_;
  }
  void poll() override {}

 protected:
  std::u16string answer_;
  bool refuses_;
};

#if defined(NLX_VARIANT_NO_INSTANCES)
// Offers nothing: loads, registers nothing.
[[maybe_unused]] nlx::sdk::PluginModule* instances[] = {nullptr};
constexpr int32_t kCount = 0;
#elif defined(NLX_VARIANT_REFUSING)
// The second of three instances refuses: the first must leave the registry again.
TestModule accepting(u"nlx.Test.Accepting", u"\"accepting\"");
TestModule refusing(u"nlx.Test.Refusing", u"\"refusing\"", true);
TestModule never(u"nlx.Test.Never", u"\"never\"");
[[maybe_unused]] nlx::sdk::PluginModule* instances[] = {&accepting, &refusing, &never};
constexpr int32_t kCount = 3;
#elif defined(NLX_VARIANT_NULL_INSTANCE)
// Index 1 answers a null pointer; its neighbours serve.
TestModule before(u"nlx.Test.BeforeNull", u"\"before\"");
TestModule after(u"nlx.Test.AfterNull", u"\"after\"");
[[maybe_unused]] nlx::sdk::PluginModule* instances[] = {&before, nullptr, &after};
constexpr int32_t kCount = 3;
#elif defined(NLX_VARIANT_TWINS)
// Two instances of one name: the first registered serves.
TestModule first(u"nlx.Test.Twin", u"\"first\"");
TestModule second(u"nlx.Test.Twin", u"\"second\"");
[[maybe_unused]] nlx::sdk::PluginModule* instances[] = {&first, &second};
constexpr int32_t kCount = 2;
#elif defined(NLX_VARIANT_SENDING_POLL)
// Its first poll waits for the test's go, then sends a message to the test's window, as
// a module that updates a form from its poll.
class SendingModule : public TestModule {
 public:
  SendingModule() : TestModule(u"nlx.Test.Sending", u"\"sending\"") {}
  void poll() override {
    if (sent_) return;
    sent_ = true;
    HANDLE polling = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"NlxTestPolling");
    HANDLE go = OpenEventW(SYNCHRONIZE, FALSE, L"NlxTestGo");
    if (polling) SetEvent(polling);
    if (go) WaitForSingleObject(go, 5000);
    if (HWND target = FindWindowW(L"NlxPollTarget", nullptr)) SendMessageW(target, WM_APP, 0, 0);
    if (polling) CloseHandle(polling);
    if (go) CloseHandle(go);
  }

 private:
  bool sent_ = false;
};
SendingModule sending;
[[maybe_unused]] nlx::sdk::PluginModule* instances[] = {&sending};
constexpr int32_t kCount = 1;
#elif defined(NLX_VARIANT_NEGATIVE_COUNT)
[[maybe_unused]] nlx::sdk::PluginModule* instances[] = {nullptr};
constexpr int32_t kCount = -3;
#elif defined(NLX_VARIANT_NO_INSTANCE_EXPORT) || defined(NLX_VARIANT_NO_COUNT_EXPORT)
TestModule lonely(u"nlx.Test.Lonely", u"\"lonely\"");
[[maybe_unused]] nlx::sdk::PluginModule* instances[] = {&lonely};
constexpr int32_t kCount = 1;
#else
#error "choose a variant"
#endif

}  // namespace

#if !defined(NLX_VARIANT_NO_COUNT_EXPORT)
NLX_MODULE_EXPORT int32_t NLX_MODULE_CALL GetNumPlugins() { return kCount; }
#endif

#if !defined(NLX_VARIANT_NO_INSTANCE_EXPORT)
NLX_MODULE_EXPORT nlx::sdk::PluginModule* NLX_MODULE_CALL GetPluginInstance(int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(sizeof instances / sizeof instances[0]) ? instances[index]
                                                                                            : nullptr;
}
#endif
