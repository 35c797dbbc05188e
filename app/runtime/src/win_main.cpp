// Process entry point of the projector.
#include <windows.h>

#include "nlx/runtime/projector_app.h"

namespace {

// Libraries loaded by name come only from the system folder and the projector's own folder,
// never from the current folder, where anyone could plant a DLL under a system name. Taken
// from kernel32 at run time: Windows 7 without its loader update lacks the call, and there
// dropping the current folder from the search is what remains.
void restrictLibrarySearch() {
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_APPLICATION_DIR)) return;
  SetDllDirectoryW(L"");
}

}  // namespace

int WINAPI WinMain(HINSTANCE instanceHandle, HINSTANCE, LPSTR, int) {
  restrictLibrarySearch();
  return nlx::runtime::runProjector(instanceHandle);
}
