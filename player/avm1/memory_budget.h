// The memory scripts may take. Every allocation of the program is counted; while a script
// runs on a thread, an allocation that would take the count past the budget fails with
// std::bad_alloc, which the virtual machine turns into a script error that stops the
// script. A 32-bit player so keeps room for everything else in its address space, and a
// movie that doubles a string or grows an array without end is stopped instead of ending
// the process.
#pragma once
#include <cstddef>

namespace nlx::avm1::memory_budget {

// The default leaves a 32-bit process room for the runtime, the drawing and the stacks.
constexpr size_t kDefaultBytes = size_t{512} << 20;
constexpr size_t kMinimumBytes = size_t{16} << 20;

// The budget for the whole program (0 restores the default; below the minimum counts as
// the minimum).
void setLimit(size_t bytes);
size_t limit();
// Bytes allocated now, as the C library counts them; 0 when counting is off (under the
// sanitizers, which bring their own allocator).
size_t inUse();
bool counting();

// Marks the calling thread as running a script while it lives: the budget holds.
class ScriptRunning {
 public:
  ScriptRunning();
  ~ScriptRunning();
  ScriptRunning(const ScriptRunning&) = delete;
  ScriptRunning& operator=(const ScriptRunning&) = delete;
};

// Lifts the budget on the calling thread while it lives (reporting a stopped script must
// not fail the same way).
class Suspended {
 public:
  Suspended();
  ~Suspended();
  Suspended(const Suspended&) = delete;
  Suspended& operator=(const Suspended&) = delete;

 private:
  int saved_;
};

}  // namespace nlx::avm1::memory_budget
