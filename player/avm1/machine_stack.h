// The machine stack scripts run on. Each script call takes a few kilobytes of it, so deep
// recursion would overflow the thread's stack long before the recursion limits movies may
// set (up to 65535 levels). Calls that come near the end of the stack go on on a fresh
// stack the host provides; without one they stop the script.
#pragma once
#include <cstddef>
#include <cstdint>

namespace nlx::avm1::machine_stack {

// Size of each fresh stack, and the room kept free below the deepest script call on any
// stack for the natives and the host's own calls (message boxes, drawing, commands).
constexpr size_t kFreshStackBytes = size_t{8} << 20;
constexpr size_t kReserveBytes = size_t{512} << 10;

// Runs fn(arg) to its end on a new stack of `bytes`, on the calling thread; false when
// no stack could be had.
using Runner = bool (*)(size_t bytes, void (*fn)(void*), void* arg);

// For the calling thread: the lowest address of its stack (with kReserveBytes kept above
// it), and the runner that makes fresh stacks. On POSIX systems both are found on their
// own; a Windows host sets them for the thread its player runs on.
void setThreadStack(uintptr_t lowest, Runner runner);

inline uintptr_t addressHere() { return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)); }

// The floor of the calling thread's current stack; UINTPTR_MAX until it is first looked for.
extern thread_local uintptr_t t_floor;
bool nearFloorSlow();
// The running call is within kReserveBytes of the end of the stack.
inline bool nearFloor() { return addressHere() < t_floor && nearFloorSlow(); }

// Runs fn(arg) on a fresh stack; false when the thread has no runner or the stack could
// not be made. Exceptions thrown there reach the caller.
bool runOnFreshStack(void (*fn)(void*), void* arg);
template <typename Fn>
bool runOnFreshStack(Fn& fn) {
  return runOnFreshStack([](void* f) { (*static_cast<Fn*>(f))(); }, &fn);
}

}  // namespace nlx::avm1::machine_stack
