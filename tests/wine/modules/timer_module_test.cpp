// Wine tests of the Timer module with the real multimedia timer: ticks reach the form on
// the window thread as the call and the event record, counted from 0; what a start with
// bad arguments, a taken id, a closed form and a tick that restarts its own timer do.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "nlx/timer/timer_module.h"
#include "stub_form.h"

namespace nlx::timer {
namespace {

using Arguments = std::vector<std::u16string>;

// Records every call into its movie with the thread it came on.
class TickForm : public testing::StubForm {
 public:
  explicit TickForm(uint32_t id) : StubForm(id, u"form") {}
  bool setCallFunctionVariable(const std::u16string& functionPath, const std::u16string& joined) override {
    calls.push_back(functionPath + u"|" + joined);
    threads.push_back(GetCurrentThreadId());
    if (onCall) onCall(functionPath);
    return true;
  }
  std::vector<std::u16string> calls;
  std::vector<DWORD> threads;
  std::function<void(const std::u16string&)> onCall;
};

class FormsHost : public TimerHost {
 public:
  sdk::FormBase* findForm(uint32_t id) override {
    auto found = forms.find(id);
    return found != forms.end() ? found->second : nullptr;
  }
  std::map<uint32_t, sdk::FormBase*> forms;
};

// Runs the thread's messages for `ms`.
void pump(DWORD ms) {
  const DWORD start = GetTickCount();
  MSG message;
  while (GetTickCount() - start < ms) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

class TimerModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.forms[0] = &main;
    host.forms[1] = &second;
    ASSERT_TRUE(module.registerMethods());
  }
  void call(const std::u16string& method, const Arguments& args, sdk::FormBase& form) {
    module.methods.at(method)->invoke(&form, args);
  }
  void start(const Arguments& args, sdk::FormBase& form) { call(u"start", args, form); }
  void start(const Arguments& args) { start(args, main); }
  // The counts of the calls of `function`, in arrival order.
  static std::vector<std::u16string> countsOf(const TickForm& form, const std::u16string& function) {
    std::vector<std::u16string> counts;
    for (const auto& c : form.calls)
      if (c.rfind(function + u"|", 0) == 0) counts.push_back(c.substr(function.size() + 1));
    return counts;
  }
  static bool inOrderFromZero(const std::vector<std::u16string>& counts) {
    for (size_t i = 0; i < counts.size(); ++i) {
      const std::string digits = std::to_string(i);
      if (counts[i] != std::u16string(digits.begin(), digits.end())) return false;
    }
    return true;
  }

  FormsHost host;
  TickForm main{0};
  TickForm second{1};
  TimerModule module{&host};
};

TEST_F(TimerModuleTest, MethodsUnderTheModulesName) {
  EXPECT_EQ(module.name, u"nlx.Application.Timer");
  std::vector<std::u16string> names;
  for (const auto& entry : module.methods) names.push_back(entry.first);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"start", u"stop", u"stopAll"}));
}

TEST_F(TimerModuleTest, PeriodicTicksReachTheFormOnItsThreadAsCallThenRecord) {
  start({u"5", u"10", u"true"});
  pump(150);
  call(u"stop", {u"5"}, main);
  ASSERT_GE(main.calls.size(), 6u);
  EXPECT_EQ(main.calls[0], u"onAppTimer5|0");
  EXPECT_EQ(main.calls[1], u"nlx.__dispatchEvent|Timer5!}}v{}!Application.Timer!}}v{}!!}}v{}!count<{f}>0");
  EXPECT_EQ(main.calls[2], u"onAppTimer5|1");
  EXPECT_TRUE(inOrderFromZero(countsOf(main, u"onAppTimer5")));
  for (DWORD thread : main.threads) EXPECT_EQ(thread, GetCurrentThreadId());
  const size_t stopped = main.calls.size();
  pump(60);
  EXPECT_EQ(main.calls.size(), stopped) << "a tick after stop";
  EXPECT_TRUE(second.calls.empty());
}

TEST_F(TimerModuleTest, OnlyFalseMakesAOneShot) {
  start({u"1", u"10", u"false"});
  start({u"2", u"10", u"False"});
  pump(120);
  EXPECT_EQ(countsOf(main, u"onAppTimer1"), (std::vector<std::u16string>{u"0"}));
  EXPECT_GT(countsOf(main, u"onAppTimer2").size(), 2u);
  EXPECT_FALSE(module.find(1)->running());
  EXPECT_NE(module.find(1), nullptr) << "a fired one-shot keeps its entry";
}

TEST_F(TimerModuleTest, StartsThatTickNever) {
  const struct {
    Arguments args;
    int32_t id;
    const char* what;
  } cases[] = {
      {{u"7", u"10"}, 7, "two arguments"},
      {{}, 0, "no arguments"},
      {{u"8", u"-5", u"true"}, 8, "negative interval"},
      {{u"9", u"0", u"true"}, 9, "zero interval"},
      {{u"10", u"4000000000", u"true"}, 10, "interval beyond the longest period"},
      {{u"abc", u"xyz", u"true"}, 0, "no numbers"},
  };
  for (const auto& c : cases) {
    start(c.args);
    if (const ScriptTimer* timer = module.find(c.id)) { EXPECT_FALSE(timer->running()) << c.what; }
  }
  call(u"stop", {u"99"}, main);  // never started: nothing
  call(u"stop", {}, main);
  pump(60);
  EXPECT_TRUE(main.calls.empty());
}

TEST_F(TimerModuleTest, LeadingNumbersAndNegativeIds) {
  start({u" 12abc", u"10ms", u"false"});
  start({u"-1", u"10", u"false"});
  pump(80);
  EXPECT_EQ(countsOf(main, u"onAppTimer12"), (std::vector<std::u16string>{u"0"}));
  EXPECT_EQ(countsOf(main, u"onAppTimer-1"), (std::vector<std::u16string>{u"0"}));
}

TEST_F(TimerModuleTest, ATakenIdStopsTheEarlierTimer) {
  start({u"20", u"10", u"true"});
  pump(40);
  main.calls.clear();
  start({u"20", u"15", u"true"}, second);
  pump(100);
  call(u"stopAll", {}, main);
  EXPECT_TRUE(main.calls.empty()) << "the replaced timer still ticks";
  const auto counts = countsOf(second, u"onAppTimer20");
  EXPECT_GE(counts.size(), 3u);
  EXPECT_TRUE(inOrderFromZero(counts));
}

TEST_F(TimerModuleTest, TheTimersOfAClosedFormStopAndAGoneFormHearsNothing) {
  start({u"30", u"10", u"true"}, main);
  start({u"31", u"10", u"true"}, second);
  pump(40);
  module.stopTimersOfForm(1);
  EXPECT_FALSE(module.find(31)->running());
  EXPECT_TRUE(module.find(30)->running());
  host.forms.erase(0);  // the main form goes without telling the module
  const size_t before = main.calls.size();
  const uint32_t counted = module.find(30)->tickCount();
  pump(60);
  EXPECT_EQ(main.calls.size(), before);
  EXPECT_GT(module.find(30)->tickCount(), counted) << "a tick for a gone form still counts";
}

TEST_F(TimerModuleTest, ATickMayStopRestartOrReplaceItsOwnTimer) {
  int restarts = 0;
  main.onCall = [&](const std::u16string& path) {
    if (path == u"onAppTimer40") call(u"stop", {u"40"}, main);
    if (path == u"onAppTimer41" && restarts++ < 3) start({u"41", u"10", u"true"});  // destroys the ticking timer
  };
  start({u"40", u"10", u"true"});
  start({u"41", u"10", u"true"});
  pump(150);
  call(u"stopAll", {}, main);
  EXPECT_EQ(countsOf(main, u"onAppTimer40"), (std::vector<std::u16string>{u"0"}));
  const auto counts = countsOf(main, u"onAppTimer41");
  ASSERT_GE(counts.size(), 4u);
  EXPECT_EQ(std::vector<std::u16string>(counts.begin(), counts.begin() + 4),
            (std::vector<std::u16string>{u"0", u"0", u"0", u"0"}));
}

TEST_F(TimerModuleTest, ReleasingTheMethodsEndsEveryTimer) {
  for (int id = 50; id < 100; ++id) {
    const std::string digits = std::to_string(id);
    start({std::u16string(digits.begin(), digits.end()), u"10", u"true"}, id % 2 ? main : second);
  }
  pump(60);
  for (int id = 50; id < 100; ++id) EXPECT_GT(module.find(id)->tickCount(), 0u) << id;
  module.releaseMethods();
  EXPECT_EQ(module.find(50), nullptr);
  const size_t before = main.calls.size() + second.calls.size();
  pump(40);
  EXPECT_EQ(main.calls.size() + second.calls.size(), before);
}

}  // namespace
}  // namespace nlx::timer
