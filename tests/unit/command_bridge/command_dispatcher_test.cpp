// The portable command bridge: handshake answers, dispatch to module methods with the
// decoded arguments and the calling form, the error paths, and the registries.
#include "nlx/bridge/command_dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "nlx/wire/command_request.h"
#include "nlx/wire/result_encoding.h"
#include "recording_module.h"
#include "stub_form.h"

namespace nlx {
namespace {

using testing::RecordingModule;
using testing::StubForm;
using Arguments = std::vector<std::u16string>;

struct ShownError {
  std::u16string text;
  std::u16string caption;
};

class CommandDispatcherTest : public ::testing::Test {
 protected:
  CommandDispatcherTest() {
    bridge.setErrorBox([this](const std::u16string& text, const std::u16string& caption) {
      errors.push_back({text, caption});
    });
    bridge.setTraceSink([this](const std::u16string& line) { trace.push_back(line); });
    bridge.registerForm(0, &mainForm);
    bridge.registerForm(1, &noteForm);
    noteForm.transparent = true;
    module.add(u"echo", [this](sdk::FormBase& form, const Arguments& arguments) {
      callers.push_back(form.getId());
      received = arguments;
      return reply;
    });
    bridge.registerModule(module.name, &module);
  }

  bridge::CommandDispatcher bridge;
  StubForm mainForm{0, u"Main"};
  StubForm noteForm{1, u"Note"};
  RecordingModule module{u"nlx.Test"};
  std::vector<ShownError> errors;
  std::vector<std::u16string> trace;
  std::vector<uint32_t> callers;
  Arguments received;
  std::u16string reply = u"\"ok\"";
};

TEST_F(CommandDispatcherTest, ProbeCounterAnswersSixDigitsInOrderWhateverTheForm) {
  EXPECT_EQ(bridge.dispatchCommand(u"nlx.hasEI", u"000001", u""), u"<string>000000</string>");
  EXPECT_EQ(bridge.dispatchCommand(u"nlx.hasEI", u"000000", u""), u"<string>000001</string>");
  EXPECT_EQ(bridge.dispatchCommand(u"nlx.hasEI", u"", u""), u"<string>000002</string>");
}

TEST_F(CommandDispatcherTest, HandshakeAnswers) {
  bridge.setApiDescriber([] { return std::u16string(u"Extensions<{!!f!!}><{!f!!}>"); });
  EXPECT_EQ(bridge.dispatchCommand(u"nlx.initppsv", u"000000", u""), u"<string>invalid</string>");
  EXPECT_EQ(bridge.dispatchCommand(u"nlx.initialise", u"000000", u""),
            wire::encodeResult(u"Extensions<{!!f!!}><{!f!!}>"));
  EXPECT_EQ(bridge.dispatchCommand(u"nlx.initforms", u"000001", u""),
            wire::encodeResult(u"Main<{!f!}>standard<{!f!!}>Note<{!f!}>transparent<{!f!}>thisForm<{!f!!}>"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(CommandDispatcherTest, WithoutAnApiDescriberTheDescriptionIsEmpty) {
  EXPECT_EQ(bridge.dispatchCommand(u"nlx.initialise", u"000000", u""), u"<string></string>");
}

TEST_F(CommandDispatcherTest, ScriptVersionThreeAnnouncementMarksOnlyARegisteredForm) {
  EXPECT_EQ(bridge.dispatchCommand(u"nlx.flash9ready", u"000007", u""), u"<string></string>");
  EXPECT_FALSE(mainForm.scriptVersion3);
  EXPECT_FALSE(noteForm.scriptVersion3);
  EXPECT_EQ(bridge.dispatchCommand(u"nlx.flash9ready", u"000001", u""), u"<string></string>");
  EXPECT_TRUE(noteForm.scriptVersion3);
  EXPECT_FALSE(mainForm.scriptVersion3);
}

TEST_F(CommandDispatcherTest, RequestReachesTheMethodWithDecodedArgumentsAndTheCallingForm) {
  reply = u"\"C:\\x\"";
  const std::u16string answer = bridge.handleFlashCall(
      u"<invoke name=\"nlx.Test.echo\" returntype=\"xml\"><arguments><string>000001</string>"
      u"<string>&lt;{fern}&gt;&quot;a@co@b&quot;,&quot;5&quot;</string></arguments></invoke>");
  EXPECT_EQ(answer, u"<string>&quot;C:\\\\x&quot;</string>");
  EXPECT_EQ(callers, std::vector<uint32_t>{1});
  EXPECT_EQ(received, (Arguments{u"a,b", u"5"}));
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0], u"nlx.Test.echo - &lt;{fern}&gt;&quot;a@co@b&quot;,&quot;5&quot;\n");
}

TEST_F(CommandDispatcherTest, RequestsBuiltAsTheControlBuildsThemRoundTrip) {
  reply = u"\"say \"hi\"\"";
  const std::u16string request = wire::buildCommandRequest(u"nlx.Test.echo", {u"000000", u"<{fern}>\"x & y\",\"\""});
  EXPECT_EQ(bridge.handleFlashCall(request), u"<string>&quot;say @q@hi@q@&quot;</string>");
  EXPECT_EQ(callers, std::vector<uint32_t>{0});
  // The control's &amp; is not decoded: an ampersand the library did not escape stays so.
  EXPECT_EQ(received, (Arguments{u"x &amp; y", u""}));
}

// Every way a module command can fail answers empty; only unknown modules and methods
// say so, with the fixed texts.
TEST_F(CommandDispatcherTest, FailedModuleCommandsAnswerEmpty) {
  bridge.registerModule(u"nlx.Hollow", nullptr);
  struct Case {
    std::u16string name;
    std::u16string formId;
    std::u16string shownText;  // empty: no message
  };
  const Case cases[] = {
      {u"nlx.Missing.call", u"000000", u"Error: couldn't locate runtime module: nlx.Missing"},
      {u"nlx.Test.absent", u"000000", u"Error: couldn't locate method 'absent' in runtime module: nlx.Test"},
      {u"nodot", u"000000", u""},
      {u"nlx.Hollow.call", u"000000", u""},
      {u"nlx.Test.echo", u"000009", u""},  // form not registered: the method does not run
      {u".echo", u"000000", u"Error: couldn't locate runtime module: "},
  };
  for (const Case& c : cases) {
    errors.clear();
    EXPECT_EQ(bridge.dispatchCommand(c.name, c.formId, u"<{fern}>\"a\""), u"<string></string>")
        << std::string(c.name.begin(), c.name.end());
    if (c.shownText.empty()) {
      EXPECT_TRUE(errors.empty());
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0].text, c.shownText);
      EXPECT_EQ(errors[0].caption, u"RUNTIME ERROR");
    }
  }
  EXPECT_TRUE(callers.empty());
}

// Arguments of one command never reach the next, whether the next has fewer, none, or
// no marker at all.
TEST_F(CommandDispatcherTest, EachCommandGetsOnlyItsOwnArguments) {
  const struct {
    std::u16string block;
    Arguments arguments;
  } cases[] = {
      {u"&lt;{fern}&gt;&quot;a fairly long first argument&quot;,&quot;b&quot;,&quot;c&quot;",
       {u"a fairly long first argument", u"b", u"c"}},
      {u"&lt;{fern}&gt;&quot;x&quot;", {u"x"}},
      {u"", {}},
      {u"&lt;{fern}&gt;&quot;&quot;,&quot;y@co@z&quot;", {u"", u"y,z"}},
  };
  for (const auto& c : cases) {
    bridge.dispatchCommand(u"nlx.Test.echo", u"000000", c.block);
    EXPECT_EQ(received, c.arguments);
  }
}

// A method may run another command before it returns (a message box lets the movie call
// again): the outer method's arguments and answer are untouched by the inner command.
TEST_F(CommandDispatcherTest, CommandRunWhileAnotherRunsKeepsBothArgumentLists) {
  Arguments outerBefore, outerAfter;
  std::u16string innerAnswer;
  module.add(u"outer", [&](sdk::FormBase&, const Arguments& arguments) {
    outerBefore = arguments;
    innerAnswer = bridge.dispatchCommand(u"nlx.Test.echo", u"000001", u"&lt;{fern}&gt;&quot;inner text&quot;");
    outerAfter = arguments;
    return std::u16string(u"\"outer answer\"");
  });
  reply = u"\"inner answer\"";
  const std::u16string answer =
      bridge.dispatchCommand(u"nlx.Test.outer", u"000000", u"&lt;{fern}&gt;&quot;outer one&quot;,&quot;two&quot;");
  EXPECT_EQ(answer, u"<string>&quot;outer answer&quot;</string>");
  EXPECT_EQ(innerAnswer, u"<string>&quot;inner answer&quot;</string>");
  EXPECT_EQ(received, Arguments{u"inner text"});
  EXPECT_EQ(outerBefore, (Arguments{u"outer one", u"two"}));
  EXPECT_EQ(outerAfter, outerBefore);
}

// Commands of forms on other threads run at the same time as the window thread's. (A
// method keeps its answer until its next call, so each thread calls a method of its own.)
TEST_F(CommandDispatcherTest, CommandsOnTwoThreadsAtOnceKeepTheirArguments) {
  const auto quoteFirst = [](sdk::FormBase&, const Arguments& arguments) {
    return arguments.empty() ? std::u16string() : u"\"" + arguments[0] + u"\"";
  };
  module.add(u"mine", quoteFirst);
  module.add(u"theirs", quoteFirst);
  bridge.setTraceSink(nullptr);  // the fixture's recorder is for one thread
  std::atomic<int> wrong{0};
  const auto run = [&](const std::u16string& method, const std::u16string& text) {
    const std::u16string block = u"&lt;{fern}&gt;&quot;" + text + u"&quot;";
    const std::u16string expected = u"<string>&quot;" + text + u"&quot;</string>";
    for (int i = 0; i < 2000; ++i) {
      if (bridge.dispatchCommand(u"nlx.Test." + method, u"000000", block) != expected) ++wrong;
    }
  };
  std::thread other(run, u"theirs", u"from the other thread: a longer text");
  run(u"mine", u"from this thread");
  other.join();
  EXPECT_EQ(wrong.load(), 0);
}

// The trace line is built only while something receives it.
TEST_F(CommandDispatcherTest, TraceLinesOnlyWhileWanted) {
  bool wanted = false;
  bridge.setTraceSink([this](const std::u16string& line) { trace.push_back(line); }, [&wanted] { return wanted; });
  bridge.dispatchCommand(u"nlx.Test.echo", u"000000", u"<{fern}>\"a\"");
  EXPECT_TRUE(trace.empty());
  wanted = true;
  bridge.dispatchCommand(u"nlx.Test.echo", u"000000", u"<{fern}>\"b\"");
  EXPECT_EQ(trace, std::vector<std::u16string>{u"nlx.Test.echo - <{fern}>\"b\"\n"});
  EXPECT_EQ(callers.size(), 2u);
}

// A method that writes into its kept answer starts from an empty one at every call.
TEST_F(CommandDispatcherTest, WritingMethodsAnswerOnlyTheirLatestText) {
  module.addMethod(new sdk::FunctionMethod(
      u"count", sdk::FunctionMethod::Writer([](sdk::FormBase&, const Arguments& arguments, std::u16string& result) {
        for (const auto& argument : arguments) result.append(argument);
      })));
  EXPECT_EQ(bridge.dispatchCommand(u"nlx.Test.count", u"0", u"<{fern}>\"a long first answer\""),
            u"<string>&quot;a long first answer&quot;</string>");
  EXPECT_EQ(bridge.dispatchCommand(u"nlx.Test.count", u"0", u"<{fern}>\"b\""), u"<string>&quot;b&quot;</string>");
  EXPECT_EQ(bridge.dispatchCommand(u"nlx.Test.count", u"0", u""), u"<string></string>");
  // Without a form the method answers empty without being run.
  EXPECT_EQ(module.methods.at(u"count")->invoke(nullptr, {u"x"}), std::u16string());
}

TEST_F(CommandDispatcherTest, MethodAnswersNothingOrANullPointer) {
  class SilentMethod : public sdk::PluginMethod {
   public:
    const char16_t* invoke(sdk::FormBase*, const Arguments&) override { return nullptr; }
    std::u16string getName() const override { return u"silent"; }
  };
  class UnwrittenMethod : public sdk::PluginMethod {
   public:
    const char16_t* invoke(sdk::FormBase*, const Arguments&) override { return result.c_str(); }
    std::u16string getName() const override { return u"unwritten"; }
  };
  module.addMethod(new SilentMethod);
  module.addMethod(new UnwrittenMethod);
  EXPECT_EQ(bridge.dispatchCommand(u"nlx.Test.silent", u"0", u""), u"<string></string>");
  EXPECT_EQ(bridge.dispatchCommand(u"nlx.Test.unwritten", u"0", u""), u"<string></string>");
}

TEST_F(CommandDispatcherTest, FormIdTextIsReadByItsLeadingNumber) {
  for (const char16_t* id : {u"000001", u" +1", u"1abc", u"01"}) {
    callers.clear();
    bridge.dispatchCommand(u"nlx.Test.echo", id, u"");
    EXPECT_EQ(callers, std::vector<uint32_t>{1});
  }
  for (const char16_t* id : {u"abc", u"", u"-0"}) {
    callers.clear();
    bridge.dispatchCommand(u"nlx.Test.echo", id, u"");
    EXPECT_EQ(callers, std::vector<uint32_t>{0});
  }
}

TEST_F(CommandDispatcherTest, FirstRegistrationOfANameOrIdStays) {
  RecordingModule impostor{u"nlx.Test"};
  bridge.registerModule(u"nlx.Test", &impostor);
  EXPECT_EQ(bridge.findModule(u"nlx.Test"), &module);
  EXPECT_FALSE(bridge.unregisterModule(u"nlx.Test", &impostor));  // not the registered one
  EXPECT_TRUE(bridge.hasModule(u"nlx.Test"));
  EXPECT_TRUE(bridge.unregisterModule(u"nlx.Test", &module));
  EXPECT_FALSE(bridge.hasModule(u"nlx.Test"));

  StubForm other{5, u"Main"};
  bridge.registerForm(1, &other);
  EXPECT_EQ(bridge.findForm(1), &noteForm);
  bridge.registerForm(5, &other);
  EXPECT_EQ(bridge.findFormByName(u"Main"), &mainForm);  // first in id order
  EXPECT_EQ(bridge.findFormByName(u"main"), nullptr);
  EXPECT_TRUE(bridge.unregisterForm(0));
  EXPECT_FALSE(bridge.unregisterForm(0));
  EXPECT_EQ(bridge.findFormByName(u"Main"), &other);
  EXPECT_EQ(bridge.formIds(), (std::vector<uint32_t>{1, 5}));
}

// A directory the owner of the forms hands over: every lookup and every command's form
// comes from it, the own table is not asked, and handing back null restores it.
TEST_F(CommandDispatcherTest, AHandedOverFormDirectoryAnswersEveryLookup) {
  class Directory : public bridge::FormDirectory {
   public:
    sdk::FormBase* findForm(uint32_t id) const override {
      for (const auto& [formId, form] : forms)
        if (formId == id) return form;
      return nullptr;
    }
    std::vector<std::pair<uint32_t, sdk::FormBase*>> reachableForms() const override { return forms; }
    std::vector<std::pair<uint32_t, sdk::FormBase*>> forms;
  } directory;
  StubForm owned{7, u"Owned"};
  directory.forms = {{2, &noteForm}, {7, &owned}};
  bridge.useFormDirectory(&directory);

  EXPECT_EQ(bridge.findForm(0), nullptr);  // only in the own table
  EXPECT_EQ(bridge.findForm(7), &owned);
  EXPECT_EQ(bridge.findFormByName(u"Owned"), &owned);
  EXPECT_EQ(bridge.formIds(), (std::vector<uint32_t>{2, 7}));
  EXPECT_EQ(bridge.describeForms(7), u"Note<{!f!}>transparent<{!f!!}>Owned<{!f!}>standard<{!f!}>thisForm<{!f!!}>");
  EXPECT_EQ(bridge.dispatchCommand(u"nlx.Test.echo", u"000007", u""), u"<string>&quot;ok&quot;</string>");
  EXPECT_EQ(bridge.dispatchCommand(u"nlx.Test.echo", u"000000", u""), u"<string></string>");
  EXPECT_EQ(callers, std::vector<uint32_t>{7});

  bridge.useFormDirectory(nullptr);
  EXPECT_EQ(bridge.findForm(0), &mainForm);
  EXPECT_EQ(bridge.findForm(7), nullptr);
}

// A form id is never negative: "-1" reaches no form, not the one with the highest id.
TEST_F(CommandDispatcherTest, ANegativeFormIdReachesNoForm) {
  StubForm last{UINT32_MAX - 1, u"Last"};
  bridge.registerForm(UINT32_MAX - 1, &last);
  for (const char16_t* id : {u"-1", u"-2", u"-2147483648"}) {
    SCOPED_TRACE(std::string(id, id + std::char_traits<char16_t>::length(id)));
    EXPECT_EQ(bridge.dispatchCommand(u"nlx.Test.echo", id, u""), u"<string></string>");
  }
  EXPECT_TRUE(callers.empty());
}

TEST_F(CommandDispatcherTest, PollingWaitsForTheReadyFlagAndFollowsRegistryOrder) {
  std::vector<std::u16string> order;
  class OrderModule : public RecordingModule {
   public:
    OrderModule(std::u16string name, std::vector<std::u16string>* order)
        : RecordingModule(std::move(name)), order_(order) {}
    void poll() override { order_->push_back(name); }

   private:
    std::vector<std::u16string>* order_;
  };
  bridge::CommandDispatcher plain;
  OrderModule b{u"nlx.b", &order}, a{u"nlx.a", &order}, upper{u"nlx.Z", &order};
  plain.registerModule(b.name, &b);
  plain.registerModule(a.name, &a);
  plain.registerModule(upper.name, &upper);
  plain.registerModule(u"nlx.empty", nullptr);
  plain.pollModules();
  EXPECT_TRUE(order.empty());
  plain.setReady(true);
  plain.pollModules();
  // Code-unit order: upper case before lower case.
  EXPECT_EQ(order, (std::vector<std::u16string>{u"nlx.Z", u"nlx.a", u"nlx.b"}));
}

// Other threads look forms up while the window thread registers and removes them.
TEST_F(CommandDispatcherTest, FormLookupsFromAnotherThreadWhileFormsComeAndGo) {
  std::atomic<bool> done{false};
  std::atomic<bool> started{false};
  std::atomic<int> seen{0};
  std::thread reader([&] {
    while (!done.load()) {
      for (int32_t id = 0; id < 8; ++id) {
        if (bridge.findForm(id) != nullptr) ++seen;
      }
      bridge.findFormByName(u"Note");
      started = true;
    }
  });
  // On a loaded machine the reader may start late: let it make one pass first, so the
  // registrations below really overlap with lookups.
  while (!started.load()) std::this_thread::yield();
  StubForm forms[6];
  for (int round = 0; round < 2000; ++round) {
    for (int32_t i = 0; i < 6; ++i) bridge.registerForm(2 + i, &forms[i]);
    for (int32_t i = 0; i < 6; ++i) bridge.unregisterForm(2 + i);
  }
  done = true;
  reader.join();
  EXPECT_GT(seen.load(), 0);
  EXPECT_EQ(bridge.formIds(), (std::vector<uint32_t>{0, 1}));
}

}  // namespace
}  // namespace nlx
