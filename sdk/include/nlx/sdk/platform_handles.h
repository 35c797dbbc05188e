// Handle types that appear in the module interfaces. Modules are Windows libraries and
// see the real Windows handle types; the portable builds of the runtime (tools, native
// tests) see opaque pointers of the same size, so the same headers compile everywhere.
#pragma once

#if defined(_WIN32)
#include <windows.h>
namespace nlx::sdk {
using WindowHandle = HWND;
using InstanceHandle = HINSTANCE;
}  // namespace nlx::sdk
#else
namespace nlx::sdk {
struct OpaqueWindow;
struct OpaqueInstance;
using WindowHandle = OpaqueWindow*;
using InstanceHandle = OpaqueInstance*;
}  // namespace nlx::sdk
#endif
