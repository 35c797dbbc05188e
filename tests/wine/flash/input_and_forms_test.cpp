// Mouse and keys reach the movie's listeners, trace lines reach the trace log, and the
// forms' FormControl interface is backed by the real control.
#include <gtest/gtest.h>

#include "control_fixture.h"
#include "nlx/flash/kit_form_control.h"

namespace nlx::flash::test {
namespace {

// Sends window messages straight to a control and reads the effects back from movie variables and
// from a log file. The listeners count or append to variables, so one string shows both which
// events came and in what order. SendMessageW returns after the control has handled the message,
// which is why the variables can be read without pumping. The second test drives the same kind of
// control through the FormControl interface alone, with HostWindow serving just as its parent.
std::u16string ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The clip holds a 50 by 50 box placed at 100,20, so it covers x 100 to 150 and y 20 to 70. The
// wheel test relies on this: 120,40 is inside it and 10,90 is outside.
const char kListeners[] = R"(#movie width=200 height=100 fps=30
var downs = 0; var ups = 0; var keys = "";
var m = new Object();
m.onMouseDown = function() { downs++; };
m.onMouseUp = function() { ups++; trace("mouse up " + ups); };
Mouse.addListener(m);
var k = new Object();
k.onKeyDown = function() { keys += "d"; };
k.onKeyUp = function() { keys += "u"; };
Key.addListener(k);
var wheel = "";
m.onMouseWheel = function(delta, target) { wheel += delta + " " + target + ";"; };
#shape box rect width=50 height=50 fill=#FF0000
#sprite Holder
#place box depth=1
#endsprite
#place Holder depth=1 name=holder x=100 y=20
stop();
)";

TEST(InputTest, MouseAndKeysReachTheListenersAndTraceReachesTheLog) {
  ASSERT_TRUE(loadControlCode());
  wchar_t folder[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, folder);
  std::wstring log = std::wstring(folder) + L"\\trace-test.log";
  // A log left by an earlier run would add its lines to the exact comparison at the end.
  DeleteFileW(log.c_str());
  SetEnvironmentVariableW(L"NLX_TRACE_LOG", log.c_str());

  HostWindow form(300, 600, 200, 100);
  HWND control = form.createControl();
  ASSERT_NE(control, nullptr);
  std::vector<uint8_t> movie = compileMovie(kListeners);
  form.load(movie.data(), movie.size());
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  SendMessageW(control, WM_KEYDOWN, 'A', 0);
  SendMessageW(control, WM_KEYUP, 'A', 0);
  // A right-button release opens no menu while the context-menu option is off.
  SendMessageW(control, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(form.movie().getMovieVariable(u"downs"), u"1");
  EXPECT_EQ(form.movie().getMovieVariable(u"ups"), u"1");
  EXPECT_EQ(form.movie().getMovieVariable(u"keys"), u"du");
  // The wheel's position is on the screen; one notch away from the user over the clip,
  // two towards the user over empty stage.
  SendMessageW(control, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(300 + 120, 600 + 40));
  // Two notches towards the user are -240; the cast to WORD keeps the sign in the high half of
  // wParam.
  SendMessageW(control, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)),
               MAKELPARAM(300 + 10, 600 + 90));
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  if (lines == WHEEL_PAGESCROLL || lines == 0) lines = 3;
  // The delta is notches times the system's lines per notch. With 3 lines the text is "3
  // _level0.holder;-6 undefined;".
  EXPECT_EQ(form.movie().getMovieVariable(u"wheel"),
            ascii(std::to_string(lines) + " _level0.holder;-" + std::to_string(2 * lines) + " undefined;"));
  EXPECT_GE(form.control().setContextMenu(1), 0);

  SetEnvironmentVariableW(L"NLX_TRACE_LOG", nullptr);
  std::string text;
  // Sharing is for reading only, so this open fails if the log is still held open for writing.
  HANDLE file = CreateFileW(log.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char chunk[256];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) text.append(chunk, got);
  CloseHandle(file);
  EXPECT_EQ(text, "mouse up 1\n");
  DeleteFileW(log.c_str());
}

TEST(KitFormControlTest, FormsGetTheRealControl) {
  ASSERT_TRUE(loadControlCode());
  // Must come before makeFormControl, which then returns the real control.
  useKitFormControls();
  std::unique_ptr<forms::FormControl> control = forms::makeFormControl();
  ASSERT_NE(control, nullptr);
  HostWindow form(300, 600, 200, 100);
  ASSERT_NE(control->createWindow(0, WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, form.window()), nullptr);
  EXPECT_GE(control->setWindowMode(u"opaque"), 0);
  std::vector<uint8_t> movie = compileMovie(kListeners);
  EXPECT_GE(control->loadMovieFromMemory(movie.data(), movie.size()), 0);
  EXPECT_GE(control->setVariable(u"greeting", u"hi"), 0);
  char16_t buffer[16] = {};
  // Without a buffer the return value is the length, 2 for "hi"; with one, the test requires just
  // a value that isn't negative.
  EXPECT_EQ(control->getVariable(u"greeting", nullptr, 0), 2);
  EXPECT_GE(control->getVariable(u"greeting", buffer, 16), 0);
  EXPECT_EQ(std::u16string(buffer), u"hi");
  EXPECT_LT(control->gotoLabel(u"/", u"missing"), 0);
  EXPECT_LT(control->setScale(u"Sideways"), 0);
  EXPECT_GE(control->setScale(u"ExactFit"), 0);
  // form is declared after control and so is destroyed first; ending the child window here does it
  // while both objects still exist.
  DestroyWindow(control->window());
}

}  // namespace
}  // namespace nlx::flash::test
