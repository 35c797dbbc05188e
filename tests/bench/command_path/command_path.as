// The movie the command-path benchmark packs: 100 000 calls of nlx.Application.getEnvVar
// through the script library, the same command as a bare ExternalInterface call, and the
// bare loop, each phase started with a mark the timing module takes.
#movie version=8 width=100 height=100 fps=30
#scriptlimits recursion=2000 timeout=65535
var N = 100000;
var Bench = nlx.Extensions.Bench;
var EI = flash.external.ExternalInterface;
// Each phase loops in a function, with its counter and answer in registers, as a movie's
// own code would; the timeline's variables would add a clip lookup to every turn.
function library() {
  var value;
  for (var i = 0; i < N; i++) value = nlx.Application.getEnvVar("NLX_BENCH_VALUE");
  return value;
}
function bare() {
  var raw;
  for (var i = 0; i < N; i++) raw = EI.call("nlx.Application.getEnvVar", nlx.formid, "<{fern}>\"NLX_BENCH_VALUE\"");
  return raw;
}
function loop() {
  var raw;
  for (var i = 0; i < N; i++) raw = i;
  return raw;
}
// Three rounds of the three phases: the benchmark takes each phase's best round.
var value;
for (var round = 0; round < 3; round++) {
  Bench.mark("library");
  value = library();
  Bench.mark("bare");
  bare();
  Bench.mark("loop");
  loop();
}
Bench.mark("end", value, N);
nlx.Application.exitWithCode(0);
