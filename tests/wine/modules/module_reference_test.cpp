// The Windows-only built-in modules register exactly the methods the module reference
// (and with it docs/api.md) lists.
#include <gtest/gtest.h>

#include "module_reference_check.h"
#include "nlx/application/application_module.h"
#include "nlx/timer/timer_module.h"

namespace nlx {
namespace {

TEST(ModuleReference, WindowsModulesRegisterWhatTheReferenceLists) {
  application::ApplicationModule applicationModule;
  timer::TimerModule timerModule;
  for (sdk::PluginModule* module : std::initializer_list<sdk::PluginModule*>{&applicationModule, &timerModule}) {
    ASSERT_TRUE(module->registerMethods());
    EXPECT_EQ(testing::referenceDifferences(*module), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace nlx
