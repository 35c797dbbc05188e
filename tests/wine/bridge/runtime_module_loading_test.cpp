// Loading runtime-module libraries for real: one library at a time through every way a
// library can be incomplete or refuse, then whole folders, then unloading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module_files.h"
#include "nlx/bridge/command_bridge.h"
#include "nlx/sdk/function_method.h"
#include "stub_form.h"

namespace nlx {
namespace {

using testing::isLibraryLoaded;
using testing::ScratchFolder;
using testing::testModulePath;

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// A bridge whose error messages are collected instead of shown.
class QuietBridge : public bridge::CommandBridge {
 public:
  QuietBridge() {
    setErrorBox([this](const std::u16string& text, const std::u16string&) { errors.push_back(text); });
    registerForm(0, &form);
  }
  // The answer of `module.who`, as the script library would read it back.
  std::u16string who(const std::u16string& module) { return dispatchCommand(module + u".who", u"000000", u""); }

  std::vector<std::u16string> errors;
  testing::StubForm form{0, u"Main"};
};

struct LibraryCase {
  std::u16string file;
  bool loads;
  std::vector<std::u16string> served;  // module name, then its answer
  std::vector<std::u16string> absent;
};

TEST(RuntimeModuleLoading, EachKindOfLibrary) {
  const LibraryCase cases[] = {
      {u"no_instances.nlm", true, {}, {}},
      {u"negative_count.nlm", true, {}, {}},
      {u"null_instance.nlm",
       true,
       {u"nlx.Test.BeforeNull", u"<string>&quot;before&quot;</string>", u"nlx.Test.AfterNull",
        u"<string>&quot;after&quot;</string>"},
       {}},
      {u"twins.nlm", true, {u"nlx.Test.Twin", u"<string>&quot;first&quot;</string>"}, {}},
      {u"refusing.nlm", false, {}, {u"nlx.Test.Accepting", u"nlx.Test.Refusing", u"nlx.Test.Never"}},
      {u"no_instance_export.nlm", false, {}, {u"nlx.Test.Lonely"}},
      {u"no_count_export.nlm", false, {}, {u"nlx.Test.Lonely"}},
      {u"missing.nlm", false, {}, {}},
  };
  for (const LibraryCase& c : cases) {
    SCOPED_TRACE(narrow(c.file));
    const std::u16string path = testModulePath(c.file);
    {
      QuietBridge bridge;
      EXPECT_EQ(bridge.loadRuntimeModule(path), c.loads);
      EXPECT_EQ(bridge.runtimeModuleCount(), c.loads ? 1u : 0u);
      // A library that failed is gone at once; one that loaded stays until unloading.
      EXPECT_EQ(isLibraryLoaded(path), c.loads);
      EXPECT_EQ(bridge.modules().size(), c.served.size() / 2);
      for (size_t i = 0; i + 1 < c.served.size(); i += 2) {
        ASSERT_TRUE(bridge.hasModule(c.served[i]));
        EXPECT_EQ(bridge.findModule(c.served[i])->bridge, &bridge);
        EXPECT_EQ(bridge.who(c.served[i]), c.served[i + 1]);
      }
      for (const auto& name : c.absent) EXPECT_FALSE(bridge.hasModule(name)) << narrow(name);
      EXPECT_FALSE(bridge.hasCommandThread());  // only folder loading starts it
      EXPECT_TRUE(bridge.errors.empty());
    }
    EXPECT_FALSE(isLibraryLoaded(path));
  }
}

TEST(RuntimeModuleLoading, AFileThatIsNoLibraryFails) {
  ScratchFolder folder;
  ASSERT_TRUE(folder.addText(u"junk.nlm", "not a library"));
  QuietBridge bridge;
  EXPECT_FALSE(bridge.loadRuntimeModule(folder.pathOf(u"junk.nlm")));
  EXPECT_EQ(bridge.runtimeModuleCount(), 0u);
}

TEST(RuntimeModuleLoading, ARefusingLibraryLeavesEarlierModulesOfOtherLibrariesAlone) {
  QuietBridge bridge;
  ASSERT_TRUE(bridge.loadRuntimeModule(testModulePath(u"twins.nlm")));
  EXPECT_FALSE(bridge.loadRuntimeModule(testModulePath(u"refusing.nlm")));
  EXPECT_EQ(bridge.who(u"nlx.Test.Twin"), u"<string>&quot;first&quot;</string>");
  EXPECT_FALSE(bridge.hasModule(u"nlx.Test.Accepting"));
  EXPECT_EQ(bridge.runtimeModuleCount(), 1u);
}

struct FolderCase {
  const char* name;
  std::vector<std::u16string> libraries;  // copied in from the build
  std::vector<std::u16string> otherFiles;
  std::vector<std::u16string> subfolders;
  bool loads;
};

TEST(RuntimeModuleLoading, Folders) {
  const FolderCase cases[] = {
      {"empty folder", {}, {}, {}, false},
      {"only other files and a folder named like a library", {}, {u"readme.txt"}, {u"folder.nlm"}, false},
      {"a library without instances still starts the thread", {u"no_instances.nlm"}, {}, {}, true},
      {"two good libraries", {u"null_instance.nlm", u"twins.nlm"}, {u"notes.txt"}, {}, true},
      {"a refusing library stops the folder", {u"refusing.nlm"}, {}, {}, false},
      {"a file that is no library stops the folder", {}, {u"junk.nlm"}, {}, false},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    for (const auto& file : c.libraries) ASSERT_TRUE(folder.add(testModulePath(file), file));
    for (const auto& file : c.otherFiles) ASSERT_TRUE(folder.addText(file, "text"));
    for (const auto& sub : c.subfolders) ASSERT_TRUE(folder.addFolder(sub));
    QuietBridge bridge;
    EXPECT_EQ(bridge.loadRuntimeModules(folder.path()), c.loads);
    EXPECT_EQ(bridge.hasCommandThread(), c.loads);
    if (c.loads) { EXPECT_EQ(bridge.runtimeModuleCount(), c.libraries.size()); }
    bridge.unloadRuntimeModules();
  }
}

TEST(RuntimeModuleLoading, MissingFolderFails) {
  QuietBridge bridge;
  EXPECT_FALSE(bridge.loadRuntimeModules(u"C:\\no such folder\\really"));
  EXPECT_FALSE(bridge.hasCommandThread());
}

// Unloading releases the runtime modules' methods, frees the libraries and empties both
// registries, but leaves the methods of built-in modules to their owner.
TEST(RuntimeModuleLoading, UnloadingEmptiesTheRegistriesAndFreesTheLibraries) {
  ScratchFolder folder;
  ASSERT_TRUE(folder.add(testing::sampleModulePath(), u"sample.nlm"));
  ASSERT_TRUE(folder.add(testModulePath(u"twins.nlm"), u"twins.nlm"));

  class BuiltIn : public sdk::PluginModule {
   public:
    BuiltIn() : PluginModule(u"nlx", u"1.0.0", u"nlx.Application") {}
    bool registerMethods() override {
      return addMethod(
          new sdk::FunctionMethod(u"getpath", [](sdk::FormBase&, const auto&) { return std::u16string(u"\"x\""); }));
    }
    void poll() override {}
  } builtIn;
  ASSERT_TRUE(builtIn.registerMethods());

  QuietBridge bridge;
  ASSERT_TRUE(bridge.loadRuntimeModules(folder.path()));
  bridge.registerModule(builtIn.name, &builtIn);
  bridge.setReady(true);
  ASSERT_TRUE(isLibraryLoaded(folder.pathOf(u"sample.nlm")));
  EXPECT_EQ(bridge.modules().size(), 3u);

  bridge.unloadRuntimeModules();
  EXPECT_FALSE(bridge.hasCommandThread());
  EXPECT_EQ(bridge.runtimeModuleCount(), 0u);
  EXPECT_TRUE(bridge.modules().empty());
  EXPECT_TRUE(bridge.formIds().empty());
  EXPECT_FALSE(isLibraryLoaded(folder.pathOf(u"sample.nlm")));
  EXPECT_FALSE(isLibraryLoaded(folder.pathOf(u"twins.nlm")));
  EXPECT_EQ(builtIn.methods.size(), 1u);

  bridge.unloadRuntimeModules();  // again, as the destructor does: nothing left to do
  EXPECT_TRUE(bridge.modules().empty());
}

}  // namespace
}  // namespace nlx
