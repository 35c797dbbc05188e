// Deep script recursion on the control's thread: script calls near the end of the thread's
// stack go on on fibers with stacks of their own.
#pragma once

namespace nlx::control {

// Tells the script machine the calling thread's stack and how to make fresh ones; once
// per thread is enough, more is harmless.
void provideScriptStacks();

}  // namespace nlx::control
