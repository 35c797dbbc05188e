// A movie that a library-like movie loads into level 0, read back from the screen: the
// control lays out the loaded movie's stage (not the library's) with the scale mode and
// alignment its script sets, draws its background, and runs its frame timer at the
// loaded movie's rate.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "control_fixture.h"

namespace nlx::flash::test {
namespace {

struct Probe {
  int x, y;
  COLORREF want;
};

class Level0StageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(loadControlCode()); }
  void TearDown() override {
    form_.reset();
    if (!path_.empty()) std::remove(path_.c_str());
  }
  // A 200 x 150 control plays a green 550 x 400, 12 fps movie that loads a white 100 x
  // 100, 24 fps movie running `script` into level 0.
  void show(const std::string& script) {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    path_ = std::string(folder) + "nlx_level0_stage_" + std::to_string(GetCurrentProcessId()) + ".swf";
    std::vector<uint8_t> loaded = compileMovie("#movie width=100 height=100 fps=24 background=#FFFFFF\n" + script);
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(loaded.data()), loaded.size());
    std::string url = path_;
    for (char& c : url)
      if (c == '\\') c = '/';
    // As the script library does, on its next frame: after the host has set the scale.
    std::vector<uint8_t> library = compileMovie(
        "#movie width=550 height=400 fps=12 background=#00FF00\n"
        "onEnterFrame = function () { delete onEnterFrame; loadMovieNum(\"" +
        url + "\", 0); };\n");
    form_ = std::make_unique<HostWindow>(left_, top_, 200, 150);
    ASSERT_NE(form_->createControl(), nullptr);
    form_->load(library.data(), library.size());
    UpdateWindow(form_->window());
    pump(300);
  }
  const int left_ = 300, top_ = 200;
  std::string path_;
  std::unique_ptr<HostWindow> form_;
};

TEST_F(Level0StageTest, TheLoadedMoviesStageIsLaidOutWithItsScaleModeAndAlignment) {
  const char* const kRedSquare =
      "beginFill(0xFF0000); moveTo(0, 0); lineTo(100, 0); lineTo(100, 100); lineTo(0, 100); endFill();\n";
  const COLORREF red = RGB(255, 0, 0), white = RGB(255, 255, 255);
  struct Case {
    const char* settings;
    std::vector<Probe> probes;
  } cases[] = {
      {"", {{100, 75, red}, {10, 75, white}, {190, 75, white}}},
      {"Stage.align = \"L\";", {{10, 75, red}, {170, 75, white}}},
      {"Stage.scaleMode = \"noScale\"; Stage.align = \"R\";",
       {{150, 75, red}, {90, 75, white}, {150, 10, white}, {150, 140, white}}},
      {"Stage.scaleMode = \"exactFit\";", {{5, 75, red}, {195, 75, red}, {100, 5, red}, {100, 145, red}}},
      {"Stage.scaleMode = \"noBorder\";", {{5, 5, red}, {195, 145, red}}},
  };
  for (const Case& c : cases) {
    show(std::string(c.settings) + "\n" + kRedSquare);
    ScreenGrab shot(left_, top_, 200, 150);
    for (const Probe& p : c.probes)
      EXPECT_TRUE(closeTo(shot.at(p.x, p.y), p.want, 40)) << "'" << c.settings << "' at " << p.x << "," << p.y;
  }
}

TEST_F(Level0StageTest, TheFrameTimerRunsAtTheLoadedMoviesRate) {
  show("var frames = 0; onEnterFrame = function () { frames++; };\n");
  ULONGLONG started = GetTickCount64();
  std::u16string before = form_->movie().getMovieVariable(u"frames");
  pump(1500);
  std::u16string after = form_->movie().getMovieVariable(u"frames");
  double seconds = (GetTickCount64() - started) / 1000.0;
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(after.empty());
  double rate =
      (std::stod(std::string(after.begin(), after.end())) - std::stod(std::string(before.begin(), before.end()))) /
      seconds;
  EXPECT_GT(rate, 19) << "frames per second";
  EXPECT_LT(rate, 29) << "frames per second";
}

}  // namespace
}  // namespace nlx::flash::test
