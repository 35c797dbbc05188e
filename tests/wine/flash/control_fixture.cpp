#include "control_fixture.h"

#include <gtest/gtest.h>

#include "lexer.h"
#include "movie_builder.h"
#include "parser.h"

namespace nlx::flash::test {

std::vector<uint8_t> compileMovie(const std::string& source) {
  try {
    auto program = asc::parseProgram(asc::tokenizeText(source, "test.as"));
    return asc::buildMovie(program, asc::MovieOverrides{});
  } catch (const std::exception& e) {
    ADD_FAILURE() << "movie does not compile: " << e.what();
    return {};
  }
}

void pump(int ms) {
  DWORD until = GetTickCount() + static_cast<DWORD>(ms);
  do {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    Sleep(1);
  } while (static_cast<int>(until - GetTickCount()) > 0);
}

LRESULT CALLBACK HostWindow::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<HostWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NOTIFY && self) {
    auto* n = reinterpret_cast<ExternalCallNotification*>(lParam);
    if (n->header.code == kNotifyExternalCall && n->header.hwndFrom == self->host_.controlWindow()) {
      std::u16string request = reinterpret_cast<const char16_t*>(n->request);
      self->requests.push_back(request);
      if (self->destroyOnCall) {
        DestroyWindow(self->host_.controlWindow());
        self->host_.forgetControlWindow();
        return 0;
      }
      if (self->answer) self->host_.setReturnValue(u"<string>" + self->answerPrefix + std::u16string(1, static_cast<char16_t>(u'0' + self->requests.size() % 10)) + u"</string>");
      return 0;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HostWindow::HostWindow(int x, int y, int width, int height, DWORD style) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = L"NlxTestHostWindow";
    RegisterClassW(&wc);
    registered = true;
  }
  window_ = CreateWindowExW(0, L"NlxTestHostWindow", L"host", style, x, y, width, height, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

HostWindow::~HostWindow() {
  if (host_.controlWindow()) DestroyWindow(host_.controlWindow());
  host_.forgetControlWindow();
  DestroyWindow(window_);
}

}  // namespace nlx::flash::test
