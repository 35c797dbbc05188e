// Screen-saver projectors started the ways Windows starts them: /s plays full screen and
// ends on a move of the pointer in both directions (a key press only when the movie asks
// for it); /p plays the preview movie inside a window of the test and ends when that
// window goes; /c shows the settings dialog and nothing else. A /p without a window ends
// at once with nothing shown.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "key_witness.h"
#include "lexer.h"
#include "movie_builder.h"
#include "packed_projector.h"
#include "parser.h"
#include "projector_process.h"
#include "window_driver.h"

namespace {

using nlx::record::ProjectKind;
using nlx::testing::ProjectorProcess;

// Runs this thread's messages while waiting: a projector that makes its form inside a
// window of the test sends that window messages, which must be answered.
void pumpFor(int ms) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  MSG message;
  do {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  } while (static_cast<int>(end - GetTickCount()) > 0);
}

bool endsWithin(ProjectorProcess& process, int ms, DWORD* status = nullptr) {
  for (int waited = 0; waited < ms; waited += 50) {
    if (process.waitForEnd(0, status)) return true;
    pumpFor(50);
  }
  return process.waitForEnd(0, status);
}

// Moves the pointer to a point of the screen as the mouse does.
void movePointerTo(int x, int y) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dx = (x * 65535) / (GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = (y * 65535) / (GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
  pumpFor(150);
}

std::vector<uint8_t> movieOf(const std::string& source) {
  return nlx::asc::buildMovie(
      nlx::asc::parseProgram(nlx::asc::tokenizeText("#movie version=8 width=200 height=150\n" + source, "saver.as")),
      {});
}

class ScreensaverProjector : public ::testing::Test {
 protected:
  std::wstring pack(const wchar_t* name, const std::string& movie, ProjectKind kind = ProjectKind::Screensaver) {
    nlx::record::SettingsRecord record = nlx::testing::recordWithMovie(kind, movie);
    record.forms.front()->setPreviewMovie(movieOf("trace('preview');\n"));
    const std::wstring exe = nlx::testing::packProjector(name, record);
    EXPECT_FALSE(exe.empty());
    packed_.push_back(exe);
    return exe;
  }
  void TearDown() override {
    for (const std::wstring& exe : packed_) DeleteFileW(exe.c_str());
  }
  std::vector<std::wstring> packed_;
};

TEST_F(ScreensaverProjector, FullScreenEndsOnAMoveInBothDirectionsOnly) {
  const std::wstring exe = pack(L"nlx_saver_moves.scr", "trace('playing');\n");
  SetCursorPos(500, 400);
  ProjectorProcess saver(exe, L"/s");
  ASSERT_TRUE(saver.waitForTrace("playing")) << saver.traced();
  HWND form = saver.mainFormWindow();
  ASSERT_NE(form, nullptr);
  HWND host = GetParent(form);
  ASSERT_NE(host, nullptr) << "the form lies inside the full-screen host";
  RECT bounds;
  GetWindowRect(host, &bounds);
  EXPECT_EQ(bounds.right - bounds.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(bounds.bottom - bounds.top, GetSystemMetrics(SM_CYSCREEN));
  GetWindowRect(form, &bounds);
  EXPECT_EQ(bounds.right - bounds.left, GetSystemMetrics(SM_CXSCREEN)) << "the form fills it";

  movePointerTo(500, 400);  // the first position the saver sees
  movePointerTo(503, 400);
  movePointerTo(600, 400);  // along one axis only
  movePointerTo(600, 400);
  EXPECT_FALSE(endsWithin(saver, 800)) << "a move along one axis ended it";
  movePointerTo(650, 460);
  DWORD status = 1;
  ASSERT_TRUE(endsWithin(saver, 8000, &status)) << "a move in both directions ends it";
  EXPECT_EQ(status, 0u);
}

TEST_F(ScreensaverProjector, ALeftClickEndsIt) {
  const std::wstring exe = pack(L"nlx_saver_click.scr", "trace('playing');\n");
  SetCursorPos(500, 400);
  ProjectorProcess saver(exe, L"/s");
  ASSERT_TRUE(saver.waitForTrace("playing")) << saver.traced();
  pumpFor(300);
  INPUT click[2] = {};
  click[0].type = click[1].type = INPUT_MOUSE;
  click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, click, sizeof(INPUT));
  DWORD status = 1;
  ASSERT_TRUE(endsWithin(saver, 8000, &status));
  EXPECT_EQ(status, 0u);
}

TEST_F(ScreensaverProjector, KeysEndItOnlyWhenTheMovieAsks) {
  struct Case {
    const char* what;
    std::string movie;
    bool keyEnds;
  };
  const Case cases[] = {
      {"by default keys do not count", "trace('playing');\n", false},
      {"keyPressExits('true')", "nlx.Application.Screensaver.keyPressExits('true');\ntrace('playing');\n", true},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring exe = pack((L"nlx_saver_keys" + std::to_wstring(index++) + L".scr").c_str(), c.movie);
    SetCursorPos(500, 400);
    ProjectorProcess saver(exe, L"/s");
    ASSERT_TRUE(saver.waitForTrace("playing")) << saver.traced();
    pumpFor(300);
    nlx::testing::pressChord({'A'});
    EXPECT_EQ(endsWithin(saver, c.keyEnds ? 8000 : 1000), c.keyEnds);
  }
}

TEST_F(ScreensaverProjector, MovesEndNothingOnceTheMovieSaysSo) {
  const std::wstring exe =
      pack(L"nlx_saver_still.scr", "nlx.Application.Screensaver.mouseMoveExits('false');\ntrace('playing');\n");
  SetCursorPos(500, 400);
  ProjectorProcess saver(exe, L"/s");
  ASSERT_TRUE(saver.waitForTrace("playing")) << saver.traced();
  movePointerTo(500, 400);
  movePointerTo(700, 600);
  movePointerTo(300, 200);
  EXPECT_FALSE(endsWithin(saver, 1000));
}

// A window of the test standing for the preview pane of the display settings; it counts
// the bare WM_MOUSEMOVE reports a saver sends its host.
struct PreviewPane {
  static inline int reports = 0;
  HWND window = nullptr;
  static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEMOVE && wParam == 0 && lParam == 0) ++reports;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  PreviewPane() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &PreviewPane::proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"NlxPreviewPane";
    RegisterClassW(&windowClass);
    window = CreateWindowExW(0, L"NlxPreviewPane", L"preview", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 152,
                             112, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~PreviewPane() {
    if (IsWindow(window)) DestroyWindow(window);
  }
};

TEST_F(ScreensaverProjector, APreviewPlaysInsideTheGivenWindowUntilItGoes) {
  const std::wstring exe = pack(L"nlx_saver_preview.scr", "trace('main movie');\n");
  PreviewPane pane;
  ASSERT_NE(pane.window, nullptr);
  ProjectorProcess saver(exe, L"/p " + std::to_wstring(reinterpret_cast<uintptr_t>(pane.window)));
  HWND form = nullptr;
  for (int waited = 0; waited < 15000 && form == nullptr; waited += 50) {
    pumpFor(50);
    form = FindWindowExW(pane.window, nullptr, L"NLXFERN3WINDOW", nullptr);
  }
  ASSERT_NE(form, nullptr) << "the form is made inside the preview window";
  RECT client;
  GetClientRect(form, &client);
  EXPECT_EQ(client.right, 152);
  EXPECT_EQ(client.bottom, 112);
  for (int waited = 0; waited < 10000 && saver.traced().find("preview\n") == std::string::npos; waited += 50)
    pumpFor(50);
  EXPECT_EQ(saver.traced(), "preview\n") << "the preview movie plays, not the main one";

  PreviewPane::reports = 0;
  POINT centre = {76, 56};
  ClientToScreen(pane.window, &centre);
  movePointerTo(centre.x, centre.y);
  movePointerTo(centre.x + 10, centre.y + 10);
  pumpFor(200);
  EXPECT_GT(PreviewPane::reports, 0) << "the saver reports input to its host";

  DestroyWindow(pane.window);
  DWORD status = 1;
  ASSERT_TRUE(endsWithin(saver, 8000, &status)) << "the preview ends with its window";
  EXPECT_EQ(status, 0u);
}

TEST_F(ScreensaverProjector, APreviewWithoutAWindowEndsAtOnce) {
  const std::wstring exe = pack(L"nlx_saver_nowindow.scr", "trace('main movie');\n");
  HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  const std::wstring goneNumber = std::to_wstring(reinterpret_cast<uintptr_t>(gone));
  DestroyWindow(gone);
  for (const std::wstring& arguments : std::vector<std::wstring>{L"/p", L"/p " + goneNumber, L"/p nonsense", L"/q"}) {
    SCOPED_TRACE(std::string(arguments.begin(), arguments.end()));
    ProjectorProcess saver(exe, arguments);
    DWORD status = 0;
    ASSERT_TRUE(endsWithin(saver, 10000, &status));
    EXPECT_EQ(status, static_cast<DWORD>(-1));
    EXPECT_EQ(saver.traced(), "");
  }
}

TEST_F(ScreensaverProjector, ConfigureShowsTheDialogAndNothingElse) {
  const std::wstring exe = pack(L"nlx_saver_configure.scr", "trace('main movie');\n");
  for (const wchar_t* arguments : {L"/c", L"/c:1234"}) {
    ProjectorProcess saver(exe, arguments);
    HWND dialog = nlx::testing::waitForDialog(L"ScreenSaver Configure", IDOK, 15000, saver.id());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(saver.mainFormWindow(), nullptr);
    nlx::testing::pressButton(dialog, IDCANCEL);
    DWORD status = 1;
    ASSERT_TRUE(endsWithin(saver, 8000, &status));
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(saver.traced(), "");
  }
}

TEST_F(ScreensaverProjector, AnOrdinaryProjectTakesNoScreenSaverArguments) {
  const std::wstring exe =
      pack(L"nlx_saver_ordinary.exe", "trace('ordinary');\nnlx.Application.exitWithCode(4);\n", ProjectKind::Ordinary);
  ProjectorProcess plain(exe, L"/c");
  DWORD status = 0;
  ASSERT_TRUE(endsWithin(plain, 15000, &status));
  EXPECT_EQ(status, 4u);
  EXPECT_EQ(plain.traced(), "ordinary\n");
}

}  // namespace
