// The control through the kit and its messages: code loading, ExternalInterface round
// trips, variables, functions, frames, labels, level loads and pending FlashVars.
#include <gtest/gtest.h>

#include <fstream>

#include "control_fixture.h"
#include "nlx/flash/scale_rules.h"
#include "nlx/flash/served_files.h"
#include "nlx/record/form_definition.h"

namespace nlx::flash::test {
namespace {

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
  static void SetUpTestSuite() { ASSERT_TRUE(loadControlCode()); }
  void SetUp() override {
    host_ = std::make_unique<HostWindow>(20, 20, 200, 150);
    host_->host().setFormFlags(kFlagScaleToWindow | kFlagKeepAspect);
    ASSERT_NE(host_->host().createControlWindow(host_->window(), false, 0, 0, 0, 0), nullptr);
  }
  FlashHost& flash() { return host_->host(); }
  void load(const std::string& source) {
    std::vector<uint8_t> movie = compileMovie(source);
    ASSERT_FALSE(movie.empty());
    ASSERT_TRUE(flash().loadMovieFromMemory(movie.data(), movie.size()));
  }
  std::unique_ptr<HostWindow> host_;
};

TEST_F(ControlTest, ExternalInterfaceCallReachesTheParentAndGetsItsAnswer) {
  load(kMovie);
  ASSERT_EQ(host_->requests.size(), 1u);
  EXPECT_EQ(host_->requests[0],
            u"<invoke name=\"hello\" returntype=\"xml\"><arguments><string>a&lt;b</string><number>3</number>"
            u"</arguments></invoke>");
  EXPECT_EQ(flash().getMovieVariable(u"greeting"), u"answer:1");
}

TEST_F(ControlTest, UnansweredCallIsUndefinedAndALateAnswerIsRefused) {
  host_->answer = false;
  load(kMovie);
  EXPECT_EQ(flash().getMovieVariable(u"greeting"), u"");
  // SetReturnValue outside a call has nothing to answer.
  EXPECT_FALSE(flash().setReturnValue(u"<string>late</string>"));
}

TEST_F(ControlTest, ControlDestroyedWhileItsMovieWaitsForAnAnswerIsReleasedSafely) {
  load(kMovie);
  host_->destroyOnCall = true;
  HWND control = flash().controlWindow();
  EXPECT_EQ(flash().callFunction(u"<invoke name=\"ask\" returntype=\"xml\"><arguments></arguments></invoke>"), u"");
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
  EXPECT_EQ(flash().callFunction(u"<invoke name=\"ask\" returntype=\"xml\"><arguments></arguments></invoke>"),
            u"<string>answer:2</string>");
  pump(100);
  EXPECT_EQ(flash().getMovieVariable(u"replacement"), u"playing");
  EXPECT_EQ(flash().getMovieVariable(u"greeting"), u"");
  EXPECT_EQ(flash().callFunction(u"<invoke name=\"twice\" returntype=\"xml\"><arguments><number>2</number>"
                                 u"</arguments></invoke>"),
            u"<undefined/>");
}

TEST_F(ControlTest, VariablesFunctionsFramesAndLabelsThroughTheMessages) {
  load(kMovie);
  EXPECT_GE(flash().setMovieVariable(u"shared", u"v1"), 0);
  EXPECT_EQ(flash().getMovieVariable(u"shared"), u"v1");
  EXPECT_TRUE(flash().setMovieVariableChecked(u"_root.other", u"x & y"));
  EXPECT_EQ(flash().getMovieVariable(u"other"), u"x & y");
  EXPECT_EQ(flash().getMovieVariable(u"neverSet"), u"");

  EXPECT_EQ(flash().callFunction(u"<invoke name=\"twice\" returntype=\"xml\"><arguments><number>21</number>"
                                 u"</arguments></invoke>"),
            u"<number>42</number>");
  // A callback that itself calls out: the inner call is answered on the way.
  EXPECT_EQ(flash().callFunction(u"<invoke name=\"ask\" returntype=\"xml\"><arguments></arguments></invoke>"),
            u"<string>answer:2</string>");
  EXPECT_TRUE(flash().callFunctionXml(u"<invoke name=\"twice\" returntype=\"xml\"><arguments><number>1</number>"
                                      u"</arguments></invoke>"));

  EXPECT_GE(flash().gotoFrame(1), 0);
  EXPECT_EQ(flash().getMovieVariable(u"frameSeen"), u"2");
  EXPECT_GE(flash().gotoLabel(u"two"), 0);
  EXPECT_EQ(flash().getMovieVariable(u"frameSeen"), u"3");
  EXPECT_LT(flash().gotoLabel(u"nowhere"), 0);
}

TEST_F(ControlTest, GetVariableAsksForTheLengthThenCopiesIntoTheBuffer) {
  load(kMovie);
  flash().setMovieVariable(u"word", u"abcdef");
  HWND control = flash().controlWindow();
  TextOutPayload length{L"word", nullptr, 0, -1};
  SendMessageW(control, kMsgGetVariable, 0, reinterpret_cast<LPARAM>(&length));
  EXPECT_EQ(length.result, 6);
  wchar_t small[4] = {L'x', L'x', L'x', L'x'};
  TextOutPayload cut{L"word", small, 4, -1};
  SendMessageW(control, kMsgGetVariable, 0, reinterpret_cast<LPARAM>(&cut));
  EXPECT_EQ(cut.result, 0);
  EXPECT_EQ(std::wstring(small), L"abc");
}

TEST_F(ControlTest, PendingFlashVarsReachTheMovieBeforeItStarts) {
  HostWindow other(30, 30, 200, 150);
  other.host().setFlashVars(u"passed=early");
  other.host().setFlashVars(u"");  // an empty text is not applied
  ASSERT_NE(other.host().createControlWindow(other.window(), false, 0, 0, 0, 0), nullptr);
  std::vector<uint8_t> movie = compileMovie(kMovie);
  other.host().loadMovieFromMemory(movie.data(), movie.size());
  EXPECT_EQ(other.host().getMovieVariable(u"fromVars"), u"early");
}

TEST_F(ControlTest, LoadMovieIntoALevelAndMovieFromAServedFile) {
  load(kMovie);
  std::vector<uint8_t> second = compileMovie("#movie width=100 height=100\n_level0.levelLoaded = 'yes';\nstop();\n");
  {
    std::ofstream out("level1.swf", std::ios::binary);
    out.write(reinterpret_cast<const char*>(second.data()), static_cast<std::streamsize>(second.size()));
  }
  flash().registerResourceHandler();
  EXPECT_GT(flash().registration(), 0);
  EXPECT_TRUE(flash().loadMovieInLevel(1, std::u16string(kServedFilePrefix) + u"level1.swf"));
  pump(150);  // the loaded level's first frame plays on the next frame tick
  EXPECT_EQ(flash().getMovieVariable(u"levelLoaded"), u"yes");
  EXPECT_FALSE(flash().loadMovieInLevel(2, std::u16string(kServedFilePrefix) + u"missing.swf"));

  // Movie = url replaces level 0; the background colour arrives with red and blue exchanged.
  record::FormDefinition definition;
  definition.backgroundColor = 0x00112233;
  EXPECT_TRUE(flash().loadMovieFromFile(u"level1.swf", definition));
  EXPECT_EQ(flash().getMovieVariable(u"levelLoaded"), u"yes");
  EXPECT_EQ(flash().getMovieVariable(u"frameSeen"), u"");
  DeleteFileW(L"level1.swf");
}

TEST_F(ControlTest, OperationsWithoutAControlWindowFail) {
  FlashHost empty;
  EXPECT_LT(empty.gotoFrame(1), 0);
  EXPECT_LT(empty.setMovieVariable(u"a", u"b"), 0);
  EXPECT_EQ(empty.getMovieVariable(u"a"), u"");
  EXPECT_FALSE(empty.loadMovieInLevel(1, u"x.swf"));
  EXPECT_FALSE(empty.callFunctionXml(u"<invoke/>"));
  EXPECT_FALSE(empty.setScaleMode(0));
  EXPECT_FALSE(empty.setBase(u"C:\\"));
}

TEST(ControlCodeTest, BytesThatAreNoControlDoNotLoad) {
  const uint8_t junk[] = {'M', 'Z', 0, 1, 2, 3};
  EXPECT_EQ(loadCodeFromMemory(junk, sizeof junk), nullptr);
  EXPECT_EQ(loadCodeFromMemory(nullptr, 0), nullptr);
}

TEST(ScaleRulesTest, FlagsChooseTheScaleText) {
  struct Case {
    uint32_t flags;
    bool fromFile;
    const char16_t* text;
  } cases[] = {
      {kFlagScaleToWindow | kFlagKeepAspect, false, u"ShowAll"},
      {kFlagScaleToWindow, false, u"ExactFit"},
      {kFlagKeepAspect, false, u"NoScale"},
      {0, true, u"NoScale"},
      {kFlagScaleToWindow | kFlagFixedMovieSize, true, u"NoScale"},
      {kFlagScaleToWindow | kFlagFixedMovieSize, false, u"ExactFit"},
  };
  for (const Case& c : cases) EXPECT_EQ(scaleText(c.flags, c.fromFile), c.text) << c.flags << " " << c.fromFile;
  EXPECT_EQ(swapRedBlue(0x00112233u), 0x00332211u);
}

}  // namespace
}  // namespace nlx::flash::test
