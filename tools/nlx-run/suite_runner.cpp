/*
 * Finds test movies on disk, plays each in a forked child and judges the run by the child's trace
 * and the way it ended. The two finders turn files into sorted test records, and playAll feeds
 * these through startChild and finishChild, a limited number at a time. The child sends its trace
 * through a pipe, while its exit status or signal tells a finished run from a crash or a timeout.
 * The conformance run and the crash check share this path and differ only in which tests they
 * gather and how their report callback counts the results.
 */
#include "suite_runner.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace nlx::run {

namespace {

// The flat layout's fixed length: its traces were recorded over 10 frames.
constexpr int kFlatFrames = 10;

// The first line that starts with either key and has a `=` decides. A missing file, a missing key
// or a value below 1 gives 1 frame.
int framesFromToml(const fs::path& toml) {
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
Viewport viewportFromToml(const fs::path& toml) {
  std::ifstream in(toml);
  std::string line;
  Viewport v;
  while (std::getline(in, line)) {
    if (line.rfind("viewport_dimensions", 0) != 0) continue;
    // Finds the key, then the next `=` after it, and lets atof stop at the first character that is
    // no number: `{ width = 800, height = 600 }` gives 800 for "width". A missing key gives 0,
    // which leaves the movie's own size or the default scale.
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

// The lines of a recording; with carriage returns kept as written, only line feeds end a line.
std::vector<std::string> readLines(const fs::path& p, CarriageReturns returns) {
  std::vector<std::string> lines;
  std::ifstream in(p, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the line feed, so a recording with CR LF endings would otherwise keep a
    // carriage return on each line and match no trace line.
    if (returns == CarriageReturns::BreakLines && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A test of the folder layout: the folder's name, its movie and what test.toml says.
SuiteTest folderTest(const fs::path& folder, const std::string& name) {
  SuiteTest t;
  t.name = name;
  t.movie = folder / "test.swf";
  t.frames = framesFromToml(folder / "test.toml");
  t.view = viewportFromToml(folder / "test.toml");
  if (fs::exists(folder / "output.txt")) t.expected = folder / "output.txt";
  if (fs::exists(folder / "input.json")) t.input = folder / "input.json";
  return t;
}

SuiteTest flatTest(const fs::path& movie, const std::string& name) {
  SuiteTest t;
  t.name = name;
  t.movie = movie;
  t.frames = kFlatFrames;
  t.returns = CarriageReturns::AsWritten;
  // The suffix is appended to the whole name, not swapped for the extension: `a.swf` is paired
  // with `a.swf.trace`.
  fs::path trace = movie;
  trace += ".trace";
  if (fs::exists(trace)) t.expected = trace;
  return t;
}

void sortByName(std::vector<SuiteTest>& tests) {
  std::sort(tests.begin(), tests.end(), [](const SuiteTest& a, const SuiteTest& b) { return a.name < b.name; });
}

enum class ChildEnd { Finished, Crashed, Hung };

struct ChildResult {
  // Starts as Crashed, so a child that could not be started, or that ended in any way not
  // recognised below, counts as a crash.
  ChildEnd end = ChildEnd::Crashed;
  std::string detail;  // how a crashed child ended
  std::vector<std::string> lines;
};

// A pid of -1 marks a child that never started. The descriptor is the read end of its pipe, which
// finishChild must close.
struct ChildRun {
  pid_t pid = -1;
  int fd = -1;
};

// The child writes its trace lines to a pipe as they come, so lines before a crash count.
ChildRun startChild(const SuiteTest& test, int timeoutSeconds) {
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
    // The default action of SIGALRM ends the child, and finishChild reads that signal as a hang.
    // No watching is needed in the parent.
    alarm(static_cast<unsigned>(timeoutSeconds));
    InputBatches input;
    std::string inputError;
    // Unreadable input ends the child before the movie plays; the parent then reports it as a
    // crash with "status 3".
    if (!test.input.empty() && !readInputScript(test.input, input, inputError)) _exit(3);
    const LineSink toPipe = [&](const std::string& line) {
      const std::string text = line + "\n";
      size_t off = 0;
      while (off < text.size()) {
        // A pipe may take only part of the text in one call, so the loop goes on from the offset
        // reached.
        ssize_t n = write(fds[1], text.data() + off, text.size() - off);
        if (n <= 0) break;
        off += static_cast<size_t>(n);
      }
    };
    runMovie(test.movie, test.frames, "", false, toPipe, test.view, input, test.returns);
    close(fds[1]);
    // _exit leaves out the flushing of stdio buffers. The child holds a copy of whatever report
    // text the parent had not yet flushed at the fork, and a plain exit would print it a second
    // time.
    _exit(0);
  }
  // The parent must give up its copy of the write end, or its read would never see the end of the
  // file after the child is gone.
  close(fds[1]);
  run.pid = pid;
  run.fd = fds[0];
  return run;
}

ChildResult finishChild(ChildRun run) {
  ChildResult result;
  if (run.pid < 0) {
    result.detail = "could not start";
    return result;
  }
  std::string all;
  char buf[65536];
  // The pipe is drained before waitpid: a child with more output than the pipe holds blocks in
  // write, and waiting for it first would leave both stuck.
  ssize_t n;
  while ((n = read(run.fd, buf, sizeof buf)) > 0) all.append(buf, static_cast<size_t>(n));
  close(run.fd);
  int status = 0;
  waitpid(run.pid, &status, 0);
  std::stringstream ss(all);
  std::string line;
  while (std::getline(ss, line)) result.lines.push_back(line);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    result.end = ChildEnd::Finished;
  } else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
    result.end = ChildEnd::Hung;
  } else if (WIFSIGNALED(status)) {
    result.detail = "signal " + std::to_string(WTERMSIG(status));
  } else {
    result.detail = "status " + std::to_string(WEXITSTATUS(status));
  }
  return result;
}

// Plays the tests with a window of children running at once, and hands their results
// out in test order so the report stays sorted.
void playAll(const std::vector<SuiteTest>& tests, const SuiteOptions& options,
             const std::function<void(const SuiteTest&, const ChildResult&)>& report) {
  const size_t window = static_cast<size_t>(std::max(1, options.jobs));
  std::vector<ChildRun> running(tests.size());
  size_t started = 0;
  for (size_t ti = 0; ti < tests.size(); ++ti) {
    // With 3 jobs, tests 0, 1 and 2 start at once, and test 3 starts only when test 0 has been
    // collected. A slow test at the front therefore holds back new starts, even if later ones have
    // finished.
    while (started < tests.size() && started < ti + window) {
      running[started] = startChild(tests[started], options.timeoutSeconds);
      ++started;
    }
    report(tests[ti], finishChild(running[ti]));
  }
}

}  // namespace

std::vector<SuiteTest> findTraceTests(const fs::path& dir) {
  std::vector<SuiteTest> tests;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) {
    const fs::path& p = e.path();
    if (e.is_directory() && fs::exists(p / "test.swf")) {
      tests.push_back(folderTest(p, p.filename().string()));
    } else if (e.is_regular_file() && p.extension() == ".swf") {
      fs::path trace = p;
      trace += ".trace";
      if (fs::exists(trace)) tests.push_back(flatTest(p, p.stem().string()));
    }
  }
  sortByName(tests);
  return tests;
}

std::vector<SuiteTest> findAllMovies(const fs::path& root) {
  std::vector<SuiteTest> tests;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // An error during the walk ends the search, and the movies found so far are still played.
    if (ec) break;
    const fs::path& p = it->path();
    if (!it->is_regular_file() || p.extension() != ".swf") continue;
    // The path below the root serves as the name, since many folders hold a movie called test.swf.
    const std::string name = p.lexically_relative(root).string();
    if (p.filename() == "test.swf" && fs::exists(p.parent_path() / "test.toml")) {
      tests.push_back(folderTest(p.parent_path(), name));
    } else {
      tests.push_back(flatTest(p, name));
    }
  }
  sortByName(tests);
  return tests;
}

int runConformance(const fs::path& dir, const SuiteOptions& options) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    std::fprintf(stderr, "nlx-run: no suite folder at %s\n", dir.string().c_str());
    return 1;
  }
  int passed = 0, failed = 0;
  playAll(findTraceTests(dir), options, [&](const SuiteTest& t, const ChildResult& r) {
    std::vector<std::string> got = r.lines;
    // Only surplus blank lines at the end are forgiven, on whichever side is longer: "a" and a
    // blank line match "a" alone, while "a", "b" against "a" still fails.
    std::vector<std::string> want = readLines(t.expected, t.returns);
    while (!want.empty() && want.back().empty() && got.size() < want.size()) want.pop_back();
    while (!got.empty() && got.back().empty() && got.size() > want.size()) got.pop_back();
    if (r.end == ChildEnd::Finished && got == want) {
      ++passed;
      return;
    }
    ++failed;
    if (r.end != ChildEnd::Finished) {
      std::printf("FAIL %s (crashed or timed out)\n", t.name.c_str());
      return;
    }
    // Stops at the first difference or at the end of the shorter list; in the latter case the
    // report shows `<end>` for the side that ran out.
    size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    std::printf("FAIL %s (line %zu: expected \"%s\", got \"%s\")\n", t.name.c_str(), i + 1,
                i < want.size() ? want[i].substr(0, 80).c_str() : "<end>",
                i < got.size() ? got[i].substr(0, 80).c_str() : "<end>");
  });
  std::printf("%d passed, %d failed\n", passed, failed);
  return 0;
}

int runCrashCheck(const fs::path& root, const SuiteOptions& options) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    std::fprintf(stderr, "nlx-run: no suite folder at %s\n", root.string().c_str());
    return 1;
  }
  int played = 0, crashed = 0, hung = 0;
  playAll(findAllMovies(root), options, [&](const SuiteTest& t, const ChildResult& r) {
    ++played;
    if (r.end == ChildEnd::Hung) {
      ++hung;
      std::printf("HUNG %s (still playing after %d s)\n", t.name.c_str(), options.timeoutSeconds);
    } else if (r.end == ChildEnd::Crashed) {
      ++crashed;
      std::printf("CRASHED %s (%s)\n", t.name.c_str(), r.detail.c_str());
    }
    // Flushed after each movie, so redirected output shows progress during a long run.
    std::fflush(stdout);
  });
  std::printf("%d movies played, %d crashed, %d hung\n", played, crashed, hung);
  return crashed + hung == 0 ? 0 : 1;
}

}  // namespace nlx::run
