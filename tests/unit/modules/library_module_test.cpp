#include "nlx/library/library_module.h"

#include <gtest/gtest.h>

#include <map>

#include "stub_form.h"

namespace nlx::library {
namespace {

// Records each extraction as one line and serves texts from a map.
class RecordingFiles : public CarriedFileSource {
 public:
  void extractNamedFile(const std::u16string& name, const std::u16string& path) override {
    calls.push_back(u"file " + name + u" " + path);
  }
  void extractAllNamedFiles(const std::u16string& folder) override { calls.push_back(u"all " + folder); }
  void extractAllNamedFilesToCurrentDirectory() override { calls.push_back(u"all here"); }
  void extractNamedFileToCurrentDirectory(const std::u16string& name, const std::u16string& fileName) override {
    calls.push_back(u"here " + name + u" " + fileName);
  }
  std::u16string namedFileAsText(const std::u16string& name) override {
    const auto found = texts.find(name);
    return found == texts.end() ? std::u16string() : found->second;
  }
  std::vector<std::u16string> calls;
  std::map<std::u16string, std::u16string> texts;
};

class LibraryModuleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(module.registerMethods()); }
  std::u16string call(const std::u16string& method, const std::vector<std::u16string>& args) {
    const auto found = module.methods.find(method);
    if (found == module.methods.end()) return u"<missing>";
    return found->second->invoke(&form, args);
  }
  RecordingFiles files;
  LibraryModule module{&files};
  testing::StubForm form;
};

TEST_F(LibraryModuleTest, DescriptorAndMethodNames) {
  EXPECT_EQ(module.name, u"nlx.Application.Library");
  EXPECT_EQ(module.version, u"1.0.0");
  std::vector<std::u16string> names;
  for (const auto& entry : module.methods) names.push_back(entry.first);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"extractAllToDir", u"extractAllToExecPath", u"extractToExecPath",
                                                u"extractToFile", u"extractToVar"}));
}

TEST_F(LibraryModuleTest, EachMethodCallsItsExtractionAndAnswersEmpty) {
  EXPECT_EQ(call(u"extractAllToDir", {u"C:\\out"}), u"");
  EXPECT_EQ(call(u"extractAllToExecPath", {}), u"");
  EXPECT_EQ(call(u"extractToExecPath", {u"readme", u"readme.txt"}), u"");
  EXPECT_EQ(call(u"extractToFile", {u"readme", u"C:\\r.txt", u"extra"}), u"");
  EXPECT_EQ(files.calls, (std::vector<std::u16string>{u"all C:\\out", u"all here", u"here readme readme.txt",
                                                      u"file readme C:\\r.txt"}));
}

TEST_F(LibraryModuleTest, TooFewArgumentsDoNothing) {
  EXPECT_EQ(call(u"extractToFile", {u"readme"}), u"");
  EXPECT_EQ(call(u"extractToExecPath", {u"readme"}), u"");
  EXPECT_EQ(call(u"extractAllToDir", {}), u"");
  EXPECT_EQ(call(u"extractToVar", {}), u"");
  EXPECT_TRUE(files.calls.empty());
}

TEST_F(LibraryModuleTest, ExtractToVarQuotesTheText) {
  files.texts[u"greeting"] = u"hi";
  EXPECT_EQ(call(u"extractToVar", {u"greeting"}), u"\"hi\"");
  EXPECT_EQ(call(u"extractToVar", {u"absent"}), u"\"\"");
}

TEST(LibraryModuleWithoutSource, AnswersEmpty) {
  LibraryModule module;
  ASSERT_TRUE(module.registerMethods());
  testing::StubForm form;
  EXPECT_EQ(std::u16string(module.methods.at(u"extractToVar")->invoke(&form, {u"x"})), u"");
}

}  // namespace
}  // namespace nlx::library
