// The portable built-in modules register exactly the methods the module reference (and
// with it docs/api.md) lists; the Windows-only ones are held against it under Wine.
#include <gtest/gtest.h>

#include "module_reference_check.h"
#include "nlx/kiosk/kiosk_module.h"
#include "nlx/library/library_module.h"
#include "nlx/screensaver/screensaver_module.h"
#include "nlx/sdk/function_method.h"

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

TEST(ModuleReference, PortableModulesRegisterWhatTheReferenceLists) {
  QuietLock lock;
  kiosk::KioskModule kioskModule(lock);
  library::LibraryModule libraryModule;
  screensaver::ScreensaverModule screensaverModule;
  for (sdk::PluginModule* module :
       std::initializer_list<sdk::PluginModule*>{&kioskModule, &libraryModule, &screensaverModule}) {
    ASSERT_TRUE(module->registerMethods());
    EXPECT_EQ(testing::referenceDifferences(*module), std::vector<std::string>{});
  }
}

TEST(ModuleReference, AMethodMissingOnEitherSideIsNamed) {
  library::LibraryModule module;
  ASSERT_TRUE(module.registerMethods());
  delete module.methods.at(u"extractToVar");
  module.methods.erase(u"extractToVar");
  module.addMethod(
      new sdk::FunctionMethod(u"extractToClipboard", [](sdk::FormBase&, const auto&) { return std::u16string(); }));
  EXPECT_EQ(testing::referenceDifferences(module),
            (std::vector<std::string>{
                "nlx.Application.Library.extractToClipboard is registered but missing from the reference",
                "nlx.Application.Library.extractToVar is in the reference but not registered"}));
}

}  // namespace
}  // namespace nlx
