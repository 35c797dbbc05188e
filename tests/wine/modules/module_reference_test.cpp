// Every built-in module registers exactly the methods the module reference (and with it
// docs/api.md) lists, and the reference lists no module the projector does not have.
#include <gtest/gtest.h>

#include <set>

#include "module_reference_check.h"
#include "nlx/application/application_module.h"
#include "nlx/kiosk/kiosk_module.h"
#include "nlx/library/library_module.h"
#include "nlx/screensaver/screensaver_module.h"
#include "nlx/timer/timer_module.h"

namespace nlx {
namespace {

// A lock library that loads and does nothing: registration needs only the load.
class QuietLock : public kiosk::LockCalls {
 public:
  bool load() override { return true; }
  void disableKey(uint32_t, uint32_t, uint32_t, uint32_t) override {}
  void disableItem(uint32_t, uint32_t) override {}
  uint32_t isGinaInstalled() override { return 0; }
  void installGina(uint32_t) override {}
  void uninstallGina(uint32_t) override {}
  const char16_t* libraryFolder() override { return u""; }
};

TEST(ModuleReference, EveryBuiltInModuleRegistersWhatTheReferenceLists) {
  QuietLock lock;
  application::ApplicationModule applicationModule;
  kiosk::KioskModule kioskModule(lock);
  library::LibraryModule libraryModule;
  screensaver::ScreensaverModule screensaverModule;
  timer::TimerModule timerModule;
  std::set<std::string> names;
  for (sdk::PluginModule* module : std::initializer_list<sdk::PluginModule*>{
           &applicationModule, &kioskModule, &libraryModule, &screensaverModule, &timerModule}) {
    ASSERT_TRUE(module->registerMethods());
    EXPECT_EQ(testing::referenceDifferences(*module), std::vector<std::string>{});
    names.insert(common::utf16ToUtf8(module->name));
  }
  for (const reference::ModuleReference& described : reference::builtInModules())
    EXPECT_EQ(names.count(std::string(described.fullName)), 1u) << described.fullName << " is no built-in module";
}

}  // namespace
}  // namespace nlx
