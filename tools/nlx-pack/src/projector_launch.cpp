#include "projector_launch.h"

#include <cstdio>
#include <regex>

#include "file_access.h"
#include "pack_errors.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "nlx/common/utf_conversion.h"
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace nlx::pack {

std::string labelOutputLine(const std::string& line) {
  // The bridge writes "nlx.Path.command - arguments" for every command it receives, the
  // arguments as they arrived: XML-escaped, behind the block mark.
  static const std::regex command(R"(^nlx(\.[A-Za-z0-9_]+)+ - )");
  if (!std::regex_search(line, command)) return "[trace] " + line;
  std::string shown = line;
  const size_t dash = shown.find(" - ");
  shown.replace(dash, 3, " ");
  for (const auto& [entity, text] : {std::pair<std::string, std::string>{"&lt;{fern}&gt;", ""},
                                     {"&lt;", "<"},
                                     {"&gt;", ">"},
                                     {"&quot;", "\""},
                                     {"&apos;", "'"},
                                     {"&amp;", "&"}})
    for (size_t at = shown.find(entity, dash); at != std::string::npos; at = shown.find(entity, at + text.size()))
      shown.replace(at, entity.size(), text);
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return "[bridge] " + shown;
}

#ifdef _WIN32
namespace {

// A command line argument quoted the way CommandLineToArgvW reads it back.
std::wstring quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring out = L"\"";
  size_t slashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    out.push_back(c);
  }
  out.append(slashes * 2, L'\\');
  return out + L"\"";
}

std::wstring wideOf(const std::string& utf8) {
  const std::u16string text = common::utf8ToUtf16(utf8);
  return std::wstring(text.begin(), text.end());
}

// The debug-output buffer every OutputDebugString call writes into while a monitor holds
// it: the writer's process id, then the text.
struct DebugBuffer {
  DWORD process;
  char text[4096 - sizeof(DWORD)];
};

// The lines of one OutputDebugString call; its last line may come without a line break
// (the writers put one line in each call).
void relay(const char* text) {
  std::string rest = text;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string line = rest.substr(0, end);
    rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::printf("%s\n", labelOutputLine(line).c_str());
  }
  std::fflush(stdout);
}

}  // namespace

int runProjectorShowingOutput(const fs::path& projector, const std::vector<std::string>& arguments) {
  HANDLE bufferReady = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY");
  HANDLE dataReady = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY");
  HANDLE mapping =
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DebugBuffer), L"DBWIN_BUFFER");
  const bool otherMonitor = GetLastError() == ERROR_ALREADY_EXISTS;
  auto* buffer = mapping ? static_cast<DebugBuffer*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) : nullptr;
  if (!bufferReady || !dataReady || !buffer || otherMonitor)
    std::fprintf(stderr, "nlx-pack: the projector's output cannot be shown (%s); it runs all the same\n",
                 otherMonitor ? "another debug-output monitor runs" : "no debug-output buffer");

  std::wstring commandLine = quoted(projector.wstring());
  for (const std::string& argument : arguments) commandLine += L" " + quoted(wideOf(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  const std::wstring folder = projector.parent_path().wstring();
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &child))
    throw IoError(pathToUtf8(projector) + ": cannot be started (error " + std::to_string(GetLastError()) + ")");
  CloseHandle(child.hThread);

  // Lines end in a bare line feed, as on the other systems' terminals.
  _setmode(_fileno(stdout), _O_BINARY);
  const bool monitoring = buffer && !otherMonitor;
  for (;;) {
    if (monitoring) SetEvent(bufferReady);
    HANDLE waits[2] = {dataReady, child.hProcess};
    const DWORD woke = monitoring ? WaitForMultipleObjects(2, waits, FALSE, INFINITE)
                                  : WaitForSingleObject(child.hProcess, INFINITE) + 1;
    if (woke == WAIT_OBJECT_0) {
      if (buffer->process == child.dwProcessId) {
        char text[sizeof buffer->text + 1];
        memcpy(text, buffer->text, sizeof buffer->text);
        text[sizeof buffer->text] = '\0';
        relay(text);
      }
      continue;
    }
    break;  // the projector ended
  }
  DWORD status = 1;
  GetExitCodeProcess(child.hProcess, &status);
  CloseHandle(child.hProcess);
  if (buffer) UnmapViewOfFile(buffer);
  for (HANDLE h : {mapping, bufferReady, dataReady})
    if (h) CloseHandle(h);
  return static_cast<int>(status);
}

#else

// Elsewhere the Windows build of this program runs the projector under Wine, as the
// monitor of its debug output.
int runProjectorShowingOutput(const fs::path& projector, const std::vector<std::string>& arguments) {
  const fs::path here = programFolder();
  fs::path monitor = here / "nlx-pack.exe";
  if (!fs::exists(monitor)) monitor = (here / ".." / "win32" / "nlx-pack.exe").lexically_normal();
  if (!fs::exists(monitor)) throw IoError(pathToUtf8(monitor) + ": the Windows nlx-pack is needed to run projectors");
  // Without a display Wine cannot open the projector's windows, and the projector only
  // reports a failed start-up.
  if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY"))
    std::fprintf(stderr, "nlx-pack: warning: no DISPLAY is set; the projector's windows need one\n");
  std::vector<std::string> command = {"wine", pathToUtf8(monitor), "show-output", pathToUtf8(fs::absolute(projector))};
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) throw IoError("cannot start wine");
  if (child == 0) {
    std::vector<char*> argv;
    for (std::string& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);
    setenv("WINEDEBUG", getenv("WINEDEBUG") ? getenv("WINEDEBUG") : "-all", 1);
    execvp("wine", argv.data());
    std::fprintf(stderr, "nlx-pack: cannot run wine: install it to run Windows projectors here\n");
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) < 0) throw IoError("lost the wine process");
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

#endif

}  // namespace nlx::pack
