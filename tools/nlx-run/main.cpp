// nlx-run: plays a movie headless and prints its trace output; with --project plays a
// project's form through the script library, answering the desktop API's portable
// commands; with --conformance runs a folder of trace tests and reports which fail; with
// --crash-check plays every movie below a folder and reports those that crash or hang.
//
// Exit status: 0 played, 1 the movie could not be played (or, with --crash-check, some
// movie crashed or hung), 2 bad arguments, 3 a script limit (time or recursion depth)
// stopped a script; a project's movie that quits with exitWithCode ends the run with its
// code (project_run.h).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "input_script.h"
#include "movie_run.h"
#include "nlx/common/version.h"
#include "project_run.h"
#include "suite_runner.h"

static const char kUsage[] =
    "usage: nlx-run MOVIE.swf [--frames N] [--flashvars TEXT] [--viewport WxH] [--input EVENTS.json]\n"
    "       nlx-run --project PROJECT.json [--form NAME] [--frames N] [--input EVENTS.json] [-- ARGUMENTS...]\n"
    "       nlx-run --conformance DIR [--jobs N] [--timeout SECONDS]\n"
    "       nlx-run --crash-check DIR [--jobs N] [--timeout SECONDS]\n";

int main(int argc, char** argv) {
  std::string movie, flashVars, confDir, crashDir, inputFile;
  nlx::run::ProjectRunOptions project;
  int frames = 1;
  nlx::run::Viewport view;
  nlx::run::SuiteOptions suite;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
    else if (a == "--flashvars" && i + 1 < argc) flashVars = argv[++i];
    else if (a == "--conformance" && i + 1 < argc) confDir = argv[++i];
    else if (a == "--crash-check" && i + 1 < argc) crashDir = argv[++i];
    else if (a == "--jobs" && i + 1 < argc) suite.jobs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--timeout" && i + 1 < argc) suite.timeoutSeconds = std::max(1, std::atoi(argv[++i]));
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
      std::printf("%s", kUsage);
      return 0;
    } else movie = a;
  }
  const nlx::run::LineSink print = [](const std::string& line) {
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
  if (!confDir.empty()) return nlx::run::runConformance(confDir, suite);
  if (!crashDir.empty()) return nlx::run::runCrashCheck(crashDir, suite);
  if (movie.empty()) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  nlx::run::InputBatches input;
  std::string inputError;
  if (!inputFile.empty() && !nlx::run::readInputScript(inputFile, input, inputError)) {
    std::fprintf(stderr, "nlx-run: %s\n", inputError.c_str());
    return 2;
  }
  const nlx::run::RunOutcome outcome =
      nlx::run::runMovie(movie, frames, flashVars, true, print, view, input, nlx::run::CarriageReturns::AsWritten);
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
