#include "trace_log.h"

#include <windows.h>

#include <mutex>
#include <string>

namespace nlx::control {

void writeTraceLine(const std::u16string& line) {
  std::u16string withEnd = line + u"\n";
  OutputDebugStringW(reinterpret_cast<const wchar_t*>(withEnd.c_str()));
  wchar_t path[MAX_PATH * 2];
  DWORD n = GetEnvironmentVariableW(L"NLX_TRACE_LOG", path, MAX_PATH * 2);
  if (n == 0 || n >= MAX_PATH * 2) return;
  int bytes = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const wchar_t*>(withEnd.data()),
                                  static_cast<int>(withEnd.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const wchar_t*>(withEnd.data()), static_cast<int>(withEnd.size()),
                      utf8.data(), bytes, nullptr, nullptr);
  static std::mutex lock;
  std::lock_guard<std::mutex> hold(lock);
  HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace nlx::control
