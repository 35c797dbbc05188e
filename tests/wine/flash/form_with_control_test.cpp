// A form as the projector makes it: a Form whose control is the real player control,
// created through the form's own creation sequence.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

#include "control_fixture.h"
#include "nlx/flash/control_code.h"
#include "nlx/flash/kit_form_control.h"
#include "nlx/flash/served_files.h"
#include "nlx/forms/form.h"
#include "nlx/forms/form_host.h"
#include "nlx/record/form_definition.h"

namespace nlx::flash::test {
namespace {

void registerFormClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &forms::Form::formWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"NLXFERN3WINDOW";
  registered = RegisterClassExW(&windowClass) != 0;
}

// A hidden main form playing `movie`, made the way start-up makes forms.
class RealForm {
 public:
  // `made` sees the form before its movie starts, as a host that keeps its forms does.
  explicit RealForm(const std::vector<uint8_t>& movie, forms::FormHost* host = nullptr,
                    const std::function<void(forms::Form&)>& made = {}) {
    EXPECT_TRUE(loadControlCode());
    useKitFormControls();
    registerFormClass();
    record::FormDefinition definition;
    definition.name = u"main";
    definition.x = 40;
    definition.y = 40;
    definition.width = 200;
    definition.height = 100;
    definition.alpha = 255;
    definition.setMovie(movie);
    form_ = std::make_unique<forms::Form>(host ? *host : host_, 0, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (made) made(*form_);
    created = form_->createFormSequence(GetModuleHandleW(nullptr), definition, u"");
  }
  forms::Form& operator*() { return *form_; }
  forms::Form* operator->() { return form_.get(); }
  bool created = false;

 private:
  forms::FormHost host_;
  std::unique_ptr<forms::Form> form_;
};

TEST(FormWithControlTest, MovieVariablesReadBackWhole) {
  RealForm form(
      compileMovie("#movie version=9 width=200 height=100\n"
                   "_root.v = \"hello\"; _root.one = \"x\"; _root.none = \"\";\nstop();\n"));
  ASSERT_TRUE(form.created);
  pump(100);
  struct Case {
    std::u16string name, value;
  } cases[] = {{u"v", u"hello"}, {u"one", u"x"}, {u"none", u""}, {u"missing", u""}};
  for (const Case& c : cases)
    EXPECT_EQ(form->getMovieVariable(c.name), c.value) << std::string(c.name.begin(), c.name.end());
}

// The prefix stands for the current directory in every movie a form plays, as a plain
// relative path does.
TEST(FormWithControlTest, MoviesReadFilesUnderTheServedPrefix) {
  { std::ofstream("served-data.txt") << "word=served"; }
  const std::string prefix(std::begin(kServedFilePrefix), std::end(kServedFilePrefix) - 1);
  for (int version : {9, 10}) {
    for (const std::string& url : {prefix + "served-data.txt", std::string("served-data.txt")}) {
      RealForm form(compileMovie("#movie version=" + std::to_string(version) +
                                 " width=200 height=100 fps=30\n"
                                 "var lv = new LoadVars();\n"
                                 "lv.onLoad = function(ok) { _root.result = ok ? \"ok \" + this.word : \"failed\"; };\n"
                                 "lv.load(\"" +
                                 url + "\");\nstop();\n"));
      ASSERT_TRUE(form.created);
      std::u16string result;
      for (int i = 0; i < 40 && result.empty(); ++i) {
        pump(25);
        result = form->getMovieVariable(u"result");
      }
      EXPECT_EQ(result, u"ok served") << "SWF " << version << " " << url;
    }
  }
  DeleteFileW(L"served-data.txt");
}

// Commands made during the first frame of a movie that starts from memory: the host
// reads and writes the movie's variables and calls into it while the frame waits for the
// command's answer.
class FirstFrameHost : public forms::FormHost {
 public:
  std::u16string handleFlashCall(std::u16string_view) override {
    seenEarly = form->getMovieVariable(u"early");
    variableSet = form->setMovieVariableChecked(u"fromHost", u"yes");
    called = form->callMovieFunction(u"back", u"", u",");
    return u"<string>answered</string>";
  }
  forms::Form* form = nullptr;
  std::u16string seenEarly;
  bool variableSet = false, called = false;
};

TEST(FormWithControlTest, HostCallsDuringTheFirstFrameReachTheMovie) {
  for (int version : {9, 10}) {
    FirstFrameHost host;
    RealForm form(compileMovie("#movie version=" + std::to_string(version) +
                               " width=200 height=100 fps=30\n"
                               "var EI = flash.external.ExternalInterface;\n"
                               "EI.addCallback(\"back\", null, function() { _root.calledBack = \"yes\"; });\n"
                               "_root.early = \"1\";\n"
                               "_root.answer = EI.call(\"nlx.probe\");\nstop();\n"),
                  &host, [&](forms::Form& made) {
                    host.form = &made;
                    made.scriptVersion3 = true;  // as start-up marks forms of SWF 9 and later
                  });
    ASSERT_TRUE(form.created) << version;
    EXPECT_EQ(host.seenEarly, u"1") << version;
    EXPECT_TRUE(host.variableSet) << version;
    EXPECT_TRUE(host.called) << version;
    EXPECT_EQ(form->getMovieVariable(u"fromHost"), u"yes") << version;
    EXPECT_EQ(form->getMovieVariable(u"calledBack"), u"yes") << version;
    EXPECT_EQ(form->getMovieVariable(u"answer"), u"answered") << version;
  }
}

}  // namespace
}  // namespace nlx::flash::test
