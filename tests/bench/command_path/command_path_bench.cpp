// Measures, in one run of a packed projector, the whole road of one script command: a
// movie calls nlx.Application.getEnvVar 100 000 times through the script library, the
// player control (its ExternalInterface call and WM_NOTIFY), the form window procedure,
// the command bridge and the Application module, and reads each answer back. The time
// per command is set against one same-thread SendMessageW measured in this process.
//
// The program is the runtime's own start-up, message loop and shutdown (runProjector) on
// the record nlx-pack appended to it; it adds one module, nlx.Extensions.Bench, whose
// "mark" command the movie calls between its phases. At the last mark, while the forms
// and modules are live, it also times the bridge's steps natively on the same request.
#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "nlx/bridge/command_bridge.h"
#include "nlx/platform/debugger_output.h"
#include "nlx/runtime/projector_app.h"
#include "nlx/sdk/function_method.h"
#include "nlx/sdk/plugin_module.h"
#include "nlx/wire/argument_block.h"
#include "nlx/wire/command_request.h"
#include "nlx/wire/result_encoding.h"

namespace {

constexpr int kSends = 1000000;
constexpr int kRounds = 3;  // every figure is the best of this many rounds, as the movie's phases
constexpr int kBridgeCalls = 100000;
constexpr char16_t kVariable[] = u"NLX_BENCH_VALUE";
constexpr char16_t kValue[] = u"bench value";

double now() {
  static LARGE_INTEGER frequency{};
  if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::string narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out.push_back(c < 128 ? static_cast<char>(c) : '?');
  return out;
}

// Per-call times of the bridge's steps, measured on the request the control sends.
struct BridgeSteps {
  double whole = 0, traceLine = 0, unconditionalLine = 0, split = 0, decode = 0, decodeKept = 0, method = 0, encode = 0;
  bool answerOk = false;
};

template <typename Work>
double perCall(int count, Work work) {
  const double t0 = now();
  for (int i = 0; i < count; ++i) work();
  return (now() - t0) / count * 1e9;
}

// The bridge of the runtime the benchmark runs in, set before its start-up.
nlx::bridge::CommandBridge* g_bridge = nullptr;

BridgeSteps timeBridgeSteps(const std::u16string& formIdText) {
  nlx::bridge::CommandBridge& bridge = *g_bridge;
  // The request exactly as the control writes it for the library's call.
  const std::u16string block = nlx::wire::buildArgumentBlock({nlx::wire::escapeStringArgument(kVariable)});
  const std::u16string request = nlx::wire::buildCommandRequest(u"nlx.Application.getEnvVar", {formIdText, block});
  BridgeSteps steps;
  const std::u16string answer = bridge.handleFlashCall(request);
  steps.answerOk = answer == u"<string>&quot;" + std::u16string(kValue) + u"&quot;</string>";
  steps.whole = perCall(kBridgeCalls, [&] { bridge.handleFlashCall(request); });

  const nlx::wire::CommandRequest parts = nlx::wire::splitCommandRequest(request);
  const std::u16string line = std::u16string(parts.name) + u" - " + std::u16string(parts.block) + u"\n";
  steps.traceLine = perCall(kBridgeCalls, [&] { nlx::platform::writeDebuggerLine(line); });
  steps.unconditionalLine =
      perCall(kBridgeCalls / 10, [&] { OutputDebugStringW(reinterpret_cast<const wchar_t*>(line.c_str())); });
  steps.split = perCall(kBridgeCalls, [&] { nlx::wire::splitCommandRequest(request); });
  steps.decode = perCall(kBridgeCalls, [&] { nlx::wire::decodeArguments(parts.block); });
  std::vector<std::u16string> kept;  // the dispatcher reads into a list it keeps
  steps.decodeKept = perCall(kBridgeCalls, [&] { nlx::wire::decodeArgumentsInto(parts.block, kept); });
  nlx::sdk::PluginModule* module = bridge.findModule(u"nlx.Application");
  nlx::sdk::FormBase* form = bridge.findForm(0);
  const std::vector<std::u16string> arguments = nlx::wire::decodeArguments(parts.block);
  std::u16string result;
  if (module != nullptr && form != nullptr && module->methods.count(u"getEnvVar")) {
    nlx::sdk::PluginMethod* method = module->methods.at(u"getEnvVar");
    steps.method = perCall(kBridgeCalls, [&] { method->invoke(form, arguments); });
    result = method->invoke(form, arguments);
  }
  steps.encode = perCall(kBridgeCalls, [&] { nlx::wire::encodeResult(result); });
  return steps;
}

// The movie's marks: the phase name and when it began.
struct Run {
  std::vector<std::pair<std::u16string, double>> marks;
  std::u16string answer;  // the movie's last decoded answer, sent back with the end mark
  std::u16string calls;   // the movie's call count
  BridgeSteps bridge;
  // The shortest of the phase's rounds: from its mark to the next one; 0 when never run.
  double bestPhase(const std::u16string& name) const {
    double best = 0;
    for (size_t i = 0; i + 1 < marks.size(); ++i) {
      if (marks[i].first != name) continue;
      const double length = marks[i + 1].second - marks[i].second;
      if (best == 0 || length < best) best = length;
    }
    return best;
  }
  bool ended() const { return !marks.empty() && marks.back().first == u"end"; }
};
Run g_run;

class BenchModule : public nlx::sdk::PluginModule {
 public:
  BenchModule() : PluginModule(u"nlx bench", u"1.0.0", u"nlx.Extensions.Bench") {}
  bool registerMethods() override {
    addMethod(new nlx::sdk::FunctionMethod(u"mark", [](nlx::sdk::FormBase&, const std::vector<std::u16string>& args) {
      const double t = now();
      if (args.empty()) return std::u16string();
      g_run.marks.emplace_back(args[0], t);
      if (args[0] == u"end") {
        if (args.size() > 2) {
          g_run.answer = args[1];
          g_run.calls = args[2];
        }
        g_run.bridge = timeBridgeSteps(u"000000");
      }
      return std::u16string();
    }));
    return true;
  }
  void poll() override {}
};

LRESULT CALLBACK echoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) return static_cast<LRESULT>(wParam + 1);
  return DefWindowProcW(window, message, wParam, lParam);
}

double sendMessageNs() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = echoProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"NlxBenchEcho";
  RegisterClassW(&wc);
  HWND window =
      CreateWindowExW(0, L"NlxBenchEcho", L"echo", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
  LRESULT sum = 0;
  double ns = 0;
  for (int round = 0; round < kRounds; ++round) {
    const double t0 = now();
    for (int i = 0; i < kSends; ++i) sum += SendMessageW(window, WM_APP, static_cast<WPARAM>(i), 0);
    const double roundNs = (now() - t0) / kSends * 1e9;
    if (round == 0 || roundNs < ns) ns = roundNs;
  }
  DestroyWindow(window);
  if (sum == 0) std::printf("(checksum 0)\n");
  return ns;
}

}  // namespace

int main() {
  SetEnvironmentVariableW(reinterpret_cast<const wchar_t*>(kVariable), reinterpret_cast<const wchar_t*>(kValue));
  const double sendNs = sendMessageNs();

  static BenchModule bench;
  bench.registerMethods();
  const int status = nlx::runtime::runProjector(GetModuleHandleW(nullptr), [](nlx::runtime::ProjectorApp& app) {
    g_bridge = &app.bridge();
    app.bridge().registerModule(bench.name, &bench);
  });

  const double library = g_run.bestPhase(u"library"), bare = g_run.bestPhase(u"bare"), loop = g_run.bestPhase(u"loop");
  const int calls = _wtoi(reinterpret_cast<const wchar_t*>(g_run.calls.c_str()));
  if (status != 0 || !g_run.ended() || calls <= 0 || library == 0 || bare == 0 || loop == 0) {
    std::fprintf(stderr, "the movie did not finish its phases (status %d, %zu marks)\n", status, g_run.marks.size());
    return 1;
  }
  const double commandNs = library / calls * 1e9;
  const double bareNs = bare / calls * 1e9;
  const double loopNs = loop / calls * 1e9;
  const BridgeSteps& b = g_run.bridge;
  std::printf("nlx.Application.getEnvVar from a movie:   %.0f ns per command (%d calls, answer %s)\n", commandNs, calls,
              g_run.answer == kValue ? "ok" : ("WRONG: " + narrow(g_run.answer)).c_str());
  std::printf("same-thread SendMessageW:                 %.0f ns (%d sends, best of %d rounds as each phase)\n", sendNs,
              kSends, kRounds);
  std::printf("ratio command / SendMessageW:             %.1f (target at most 10)\n", commandNs / sendNs);
  std::printf("where one command's time goes:\n");
  std::printf("  script library (request, answer read):  %.0f ns\n", commandNs - bareNs);
  std::printf("  bare ExternalInterface call, all in:    %.0f ns\n", bareNs);
  std::printf("    control, notification, form window:   %.0f ns\n", bareNs - b.whole);
  std::printf("    bridge handleFlashCall (native):      %.0f ns (answer %s)\n", b.whole, b.answerOk ? "ok" : "WRONG");
  std::printf("      trace line to the debugger output:  %.0f ns (%s; written unconditionally %.0f ns)\n", b.traceLine,
              nlx::platform::debuggerOutputListened() ? "received" : "nobody receives it", b.unconditionalLine);
  std::printf("      request split:                      %.0f ns\n", b.split);
  std::printf("      decodeArguments:                    %.0f ns (into a kept list %.0f ns)\n", b.decode, b.decodeKept);
  std::printf("      getEnvVar method:                   %.0f ns\n", b.method);
  std::printf("      encodeResult:                       %.0f ns\n", b.encode);
  std::printf("  the movie's own loop:                   %.0f ns per turn\n", loopNs);
  // What no script, player or bridge work can remove: the module's own system call and the
  // notification's one message. The rest of the target is what those three may spend.
  const double floorNs = b.method + sendNs;
  std::printf("method + the notification's SendMessageW: %.0f ns (%.1fx); the target leaves %.0f ns for the rest\n",
              floorNs, floorNs / sendNs, 10 * sendNs - floorNs);
  return 0;
}
