// The Wine prefix the tests run in: virtual desktop size and real message round trips.
#include <gtest/gtest.h>
#include <windows.h>
#include <thread>

TEST(WineEnvironment, VirtualDesktopHasFixedMetrics) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
}

TEST(WineEnvironment, MessageReachesWindowFromAnotherThread) {
  HWND window = CreateWindowExW(0, L"STATIC", L"probe", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  std::thread sender([&] { SetWindowTextW(window, L"changed"); });
  // SetWindowText from another thread is a sent message: pump until it lands.
  wchar_t text[32] = {};
  for (int i = 0; i < 500 && lstrcmpW(text, L"changed") != 0; ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    GetWindowTextW(window, text, 32);
    Sleep(2);
  }
  sender.join();
  EXPECT_STREQ(text, L"changed");
  DestroyWindow(window);
}
