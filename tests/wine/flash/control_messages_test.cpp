// The control through the kit and its messages: code loading, ExternalInterface round
// trips, variables, functions, frames, labels, level loads and pending FlashVars.
#include <gtest/gtest.h>

#include <fstream>

#include "control_fixture.h"
#include "nlx/flash/served_files.h"
#include "nlx/forms/scale_rules.h"

namespace nlx::flash::test {
namespace {

// Compiles small movie scripts, loads them into a real control and checks the control's state from
// outside. The fixture makes a fresh HostWindow for a test. The host keeps the movie's outgoing
// calls in requests and, while answer is on, replies with text numbered by their count. This movie
// calls "hello" in its first frame, which runs inside load, so flags such as answer must be set
// before load to affect that call, and destroyOnCall or replaceOnCall after it to spare it. Its
// three frames each record themselves in frameSeen and stop.
const char kMovie[] = R"(#movie width=200 height=150 fps=30
var EI = flash.external.ExternalInterface;
var greeting = EI.call("hello", "a<b", 3);
var fromVars = passed;
EI.addCallback("twice", null, function(x) { return x * 2; });
EI.addCallback("ask", null, function() { return EI.call("inner"); });
frameSeen = 1;
stop();
#frame
frameSeen = 2;
stop();
#frame two
frameSeen = 3;
stop();
)";

class ControlTest : public ::testing::Test {
 protected:
  // The control code is loaded once for the suite, before the first SetUp creates a control from
  // it.
  static void SetUpTestSuite() { ASSERT_TRUE(loadControlCode()); }
  void SetUp() override {
    host_ = std::make_unique<HostWindow>(20, 20, 200, 150);
    host_->scale = forms::scaleText(forms::kFlagScaleToWindow | forms::kFlagKeepAspect, false);
    ASSERT_NE(host_->createControl(), nullptr);
  }
  forms::FormMovie& movie() { return host_->movie(); }
  forms::FormControl& control() { return host_->control(); }
  // A fatal assertion here leaves this helper but not the calling test, which carries on with its
  // own checks.
  void load(const std::string& source) {
    std::vector<uint8_t> movie = compileMovie(source);
    ASSERT_FALSE(movie.empty());
    ASSERT_TRUE(host_->load(movie.data(), movie.size()));
  }
  std::unique_ptr<HostWindow> host_;
};

TEST_F(ControlTest, ExternalInterfaceCallReachesTheParentAndGetsItsAnswer) {
  load(kMovie);
  // No messages are pumped first: the request is already recorded when load returns.
  ASSERT_EQ(host_->requests.size(), 1u);
  EXPECT_EQ(host_->requests[0],
            u"<invoke name=\"hello\" returntype=\"xml\"><arguments><string>a&lt;b</string><number>3</number>"
            u"</arguments></invoke>");
  EXPECT_EQ(movie().getMovieVariable(u"greeting"), u"answer:1");
}

TEST_F(ControlTest, UnansweredCallIsUndefinedAndALateAnswerIsRefused) {
  // Set before loading because the movie makes its call during load; the undefined result then
  // reads back as empty text.
  host_->answer = false;
  load(kMovie);
  EXPECT_EQ(movie().getMovieVariable(u"greeting"), u"");
  // SetReturnValue outside a call has nothing to answer.
  EXPECT_LT(control().setReturnValue(u"<string>late</string>"), 0);
}

TEST_F(ControlTest, ControlDestroyedWhileItsMovieWaitsForAnAnswerIsReleasedSafely) {
  load(kMovie);
  host_->destroyOnCall = true;
  // The handle is taken now because the window is destroyed during the call below, after which the
  // host can't be relied on to give it.
  HWND control = host_->controlWindow();
  EXPECT_EQ(host_->callFunction(u"<invoke name=\"ask\" returntype=\"xml\"><arguments></arguments></invoke>"), u"");
  // One request is "hello" from loading, the other "inner" from the ask callback.
  EXPECT_EQ(host_->requests.size(), 2u);
  EXPECT_FALSE(IsWindow(control));
  pump(50);
}

// A command may load another movie into the form whose movie is waiting for the
// command's answer: the waiting script finishes in its own movie, which is released
// afterwards, and the new movie plays on.
TEST_F(ControlTest, MovieReplacedWhileItWaitsForAnAnswerFinishesItsScript) {
  load(kMovie);
  host_->replaceOnCall = compileMovie(R"(#movie width=200 height=150 fps=30
var replacement = "playing";
stop();
)");
  ASSERT_FALSE(host_->replaceOnCall.empty());
  // The old script still receives its own answer, the second after "hello", although its movie has
  // been replaced in the meantime.
  EXPECT_EQ(host_->callFunction(u"<invoke name=\"ask\" returntype=\"xml\"><arguments></arguments></invoke>"),
            u"<string>answer:2</string>");
  pump(100);
  EXPECT_EQ(movie().getMovieVariable(u"replacement"), u"playing");
  // The greeting belonged to the first movie, so empty text shows that its variables are gone. The
  // callback "twice" went with it, hence the undefined result below.
  EXPECT_EQ(movie().getMovieVariable(u"greeting"), u"");
  EXPECT_EQ(host_->callFunction(u"<invoke name=\"twice\" returntype=\"xml\"><arguments><number>2</number>"
                                u"</arguments></invoke>"),
            u"<undefined/>");
}

TEST_F(ControlTest, VariablesFunctionsFramesAndLabelsThroughTheMessages) {
  load(kMovie);
  EXPECT_GE(control().setVariable(u"shared", u"v1"), 0);
  EXPECT_EQ(movie().getMovieVariable(u"shared"), u"v1");
  // The value is written through _root and read back without it, both naming the same variable.
  // The ampersand must survive as plain text, not split the value as it would in FlashVars.
  EXPECT_TRUE(movie().setMovieVariableChecked(u"_root.other", u"x & y"));
  EXPECT_EQ(movie().getMovieVariable(u"other"), u"x & y");
  // A variable that was never set reads as empty text, so this reader can't tell it from one
  // holding an empty string.
  EXPECT_EQ(movie().getMovieVariable(u"neverSet"), u"");

  EXPECT_EQ(host_->callFunction(u"<invoke name=\"twice\" returntype=\"xml\"><arguments><number>21</number>"
                                u"</arguments></invoke>"),
            u"<number>42</number>");
  // A callback that itself calls out: the inner call is answered on the way.
  EXPECT_EQ(host_->callFunction(u"<invoke name=\"ask\" returntype=\"xml\"><arguments></arguments></invoke>"),
            u"<string>answer:2</string>");
  EXPECT_TRUE(
      movie().callFunctionXml(u"<invoke name=\"twice\" returntype=\"xml\"><arguments><number>1</number>"
                              u"</arguments></invoke>"));

  // Frame numbers count from zero here: 1 is the second frame, whose script sets frameSeen to 2.
  // The script has run by the time the call returns, so no pump is needed.
  EXPECT_GE(control().gotoFrame(1), 0);
  EXPECT_EQ(movie().getMovieVariable(u"frameSeen"), u"2");
  EXPECT_GE(control().gotoLabel(u"/", u"two"), 0);
  EXPECT_EQ(movie().getMovieVariable(u"frameSeen"), u"3");
  EXPECT_LT(control().gotoLabel(u"/", u"nowhere"), 0);
}

TEST_F(ControlTest, GetVariableAsksForTheLengthThenCopiesIntoTheBuffer) {
  load(kMovie);
  movie().setMovieVariable(u"word", u"abcdef");
  HWND control = host_->controlWindow();
  // With no buffer and a capacity of 0, the result is the length without the terminator: 6 for
  // "abcdef". Starting at -1 shows that the control really wrote a result.
  TextOutPayload length{L"word", nullptr, 0, -1};
  SendMessageW(control, kMsgGetVariable, 0, reinterpret_cast<LPARAM>(&length));
  EXPECT_EQ(length.result, 6);
  wchar_t small[4] = {L'x', L'x', L'x', L'x'};
  // The capacity counts the terminator, so 4 leaves room for three characters: "abcdef" becomes
  // "abc". A cut text still gives result 0, so a caller must compare lengths to notice it.
  TextOutPayload cut{L"word", small, 4, -1};
  SendMessageW(control, kMsgGetVariable, 0, reinterpret_cast<LPARAM>(&cut));
  EXPECT_EQ(cut.result, 0);
  EXPECT_EQ(std::wstring(small), L"abc");
}

TEST_F(ControlTest, PendingFlashVarsReachTheMovieBeforeItStarts) {
  HostWindow other(30, 30, 200, 150);
  // Set while no control window exists; the text is held until the control is created. It must
  // arrive before the first frame, which copies passed into fromVars once.
  other.movie().setFlashVars(u"passed=early");
  other.movie().setFlashVars(u"");  // an empty text is not applied
  ASSERT_NE(other.createControl(), nullptr);
  std::vector<uint8_t> movie = compileMovie(kMovie);
  other.load(movie.data(), movie.size());
  EXPECT_EQ(other.movie().getMovieVariable(u"fromVars"), u"early");
}

TEST_F(ControlTest, LoadMovieIntoALevelAndMovieFromAServedFile) {
  load(kMovie);
  // The script writes into _level0, so the variable can be read from the main movie while this one
  // sits in level 1.
  std::vector<uint8_t> second = compileMovie("#movie width=100 height=100\n_level0.levelLoaded = 'yes';\nstop();\n");
  {
    // The inner block closes the stream, so the bytes are on disk before the control opens the
    // file.
    std::ofstream out("level1.swf", std::ios::binary);
    out.write(reinterpret_cast<const char*>(second.data()), static_cast<std::streamsize>(second.size()));
  }
  EXPECT_GT(control().registerResourceHandler(nullptr), 0);
  EXPECT_TRUE(movie().loadMovieInLevel(1, std::u16string(kServedFilePrefix) + u"level1.swf"));
  pump(150);  // the loaded level's first frame plays on the next frame tick
  EXPECT_EQ(movie().getMovieVariable(u"levelLoaded"), u"yes");
  EXPECT_FALSE(movie().loadMovieInLevel(2, std::u16string(kServedFilePrefix) + u"missing.swf"));

  // Movie = url replaces level 0.
  EXPECT_GE(control().setMovie(u"level1.swf"), 0);
  EXPECT_EQ(movie().getMovieVariable(u"levelLoaded"), u"yes");
  // frameSeen came from the earlier movie, so its absence proves that level 0 was replaced, not
  // merely added to.
  EXPECT_EQ(movie().getMovieVariable(u"frameSeen"), u"");
  DeleteFileW(L"level1.swf");
}

TEST_F(ControlTest, OperationsWithoutAControlWindowFail) {
  // createControl is never called on this host, so the operations below must report failure
  // instead of reaching a window.
  HostWindow other(30, 30, 200, 150);
  forms::FormMovie& empty = other.movie();
  EXPECT_LT(empty.control().gotoFrame(1), 0);
  EXPECT_LT(empty.control().setVariable(u"a", u"b"), 0);
  EXPECT_FALSE(empty.setMovieVariableChecked(u"a", u"b"));
  EXPECT_EQ(empty.getMovieVariable(u"a"), u"");
  EXPECT_FALSE(empty.loadMovieInLevel(1, u"x.swf"));
  EXPECT_FALSE(empty.callMovieFunction(u"f", u"", u",", true));
  EXPECT_FALSE(empty.setScaleMode(0));
  EXPECT_FALSE(empty.setBaseUrlChecked(u"C:\\"));
}

TEST(ControlCodeTest, BytesThatAreNoControlDoNotLoad) {
  // The bytes begin with the MZ signature of a Windows executable but end long before a full
  // header, so a check of the signature alone would not reject them.
  const uint8_t junk[] = {'M', 'Z', 0, 1, 2, 3};
  EXPECT_EQ(loadCodeFromMemory(junk, sizeof junk), nullptr);
  EXPECT_EQ(loadCodeFromMemory(nullptr, 0), nullptr);
}

}  // namespace
}  // namespace nlx::flash::test
