// Times one script command natively, in the headless player with the real script library
// and the portable dispatcher: nlx.Application.getEnvVar through the library, the same
// command as a bare ExternalInterface call, and the movie's bare loop, side by side in one
// run. The dispatcher's own work is timed alone on the same request, so the library's
// share and the player's ExternalInterface share show as ratios to it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "library_harness.h"
#include "nlx/sdk/function_method.h"

namespace {

double seconds() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

// Answers getEnvVar with a fixed text and records nothing, so only the command path is timed.
class EnvModule : public nlx::sdk::PluginModule {
 public:
  EnvModule() : PluginModule(u"bench", u"1.0.0", u"nlx.Application") {
    addMethod(new nlx::sdk::FunctionMethod(u"getEnvVar", [](nlx::sdk::FormBase&, const std::vector<std::u16string>&) {
      return std::u16string(u"\"bench value\"");
    }));
  }
  bool registerMethods() override { return true; }
  void poll() override {}
};

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  nlx::testing::LibraryHarness h;
  EnvModule env;
  h.dispatcher.unregisterModule(u"nlx.Application", &h.application);
  h.dispatcher.registerModule(env.name, &env);
  h.dispatcher.setTraceSink(nullptr);
  std::u16string lastRequest;
  h.player.onExternalCall = [&](const std::u16string& request) {
    lastRequest = request;
    return h.dispatcher.handleFlashCall(request);
  };
  double marks[4] = {};
  int markCount = 0;
  h.player.onTrace = [&](const std::u16string&) {
    if (markCount < 4) marks[markCount++] = seconds();
  };
  const std::string movie =
      "#scriptlimits recursion=2000 timeout=65535\n"
      "var N = " +
      std::to_string(n) +
      ";\n"
      "var EI = flash.external.ExternalInterface;\n"
      "var value; var raw; var i;\n"
      "function library() { for (var k = 0; k < N; k++) value = nlx.Application.getEnvVar(\"NLX_BENCH_VALUE\"); }\n"
      "function bare() { for (var k = 0; k < N; k++) raw = EI.call(\"nlx.Application.getEnvVar\", nlx.formid, "
      "\"<{fern}>\\\"NLX_BENCH_VALUE\\\"\"); }\n"
      "function loop() { for (var k = 0; k < N; k++) raw = k; }\n"
      "trace(0); library(); trace(1); bare(); trace(2); loop(); trace(3);\n"
      "if (value != \"bench value\") trace(\"WRONG \" + value);\n";
  if (!h.start(movie) || markCount < 4) {
    std::fprintf(stderr, "the benchmark movie did not run (%d marks)\n", markCount);
    return 1;
  }
  const std::u16string request = lastRequest;
  const double t0 = seconds();
  for (int i = 0; i < n; ++i) h.dispatcher.handleFlashCall(request);
  const double dispatchNs = (seconds() - t0) / n * 1e9;

  const double loopNs = (marks[3] - marks[2]) / n * 1e9;
  const double bareNs = (marks[2] - marks[1]) / n * 1e9 - loopNs;
  const double libraryNs = (marks[1] - marks[0]) / n * 1e9 - loopNs;
  std::printf("library command (headless, %d calls):  %.0f ns\n", n, libraryNs);
  std::printf("bare ExternalInterface command:         %.0f ns\n", bareNs);
  std::printf("dispatcher alone:                       %.0f ns\n", dispatchNs);
  std::printf("movie loop turn:                        %.0f ns\n", loopNs);
  std::printf("ratio library / bare:                   %.2f\n", libraryNs / bareNs);
  std::printf("ratio bare / dispatcher:                %.2f\n", bareNs / dispatchNs);
  return 0;
}
