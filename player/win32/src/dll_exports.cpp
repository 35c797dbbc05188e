// The control DLL's entry point and exports: the window class and resource handlers.
#include <windows.h>

#include "avm1/memory_budget.h"
#include "control_window.h"
#include "gdiplus_include.h"
#include "nlx/control/control_messages.h"
#include "resource_fetch.h"

namespace {
HINSTANCE g_module = nullptr;
ULONG_PTR g_gdiplusToken = 0;

bool startGdiplus() {
  if (g_gdiplusToken) return true;
  Gdiplus::GdiplusStartupInput input;
  return Gdiplus::GdiplusStartup(&g_gdiplusToken, &input, nullptr) == Gdiplus::Ok;
}
}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = module;
    DisableThreadLibraryCalls(module);
  }
  return TRUE;
}

__declspec(dllexport) const wchar_t* nlxControlClass() {
  // GDI+ cannot start inside DllMain; the first class request is the first moment safe for it.
  if (!startGdiplus()) return nullptr;
  return nlx::control::controlWindowClass(g_module);
}

__declspec(dllexport) long nlxControlAddResourceHandler(nlx::flash::ResourceHandler handler, void* parameter) {
  return nlx::control::addResourceHandler(handler, parameter);
}

__declspec(dllexport) long nlxControlSetReturnValue(HWND control, const wchar_t* text) {
  if (!control || !text) return E_INVALIDARG;
  // The usual answer: from inside the control's own notification, without asking the
  // system which window and thread this is.
  if (auto* c = nlx::control::ControlWindow::answeringOnThisThread(control)) return c->setReturnValue(text);
  if (GetWindowThreadProcessId(control, nullptr) == GetCurrentThreadId())
    if (auto* c = nlx::control::ControlWindow::of(control)) return c->setReturnValue(text);
  nlx::flash::TextPayload p{text, E_FAIL};
  SendMessageW(control, nlx::flash::kMsgSetReturnValue, 0, reinterpret_cast<LPARAM>(&p));
  return p.result;
}

__declspec(dllexport) void nlxControlSetScriptMemory(unsigned megabytes) {
  nlx::avm1::memory_budget::setLimit(size_t{megabytes} << 20);
}

}  // extern "C"
