// FormSet, the one table of a projector's forms: closing takes a form out of the
// commands' reach but keeps it owned, a taken id is refused, forms are found by either
// of their windows, and destroying takes the windows with the forms.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "form_fixtures.h"
#include "nlx/forms/form_set.h"

namespace {

using nlx::forms::Form;
using nlx::forms::FormSet;
using namespace nlx::test;

std::vector<uint32_t> reachableIds(const FormSet& set) {
  std::vector<uint32_t> ids;
  for (const auto& [id, form] : set.reachableForms()) ids.push_back(id);
  return ids;
}

class FormSetTest : public ::testing::Test {
 protected:
  void SetUp() override { registerFormWindowClass(); }

  Form* add(uint32_t id, const std::u16string& name) {
    nlx::record::FormDefinition definition = basicDefinition();
    definition.name = name;
    HWND owner = id == 0 ? nullptr : set.find(0)->formWindow();
    Form* form = set.add(std::make_unique<Form>(host, id, owner, GetModuleHandleW(nullptr), nullptr));
    EXPECT_TRUE(form->createFormSequence(GetModuleHandleW(nullptr), definition, u"C:\\unused"));
    return form;
  }

  RecordingHost host;
  FormSet set;
};

TEST_F(FormSetTest, ClosedFormsStayOwnedButOutOfReach) {
  Form* main = add(0, u"main");
  Form* second = add(1, u"second");
  Form* third = add(2, u"third");
  EXPECT_EQ(set.add(std::make_unique<Form>(host, 1, nullptr, GetModuleHandleW(nullptr), nullptr)), nullptr);
  EXPECT_EQ(set.find(1), second);  // the first form with the id stays

  set.close(1);
  EXPECT_EQ(set.find(1), second);
  EXPECT_EQ(set.findForm(1), nullptr);
  EXPECT_EQ(set.findReachableByName(u"second"), nullptr);
  EXPECT_EQ(set.findReachableByName(u"third"), third);
  EXPECT_EQ(reachableIds(set), (std::vector<uint32_t>{0, 2}));
  EXPECT_EQ(set.all(), (std::vector<Form*>{main, second, third}));
}

TEST_F(FormSetTest, FindsAFormByEitherOfItsWindows) {
  Form* main = add(0, u"main");
  Form* second = add(1, u"second");
  EXPECT_EQ(set.findByWindow(main->formWindow()), main);
  EXPECT_EQ(set.findByWindow(second->controlWindow()), second);
  EXPECT_EQ(set.findByWindow(GetDesktopWindow()), nullptr);
  EXPECT_EQ(set.findByWindow(nullptr), nullptr);
}

TEST_F(FormSetTest, DestroyingTakesTheWindowsWithTheForms) {
  Form* main = add(0, u"main");
  Form* second = add(1, u"second");
  HWND mainWindow = main->formWindow(), secondWindow = second->formWindow();
  set.destroy(1);
  EXPECT_EQ(set.find(1), nullptr);
  EXPECT_FALSE(IsWindow(secondWindow));
  EXPECT_TRUE(IsWindow(mainWindow));

  add(2, u"third");
  set.destroyAll();
  EXPECT_TRUE(set.empty());
  EXPECT_FALSE(IsWindow(mainWindow));
  EXPECT_EQ(host.mainWindowsDestroyed, 1);
}

}  // namespace
