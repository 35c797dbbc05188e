// The built projector.exe, packed here with a movie of script version 2 and started as a
// process of its own: the movie reads and writes nlx.Application.title through the
// script library, then ends the application with exitWithCode. The main form must close
// and the process end with the code, whatever the movie does after the call, and also
// when the movie has taken over the close box with the exit handler.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "lexer.h"
#include "movie_builder.h"
#include "packed_projector.h"
#include "parser.h"

namespace {

constexpr DWORD kPatienceMs = 20000;

using nlx::testing::readWholeFile;

// A copy of projector.exe carrying one main form that plays `source` (SWF 8, so the
// script library plays first), titled "Record title".
std::wstring packProjector(const std::wstring& name, const std::string& source) {
  auto form = std::make_unique<nlx::record::FormDefinition>();
  form->name = u"main";
  form->title = u"Record title";
  form->width = 200;
  form->height = 150;
  form->visible = true;
  form->alpha = 255;
  form->setMovie(nlx::asc::buildMovie(
      nlx::asc::parseProgram(nlx::asc::tokenizeText("#movie version=8 width=200 height=150\n" + source, "exit.as")),
      {}));
  nlx::record::SettingsRecord record;
  record.title = u"Record title";
  record.forms.push_back(std::move(form));
  return nlx::testing::packProjector(name, record);
}

struct Outcome {
  bool ended = false;
  DWORD status = 0;
  std::string traced;
};

std::string tracedText(const std::wstring& log) {
  std::string text;
  for (uint8_t c : readWholeFile(log))
    if (c != '\r') text.push_back(static_cast<char>(c));
  return text;
}

struct WindowSearch {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK matchMainFormWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (owner != search->pid || std::wstring(name) != L"NLXFERN3WINDOW") return TRUE;
  search->found = window;
  return FALSE;
}

// The main form window of process `pid`, once it exists.
HWND mainFormWindowOf(DWORD pid) {
  WindowSearch search{pid, nullptr};
  EnumWindows(matchMainFormWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// What the user does to the main form once the movie has traced a line.
enum class UserAction { CloseBox, AltKeyMenu };

// Clicks the close box the way the system does (WM_CLOSE), or presses and releases Alt
// (the window menu's loop starts, as after Alt+F4 on another form), once the movie has
// traced `line`.
bool actAfter(const PROCESS_INFORMATION& process, const std::wstring& log, const std::string& line, UserAction action) {
  for (int waited = 0; waited < 10000; waited += 50) {
    if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) return false;
    if (tracedText(log).find(line + "\n") == std::string::npos) continue;
    if (HWND window = mainFormWindowOf(process.dwProcessId)) {
      if (action == UserAction::CloseBox) return PostMessageW(window, WM_CLOSE, 0, 0) != FALSE;
      return PostMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, 0) != FALSE;
    }
  }
  return false;
}

// Starts `exe` with a trace log of its own and waits for it to end; a process still
// running after the patience is ended here and reported as not ended. With `actAfter`
// the user acts once the movie has traced that line.
Outcome runProjector(const std::wstring& exe, const std::string& actAfterLine, UserAction action) {
  Outcome outcome;
  const std::wstring log = exe + L".log";
  DeleteFileW(log.c_str());
  SetEnvironmentVariableW(L"NLX_TRACE_LOG", log.c_str());
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  std::wstring commandLine = L"\"" + exe + L"\"";
  const BOOL started =
      CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
  SetEnvironmentVariableW(L"NLX_TRACE_LOG", nullptr);
  if (!started) {
    ADD_FAILURE() << "cannot start the projector";
    return outcome;
  }
  if (!actAfterLine.empty()) EXPECT_TRUE(actAfter(process, log, actAfterLine, action)) << "no main form to act on";
  if (WaitForSingleObject(process.hProcess, kPatienceMs) == WAIT_OBJECT_0) {
    outcome.ended = true;
    GetExitCodeProcess(process.hProcess, &outcome.status);
  } else {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, 5000);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  outcome.traced = tracedText(log);
  DeleteFileW(log.c_str());
  return outcome;
}

TEST(ProjectorExit, ExitWithCodeEndsTheProcessWhateverTheMovieDoesAfter) {
  struct Case {
    const char* name;
    std::string movie;
    DWORD status;
    std::string tracedStart;  // the lines the movie traced up to the call
    std::string actAfter;     // the user acts once the movie traced this line
    UserAction action = UserAction::CloseBox;
  };
  const Case cases[] = {
      {"title read and written, then the code; the script goes on calling",
       "trace('title ' + nlx.Application.title);\n"
       "nlx.Application.title = 'Renamed \"show\"';\n"
       "trace('title ' + nlx.Application.title);\n"
       "nlx.Application.exitWithCode(7);\n"
       "trace('after the call');\n"
       "nlx.Application.getEnvVar('PATH');\n"
       "this.onEnterFrame = function () { nlx.Application.getFormNames(); trace('frame'); };\n"
       "setInterval(function () { nlx.Application.title = 'again'; }, 5);\n",
       7, "title Record title\ntitle Renamed \"show\"\nafter the call\n"},
      {"from a later frame, a negative code",
       "var frames = 0;\n"
       "this.onEnterFrame = function () {\n"
       "  if (++frames == 3) { trace('third frame'); nlx.Application.exitWithCode(-2); }\n"
       "};\n",
       static_cast<DWORD>(-2), "third frame\n"},
      {"a second call stores the later code",
       "nlx.Application.exitWithCode(4);\nnlx.Application.exitWithCode(9);\ntrace('both sent');\n", 9, "both sent\n"},
      {"the exit handler holds the close box, not the movie's own exit",
       "nlx.Application.enableExitHandler();\n"
       "nlx.Application.onAppExit = function () { trace('app exit'); };\n"
       "nlx.Application.exitWithCode(5);\ntrace('sent');\n",
       5, "sent\n"},
      {"the exit handler answers the close box by exiting",
       "nlx.Application.enableExitHandler();\n"
       "nlx.Application.onAppExit = function () { trace('app exit'); nlx.Application.exitWithCode(6); };\n"
       "trace('ready');\n",
       6, "ready\napp exit\n", "ready"},
      {"the code is read as a leading number", "nlx.Application.exitWithCode('12 apples');\n", 12, ""},
      {"the exit comes while the window menu's loop runs",
       "trace('ready');\n"
       "var waited = 0;\n"
       "this.onEnterFrame = function () { if (++waited == 30) { trace('exit'); nlx.Application.exitWithCode(7); } };\n",
       7, "ready\nexit\n", "ready", UserAction::AltKeyMenu},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring exe = packProjector(L"nlx_exit_" + std::to_wstring(index++) + L".exe", c.movie);
    ASSERT_FALSE(exe.empty());
    const Outcome outcome = runProjector(exe, c.actAfter, c.action);
    EXPECT_TRUE(outcome.ended) << "the projector was still running after " << kPatienceMs << " ms";
    if (outcome.ended) EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.traced.substr(0, c.tracedStart.size()), c.tracedStart) << outcome.traced;
    DeleteFileW(exe.c_str());
  }
}

}  // namespace
