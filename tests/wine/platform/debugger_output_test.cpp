// Lines for the debugger output reach a debug-output monitor that runs in the session,
// the way DebugView receives them: the shared buffer and its two events. Without a
// monitor (and no debugger) nothing listens and the lines are not written.
#include "nlx/platform/debugger_output.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A monitor: the buffer the writer fills with its process id and the text, the event
// that tells writers the buffer is free, and the one a writer sets when it is full. Like
// a real monitor it reads all the time, so writers of other processes in the session
// never wait for it; it keeps the lines of this process.
class DebugOutputMonitor {
 public:
  DebugOutputMonitor() {
    buffer_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, L"DBWIN_BUFFER");
    ready_ = CreateEventW(nullptr, FALSE, TRUE, L"DBWIN_BUFFER_READY");
    data_ = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY");
    view_ = buffer_ != nullptr ? MapViewOfFile(buffer_, FILE_MAP_READ, 0, 0, 4096) : nullptr;
    if (running()) reader_ = std::thread([this] { read(); });
  }
  ~DebugOutputMonitor() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (view_ != nullptr) UnmapViewOfFile(view_);
    for (HANDLE h : {data_, ready_, buffer_})
      if (h != nullptr) CloseHandle(h);
  }
  bool running() const { return view_ != nullptr && ready_ != nullptr && data_ != nullptr; }

  // The lines of this process received within `waitMs`, once `count` have arrived.
  std::vector<std::string> lines(size_t count, DWORD waitMs) {
    for (DWORD waited = 0; waited < waitMs; waited += 20) {
      {
        std::lock_guard<std::mutex> hold(lock_);
        if (lines_.size() >= count) return lines_;
      }
      Sleep(20);
    }
    std::lock_guard<std::mutex> hold(lock_);
    return lines_;
  }

 private:
  void read() {
    while (!stop_) {
      if (WaitForSingleObject(data_, 20) != WAIT_OBJECT_0) continue;
      const auto* bytes = static_cast<const char*>(view_);
      const DWORD pid = *reinterpret_cast<const DWORD*>(bytes);
      std::string text(bytes + sizeof(DWORD), strnlen(bytes + sizeof(DWORD), 4096 - sizeof(DWORD)));
      SetEvent(ready_);
      if (pid != GetCurrentProcessId()) continue;
      std::lock_guard<std::mutex> hold(lock_);
      lines_.push_back(text);
    }
  }

  HANDLE buffer_ = nullptr, ready_ = nullptr, data_ = nullptr;
  void* view_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread reader_;
  std::mutex lock_;
  std::vector<std::string> lines_;
};

// Longer than the interval at which the writer looks for a monitor.
void waitForMonitorLookup() { Sleep(700); }

TEST(DebuggerOutput, LinesReachAMonitorOnlyWhileOneRuns) {
  ASSERT_FALSE(IsDebuggerPresent()) << "run without a debugger";
  waitForMonitorLookup();
  EXPECT_FALSE(nlx::platform::debuggerOutputListened());
  {
    DebugOutputMonitor monitor;
    ASSERT_TRUE(monitor.running());
    waitForMonitorLookup();
    EXPECT_TRUE(nlx::platform::debuggerOutputListened());
    nlx::platform::writeDebuggerLine(u"nlx.Application.getEnvVar - <{fern}>\"PATH\"\n");
    EXPECT_EQ(monitor.lines(1, 5000), std::vector<std::string>{"nlx.Application.getEnvVar - <{fern}>\"PATH\"\n"});
  }
  waitForMonitorLookup();
  EXPECT_FALSE(nlx::platform::debuggerOutputListened());
}

}  // namespace
