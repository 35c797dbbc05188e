#include "machine_stack.h"

#include <exception>

#if !defined(_WIN32)
#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NLX_ASAN_FIBERS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define NLX_ASAN_FIBERS 1
#endif
#ifdef NLX_ASAN_FIBERS
#include <sanitizer/common_interface_defs.h>
#endif

namespace nlx::avm1::machine_stack {

thread_local uintptr_t t_floor = UINTPTR_MAX;

namespace {

thread_local bool t_known = false;
thread_local Runner t_runner = nullptr;

#if !defined(_WIN32)
// The thread's own stack as the C library reports it (for the main thread: as far as the
// stack size limit lets it grow).
uintptr_t posixStackLowest() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* lowest = nullptr;
  size_t size = 0;
  bool ok = pthread_attr_getstack(&attr, &lowest, &size) == 0;
  pthread_attr_destroy(&attr);
  return ok ? reinterpret_cast<uintptr_t>(lowest) : 0;
}

struct PosixSwitch {
  void (*fn)(void*);
  void* arg;
  ucontext_t back;
  void* stack;
  size_t bytes;
#ifdef NLX_ASAN_FIBERS
  const void* backBottom = nullptr;
  size_t backSize = 0;
#endif
};
thread_local PosixSwitch* t_switching = nullptr;

void posixEntry() {
  PosixSwitch* s = t_switching;
#ifdef NLX_ASAN_FIBERS
  __sanitizer_finish_switch_fiber(nullptr, &s->backBottom, &s->backSize);
#endif
  s->fn(s->arg);
#ifdef NLX_ASAN_FIBERS
  __sanitizer_start_switch_fiber(nullptr, s->backBottom, s->backSize);
#endif
  // Returning switches to uc_link, the caller's context.
}

bool runOnPosixStack(size_t bytes, void (*fn)(void*), void* arg) {
  void* stack = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (stack == MAP_FAILED) return false;
  // A guard page at the low end turns an overflow into a fault instead of a write elsewhere.
  mprotect(stack, 4096, PROT_NONE);
  PosixSwitch s{fn, arg, {}, stack, bytes};
  ucontext_t there;
  bool ok = getcontext(&there) == 0;
  if (ok) {
    there.uc_stack.ss_sp = stack;
    there.uc_stack.ss_size = bytes;
    there.uc_link = &s.back;
    makecontext(&there, posixEntry, 0);
    PosixSwitch* outer = t_switching;
    t_switching = &s;
#ifdef NLX_ASAN_FIBERS
    void* fake = nullptr;
    __sanitizer_start_switch_fiber(&fake, stack, bytes);
#endif
    ok = swapcontext(&s.back, &there) == 0;
#ifdef NLX_ASAN_FIBERS
    __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#endif
    t_switching = outer;
  }
  munmap(stack, bytes);
  return ok;
}
#endif

void findThreadStack() {
  t_known = true;
#if !defined(_WIN32)
  uintptr_t lowest = posixStackLowest();
  t_floor = lowest ? lowest + kReserveBytes : 0;
  t_runner = runOnPosixStack;
#else
  t_floor = 0;
#endif
}

struct FreshCall {
  void (*fn)(void*);
  void* arg;
  size_t bytes;
  std::exception_ptr failure;
};

void runFresh(void* p) {
  auto* call = static_cast<FreshCall*>(p);
  t_floor = addressHere() - call->bytes + kReserveBytes;
  // An exception may not unwind past the start of this stack: it is carried over.
  try {
    call->fn(call->arg);
  } catch (...) { call->failure = std::current_exception(); }
}

}  // namespace

void setThreadStack(uintptr_t lowest, Runner runner) {
  t_known = true;
  t_floor = lowest ? lowest + kReserveBytes : 0;
  t_runner = runner;
}

bool nearFloorSlow() {
  if (!t_known) findThreadStack();
  return addressHere() < t_floor;
}

bool runOnFreshStack(void (*fn)(void*), void* arg) {
  if (!t_known) findThreadStack();
  if (!t_runner) return false;
  uintptr_t outerFloor = t_floor;
  FreshCall call{fn, arg, kFreshStackBytes, nullptr};
  bool ran = t_runner(kFreshStackBytes, runFresh, &call);
  t_floor = outerFloor;
  if (call.failure) std::rethrow_exception(call.failure);
  return ran;
}

}  // namespace nlx::avm1::machine_stack
