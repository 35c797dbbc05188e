// The Application module's methods against a recording host and a form with a real
// window: exits and modal results, the environment and command line, variables,
// placement and full screen, form names and the quiet methods.
#include "nlx/application/application_module.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <chrono>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "nlx/bridge/command_dispatcher.h"
#include "nlx/wire/argument_block.h"
#include "nlx/wire/command_request.h"
#include "stub_form.h"
#include "window_driver.h"

namespace nlx::application {
namespace {

using Arguments = std::vector<std::u16string>;

// A stub form with a plain top-level window, recording the operations the module uses.
class WindowForm : public testing::StubForm {
 public:
  // The window is created without WS_VISIBLE, so tests can change its styles and title without
  // showing it at first. It is real because the module's title, topmost and full-screen methods
  // act on the handle itself.
  WindowForm(uint32_t id, std::u16string formName) : StubForm(id, std::move(formName)) {
    window = CreateWindowExW(0, L"STATIC", L"form", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  }
  ~WindowForm() override { DestroyWindow(window); }

  sdk::WindowHandle getWindow() override { return window; }
  std::u16string getWindowState() override { return state; }
  void hide() override { calls.push_back(u"hide"); }
  void maximize() override { calls.push_back(u"maximize"); }
  void restore() override { calls.push_back(u"restore"); }
  void shake(const std::u16string& count) override { calls.push_back(u"shake " + count); }
  void enableExitHandler() override { calls.push_back(u"exitHandler"); }

  HWND window = nullptr;
  std::u16string state = u"nor";
  std::vector<std::u16string> calls;
};

class RecordingHost : public ApplicationHost {
 public:
  sdk::FormBase* mainForm() override { return main; }
  sdk::FormBase* findForm(uint32_t id) override {
    const auto found = forms.find(id);
    return found == forms.end() ? nullptr : found->second;
  }
  uint32_t formCounter() override { return counter; }
  sdk::InstanceHandle instance() override { return GetModuleHandleW(nullptr); }
  void closeMainForm() override { calls.push_back(u"close"); }
  void requestExit(int32_t code) override { calls.push_back(u"exit " + toText(code)); }
  void setModalResult(const std::u16string& text) override { calls.push_back(u"modal " + text); }
  void minimize(uint32_t formId) override { calls.push_back(u"minimize " + toText(formId)); }
  void restoreAll() override { calls.push_back(u"restoreAll"); }
  void setMinimizeToTray(bool toTray) override { calls.push_back(toTray ? u"tray on" : u"tray off"); }
  std::u16string title() override { return currentTitle; }
  void setTitle(const std::u16string& title) override { currentTitle = title; }
  bool createForm(const std::u16string& name, const std::u16string& style, const std::u16string& source, int32_t x,
                  int32_t y, int32_t width, int32_t height) override {
    calls.push_back(u"create " + name + u" " + style + u" " + source + u" " + toText(x) + u" " + toText(y) + u" " +
                    toText(width) + u" " + toText(height));
    return createSucceeds;
  }
  std::u16string globalVariable(const std::u16string& name) override { return lookUp(globals, name); }
  std::u16string secureVariable(const std::u16string& name) override { return lookUp(secure, name); }

  static std::u16string toText(int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
  }
  // A missing name yields a marker text and not an empty one, which keeps it apart from a variable
  // that is stored empty.
  static std::u16string lookUp(const std::map<std::u16string, std::u16string>& table, const std::u16string& name) {
    const auto found = table.find(name);
    return found == table.end() ? std::u16string(u"nlx_notfound") : found->second;
  }

  sdk::FormBase* main = nullptr;
  std::map<uint32_t, sdk::FormBase*> forms;
  uint32_t counter = 0;
  bool createSucceeds = true;
  std::u16string currentTitle = u"Record title";
  std::map<std::u16string, std::u16string> globals, secure;
  std::vector<std::u16string> calls;
};

class ApplicationModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(module.registerMethods());
    module.setQuitConfirmation([this](const std::u16string& prompt) {
      prompts.push_back(prompt);
      return confirm;
    });
  }
  void withMainForm() {
    host.main = &mainForm;
    host.forms[0] = &mainForm;
    host.counter = 1;
  }
  std::u16string call(const std::u16string& method, const Arguments& args = {}, sdk::FormBase* caller = nullptr) {
    const auto found = module.methods.find(method);
    if (found == module.methods.end()) return u"<missing>";
    return found->second->invoke(caller != nullptr ? caller : &mainForm, args);
  }
  LONG exStyle() const { return GetWindowLongW(mainForm.window, GWL_EXSTYLE); }

  RecordingHost host;
  ApplicationModule module{&host};
  WindowForm mainForm{0, u"main"};
  std::vector<std::u16string> prompts;
  bool confirm = true;
};

TEST_F(ApplicationModuleTest, RegistersAllMethodsUnderItsName) {
  EXPECT_EQ(module.name, u"nlx.Application");
  EXPECT_EQ(module.version, u"1.0.0");
  const char16_t* names[] = {u"bArray",
                             u"createForm",
                             u"deleteForm",
                             u"bringToFront",
                             u"delay",
                             u"doEvents",
                             u"enableExitHandler",
                             u"exit",
                             u"exitWithCode",
                             u"exitWithModalResult",
                             u"getCMDParams",
                             u"getEnvVar",
                             u"getSecureVar",
                             u"maximize",
                             u"minimize",
                             u"minimizeToTray",
                             u"printVar",
                             u"restore",
                             u"say",
                             u"sendToBack",
                             u"setEnvVar",
                             u"shake",
                             u"showTips",
                             u"textAreaEnhance",
                             u"getGlobalVar",
                             u"getfilename",
                             u"getfilenameUnicode",
                             u"getfilenameUnix",
                             u"getisMinimized",
                             u"getpath",
                             u"getpathUnicode",
                             u"getpathUnix",
                             u"gettitle",
                             u"settitle",
                             u"getFormNames",
                             u"switchFullScreen"};
  EXPECT_EQ(module.methods.size(), std::size(names));
  for (const char16_t* name : names) {
    ASSERT_TRUE(module.methods.count(name)) << std::string(name, name + std::char_traits<char16_t>::length(name));
    EXPECT_EQ(module.methods.at(name)->getName(), name);
  }
  // Registering again after a release gives the same table.
  module.releaseMethods();
  EXPECT_TRUE(module.methods.empty());
  ASSERT_TRUE(module.registerMethods());
  EXPECT_EQ(module.methods.size(), std::size(names));
}

TEST_F(ApplicationModuleTest, QuietMethodsAnswerEmpty) {
  withMainForm();
  for (const char16_t* name :
       {u"bArray", u"deleteForm", u"doEvents", u"showTips", u"textAreaEnhance", u"getfilenameUnix", u"getpathUnix"}) {
    EXPECT_EQ(call(name, {u"x", u"y"}), u"");
  }
  EXPECT_TRUE(host.calls.empty());
  EXPECT_TRUE(mainForm.calls.empty());
}

// Five calls are made with a main form and four of them close it. The refused "Really quit?" is
// the one that does not. "Ask" with a capital is not the keyword, so that call quits without a
// prompt, which is why two prompts are recorded.
TEST_F(ApplicationModuleTest, ExitClosesTheMainFormUnlessTheUserCancels) {
  EXPECT_EQ(call(u"exit"), u"");
  EXPECT_TRUE(host.calls.empty()) << "no main form: nothing to close";

  withMainForm();
  call(u"exit");
  call(u"exit", {u"ask"});  // a prompt is needed to ask: quits at once
  EXPECT_TRUE(prompts.empty());
  confirm = false;
  call(u"exit", {u"ask", u"Really quit?"});
  confirm = true;
  call(u"exit", {u"ask", u"Quit now?"});
  call(u"exit", {u"Ask", u"case matters"});
  EXPECT_EQ(prompts, (std::vector<std::u16string>{u"Really quit?", u"Quit now?"}));
  EXPECT_EQ(host.calls, (std::vector<std::u16string>{u"close", u"close", u"close", u"close"}));
}

// Four calls leave three records, as the one without an argument is ignored. Leading blanks and
// trailing text are tolerated, so " -3px" gives -3, and text without a number gives 0.
TEST_F(ApplicationModuleTest, ExitWithCodeStoresTheLeadingNumber) {
  call(u"exitWithCode");
  call(u"exitWithCode", {u"7"});
  call(u"exitWithCode", {u" -3px"});
  call(u"exitWithCode", {u"none"});
  EXPECT_EQ(host.calls, (std::vector<std::u16string>{u"exit 7", u"exit -3", u"exit 0"}));
}

// The form hidden is the one that made the call, not the main form. Without an argument nothing is
// stored and the dialog stays as it is. The result is kept in the module and also passed to the
// host.
TEST_F(ApplicationModuleTest, ExitWithModalResultStoresTheTextAndHidesTheCallingForm) {
  WindowForm dialog{4, u"dialog"};
  call(u"exitWithModalResult", {}, &dialog);
  EXPECT_TRUE(dialog.calls.empty());
  EXPECT_EQ(call(u"exitWithModalResult", {u"ok", u"ignored"}, &dialog), u"");
  EXPECT_EQ(module.modalResult(), u"ok");
  EXPECT_EQ(host.calls, (std::vector<std::u16string>{u"modal ok"}));
  EXPECT_EQ(dialog.calls, (std::vector<std::u16string>{u"hide"}));
  EXPECT_TRUE(mainForm.calls.empty());
}

TEST_F(ApplicationModuleTest, EnvironmentVariablesOfTheProcess) {
  EXPECT_EQ(call(u"setEnvVar", {u"NLX_TEST_PATH", u"C:\\x"}), u"");
  // The answer is a quoted string with its backslashes doubled: the stored C:\x has one backslash
  // and comes back with two. An unset variable gives a bare empty text without quotes.
  EXPECT_EQ(call(u"getEnvVar", {u"NLX_TEST_PATH"}), u"\"C:\\\\x\"");
  call(u"setEnvVar", {u"NLX_TEST_PATH"});  // one argument: unchanged
  EXPECT_EQ(call(u"getEnvVar", {u"NLX_TEST_PATH"}), u"\"C:\\\\x\"");
  EXPECT_EQ(call(u"getEnvVar", {u"NLX_TEST_UNSET_VARIABLE"}), u"");
  EXPECT_EQ(call(u"getEnvVar"), u"");
  // Values at and past the first buffer's size are read whole.
  for (const size_t length : {255u, 256u, 257u, 2048u, 5000u}) {
    const std::u16string longValue(length, u'v');
    call(u"setEnvVar", {u"NLX_TEST_LONG", longValue});
    EXPECT_EQ(call(u"getEnvVar", {u"NLX_TEST_LONG"}), u"\"" + longValue + u"\"") << length;
  }
}

TEST_F(ApplicationModuleTest, CommandLineParametersPastTheProgramPath) {
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
  ASSERT_NE(argv, nullptr);
  // Index 1 can be compared only when the test program itself was started with an argument.
  if (count > 1) {
    EXPECT_EQ(call(u"getCMDParams", {u"1"}), u"\"" + std::u16string(reinterpret_cast<char16_t*>(argv[1])) + u"\"");
  }
  // CommandLineToArgvW returns the array and its strings in one block, so a single LocalFree
  // releases all of it.
  LocalFree(argv);
  // The count includes the program path, so it is the first index past the end. Index 0, the path
  // itself, is refused like the others. The refusal is a quoted empty string, unlike the bare one
  // of getEnvVar.
  const std::u16string beyond = RecordingHost::toText(count);
  for (const std::u16string& index : {std::u16string(u"0"), std::u16string(u"-1"), beyond, std::u16string(u"x")}) {
    EXPECT_EQ(call(u"getCMDParams", {index}), u"\"\"");
  }
  EXPECT_EQ(call(u"getCMDParams"), u"\"\"");
}

TEST_F(ApplicationModuleTest, StoredVariables) {
  host.globals = {{u"greeting", u"\"hi\""}, {u"mixed", u"a\"b"}, {u"empty", u""}};
  host.secure = {{u"key", u"s3cret"}};
  // Quotes become @q@ when the value both starts and ends with one. The single quote inside a"b is
  // passed through unchanged.
  EXPECT_EQ(call(u"getGlobalVar", {u"greeting"}), u"\"@q@hi@q@\"");
  EXPECT_EQ(call(u"getGlobalVar", {u"mixed"}), u"\"a\"b\"");
  EXPECT_EQ(call(u"getGlobalVar", {u"empty"}), u"\"\"");
  EXPECT_EQ(call(u"getGlobalVar", {u"absent"}), u"\"nlx_notfound\"");
  EXPECT_EQ(call(u"getGlobalVar"), u"\"nlx_notfound\"");
  EXPECT_EQ(call(u"getSecureVar", {u"key"}), u"\"s3cret\"");
  EXPECT_EQ(call(u"getSecureVar", {u"greeting"}), u"\"nlx_notfound\"") << "globals are not secure variables";
  EXPECT_EQ(call(u"getSecureVar"), u"\"nlx_notfound\"");
}

TEST_F(ApplicationModuleTest, ExecutablePathAndFileName) {
  wchar_t buffer[1024];
  const DWORD length = GetModuleFileNameW(nullptr, buffer, 1024);
  const std::u16string path(reinterpret_cast<char16_t*>(buffer), length);
  // The path is answered raw, with neither quotes nor doubled backslashes, unlike the variables.
  EXPECT_EQ(call(u"getpath"), path);
  EXPECT_EQ(call(u"getpathUnicode"), path);
  const std::u16string name = call(u"getfilename");
  EXPECT_EQ(name, path.substr(path.rfind(u'\\') + 1));
  EXPECT_EQ(call(u"getfilenameUnicode"), name);
  // Ties the test to the name of its own executable; renaming the build target means changing this
  // line.
  EXPECT_EQ(name, u"modules_wine_test.exe");
}

TEST_F(ApplicationModuleTest, TitleGoesToTheApplicationAndTheMainWindow) {
  // With no main form the title still reaches the host, and there is no window to update.
  call(u"settitle", {u"Without main"});
  EXPECT_EQ(host.currentTitle, u"Without main");
  withMainForm();
  call(u"settitle", {u"Nouveau titre \u00e9"});
  EXPECT_EQ(host.currentTitle, u"Nouveau titre \u00e9");
  wchar_t text[64] = {};
  GetWindowTextW(mainForm.window, text, 64);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(text)), u"Nouveau titre \u00e9");
  // A missing argument leaves the title alone, whereas an empty one is a real title, as the next
  // test shows.
  call(u"settitle");
  EXPECT_EQ(host.currentTitle, u"Nouveau titre \u00e9");
}

// The title property reads through "gettitle": the record's title first, then the one
// set, quoted the way the script library reads a string.
TEST_F(ApplicationModuleTest, TitleReadsBackWhatWasSet) {
  EXPECT_EQ(call(u"gettitle"), u"\"Record title\"");
  // This title starts with a quote but ends with a letter, so its quotes stay. The one set after
  // it is quoted at both ends and gets @q@ at each.
  call(u"settitle", {u"\"Quoted\" show"});
  EXPECT_EQ(call(u"gettitle", {u"ignored"}), u"\"\"Quoted\" show\"");
  call(u"settitle", {u"\"All quoted\""});
  EXPECT_EQ(call(u"gettitle"), u"\"@q@All quoted@q@\"");
  call(u"settitle", {u""});
  EXPECT_EQ(call(u"gettitle"), u"\"\"");
}

TEST_F(ApplicationModuleTest, FrontAndBackToggleTopMostOnly) {
  // exStyle reads the window directly, so it can show that the window was left untouched while the
  // host has no main form.
  call(u"bringToFront");  // no main form: nothing
  EXPECT_FALSE(exStyle() & WS_EX_TOPMOST);
  withMainForm();
  call(u"bringToFront");
  EXPECT_TRUE(exStyle() & WS_EX_TOPMOST);
  call(u"sendToBack");
  EXPECT_FALSE(exStyle() & WS_EX_TOPMOST);
}

TEST_F(ApplicationModuleTest, FullScreenKeepsTheFirstSavedStyle) {
  withMainForm();
  // Taken from the window after creation and not from the creation flags, because the system adds
  // styles of its own.
  const LONG original = GetWindowLongW(mainForm.window, GWL_STYLE);
  call(u"switchFullScreen", {u"false"});  // not in full screen: nothing
  EXPECT_TRUE(mainForm.calls.empty());

  call(u"switchFullScreen", {u"true"});
  EXPECT_TRUE(module.fullScreen());
  // The system keeps WS_CLIPSIBLINGS on every top-level window.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(mainForm.window, GWL_STYLE)) & ~(WS_MAXIMIZE | WS_CLIPSIBLINGS),
            static_cast<DWORD>(WS_POPUP | WS_VISIBLE));
  EXPECT_TRUE(exStyle() & WS_EX_TOPMOST);
  // Saving again here would store the borderless full-screen style, and leaving would then restore
  // that instead of the original. "yes" is neither of the two words and changes nothing, so a
  // single maximize is recorded.
  call(u"switchFullScreen", {u"true"});  // already there: the saved style stays the first one
  call(u"switchFullScreen", {u"yes"});
  EXPECT_EQ(mainForm.calls, (std::vector<std::u16string>{u"maximize"}));

  call(u"switchFullScreen", {u"false"});
  EXPECT_FALSE(module.fullScreen());
  EXPECT_EQ(GetWindowLongW(mainForm.window, GWL_STYLE), original);
  EXPECT_FALSE(exStyle() & WS_EX_TOPMOST);
  EXPECT_EQ(mainForm.calls, (std::vector<std::u16string>{u"maximize", u"restore"}));
}

TEST_F(ApplicationModuleTest, FormNamesInIdOrder) {
  EXPECT_EQ(call(u"getFormNames"), u"[]");
  withMainForm();
  EXPECT_EQ(call(u"getFormNames"), u"[\"main\"]");
  testing::StubForm tools{2, u"tools"}, quoted{5, u"\"q\""};
  host.forms[5] = &quoted;
  host.forms[2] = &tools;  // id 1 was used up by a failed creation
  // Six covers ids 0 to 5. Ids 1, 3 and 4 have no form, so findForm answers null and the list must
  // skip them. The name "q" with its quotes becomes @q@, q, @q@.
  host.counter = 6;
  EXPECT_EQ(call(u"getFormNames"), u"[\"main\",\"tools\",\"@q@q@q@\"]");
}

TEST_F(ApplicationModuleTest, IsMinimizedReadsTheMainFormsState) {
  EXPECT_EQ(call(u"getisMinimized"), u"");
  withMainForm();
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"min", u"true"}, {u"max", u"false"}, {u"nor", u"false"}};
  for (const auto& [state, answer] : cases) {
    mainForm.state = state;
    EXPECT_EQ(call(u"getisMinimized"), answer);
  }
}

TEST_F(ApplicationModuleTest, CreateFormNeedsSevenArguments) {
  // Six arguments are one short, so the answer is false and the host is not asked.
  EXPECT_EQ(call(u"createForm", {u"tools", u"tool", u"tools.swf", u"1", u"2", u"300"}), u"false");
  EXPECT_TRUE(host.calls.empty());
  // Numbers are read from the front of the text: "300px" gives 300 and "wide" gives 0, while the
  // negative position is kept.
  EXPECT_EQ(call(u"createForm", {u"tools", u"tool", u"tools.swf", u"10", u"-20", u"300px", u"wide"}), u"true");
  host.createSucceeds = false;
  EXPECT_EQ(call(u"createForm", {u"tools", u"dialog", u"b.swf", u"0", u"0", u"1", u"1"}), u"false");
  EXPECT_EQ(host.calls, (std::vector<std::u16string>{u"create tools tool tools.swf 10 -20 300 0",
                                                     u"create tools dialog b.swf 0 0 1 1"}));
}

// The calls take different routes. Minimize and restore go through the host, with the caller's id
// or for all forms; maximize and the exit handler go straight to the calling form; shake goes to
// the main form although another form asked. Just the exact word "true" turns the tray on, so
// "TRUE" turns it off, and a call without an argument changes nothing.
TEST_F(ApplicationModuleTest, WindowStateMethodsReachTheirForms) {
  WindowForm other{3, u"other"};
  call(u"minimize", {}, &other);
  call(u"maximize", {}, &other);
  call(u"restore", {}, &other);
  call(u"enableExitHandler", {}, &other);
  call(u"minimizeToTray", {u"true"});
  call(u"minimizeToTray", {u"TRUE"});
  call(u"minimizeToTray");
  call(u"shake", {u"4"}, &other);  // no main form: nothing
  withMainForm();
  call(u"shake", {u"4"}, &other);
  call(u"shake", {}, &other);
  EXPECT_EQ(host.calls, (std::vector<std::u16string>{u"minimize 3", u"restoreAll", u"tray on", u"tray off"}));
  EXPECT_EQ(other.calls, (std::vector<std::u16string>{u"maximize", u"exitHandler"}));
  EXPECT_EQ(mainForm.calls, (std::vector<std::u16string>{u"shake 4"}));
}

TEST_F(ApplicationModuleTest, DelaySleepsAndNegativeCountsDoNotHang) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  // Passed on to Sleep as an unsigned number, -1 would be INFINITE and the call would not return.
  call(u"delay", {u"-1"});
  call(u"delay", {u"soon"});
  call(u"delay");
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
  start = Clock::now();
  call(u"delay", {u"60"});
  // Sleep works in timer ticks and may end slightly early, so the limit is 20 ms below the 60
  // asked for.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(40));
}

TEST_F(ApplicationModuleTest, SpeechAndPrintingWithoutDevicesAreSilent) {
  // The test prefix has no printer; a voice may or may not exist. Both answer empty.
  EXPECT_EQ(call(u"say", {u"hello"}), u"");
  EXPECT_EQ(call(u"say"), u"");
  EXPECT_EQ(call(u"printVar", {u"a\rb\r\rc", u"false"}), u"");
  EXPECT_EQ(call(u"printVar", {u"only text"}), u"");
}

// The confirmation is a real OK/Cancel box captioned "Information"; Cancel keeps the
// application running, OK quits.
TEST(ApplicationModuleQuitBox, CancelKeepsRunningAndOkQuits) {
  RecordingHost host;
  WindowForm mainForm{0, u"main"};
  host.main = &mainForm;
  ApplicationModule module{&host};
  ASSERT_TRUE(module.registerMethods());
  sdk::PluginMethod* exitMethod = module.methods.at(u"exit");

  for (const int button : {IDCANCEL, IDOK}) {
    std::wstring shownText;
    std::vector<int> buttons;
    std::thread user([&] {
      HWND box = nlx::testing::waitForDialog(L"Information", button);
      if (box == nullptr) return nlx::testing::closeAllDialogs();
      for (const auto& control : nlx::testing::childControls(box)) {
        if (control.className == L"static" && !control.text.empty()) shownText = control.text;
        if (control.className == L"button") buttons.push_back(control.id);
      }
      nlx::testing::pressButton(box, button);
    });
    exitMethod->invoke(&mainForm, {u"ask", u"Leave the show?"});
    user.join();
    EXPECT_EQ(shownText, L"Leave the show?");
    EXPECT_EQ(buttons, (std::vector<int>{IDOK, IDCANCEL}));
  }
  EXPECT_EQ(host.calls, (std::vector<std::u16string>{u"close"}));
}

TEST(ApplicationModuleWithoutHost, AnswersTheDefaults) {
  ApplicationModule module;
  ASSERT_TRUE(module.registerMethods());
  testing::StubForm form;
  const auto call = [&](const char16_t* name, const Arguments& args) {
    return std::u16string(module.methods.at(name)->invoke(&form, args));
  };
  // All seven arguments are given, so the false comes from the absent host and not from the
  // argument count.
  EXPECT_EQ(call(u"createForm", {u"a", u"b", u"c", u"1", u"2", u"3", u"4"}), u"false");
  EXPECT_EQ(call(u"getGlobalVar", {u"x"}), u"\"nlx_notfound\"");
  EXPECT_EQ(call(u"getFormNames", {}), u"[]");
  EXPECT_EQ(call(u"gettitle", {}), u"\"\"");
  EXPECT_EQ(call(u"exit", {}), u"");
}

TEST_F(ApplicationModuleTest, AnswersTravelThroughTheDispatcher) {
  bridge::CommandDispatcher dispatcher;
  dispatcher.registerModule(module.name, &module);
  dispatcher.registerForm(0, &mainForm);
  host.globals = {{u"path", u"C:\\data"}};
  const std::u16string request = wire::buildCommandRequest(
      u"nlx.Application.getGlobalVar", {u"000000", wire::buildArgumentBlock({wire::escapeStringArgument(u"path")})});
  EXPECT_EQ(dispatcher.handleFlashCall(request), u"<string>&quot;C:\\\\data&quot;</string>");
}

}  // namespace
}  // namespace nlx::application
