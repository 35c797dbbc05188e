// The movie the command-path benchmark packs: 100 000 calls of nlx.Application.getEnvVar
// through the script library, the same command as a bare ExternalInterface call, and the
// bare loop, each phase started with a mark the timing module takes.
#movie version=8 width=100 height=100 fps=30
#scriptlimits recursion=2000 timeout=65535
var N = 100000;
var Bench = nlx.Extensions.Bench;
var EI = flash.external.ExternalInterface;
var value;
var raw;
var i;
Bench.mark("library");
for (i = 0; i < N; i++) value = nlx.Application.getEnvVar("NLX_BENCH_VALUE");
Bench.mark("bare");
for (i = 0; i < N; i++) raw = EI.call("nlx.Application.getEnvVar", nlx.formid, "<{fern}>\"NLX_BENCH_VALUE\"");
Bench.mark("loop");
for (i = 0; i < N; i++) raw = i;
Bench.mark("end", value, N);
nlx.Application.exitWithCode(0);
