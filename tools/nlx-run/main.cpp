// nlx-run: plays a movie headless and prints its trace output; with --project plays a
// project's form through the script library, answering the desktop API's portable
// commands; with --conformance runs a folder of trace tests and reports which fail.
//
// Exit status: 0 played, 1 the movie could not be played, 2 bad arguments, 3 a script
// limit (time or recursion depth) stopped a script; a project's movie that quits with
// exitWithCode ends the run with its code (project_run.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "avm1/text.h"
#include "input_script.h"
#include "nlx/common/version.h"
#include "player.h"
#include "project_run.h"
#include "trace_lines.h"

namespace fs = std::filesystem;
using nlx::avm1::utf16ToUtf8;
using nlx::avm1::utf8ToUtf16;

static bool readFile(const fs::path& p, std::vector<uint8_t>& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Size of the window the movie plays in; 0 keeps the movie's own size.
struct Viewport {
  double width = 0, height = 0;
  double scale = 1;  // device pixels per pixel: the screen the movie is told of is this much smaller
};

// How a run ended.
struct RunOutcome {
  bool loaded = false;
  bool scriptStopped = false;  // a script limit (time or recursion depth) stopped a script
};

// Receives each trace line as it is made, so that lines before a crash are not lost.
using LineSink = std::function<void(const std::string&)>;

// Plays `frames` frames; after each one the player gets that frame's batch of input.
// How a carriage return in a trace prints: as a line break (the avm1 suite's expected
// output is written so) or as itself, as the player writes it (a single run's output).
using nlx::run::CarriageReturns;

static RunOutcome runMovie(const fs::path& file, int frames, const std::string& flashVars, bool printErrors,
                           const LineSink& emit, Viewport view = {}, const nlx::run::InputBatches& input = {},
                           CarriageReturns returns = CarriageReturns::BreakLines) {
  RunOutcome outcome;
  std::vector<uint8_t> bytes;
  if (!readFile(file, bytes)) return outcome;
  nlx::movie::Player player;
  player.onTrace = [&](const std::u16string& t) { nlx::run::emitTraceLines(t, emit, returns); };
  player.onScriptStopped = [&outcome](const std::u16string&) { outcome.scriptStopped = true; };
  // fscommand("quit") ends the run as it closes a projector window.
  bool quit = false;
  player.onFsCommand = [&quit](const std::u16string& command, const std::u16string&) {
    if (nlx::avm1::foldText(command) == u"quit") quit = true;
  };
  if (printErrors)
    player.onError = [](const std::u16string& e) { std::fprintf(stderr, "nlx-run: %s\n", utf16ToUtf8(e).c_str()); };
  fs::path dir = fs::absolute(file).parent_path().lexically_normal();
  player.onResourceRequest = [dir](const std::u16string& url, std::vector<uint8_t>& out) {
    std::string u = utf16ToUtf8(url);
    if (u.find("://") != std::string::npos) return false;  // no network
    // Only files inside the movie's folder are served.
    fs::path p = (fs::path(u).is_absolute() ? fs::path(u) : dir / u).lexically_normal();
    fs::path rel = p.lexically_relative(dir);
    if (rel.empty() || *rel.begin() == "..") return false;
    return readFile(p, out);
  };
  player.setBaseUrl(utf8ToUtf16(dir.string()));
  if (!flashVars.empty()) player.setFlashVars(utf8ToUtf16(flashVars));
  if (view.width > 0 && view.height > 0) {
    player.setViewportSize(view.width, view.height);
    player.setScreenResolution(std::round(view.width / view.scale), std::round(view.height / view.scale));
  }
  if (!player.load(bytes, utf8ToUtf16("file:///" + fs::absolute(file).string()))) return outcome;
  outcome.loaded = true;
  size_t batch = 0;
  auto feed = [&] {
    if (batch >= input.size()) return;
    for (const nlx::movie::InputEvent& e : input[batch]) player.input(e);
    ++batch;
  };
  feed();
  for (int i = 1; i < frames && !quit; ++i) {
    player.advanceFrame();
    feed();
  }
  return outcome;
}

static int framesFromToml(const fs::path& toml) {
  std::ifstream in(toml);
  std::string line;
  while (std::getline(in, line)) {
    for (const char* key : {"num_frames", "num_ticks"}) {
      if (line.rfind(key, 0) == 0) {
        size_t eq = line.find('=');
        if (eq != std::string::npos) return std::max(1, std::atoi(line.c_str() + eq + 1));
      }
    }
  }
  return 1;
}

// `viewport_dimensions = { width = W, height = H, ... }` of a test's options.
static Viewport viewportFromToml(const fs::path& toml) {
  std::ifstream in(toml);
  std::string line;
  Viewport v;
  while (std::getline(in, line)) {
    if (line.rfind("viewport_dimensions", 0) != 0) continue;
    auto number = [&](const char* key) {
      size_t k = line.find(key);
      if (k == std::string::npos) return 0.0;
      size_t eq = line.find('=', k);
      return eq == std::string::npos ? 0.0 : std::atof(line.c_str() + eq + 1);
    };
    v.width = number("width");
    v.height = number("height");
    if (double scale = number("scale_factor"); scale > 0) v.scale = scale;
  }
  return v;
}

static std::vector<std::string> readLines(const fs::path& p) {
  std::vector<std::string> lines;
  std::ifstream in(p, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Runs one test in a child process so a crash or hang fails that test only. The child
// writes its trace lines to a pipe; several children run at once to keep a suite run short.
struct ChildRun {
  pid_t pid = -1;
  int fd = -1;
};

static ChildRun startIsolated(const fs::path& file, int frames, Viewport view) {
  ChildRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return run;
  }
  if (pid == 0) {
    close(fds[0]);
    alarm(30);
    // A test with an input.json beside its movie plays with that input.
    nlx::run::InputBatches input;
    std::string inputError;
    fs::path inputFile = file.parent_path() / "input.json";
    if (fs::exists(inputFile) && !nlx::run::readInputScript(inputFile, input, inputError)) _exit(3);
    // The folder suite's recordings break lines at carriage returns too.
    const LineSink toPipe = [&](const std::string& line) {
      std::string text = line + "\n";
      std::replace(text.begin(), text.end(), '\r', '\n');
      size_t off = 0;
      while (off < text.size()) {
        ssize_t n = write(fds[1], text.data() + off, text.size() - off);
        if (n <= 0) break;
        off += static_cast<size_t>(n);
      }
    };
    runMovie(file, frames, "", false, toPipe, view, input);
    close(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  run.pid = pid;
  run.fd = fds[0];
  return run;
}

static bool finishIsolated(ChildRun run, std::vector<std::string>& out) {
  if (run.pid < 0) return false;
  std::string all;
  char buf[65536];
  ssize_t n;
  while ((n = read(run.fd, buf, sizeof buf)) > 0) all.append(buf, static_cast<size_t>(n));
  close(run.fd);
  int status = 0;
  waitpid(run.pid, &status, 0);
  std::stringstream ss(all);
  std::string line;
  while (std::getline(ss, line)) out.push_back(line);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

static int conformance(const fs::path& dir, bool verbose) {
  std::vector<fs::path> tests;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.is_directory() && fs::exists(e.path() / "test.swf")) tests.push_back(e.path());
  std::sort(tests.begin(), tests.end());
  int passed = 0, failed = 0;
  // A window of running children, collected in test order so the report stays sorted.
  const size_t window = 8;
  std::vector<ChildRun> running(tests.size());
  size_t started = 0;
  for (size_t ti = 0; ti < tests.size(); ++ti) {
    while (started < tests.size() && started < ti + window) {
      running[started] = startIsolated(tests[started] / "test.swf", framesFromToml(tests[started] / "test.toml"),
                                       viewportFromToml(tests[started] / "test.toml"));
      ++started;
    }
    const fs::path& t = tests[ti];
    std::vector<std::string> got;
    bool crashed = !finishIsolated(running[ti], got);
    std::vector<std::string> want = readLines(t / "output.txt");
    while (!want.empty() && want.back().empty() && got.size() < want.size()) want.pop_back();
    while (!got.empty() && got.back().empty() && got.size() > want.size()) got.pop_back();
    if (!crashed && got == want) {
      ++passed;
      continue;
    }
    if (crashed) {
      ++failed;
      std::printf("FAIL %s (crashed or timed out)\n", t.filename().string().c_str());
      continue;
    }
    ++failed;
    size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    std::printf("FAIL %s (line %zu: expected \"%s\", got \"%s\")\n", t.filename().string().c_str(), i + 1,
                i < want.size() ? want[i].substr(0, 80).c_str() : "<end>",
                i < got.size() ? got[i].substr(0, 80).c_str() : "<end>");
    (void)verbose;
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return 0;
}

int main(int argc, char** argv) {
  std::string movie, flashVars, confDir, inputFile;
  nlx::run::ProjectRunOptions project;
  int frames = 1;
  Viewport view;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
    else if (a == "--flashvars" && i + 1 < argc) flashVars = argv[++i];
    else if (a == "--conformance" && i + 1 < argc) confDir = argv[++i];
    else if (a == "--input" && i + 1 < argc) inputFile = argv[++i];
    else if (a == "--project" && i + 1 < argc) project.projectFile = argv[++i];
    else if (a == "--form" && i + 1 < argc) project.formName = argv[++i];
    else if (a == "--" && !project.projectFile.empty()) {
      // The rest is the projector's command line.
      project.arguments.assign(argv + i + 1, argv + argc);
      break;
    } else if (a == "--viewport" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%lfx%lf", &view.width, &view.height) != 2 || view.width <= 0 || view.height <= 0) {
        std::fprintf(stderr, "nlx-run: --viewport wants WIDTHxHEIGHT, e.g. 800x600\n");
        return 2;
      }
    } else if (a == "--version") {
      std::printf("nlx-run %s\n", nlx::common::kVersion);
      return 0;
    } else if (a == "--help" || a == "-h") {
      std::printf(
          "usage: nlx-run MOVIE.swf [--frames N] [--flashvars TEXT] [--viewport WxH] [--input EVENTS.json]\n"
          "       nlx-run --project PROJECT.json [--form NAME] [--frames N] [--input EVENTS.json] [-- ARGUMENTS...]\n"
          "       nlx-run --conformance DIR\n");
      return 0;
    } else movie = a;
  }
  const LineSink print = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  if (!project.projectFile.empty()) {
    project.frames = frames;
    std::string inputError;
    if (!inputFile.empty() && !nlx::run::readInputScript(inputFile, project.input, inputError)) {
      std::fprintf(stderr, "nlx-run: %s\n", inputError.c_str());
      return 2;
    }
    return nlx::run::runProject(
        project, print, [](const std::string& problem) { std::fprintf(stderr, "nlx-run: %s\n", problem.c_str()); });
  }
  if (!confDir.empty()) return conformance(confDir, false);
  if (movie.empty()) {
    std::fprintf(stderr, "usage: nlx-run MOVIE.swf [--frames N] [--flashvars TEXT] [--viewport WxH]\n");
    return 2;
  }
  nlx::run::InputBatches input;
  std::string inputError;
  if (!inputFile.empty() && !nlx::run::readInputScript(inputFile, input, inputError)) {
    std::fprintf(stderr, "nlx-run: %s\n", inputError.c_str());
    return 2;
  }
  const RunOutcome outcome = runMovie(movie, frames, flashVars, true, print, view, input, CarriageReturns::AsWritten);
  if (!outcome.loaded) {
    std::fprintf(stderr, "nlx-run: cannot play %s\n", movie.c_str());
    return 1;
  }
  if (outcome.scriptStopped) {
    std::fprintf(stderr, "nlx-run: a script limit stopped a script of %s\n", movie.c_str());
    return 3;
  }
  return 0;
}
