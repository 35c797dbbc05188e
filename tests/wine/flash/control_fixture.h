// A test window hosting one player control, with the movie compiled from source text.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "nlx/flash/flash_host.h"

namespace nlx::flash::test {

// Compiles ActionScript with movie directives into SWF bytes (gtest failure on errors).
std::vector<uint8_t> compileMovie(const std::string& source);

// Processes the thread's pending messages for about `ms` milliseconds.
void pump(int ms);

// The form window stand-in: records ExternalInterface requests and answers each with
// `<string>` + reply(request) + `</string>`.
class HostWindow {
 public:
  HostWindow(int x, int y, int width, int height, DWORD style = WS_POPUP | WS_VISIBLE);
  ~HostWindow();
  HWND window() const { return window_; }
  FlashHost& host() { return host_; }
  std::vector<std::u16string> requests;
  std::u16string answerPrefix = u"answer:";
  bool answer = true;
  bool destroyOnCall = false;  // the answer closes the control, as a form that exits

 private:
  static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
  FlashHost host_;
};

}  // namespace nlx::flash::test
