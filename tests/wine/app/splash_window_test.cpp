// Wine tests of the splash window: its place and stretch, its time (duration 0 ends on the
// first beat), bitmaps it refuses, and the notice it keeps for the movie until asked.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "nlx/runtime/splash_window.h"
#include "stub_form.h"

namespace nlx::runtime {
namespace {

// Stands in for the movie's side: each call is kept in arrival order, so a test can check what the
// notice said and also that nothing was said yet.
class NoticeForm : public testing::StubForm {
 public:
  bool setCallFunctionVariable(const std::u16string& functionPath, const std::u16string& joined) override {
    // Path and arguments are joined by a bar, so an entry ending in the bar, such as
    // "onSplashClosed|", is a call with empty arguments.
    calls.push_back(functionPath + u"|" + joined);
    return true;
  }
  std::vector<std::u16string> calls;
};

// A 24-bit bitmap file of `width` x `height` in one colour (blue, green, red bytes),
// whose header may claim another height.
std::vector<uint8_t> bitmapFile(int width, int height, int claimedHeight, uint8_t b, uint8_t g, uint8_t r) {
  // Rows of a bitmap are padded to a multiple of 4 bytes: width 30 needs 90 bytes and gets 92,
  // width 8 needs 24 and stays at 24.
  const int stride = (width * 3 + 3) / 4 * 4;
  std::vector<uint8_t> file(54 + static_cast<size_t>(stride) * height);
  BITMAPFILEHEADER header = {};
  header.bfType = 0x4D42;
  header.bfSize = static_cast<DWORD>(file.size());
  header.bfOffBits = 54;
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof info;
  info.biWidth = width;
  // Only the header takes the claimed height; the buffer is sized from `height`. With 20 rows and
  // a claim of 5000, 1840 pixel bytes follow where 460000 are announced.
  info.biHeight = claimedHeight;
  info.biPlanes = 1;
  info.biBitCount = 24;
  std::memcpy(file.data(), &header, 14);
  std::memcpy(file.data() + 14, &info, sizeof info);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = &file[54 + static_cast<size_t>(y) * stride + x * 3];
      pixel[0] = b, pixel[1] = g, pixel[2] = r;
    }
  return file;
}

// Runs the thread's messages for `ms`.
void pump(DWORD ms) {
  const DWORD start = GetTickCount();
  MSG message;
  // The unsigned difference stays right even if the tick count wraps to zero during the wait.
  while (GetTickCount() - start < ms) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    // Sleeps until input arrives but at most 5 ms, so the elapsed time is checked again even when
    // no message comes.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

TEST(SplashWindow, ShowsStretchedAtItsPlaceThenHidesAndKeepsTheNoticeUntilAsked) {
  NoticeForm form;
  // Declared after the form so that it is destroyed first: the splash calls the form long after
  // `display` has returned.
  SplashWindow splash;
  const auto image = bitmapFile(30, 20, 20, 0, 0, 255);
  ASSERT_TRUE(
      splash.display(image.data(), image.size(), 300, nullptr, GetModuleHandleW(nullptr), 362, 284, 300, 200, &form));
  RECT rect = {};
  GetWindowRect(splash.window(), &rect);
  EXPECT_EQ(rect.left, 362);
  EXPECT_EQ(rect.top, 284);
  EXPECT_EQ(rect.right - rect.left, 300);
  EXPECT_EQ(rect.bottom - rect.top, 200);
  EXPECT_TRUE(splash.shown());
  pump(100);
  HDC screen = GetDC(nullptr);
  // The point lies 10 pixels inside the right and bottom edges, far outside an unstretched 30 x 20
  // picture. The file's bytes 0, 0, 255 are blue, green, red, hence pure red here.
  EXPECT_EQ(GetPixel(screen, 362 + 290, 284 + 190), RGB(255, 0, 0)) << "the small bitmap is stretched over the window";
  ReleaseDC(nullptr, screen);
  EXPECT_FALSE(splash.closed()) << "closed before its time";

  const DWORD start = GetTickCount();
  EXPECT_TRUE(splash.waitUntilClosed());
  // About 200 of the 300 ms are left after the 100 ms pump; the bound of 120 leaves slack for
  // coarse ticks and a slow start.
  EXPECT_GE(GetTickCount() - start, 120u);
  EXPECT_FALSE(splash.shown());
  EXPECT_TRUE(splash.noticePending());
  pump(50);
  EXPECT_TRUE(form.calls.empty()) << "the notice went out before the movie could hear it";

  splash.deliverNotice();
  // Delivery goes through the message queue, so the form hears nothing until messages are pumped.
  pump(50);
  EXPECT_EQ(form.calls, (std::vector<std::u16string>{
                            u"onSplashClosed|",
                            u"nlx.__dispatchEvent|SplashClosed!}}v{}!Application!}}v{}!!}}v{}!status<{f}>true"}));
  splash.deliverNotice();  // once only
  pump(30);
  EXPECT_EQ(form.calls.size(), 2u);
  splash.release();
  EXPECT_EQ(splash.window(), nullptr);
}

TEST(SplashWindow, DurationZeroEndsOnTheFirstBeat) {
  NoticeForm form;
  SplashWindow splash;
  const auto image = bitmapFile(8, 8, 8, 0, 255, 0);
  ASSERT_TRUE(splash.display(image.data(), image.size(), 0, nullptr, GetModuleHandleW(nullptr), 0, 0, 8, 8, &form));
  const DWORD start = GetTickCount();
  EXPECT_TRUE(splash.waitUntilClosed());
  EXPECT_LT(GetTickCount() - start, 200u);
}

TEST(SplashWindow, RefusesBitmapsItCannotReadAndShowsNothing) {
  const auto whole = bitmapFile(30, 20, 20, 1, 2, 3);
  const struct {
    std::vector<uint8_t> bytes;
    const char* what;
  } cases[] = {
      {bitmapFile(30, 20, 5000, 1, 2, 3), "a header claiming more rows than follow"},
      {std::vector<uint8_t>(whole.begin(), whole.begin() + 54), "no pixels"},
      {std::vector<uint8_t>{'G', 'I', 'F', '8'}, "not a bitmap"},
      {{}, "nothing"},
  };
  // A new form and splash for each case, so that no window or notice of an earlier one can affect
  // the result.
  for (const auto& c : cases) {
    NoticeForm form;
    SplashWindow splash;
    EXPECT_FALSE(
        splash.display(c.bytes.data(), c.bytes.size(), 100, nullptr, GetModuleHandleW(nullptr), 0, 0, 30, 20, &form))
        << c.what;
    EXPECT_EQ(splash.window(), nullptr) << c.what;
    EXPECT_FALSE(splash.noticePending()) << c.what;
  }
}

TEST(SplashWindow, ReleasedBeforeItsNoticeTellsNobody) {
  NoticeForm form;
  SplashWindow splash;
  const auto image = bitmapFile(8, 8, 8, 0, 255, 0);
  ASSERT_TRUE(splash.display(image.data(), image.size(), 0, nullptr, GetModuleHandleW(nullptr), 0, 0, 8, 8, &form));
  ASSERT_TRUE(splash.waitUntilClosed());
  splash.deliverNotice();
  // No pumping may come between `deliverNotice` and this call, or the notice would reach the form
  // first. The pump afterwards gives a leftover message its chance to show up.
  splash.release();  // the forms go at shutdown: the queued notice goes with the window
  pump(50);
  EXPECT_TRUE(form.calls.empty());
}

}  // namespace
}  // namespace nlx::runtime
