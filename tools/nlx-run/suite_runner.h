// Conformance suites: finding their tests, playing each in a child process of its own
// (so a crash or hang fails that test only), and reporting.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "movie_run.h"

namespace nlx::run {

struct SuiteTest {
  std::string name;
  std::filesystem::path movie;
  int frames = 1;
  Viewport view;
  std::filesystem::path expected;  // the reference trace; empty when there is none
  std::filesystem::path input;     // the input events; empty when there are none
  // The folder suite's recordings break lines at carriage returns; the flat suite's keep
  // them as the player wrote them.
  CarriageReturns returns = CarriageReturns::BreakLines;
};

// The trace tests of one folder, in name order. Two layouts, both read: a folder per test
// (test.swf, output.txt, test.toml with the frame count, input.json when input drives it)
// and flat (NAME.swf beside NAME.swf.trace, played for 10 frames under its own name).
std::vector<SuiteTest> findTraceTests(const std::filesystem::path& dir);

// Every movie below `root`, whatever the suite: a test.swf with its test.toml plays as its
// suite says, any other movie for 10 frames.
std::vector<SuiteTest> findAllMovies(const std::filesystem::path& root);

struct SuiteOptions {
  int jobs = 8;             // children running at once
  int timeoutSeconds = 30;  // a child still playing after this long has hung
};

// Plays each test and compares its trace; prints one line per failure and a summary
// "N passed, M failed". Returns the exit status (0 unless the folder cannot be read).
int runConformance(const std::filesystem::path& dir, const SuiteOptions& options);

// Plays every movie below `root` and reports those that crashed or hung; the status is 1
// when any did.
int runCrashCheck(const std::filesystem::path& root, const SuiteOptions& options);

}  // namespace nlx::run
