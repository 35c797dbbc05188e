// What the SDK headers define themselves: the module's ownership of its methods, and the
// form's event delivery for both script versions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nlx/bridge/leading_integer.h"
#include "nlx/sdk/plugin_module.h"
#include "recording_module.h"
#include "stub_form.h"

namespace nlx {
namespace {

class CountedMethod : public sdk::PluginMethod {
 public:
  CountedMethod(std::u16string name, int* deleted) : name_(std::move(name)), deleted_(deleted) {}
  ~CountedMethod() override { ++*deleted_; }
  const char16_t* invoke(sdk::FormBase*, const std::vector<std::u16string>&) override { return result.c_str(); }
  std::u16string getName() const override { return name_; }

 private:
  std::u16string name_;
  int* deleted_;
};

TEST(PluginModuleBase, OwnsItsMethodsAndKeepsTheFirstOfAName) {
  int deleted = 0;
  {
    testing::RecordingModule module{u"nlx.Test"};
    auto* first = new CountedMethod(u"run", &deleted);
    EXPECT_TRUE(module.addMethod(first));
    EXPECT_FALSE(module.addMethod(new CountedMethod(u"run", &deleted)));  // newcomer deleted
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(module.methods.at(u"run"), first);
    EXPECT_FALSE(module.addMethod(nullptr));
    EXPECT_TRUE(module.addMethod(new CountedMethod(u"stop", &deleted)));

    module.releaseMethods();
    EXPECT_EQ(deleted, 3);
    EXPECT_TRUE(module.methods.empty());
    EXPECT_TRUE(module.addMethod(new CountedMethod(u"again", &deleted)));
  }
  EXPECT_EQ(deleted, 4);  // the destructor deletes what is left
}

TEST(PluginModuleBase, ConstructorLeavesTheMapEmptyAndNoBridge) {
  testing::RecordingModule module{u"nlx.Application"};
  EXPECT_EQ(module.author, u"tests");
  EXPECT_EQ(module.version, u"1.0.0");
  EXPECT_EQ(module.name, u"nlx.Application");
  EXPECT_TRUE(module.methods.empty());
  EXPECT_EQ(module.bridge, nullptr);
  EXPECT_TRUE(module.constructed);
}

TEST(FormBaseFields, StartValues) {
  testing::StubForm form;
  EXPECT_FALSE(form.scriptVersion3);
  EXPECT_FALSE(form.transparent);
  EXPECT_EQ(form.mainMenuAction, u"normal");
  EXPECT_EQ(form.trayMenuAction, u"");
}

TEST(RaiseScriptEvent, ChoosesTheWayIntoTheMovieByScriptVersion) {
  struct Case {
    bool version3;
    std::u16string path, text, delimiter;
    std::u16string variable;  // expected variable value, or empty
    std::u16string request;   // expected callback request, or empty
  };
  const Case cases[] = {
      {false, u"nlx.__dispatchEvent", u"AppMinimize{}Application{}{}status<{f}>true", u"{}",
       u"nlx.__dispatchEvent!}}v{}!AppMinimize!}}v{}!Application!}}v{}!!}}v{}!status<{f}>true", u""},
      {false, u"onFormResize", u"Main,640,480", u",", u"onFormResize!}}v{}!Main!}}v{}!640!}}v{}!480", u""},
      // No arguments still write the separator: one empty argument arrives.
      {false, u"onAppTimer", u"", u",", u"onAppTimer!}}v{}!", u""},
      // An empty delimiter keeps the text whole.
      {false, u"onMenuClick_Open", u"a,b", u"", u"onMenuClick_Open!}}v{}!a,b", u""},
      {true, u"nlx.__dispatchEvent", u"X{}Application{}{}", u"{}",
       u"nlx.__dispatchEvent!}}v{}!X!}}v{}!Application!}}v{}!!}}v{}!", u""},
      {true, u"onFormResize", u"Main,640", u",", u"",
       u"<invoke name=\"NLXAS3EVENTCALLBACK\"><arguments><string>onFormResize!}}v{}!Main!}}v{}!640"
       u"</string></arguments></invoke>"},
  };
  for (const Case& c : cases) {
    testing::StubForm form;
    form.scriptVersion3 = c.version3;
    EXPECT_TRUE(form.raiseScriptEvent(c.path, c.text, c.delimiter));
    EXPECT_EQ(form.variableCalls,
              c.variable.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{c.variable});
    EXPECT_EQ(form.xmlRequests,
              c.request.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{c.request});
  }
}

TEST(RaiseScriptEvent, ReportsARefusingControl) {
  testing::StubForm form;
  form.accepts = false;
  EXPECT_FALSE(form.raiseScriptEvent(u"onX", u"a", u","));
  form.scriptVersion3 = true;
  EXPECT_FALSE(form.raiseScriptEvent(u"onX", u"a", u","));
}

TEST(LeadingInteger, ReadsTheLeadingDecimalNumber) {
  struct Case {
    std::u16string text;
    int32_t value;
  };
  const Case cases[] = {
      {u"000001", 1},
      {u"  -42x", -42},
      {u"+7", 7},
      {u"\t\n12", 12},
      {u"abc", 0},
      {u"", 0},
      {u"-", 0},
      {u"1 2", 1},
      {u"99999999999", 2147483647},
      {u"-2147483648", -2147483647 - 1},
      {u"-99999999999", -2147483647 - 1},
      {u"+-1", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bridge::leadingInteger(c.text), c.value) << std::string(c.text.begin(), c.text.end());
}

}  // namespace
}  // namespace nlx
