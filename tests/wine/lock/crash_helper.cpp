// A process that loads the lock library, hides the taskbar through it and then crashes:
// the library's crash filter must show the taskbar again before the process goes. Exits
// with 2 when it could not get as far as the crash.
#include <windows.h>

#include <cstdint>

// The program's own last word on a crash, as many programs have one: the process ends
// with the exception's code, and no debugger is started. The library's filter comes
// before it and hands on to it.
LONG WINAPI endQuietly(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }

int main() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(&endQuietly);
  HMODULE library = LoadLibraryW(NLX_LOCK_LIBRARY);
  if (library == nullptr) return 2;
  using DisableItem = uint32_t(WINAPI*)(uint32_t, uint32_t);
  auto disableItem = reinterpret_cast<DisableItem>(reinterpret_cast<void*>(GetProcAddress(library, "wlDisableItem")));
  if (disableItem == nullptr || disableItem(5, 1) != 1) return 2;
  if (IsWindowVisible(FindWindowW(L"Shell_TrayWnd", nullptr))) return 2;
  volatile int* nowhere = nullptr;
  *nowhere = 1;
  return 0;
}
