// Waiting for a thread or an event while still answering the messages other threads send
// to this one: the thread waited for may itself be sending to this thread's windows.
#pragma once
#include <windows.h>

namespace nlx::platform {

// True when `handle` was signalled within `timeoutMs` (INFINITE waits for good).
bool waitDispatchingSentMessages(HANDLE handle, DWORD timeoutMs);

}  // namespace nlx::platform
