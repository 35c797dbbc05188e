// The window procedures of real forms: event texts for both script versions, the movie's
// calls to the bridge, size limits, edge hits, dropped files, closing rules and the
// mouse-button modes.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

#include "form_fixtures.h"
#include "test_support.h"

namespace {

using nlx::forms::Form;
using nlx::record::FormDefinition;
using namespace nlx::test;

// Stands between a function name and its arguments, and between the arguments, in the text the
// form writes to the movie's call variable.
constexpr char16_t kSeparator[] = u"!}}v{}!";

// Builds the text expected for one movie call: call({a, b, c}) gives a, separator, b, separator,
// c. The separator is added only once text has content, so the first piece, the function name,
// must not be empty. Later pieces may be empty and then leave two separators side by side.
std::u16string call(std::initializer_list<std::u16string> pieces) {
  std::u16string text;
  for (const auto& piece : pieces) {
    if (!text.empty()) text += kSeparator;
    text += piece;
  }
  return text;
}

// The second text sent for an event: a call to one fixed function with the event type, a fixed
// sender, an empty piece and the parameters in a single string.
std::u16string dispatch(const std::u16string& type, const std::u16string& parameters) {
  return call({u"nlx.__dispatchEvent", type, u"Application", u"", parameters});
}

// The cast relies on wchar_t having 16 bits, as it does on Windows. The temporary string lives
// until the return value has copied its characters.
std::u16string number(long value) { return reinterpret_cast<const char16_t*>(std::to_wstring(value).c_str()); }

class FormEvents : public ::testing::Test {
 protected:
  void SetUp() override { registerFormWindowClass(); }

  std::unique_ptr<Form> create(FormDefinition definition, uint32_t id = 0) {
    auto form = std::make_unique<Form>(host, id, nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_TRUE(form->createFormSequence(GetModuleHandleW(nullptr), definition, u"C:\\unused"));
    clearCalls(*form);
    return form;
  }
  // Forgets the calls made so far by creation.
  void clearCalls(Form& form) { seen[&form] = callVariableWrites(form).size(); }
  std::vector<std::u16string> newCalls(Form& form) {
    auto calls = callVariableWrites(form);
    calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(std::min(seen[&form], calls.size())));
    clearCalls(form);
    return calls;
  }
  static size_t countOf(const std::vector<std::u16string>& calls, const std::u16string& prefix) {
    return std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c.rfind(prefix, 0) == 0; });
  }
  std::u16string sizeParameters(Form& form) {
    RECT client, outer;
    GetClientRect(form.formWindow(), &client);
    GetWindowRect(form.formWindow(), &outer);
    return u"formname<{f}>" + form.name + u"<{!f!}>clientWidth<{f}>" + number(client.right) +
           u"<{!f!}>clientHeight<{f}>" + number(client.bottom) + u"<{!f!}>width<{f}>" +
           number(outer.right - outer.left) + u"<{!f!}>height<{f}>" + number(outer.bottom - outer.top);
  }
  std::u16string sizeArguments(Form& form) {
    RECT client, outer;
    GetClientRect(form.formWindow(), &client);
    GetWindowRect(form.formWindow(), &outer);
    return call({form.name, number(client.right), number(client.bottom), number(outer.right - outer.left),
                 number(outer.bottom - outer.top)});
  }

  RecordingHost host;
  // The key is the form's address. A later form may get the address of a deleted one, but create()
  // sets the count again before the test can use it.
  std::map<Form*, size_t> seen;
};

TEST_F(FormEvents, EventTextsOfScriptVersion2GoThroughTheVariable) {
  auto form = create(basicDefinition());
  auto child = create(basicDefinition(), 4);
  const std::u16string sizes = sizeParameters(*form), arguments = sizeArguments(*form);
  RECT outer;
  GetWindowRect(form->formWindow(), &outer);
  struct Case {
    const char* what;
    std::function<void(Form&)> raise;
    std::vector<std::u16string> expected;
  };
  const Case cases[] = {
      {"focus gained",
       [](Form& f) { f.raiseFocusChange(true); },
       {call({u"onFormChangeFocus", u"main", u"true"}), dispatch(u"FormChangeFocus", u"status<{f}>true")}},
      {"focus lost",
       [](Form& f) { f.raiseFocusChange(false); },
       {call({u"onFormChangeFocus", u"main", u"false"}), dispatch(u"FormChangeFocus", u"status<{f}>false")}},
      {"application exit",
       [](Form& f) { f.raiseAppExit(); },
       {call({u"onAppExit", u"true"}), dispatch(u"AppExit", u"status<{f}>true")}},
      {"form close",
       [](Form& f) { f.raiseFormClose(); },
       {call({u"onFormClose", u"true"}), dispatch(u"FormClose", u"status<{f}>true")}},
      {"maximise",
       [](Form& f) { f.raiseMaximize(); },
       {u"onFormMaximize" + (kSeparator + arguments), dispatch(u"FormMaximize", sizes)}},
      {"resize",
       [](Form& f) { f.raiseResize(); },
       {u"onFormResize" + (kSeparator + arguments), dispatch(u"FormResize", sizes)}},
      {"minimise of the main form",
       [](Form& f) { f.raiseMinimize(); },
       {u"onFormMinimize" + (kSeparator + arguments), dispatch(u"FormMinimize", sizes),
        call({u"onAppMinimize", u"true"}), dispatch(u"AppMinimize", u"status<{f}>true")}},
      {"restore of the main form",
       [](Form& f) { f.raiseRestore(); },
       {u"onFormRestore" + (kSeparator + arguments), dispatch(u"FormRestore", sizes), call({u"onAppRestore", u"true"}),
        dispatch(u"AppRestore", u"status<{f}>true")}},
      {"reposition",
       [](Form& f) { f.raiseReposition(); },
       {call({u"onFormReposition", u"main", number(outer.left), number(outer.top)}),
        dispatch(u"FormReposition",
                 u"formname<{f}>main<{!f!}>x<{f}>" + number(outer.left) + u"<{!f!}>y<{f}>" + number(outer.top))}},
      {"application focus",
       [](Form& f) { f.raiseAppFocusChange(false); },
       {call({u"onAppChangeFocus", u"false"}), dispatch(u"AppChangeFocus", u"status<{f}>false")}},
      {"left edge",
       [](Form& f) { f.raiseEdgeHit(Form::Edge::Left); },
       {call({u"onLeftHit", u"0", u"1"}), dispatch(u"LeftHit", u"status<{f}>true")}},
      {"bottom edge",
       [](Form& f) { f.raiseEdgeHit(Form::Edge::Bottom); },
       {call({u"onBottomHit", u"0", u"1"}), dispatch(u"BottomHit", u"status<{f}>true")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.raise(*form);
    EXPECT_EQ(newCalls(*form), c.expected);
  }
  // Other forms do not announce the application's minimise and restore.
  child->raiseMinimize();
  child->raiseRestore();
  const auto childCalls = newCalls(*child);
  ASSERT_EQ(childCalls.size(), 4u);
  EXPECT_EQ(countOf(childCalls, u"onApp"), 0u);
}

TEST_F(FormEvents, ScriptVersion3GetsCallbacksAndDirectCalls) {
  auto form = create(basicDefinition());
  auto& control = placeholderOf(*form);
  form->scriptVersion3 = true;
  form->raiseAppExit();
  ASSERT_EQ(control.record().functionCalls.size(), 1u);
  EXPECT_EQ(
      control.record().functionCalls[0],
      u"<invoke name=\"NLXAS3EVENTCALLBACK\"><arguments><string>onAppExit!}}v{}!true</string></arguments></invoke>");
  // The event record still goes through the variable.
  EXPECT_EQ(newCalls(*form), std::vector<std::u16string>{dispatch(u"AppExit", u"status<{f}>true")});

  EXPECT_TRUE(form->callMovieFunction(u"root.add", u"1,2", u","));
  EXPECT_EQ(control.record().functionCalls.back(),
            u"<invoke name=\"root.add\" returntype=\"xml\"><arguments><string>1</string><string>2</string>"
            u"</arguments></invoke>");
  EXPECT_TRUE(newCalls(*form).empty());

  form->scriptVersion3 = false;
  EXPECT_TRUE(form->callMovieFunction(u"root.add", u"", u","));
  EXPECT_EQ(newCalls(*form), std::vector<std::u16string>{u"root.add!}}v{}!"});  // one empty argument
  EXPECT_TRUE(form->callMovieFunctionAgain(u"f", u"a@b", u"@"));
  EXPECT_EQ(newCalls(*form), std::vector<std::u16string>{call({u"f", u"a", u"b"})});
  EXPECT_TRUE(form->setCallFunctionVariable(u"g", u"x!}}v{}!y"));
  EXPECT_EQ(newCalls(*form), std::vector<std::u16string>{call({u"g", u"x", u"y"})});

  // A control that rejects the variable makes the delivery fail.
  control.setRefusing(true);
  EXPECT_FALSE(form->raiseScriptEvent(u"onX", u"", u","));
  EXPECT_FALSE(form->callMovieFunction(u"f", u"", u","));
  control.setRefusing(false);

  // Without a control window CallFunction is accepted and does nothing.
  Form bare(host, 9, nullptr, GetModuleHandleW(nullptr), nullptr);
  bare.scriptVersion3 = true;
  EXPECT_TRUE(bare.callFunctionXml(u"<invoke/>"));
  EXPECT_TRUE(placeholderOf(bare).record().functionCalls.empty());
  EXPECT_FALSE(bare.setCallFunctionVariable(u"f", u""));
}

TEST_F(FormEvents, CallsFromOtherThreadsRunOnTheWindowThread) {
  auto form = create(basicDefinition());
  bool done = false;
  DWORD callerThread = 0;
  // Raises the event from a thread that owns no window. done is set only after the call has
  // returned.
  std::thread timer([&] {
    callerThread = GetCurrentThreadId();
    form->raiseScriptEvent(u"onAppTimer", u"t1", u",");
    done = true;
  });
  // Bounds the wait at 3 seconds so that a lost call fails the test instead of hanging it. The
  // tick counts are unsigned, so their difference stays right even if the counter wraps.
  const DWORD start = GetTickCount();
  while (!done && GetTickCount() - start < 3000) pumpMessages(5);
  // Comes after the pumping. If the call waits for this thread, joining first would leave both
  // threads waiting for each other.
  timer.join();
  EXPECT_NE(callerThread, GetCurrentThreadId());
  EXPECT_EQ(newCalls(*form), std::vector<std::u16string>{call({u"onAppTimer", u"t1"})});
}

// The wake-up message is private but any program can send it: whatever it carries, the
// form only runs the work its own threads queued.
TEST_F(FormEvents, WakeUpMessageFromOutsideRunsNothingItCarries) {
  auto form = create(basicDefinition());
  HWND window = form->formWindow();
  bool sent = false;
  std::thread stranger([&] {
    SendMessageW(window, nlx::forms::kRunOnWindowThreadMessage, 0, 0x41414141);
    sent = true;
  });
  const DWORD start = GetTickCount();
  while (!sent && GetTickCount() - start < 3000) pumpMessages(5);
  stranger.join();
  EXPECT_TRUE(sent);

  // The form's own cross-thread calls still run.
  bool done = false, delivered = false;
  std::thread timer([&] {
    delivered = form->raiseScriptEvent(u"onAppTimer", u"t2", u",");
    done = true;
  });
  while (!done && GetTickCount() - start < 6000) pumpMessages(5);
  timer.join();
  EXPECT_TRUE(delivered);
  EXPECT_EQ(newCalls(*form), std::vector<std::u16string>{call({u"onAppTimer", u"t2"})});
}

TEST_F(FormEvents, MovieCallsGoToTheBridgeAndTheAnswerBackToTheControl) {
  auto form = create(basicDefinition());
  auto& control = placeholderOf(*form);
  const std::u16string request =
      u"<invoke name=\"nlx.Application.getpath\" returntype=\"xml\"><arguments><string>000000</string>"
      u"<string></string></arguments></invoke>";
  // The whole round trip: the control notifies the form window, the form passes the unchanged
  // request to the host, and the answer comes back to the control.
  EXPECT_EQ(control.sendExternalCall(request), u"<string>ok</string>");
  EXPECT_EQ(host.requests, std::vector<std::u16string>{request});

  // Other codes and other senders are not calls.
  nlx::forms::ExternalCallNotification other = {};
  // First the right sender with a wrong code, then the right code with a wrong sender. Both must
  // match before a notification counts as a call, so the host still has one request at the end.
  other.header.hwndFrom = form->controlWindow();
  other.header.code = 5115;
  other.request = L"<invoke/>";
  EXPECT_EQ(SendMessageW(form->formWindow(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&other)), 0);
  other.header.code = nlx::forms::kExternalCallNotification;
  other.header.hwndFrom = form->formWindow();
  EXPECT_EQ(SendMessageW(form->formWindow(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&other)), 0);
  EXPECT_EQ(host.requests.size(), 1u);
}

TEST_F(FormEvents, SizeLimitsSnapBackWithoutAResizeEventForThatStep) {
  auto form = create(basicDefinition());
  // The order is maximum width, maximum height, minimum width, minimum height.
  form->setSizeLimits(u"400", u"300", u"150", u"120");
  HWND window = form->formWindow();
  // Only the width breaks a limit: 100 is raised to 150, and the height of 200 stays.
  MoveWindow(window, 50, 60, 100, 200, TRUE);  // too narrow
  RECT outer;
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.right - outer.left, 150);
  EXPECT_EQ(outer.bottom - outer.top, 200);
  auto calls = newCalls(*form);
  // The refused size must stay silent; otherwise the movie would first lay itself out for a width
  // the window never keeps.
  EXPECT_EQ(countOf(calls, u"onFormResize"), 1u);  // only from the corrected size
  EXPECT_EQ(countOf(calls, dispatch(u"FormResize", u"formname<{f}>main<{!f!}>clientWidth<{f}>")), 1u);

  // Breaks an upper and a lower limit at once: 500 falls to 400 and 90 rises to 120.
  MoveWindow(window, 50, 60, 500, 90, TRUE);  // too wide and too low
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.right - outer.left, 400);
  EXPECT_EQ(outer.bottom - outer.top, 120);

  MINMAXINFO info = {};
  // Windows asks for these limits while the user drags a border, so the drag stops at them instead
  // of snapping back afterwards.
  SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 150);
  EXPECT_EQ(info.ptMaxTrackSize.y, 300);

  // Without limits the control follows the client area.
  auto free = create(basicDefinition(), 1);
  // The outer size is given but client areas are compared, because the frame takes an unknown
  // share of 333 x 222.
  MoveWindow(free->formWindow(), 0, 0, 333, 222, TRUE);
  RECT client, control;
  GetClientRect(free->formWindow(), &client);
  GetClientRect(free->controlWindow(), &control);
  EXPECT_EQ(control.right, client.right);
  EXPECT_EQ(control.bottom, client.bottom);
}

TEST_F(FormEvents, FixedMovieSizeKeepsTheControlCentred) {
  FormDefinition definition = basicDefinition();
  definition.fixedMovieSize = true;
  definition.movieWidth = 80;
  definition.movieHeight = 40;
  auto form = create(definition);
  // Resizes after creation, so the centring must come from the size handling and not from the
  // initial placement.
  MoveWindow(form->formWindow(), 0, 0, 400, 300, TRUE);
  RECT client, control;
  GetClientRect(form->formWindow(), &client);
  GetWindowRect(form->controlWindow(), &control);
  MapWindowPoints(nullptr, form->formWindow(), reinterpret_cast<POINT*>(&control), 2);
  // Both halves use integer division, so an odd client size loses its half pixel: a width of 385
  // gives 192 - 40 = 152.
  EXPECT_EQ(control.left, client.right / 2 - 40);
  EXPECT_EQ(control.top, client.bottom / 2 - 20);
  EXPECT_EQ(control.right - control.left, 80);
}

TEST_F(FormEvents, EdgeHitsInTheirOrderAtEveryMove) {
  FormDefinition definition = basicDefinition();
  // Without a frame the window rectangle can match the work area exactly, so all four edges can be
  // touched at once.
  definition.borderStyle = 5;
  auto form = create(definition);
  RECT work;
  // The work area leaves out the taskbar and need not start at 0, so positions are calculated from
  // its own edges.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // Touches the left edge only; the top is kept 100 pixels away.
  MoveWindow(form->formWindow(), work.left, work.top + 100, 200, 100, TRUE);
  auto calls = newCalls(*form);
  EXPECT_EQ(countOf(calls, u"onLeftHit"), 1u);
  EXPECT_EQ(countOf(calls, u"onTopHit"), 0u);
  MoveWindow(form->formWindow(), work.left, work.top + 110, 200, 100, TRUE);
  EXPECT_EQ(countOf(newCalls(*form), call({u"onLeftHit", u"0", u"1"})), 1u);  // again while it stays there

  MoveWindow(form->formWindow(), work.left, work.top, work.right - work.left, work.bottom - work.top, TRUE);
  calls = newCalls(*form);
  // Collects handler names alone. In a handler call "Hit" is followed by the separator and 0,
  // while in an event record it is followed by the sender, so records do not match.
  std::vector<std::u16string> hits;
  for (const auto& c : calls)
    if (c.find(u"Hit!}}v{}!0") != std::u16string::npos) hits.push_back(c.substr(0, c.find(kSeparator)));
  // One MoveWindow that changes both place and size may check the edges more than once. Only the
  // last four hits are compared, which fixes the order left, right, top, bottom.
  ASSERT_GE(hits.size(), 4u);
  EXPECT_EQ(std::vector<std::u16string>(hits.end() - 4, hits.end()),
            (std::vector<std::u16string>{u"onLeftHit", u"onRightHit", u"onTopHit", u"onBottomHit"}));
}

TEST_F(FormEvents, DroppedFilesArriveAsOneArgumentAndAsAnArray) {
  auto form = create(basicDefinition());
  form->enableFileDrop();
  EXPECT_TRUE(GetWindowLongW(form->formWindow(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  const std::wstring files = std::wstring(L"C:\\in\\a.txt") + L'\0' + L"D:\\b c.txt" + L'\0' + L'\0';
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + files.size() * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<uint8_t*>(drop) + sizeof(DROPFILES), files.data(), files.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  SendMessageW(form->formWindow(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
  EXPECT_EQ(newCalls(*form), (std::vector<std::u16string>{
                                 call({u"onDragDrop", u"C:\\in\\a.txt|D:\\b c.txt"}),
                                 dispatch(u"DragDrop", u"files<{f}>[\"C:\\\\in\\\\a.txt\",\"D:\\\\b c.txt\"]")}));
  form->disableFileDrop();
  EXPECT_FALSE(GetWindowLongW(form->formWindow(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

TEST_F(FormEvents, ClosingRulesOfEscapeAltF4AndTheCloseBox) {
  FormDefinition definition = basicDefinition();
  definition.visible = true;
  definition.escapeCloses = true;
  // Escape is on and Alt+F4 off, so the two rules can be told apart in the first forms.
  definition.altF4Closes = false;

  // Escape hides another form and ends the application on the main form.
  auto child = create(definition, 3);
  SendMessageW(child->formWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(IsWindowVisible(child->formWindow()));
  EXPECT_NE(child->formWindow(), nullptr);  // hidden, not released
  auto main = create(definition, 0);
  SendMessageW(main->controlWindow(), WM_KEYDOWN, VK_ESCAPE, 0);  // from the movie too
  EXPECT_TRUE(main->closeFinished());
  EXPECT_FALSE(IsWindowVisible(main->formWindow()));

  // Alt+F4 without altF4Closes does nothing at all; with it another form is closed.
  auto stays = create(definition, 5);
  // 0x20000000 is the bit that says Alt is held down, which makes this a true Alt+F4.
  EXPECT_EQ(SendMessageW(stays->formWindow(), WM_SYSKEYDOWN, VK_F4, 0x20000000), 0);
  EXPECT_TRUE(IsWindowVisible(stays->formWindow()));
  EXPECT_TRUE(newCalls(*stays).empty());
  definition.altF4Closes = true;
  auto closes = create(definition, 6);
  // Sent to the control, since the movie normally has the keyboard focus; the form must catch the
  // key there as well.
  SendMessageW(closes->controlWindow(), WM_SYSKEYDOWN, VK_F4, 0x20000000);
  // Closing differs from hiding: the handle is gone and the host is told. The list holds 6 alone,
  // so the forms hidden above were never unregistered.
  EXPECT_EQ(closes->formWindow(), nullptr);
  EXPECT_EQ(host.unregistered, std::vector<uint32_t>{6});

  // The close box hides another form.
  auto boxed = create(definition, 7);
  SendMessageW(boxed->formWindow(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(boxed->formWindow()));

  // Escape on a transparent form hides its movie pop-up too.
  definition.windowMode = 3;
  auto see = create(definition, 8);
  // The movie pop-up is a top-level window of its own, and hiding its owner does not hide it. The
  // form must hide both, or the movie would stay on the screen.
  ASSERT_TRUE(IsWindowVisible(see->controlWindow()));
  SendMessageW(see->formWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(IsWindowVisible(see->formWindow()));
  EXPECT_FALSE(IsWindowVisible(see->controlWindow()));
}

TEST_F(FormEvents, TheExitHandlerHandsClosingToTheMovie) {
  FormDefinition definition = basicDefinition();
  definition.visible = true;
  auto main = create(definition, 0);
  // From here on a close request only raises events; whether anything closes is up to the movie.
  main->enableExitHandler();
  SendMessageW(main->formWindow(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindowVisible(main->formWindow()));
  EXPECT_FALSE(main->closeFinished());
  // The close box of the main form announces the end of the application first and the closing of
  // the form second.
  EXPECT_EQ(newCalls(*main),
            (std::vector<std::u16string>{call({u"onAppExit", u"true"}), dispatch(u"AppExit", u"status<{f}>true"),
                                         call({u"onFormClose", u"true"}), dispatch(u"FormClose", u"status<{f}>true")}));
  // Alt+F4 on the main form announces the end of the application only, without the form close pair
  // that the close box adds.
  SendMessageW(main->formWindow(), WM_SYSKEYDOWN, VK_F4, 0x20000000);
  EXPECT_EQ(newCalls(*main),
            (std::vector<std::u16string>{call({u"onAppExit", u"true"}), dispatch(u"AppExit", u"status<{f}>true")}));
  EXPECT_TRUE(IsWindowVisible(main->formWindow()));

  auto child = create(definition, 2);
  child->enableExitHandler();
  SendMessageW(child->formWindow(), WM_CLOSE, 0, 0);
  // A form other than the main one speaks only for itself, so no application exit is sent.
  EXPECT_EQ(newCalls(*child),
            (std::vector<std::u16string>{call({u"onFormClose", u"true"}), dispatch(u"FormClose", u"status<{f}>true")}));
  EXPECT_TRUE(IsWindowVisible(child->formWindow()));
}

TEST_F(FormEvents, WindowStateCommandsRaiseTheirEvents) {
  FormDefinition definition = basicDefinition();
  definition.visible = true;
  auto form = create(definition, 0);
  // Each change is told once, though the command is followed by the size change it makes.
  SendMessageW(form->formWindow(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_EQ(countOf(newCalls(*form), u"onFormMaximize"), 1u);
  EXPECT_EQ(form->getWindowState(), u"max");
  SendMessageW(form->formWindow(), WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_EQ(countOf(newCalls(*form), u"onFormRestore"), 1u);
  form->maximize();
  EXPECT_EQ(countOf(newCalls(*form), u"onFormMaximize"), 1u);
  form->restore();
  EXPECT_EQ(countOf(newCalls(*form), u"onFormRestore"), 1u);
  // The frame's own clicks carry the clicked part in the low four bits.
  SendMessageW(form->formWindow(), WM_SYSCOMMAND, SC_MINIMIZE | HTCAPTION, 0);
  EXPECT_EQ(host.minimised, std::vector<uint32_t>{0});
  EXPECT_EQ(form->getWindowState(), u"min");
  // Gone to the tray: the window is not shown minimised behind the application's back.
  form->restore();
  host.toTray = true;
  SendMessageW(form->formWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_EQ(host.minimised, (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(form->getWindowState(), u"nor");
}

TEST_F(FormEvents, MouseButtonModes) {
  FormDefinition definition = basicDefinition();
  definition.visible = true;
  definition.borderStyle = 5;
  // The button modes are 0 to pass, 1 to swallow and 2 to drag, set separately for each button.
  definition.leftButtonMode = 1;    // swallow
  definition.middleButtonMode = 0;  // pass
  definition.rightButtonMode = 1;
  auto form = create(definition);
  HWND control = form->controlWindow();
  // A reference, so messages sent later show up in it without asking again.
  auto& record = placeholderOf(*form).record();
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  SendMessageW(control, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(5, 5));
  SendMessageW(control, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
  SendMessageW(control, WM_RBUTTONUP, 0, MAKELPARAM(7, 9));
  // The left pair and the right press never get through, the middle press does, and the right
  // release is recorded although its button is set to swallow.
  EXPECT_EQ(record.mouseMessages, (std::vector<UINT>{WM_MBUTTONDOWN, WM_RBUTTONUP}));
  // The swallowed right release still opens the context menu, at its screen position.
  ASSERT_EQ(host.contextMenus.size(), 1u);
  RECT bounds;
  GetWindowRect(control, &bounds);
  // The release was sent at (7, 9) in client coordinates of the control, and the menu needs screen
  // coordinates, so the origin of the control is added.
  EXPECT_EQ(host.contextMenus[0].x, bounds.left + 7);
  EXPECT_EQ(host.contextMenus[0].y, bounds.top + 9);

  // setMouseButtonMode keeps its value only; the definition's modes stay in force.
  form->setMouseButtonMode(u"drag");
  EXPECT_EQ(form->mouseMode(), 1);
  // An unknown name leaves the stored value alone.
  form->setMouseButtonMode(u"other");
  EXPECT_EQ(form->mouseMode(), 1);
  // Even after "drag" was set, the left press is swallowed as the definition says, so the count
  // stays at 2.
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(record.mouseMessages.size(), 2u);
}

TEST_F(FormEvents, DragModeMovesTheWindowWithTheCursor) {
  FormDefinition definition = basicDefinition();
  definition.visible = true;
  definition.borderStyle = 5;
  definition.leftButtonMode = 2;
  auto form = create(definition);
  HWND control = form->controlWindow();
  const int x = form->getX(), y = form->getY();
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  EXPECT_TRUE(form->dragging());
  EXPECT_TRUE(form->dragEnabled());
  SendMessageW(control, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 25));
  EXPECT_EQ(form->getX(), x + 20);
  EXPECT_EQ(form->getY(), y + 15);
  SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(30, 25));
  EXPECT_FALSE(form->dragging());
  EXPECT_FALSE(form->dragEnabled());
  SendMessageW(control, WM_MOUSEMOVE, 0, MAKELPARAM(60, 60));
  EXPECT_EQ(form->getX(), x + 20);
  // Presses and releases in drag mode never reach the movie; movements do.
  const auto& mouse = placeholderOf(*form).record().mouseMessages;
  EXPECT_EQ(std::count(mouse.begin(), mouse.end(), UINT(WM_LBUTTONDOWN)), 0);
  EXPECT_EQ(std::count(mouse.begin(), mouse.end(), UINT(WM_MOUSEMOVE)), 2);

  // In pass mode a module's enableDrag anchors at the press, which reaches the movie.
  definition.leftButtonMode = 0;
  auto passing = create(definition, 1);
  passing->enableDrag();
  SendMessageW(passing->controlWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  EXPECT_TRUE(passing->dragging());
  EXPECT_EQ(GetCapture(), passing->formWindow());
  SendMessageW(passing->controlWindow(), WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  EXPECT_FALSE(passing->dragging());
  EXPECT_EQ(placeholderOf(*passing).record().mouseMessages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(FormEvents, WindowOperationsOfTheFormTable) {
  FormDefinition definition = basicDefinition();
  definition.visible = true;
  auto form = create(definition);
  form->setX(u"70");
  form->setY(u"80");
  form->setWidth(u"300");
  form->setHeight(u"150x");
  EXPECT_EQ(form->getX(), 70);
  EXPECT_EQ(form->getY(), 80);
  EXPECT_EQ(form->getWidth(), 300);
  EXPECT_EQ(form->getHeight(), 150);
  form->setVisible(u"False");
  EXPECT_TRUE(form->isVisible());
  form->setVisible(u"false");
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(IsWindowVisible(form->controlWindow()));
  form->show();
  EXPECT_TRUE(IsWindowVisible(form->controlWindow()));
  form->setTitleUnicode(u"\u00e9t\u00e9");
  EXPECT_EQ(form->getTitle(), u"\u00e9t\u00e9");
  EXPECT_FALSE(form->isTopMost());
  EXPECT_TRUE(form->enableDrag());
  EXPECT_FALSE(form->disableDrag());
  EXPECT_TRUE(form->setMouseMoveExits(true));
  EXPECT_FALSE(form->setKeyPressExits(false));
  EXPECT_FALSE(form->reservedSlot37());

  form->showStatusBar();
  HWND status = FindWindowExW(form->formWindow(), nullptr, L"msctls_statusbar32", nullptr);
  ASSERT_NE(status, nullptr);
  form->setStatusText(u"ready");
  wchar_t text[32] = {};
  SendMessageW(status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, L"ready");

  auto& record = placeholderOf(*form).record();
  form->gotoFrame(u"12");
  form->gotoLabel(u"intro");
  form->setBgColor(u"#FF0000");
  form->setMovieVariable(u"v", u"1");
  EXPECT_EQ(record.frame, 12);
  EXPECT_EQ(record.labelTarget, u"/");
  EXPECT_EQ(record.label, u"intro");
  EXPECT_EQ(record.bgColor, u"#FF0000");
  EXPECT_EQ(form->getMovieVariable(u"v"), u"1");
  EXPECT_EQ(form->getMovieVariable(u"missing"), u"");
  EXPECT_TRUE(form->setMovieVariableChecked(u"w", u"long value"));
  EXPECT_EQ(form->getMovieVariable(u"w"), u"long value");
  EXPECT_TRUE(form->setScaleMode(2));
  EXPECT_TRUE(form->setAlignMode(3));
  EXPECT_TRUE(form->loadMovieInLevel(1, u"other.swf"));
  EXPECT_TRUE(form->setBaseUrlChecked(u"C:\\x"));

  Form bare(host, 8, nullptr, GetModuleHandleW(nullptr), nullptr);  // no control window yet
  EXPECT_FALSE(bare.setScaleMode(1));
  EXPECT_FALSE(bare.setBaseUrlChecked(u"C:\\x"));
  EXPECT_EQ(bare.getMovieVariable(u"v"), u"");
  EXPECT_EQ(bare.getWindowState(), u"nor");
}

}  // namespace
