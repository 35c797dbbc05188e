// The command thread: polls every registered module every 40 ms until the quit event
// is signalled.
#include "nlx/bridge/command_bridge.h"
#include "nlx/platform/sent_message_wait.h"

namespace nlx::bridge {

namespace {

constexpr DWORD kPollIntervalMs = 40;
constexpr DWORD kStopTimeoutMs = 10000;
constexpr wchar_t kQuitEventName[] = L"CommandThreadQuitEvent";

// The quit event under its name. The name is global to the session, so another process
// (a second projector) may hold it already; sharing it would let either one stop the
// other's thread, so such a bridge takes an event of its own without a name.
HANDLE createQuitEvent() {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, kQuitEventName);
  if (event != nullptr && GetLastError() != ERROR_ALREADY_EXISTS) return event;
  if (event != nullptr) CloseHandle(event);
  return CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

}  // namespace

DWORD WINAPI CommandBridge::commandThreadMain(void* parameter) {
  auto* bridge = static_cast<CommandBridge*>(parameter);
  while (WaitForSingleObject(bridge->quitEvent_, 0) != WAIT_OBJECT_0) {
    bridge->pollModules();  // polls nothing before the ready flag is set
    Sleep(kPollIntervalMs);
  }
  return 0;
}

bool CommandBridge::startCommandThread() {
  if (thread_ != nullptr) return true;  // a second folder load keeps the running thread
  if (quitEvent_ == nullptr) quitEvent_ = createQuitEvent();
  if (quitEvent_ == nullptr) return false;
  thread_ = CreateThread(nullptr, 0, &CommandBridge::commandThreadMain, this, 0, &threadId_);
  if (thread_ == nullptr) {
    threadId_ = 0;
    CloseHandle(quitEvent_);
    quitEvent_ = nullptr;
    return false;
  }
  return true;
}

void CommandBridge::stopCommandThread() {
  if (quitEvent_ != nullptr) SetEvent(quitEvent_);
  if (thread_ != nullptr) {
    // A poll may be sending to this thread's windows (a module updating a form): those
    // messages are answered while waiting. A thread stuck in a module's poll() is ended,
    // so that unloading the library afterwards cannot pull its code away from under it.
    if (!platform::waitDispatchingSentMessages(thread_, kStopTimeoutMs)) TerminateThread(thread_, 1);
    CloseHandle(thread_);
  }
  if (quitEvent_ != nullptr) CloseHandle(quitEvent_);
  thread_ = nullptr;
  threadId_ = 0;
  quitEvent_ = nullptr;
}

}  // namespace nlx::bridge
