#include "memory_budget.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NLX_BUDGET_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define NLX_BUDGET_SANITIZED 1
#endif
#endif

namespace nlx::avm1::memory_budget {

namespace {

std::atomic<size_t> g_limit{kDefaultBytes};
thread_local int t_scripts = 0;

}  // namespace

void setLimit(size_t bytes) { g_limit = bytes == 0 ? kDefaultBytes : bytes < kMinimumBytes ? kMinimumBytes : bytes; }
size_t limit() { return g_limit; }

ScriptRunning::ScriptRunning() { ++t_scripts; }
ScriptRunning::~ScriptRunning() { --t_scripts; }
Suspended::Suspended() : saved_(t_scripts) { t_scripts = 0; }
Suspended::~Suspended() { t_scripts = saved_; }

namespace {

// A request while a script runs on this thread must leave the count within the budget.
bool admitted(size_t used, size_t bytes) {
  if (t_scripts <= 0) return true;
  size_t most = g_limit.load(std::memory_order_relaxed);
  return used < most && bytes <= most - used;
}

}  // namespace

#if defined(_WIN32)

// The Windows programs' allocation functions are the small-block heap's
// (common/small_blocks), which counts and asks the admission function installed here.
extern "C" size_t nlxAllocatedBytes();
extern "C" void nlxSetAllocationAdmission(bool (*admit)(size_t inUse, size_t request));

namespace {
const bool g_admissionInstalled = (nlxSetAllocationAdmission(admitted), true);
}  // namespace

bool counting() { return g_admissionInstalled; }
size_t inUse() { return nlxAllocatedBytes(); }

}  // namespace nlx::avm1::memory_budget

#elif !defined(NLX_BUDGET_SANITIZED)

namespace {
std::atomic<size_t> g_inUse{0};
}  // namespace

bool counting() { return true; }
size_t inUse() { return g_inUse.load(std::memory_order_relaxed); }

namespace {

void* take(size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (!admitted(inUse(), bytes)) return nullptr;
  void* p = std::malloc(bytes);
  if (p) g_inUse.fetch_add(malloc_usable_size(p), std::memory_order_relaxed);
  return p;
}

void give(void* p) {
  if (!p) return;
  g_inUse.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

void* takeOrThrow(size_t bytes) {
  if (void* p = take(bytes)) return p;
  throw std::bad_alloc();
}

}  // namespace

}  // namespace nlx::avm1::memory_budget

// The program's allocations go through the counting pair above. Aligned allocations keep
// the library's own functions: nothing of the player asks for them.
void* operator new(size_t bytes) { return nlx::avm1::memory_budget::takeOrThrow(bytes); }
void* operator new[](size_t bytes) { return nlx::avm1::memory_budget::takeOrThrow(bytes); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return nlx::avm1::memory_budget::take(bytes); }
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return nlx::avm1::memory_budget::take(bytes); }
void operator delete(void* p) noexcept { nlx::avm1::memory_budget::give(p); }
void operator delete[](void* p) noexcept { nlx::avm1::memory_budget::give(p); }
void operator delete(void* p, size_t) noexcept { nlx::avm1::memory_budget::give(p); }
void operator delete[](void* p, size_t) noexcept { nlx::avm1::memory_budget::give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { nlx::avm1::memory_budget::give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { nlx::avm1::memory_budget::give(p); }

#else

// The sanitizers bring their own allocator: nothing is counted, only the texts too long
// for the budget are refused.
bool counting() { return false; }
size_t inUse() { return 0; }

}  // namespace nlx::avm1::memory_budget

#endif
