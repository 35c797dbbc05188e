// nlx-run --project: a project's forms played headless through the script library, with
// the desktop API answered from the project, the environment and the command line, and
// the commands a headless run cannot carry out reported in order with the trace.
#include "project_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "headless_modules.h"
#include "lexer.h"
#include "movie_builder.h"
#include "nlx/reference/module_reference.h"
#include "parser.h"

namespace nlx::run {
namespace {

namespace fs = std::filesystem;

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void writeMovie(const fs::path& path, const std::string& source) {
  // Named inside the library's folder so that `#include "nlx9.as"` finds it.
  const auto program = asc::parseProgram(asc::tokenizeText(source, NLX_SCRIPTLIB_DIR "/test_movie.as"));
  const std::vector<uint8_t> bytes = asc::buildMovie(program, asc::MovieOverrides{});
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A project with three forms (two of SWF 8, one of SWF 9), variables and a carried file.
class ProjectRun : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("nlx-run-project-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    writeText(folder / "readme.txt", "carried text");
    writeText(folder / "project.json", R"({
  "title": "Headless test",
  "namedFiles": { "readme": "readme.txt" },
  "globalVariables": { "server": "db.example" },
  "secureVariables": { "key": "\"k-1\"" },
  "forms": [
    { "name": "main", "movie": "main.swf", "width": 200, "height": 100 },
    { "name": "second", "movie": "second.swf", "width": 200, "height": 100 },
    { "name": "modern", "movie": "modern.swf", "width": 200, "height": 100 },
    { "name": "clock", "movie": "clock.swf", "width": 200, "height": 100 }
  ]
})");
    writeMovie(folder / "main.swf", R"(#movie version=8
trace("title " + nlx.Application.title + " in " + nlx.Application.filename);
trace("global " + nlx.Application.getGlobalVar("server") + " " + nlx.Application.getGlobalVar("none"));
trace("flashvar " + server);
trace("secure " + nlx.Application.getSecureVar("key"));
trace("env " + nlx.Application.getEnvVar("NLX_RUN_TEST_VALUE"));
trace("arguments " + nlx.Application.getCMDParams(1) + "|" + nlx.Application.getCMDParams(3) + "|");
trace("carried " + nlx.Application.Library.extractToVar("readme"));
nlx.Application.Library.extractToFile("readme", nlx.Application.getCMDParams(2));
trace("forms " + nlx.Application.getFormNames().join(","));
nlx.Application.title = "Renamed";
trace("renamed " + nlx.Application.title);
nlx.Application.maximize();
trace("computer " + nlx.System.computerName);
nlx.Application.exitWithCode(7);
trace("the frame runs to its end");
)");
    writeMovie(folder / "second.swf", R"(#movie version=8
trace("second as form " + nlx.formid);
)");
    writeMovie(folder / "modern.swf", R"(#movie version=9
#include "nlx9.as"
trace("modern as form " + nlx.formid + " with " + nlx.Application.getGlobalVar("server"));
)");
    // Ten frames a second: each frame moves the timers' clock on by 100 ms.
    writeMovie(folder / "clock.swf", R"(#movie version=8 fps=10
_root.onAppTimer1 = function (count) {
  trace("tick " + count);
  if (count == 3) nlx.Application.Timer.stop(1);
};
nlx.Application.Timer.addEventListener("Timer2", function (event) { trace("once " + event.count); });
nlx.Application.Timer.start(1, 30, true);
nlx.Application.Timer.start(2, 150, false);
nlx.Application.Timer.start(3, 0, true);
)");
    setenv("NLX_RUN_TEST_VALUE", "C:\\x", 1);
  }
  void TearDown() override { fs::remove_all(folder); }

  int run(const std::string& form, std::vector<std::string> arguments = {}) {
    ProjectRunOptions options;
    options.projectFile = folder / "project.json";
    options.formName = form;
    options.arguments = std::move(arguments);
    options.frames = 4;
    return runProject(
        options, [this](const std::string& line) { lines.push_back(line); },
        [this](const std::string& problem) { problems.push_back(problem); });
  }

  fs::path folder;
  std::vector<std::string> lines;
  std::vector<std::string> problems;
};

TEST_F(ProjectRun, TheMainFormsCommandsAreAnsweredFromTheProjectOrReported) {
  const std::string copy = "Z:" + (folder / "copy.txt").string();
  EXPECT_EQ(run("", {"first argument", copy}), 7);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "title Headless test in project.exe",
                       "global db.example nlx_notfound",
                       "flashvar db.example",
                       "secure \"k-1\"",
                       "env C:\\\\x",  // as a projector answers: the value's backslashes doubled
                       "arguments first argument||",
                       "carried carried text",
                       "forms main,second,modern,clock",
                       "renamed Renamed",
                       "nlx-run: not run headless: nlx.Application.maximize()",
                       "nlx-run: Error: couldn't locate runtime module: nlx.System",
                       "computer undefined",
                       "nlx-run: the movie quit with exit code 7",
                       "the frame runs to its end",
                   }));
  EXPECT_EQ(problems, std::vector<std::string>{});
  std::ifstream written(folder / "copy.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "carried text");
}

TEST_F(ProjectRun, ALaterFormRunsUnderItsOwnIdWithEitherLibrary) {
  EXPECT_EQ(run("second"), 0);
  EXPECT_EQ(lines, std::vector<std::string>{"second as form 000001"});
  lines.clear();
  EXPECT_EQ(run("modern"), 0);
  EXPECT_EQ(lines, std::vector<std::string>{"modern as form 000002 with db.example"});
}

// Ticks fall due on the run's clock and arrive in order of their due times, as calls and
// as events; a timer stopped from its own tick stops, an interval of 0 starts nothing.
TEST_F(ProjectRun, TimersTickOnTheRunsClock) {
  EXPECT_EQ(run("clock"), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"tick 0", "tick 1", "tick 2", "tick 3", "once 0"}));
}

TEST_F(ProjectRun, AProjectOrFormThatCannotBePlayedIsNamed) {
  EXPECT_EQ(run("third"), 2);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("no form named third (the forms: main, second, modern, clock)"), std::string::npos);
  problems.clear();
  fs::remove(folder / "second.swf");
  EXPECT_EQ(run("main"), 2);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("second.swf"), std::string::npos);
}

// Every command the reference marks as answered has its headless answer.
TEST(HeadlessModules, EveryAnsweredMethodHasAHandler) {
  ApplicationFacts facts;
  record::SettingsRecord record;
  facts.record = &record;
  RunEnd end;
  HeadlessTimers timers;
  const std::pair<const char*, ReferenceModule::Handlers> modules[] = {
      {"nlx.Application", applicationHandlers(facts, end, {})},
      {"nlx.Application.Timer", timers.handlers()},
  };
  for (const auto& [name, handlers] : modules) {
    ReferenceModule module(
        *reference::findModule(name), [](const std::string&) {}, handlers);
    EXPECT_EQ(module.methodsWithoutHandler(), std::vector<std::string>{}) << name;
  }
}

}  // namespace
}  // namespace nlx::run
