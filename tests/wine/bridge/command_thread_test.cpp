// The command thread: started by folder loading, polling only once the bridge is ready,
// stopped by its quit event.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "module_files.h"
#include "nlx/bridge/command_bridge.h"
#include "nlx/bridge/leading_integer.h"
#include "stub_form.h"

namespace nlx {
namespace {

// How often the sample module was polled, asked the way a movie asks.
int pollCount(bridge::CommandBridge& bridge) {
  const std::u16string answer = bridge.dispatchCommand(u"nlx.Extensions.Sample.getpollCount", u"0", u"");
  const std::u16string prefix = u"<string>";
  return answer.rfind(prefix, 0) == 0 ? bridge::leadingInteger(std::u16string_view(answer).substr(prefix.size())) : -1;
}

// Waits up to `timeoutMs` for the count to reach `atLeast`; answers the last count.
int waitForPolls(bridge::CommandBridge& bridge, int atLeast, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  int count = pollCount(bridge);
  while (count < atLeast && GetTickCount() - start < timeoutMs) {
    Sleep(10);
    count = pollCount(bridge);
  }
  return count;
}

class CommandThread : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.add(testing::sampleModulePath(), u"sample.nlm"));
    bridge.registerForm(0, &form);
  }

  testing::ScratchFolder folder;
  bridge::CommandBridge bridge;
  testing::StubForm form{0, u"Main"};
};

TEST_F(CommandThread, PollsOnlyOnceReadyAndEndsOnTheQuitEvent) {
  ASSERT_TRUE(bridge.loadRuntimeModules(folder.path()));
  ASSERT_TRUE(bridge.hasCommandThread());
  HANDLE named = OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, L"CommandThreadQuitEvent");
  ASSERT_NE(named, nullptr);  // the first bridge of the process holds the event by its name
  EXPECT_EQ(WaitForSingleObject(named, 0), static_cast<DWORD>(WAIT_TIMEOUT));

  Sleep(150);  // several poll periods pass without the ready flag
  EXPECT_EQ(pollCount(bridge), 0);

  bridge.setReady(true);
  EXPECT_GE(waitForPolls(bridge, 3, 5000), 3);

  bridge.stopCommandThread();
  EXPECT_FALSE(bridge.hasCommandThread());
  EXPECT_EQ(WaitForSingleObject(named, 0), static_cast<DWORD>(WAIT_OBJECT_0));  // signalled, manual reset
  CloseHandle(named);
  const int stopped = pollCount(bridge);
  Sleep(150);
  EXPECT_EQ(pollCount(bridge), stopped);

  bridge.stopCommandThread();  // nothing left: only handles to close, none open
  EXPECT_FALSE(bridge.hasCommandThread());
}

TEST_F(CommandThread, LoadingAFolderAgainKeepsOneThread) {
  ASSERT_TRUE(bridge.loadRuntimeModules(folder.path()));
  testing::ScratchFolder second;
  ASSERT_TRUE(second.add(testing::testModulePath(u"no_instances.nlm"), u"no_instances.nlm"));
  EXPECT_TRUE(bridge.loadRuntimeModules(second.path()));
  EXPECT_EQ(bridge.runtimeModuleCount(), 2u);
  bridge.setReady(true);
  EXPECT_GE(waitForPolls(bridge, 2, 5000), 2);
  bridge.unloadRuntimeModules();
  EXPECT_FALSE(bridge.hasCommandThread());
}

// The event name is shared by the whole session. A second bridge (in a real run, a
// second projector) must not be stopped when the first one stops.
TEST_F(CommandThread, StoppingOneBridgeLeavesAnotherPolling) {
  ASSERT_TRUE(bridge.loadRuntimeModules(folder.path()));

  testing::ScratchFolder otherFolder;
  ASSERT_TRUE(otherFolder.add(testing::sampleModulePath(), u"sample2.nlm"));
  bridge::CommandBridge other;
  testing::StubForm otherForm{0, u"Other"};
  other.registerForm(0, &otherForm);
  ASSERT_TRUE(other.loadRuntimeModules(otherFolder.path()));
  other.setReady(true);

  bridge.stopCommandThread();
  const int before = pollCount(other);
  EXPECT_GT(waitForPolls(other, before + 2, 5000), before + 1);
  other.unloadRuntimeModules();
}

// A module's poll may send to a window of the thread that stops the command thread: the
// stop answers that message while it waits, so the poll ends and the thread with it.
int g_pollMessages = 0;
LRESULT CALLBACK pollTargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) ++g_pollMessages;
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(CommandThreadStop, AnswersWhatThePollSendsWhileItWaits) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = pollTargetProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"NlxPollTarget";
  RegisterClassW(&windowClass);
  HWND target = CreateWindowExW(0, L"NlxPollTarget", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(target, nullptr);
  HANDLE polling = CreateEventW(nullptr, TRUE, FALSE, L"NlxTestPolling");
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, L"NlxTestGo");

  testing::ScratchFolder folder;
  ASSERT_TRUE(folder.add(testing::testModulePath(u"sending_poll.nlm"), u"sending_poll.nlm"));
  bridge::CommandBridge bridge;
  ASSERT_TRUE(bridge.loadRuntimeModules(folder.path()));
  bridge.setReady(true);
  ASSERT_EQ(WaitForSingleObject(polling, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
  SetEvent(go);  // the poll now sends while this thread is inside the stop
  bridge.stopCommandThread();
  EXPECT_EQ(g_pollMessages, 1);
  EXPECT_FALSE(bridge.hasCommandThread());

  CloseHandle(polling);
  CloseHandle(go);
  DestroyWindow(target);
}

}  // namespace
}  // namespace nlx
