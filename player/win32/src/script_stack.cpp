#include "script_stack.h"

#include <windows.h>

#include "avm1/machine_stack.h"

namespace nlx::control {

namespace {

struct FiberStart {
  void (*fn)(void*);
  void* arg;
  void* back;
};

void CALLBACK fiberMain(void* p) {
  auto* start = static_cast<FiberStart*>(p);
  start->fn(start->arg);
  SwitchToFiber(start->back);
}

// Runs fn on a fiber of its own with a stack of `bytes` (reserved, committed as it is
// used), then comes back to the calling fiber; a thread that is no fiber yet becomes one
// for the time of the call.
bool runOnFiber(size_t bytes, void (*fn)(void*), void* arg) {
  bool converted = false;
  void* back = IsThreadAFiber() ? GetCurrentFiber() : nullptr;
  if (!back) {
    back = ConvertThreadToFiber(nullptr);
    if (!back) return false;
    converted = true;
  }
  FiberStart start{fn, arg, back};
  void* fiber = CreateFiberEx(64 * 1024, bytes, FIBER_FLAG_FLOAT_SWITCH, fiberMain, &start);
  if (fiber) {
    SwitchToFiber(fiber);
    DeleteFiber(fiber);
  }
  if (converted) ConvertFiberToThread();
  return fiber != nullptr;
}

}  // namespace

void provideScriptStacks() {
  // The thread's stack is one reservation; its base is the lowest address the stack may
  // reach (a guard page and a few pages Windows keeps for overflow handling above it).
  MEMORY_BASIC_INFORMATION region{};
  if (!VirtualQuery(&region, &region, sizeof region)) return;
  uintptr_t lowest = reinterpret_cast<uintptr_t>(region.AllocationBase) + 64 * 1024;
  avm1::machine_stack::setThreadStack(lowest, runOnFiber);
}

}  // namespace nlx::control
