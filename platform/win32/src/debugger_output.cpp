#include "nlx/platform/debugger_output.h"

#include <windows.h>

#include <atomic>

namespace nlx::platform {

namespace {
constexpr DWORD kMonitorLookupMs = 500;
std::atomic<DWORD> monitorLookedUpAt{0};  // tick count of the last lookup; 0: never
std::atomic<bool> monitorRunning{false};
}  // namespace

bool debuggerOutputListened() {
  if (IsDebuggerPresent()) return true;
  const DWORD now = GetTickCount();
  const DWORD last = monitorLookedUpAt.load(std::memory_order_relaxed);
  if (last == 0 || now - last >= kMonitorLookupMs) {
    HANDLE ready = OpenEventW(SYNCHRONIZE, FALSE, L"DBWIN_BUFFER_READY");
    monitorRunning.store(ready != nullptr, std::memory_order_relaxed);
    if (ready != nullptr) CloseHandle(ready);
    monitorLookedUpAt.store(now != 0 ? now : 1, std::memory_order_relaxed);
  }
  return monitorRunning.load(std::memory_order_relaxed);
}

void writeDebuggerLine(const std::u16string& line) {
  if (debuggerOutputListened()) OutputDebugStringW(reinterpret_cast<const wchar_t*>(line.c_str()));
}

}  // namespace nlx::platform
