// Target paths as tellTarget (SetTarget) and variable reads follow them: which clip each
// spelling of separators and parent steps names, and where a path is looked up from.
#include <gtest/gtest.h>

#include <string>

#include "script_trace.h"

namespace nlx::movie {
namespace {

using test::traceOf;

// A clip a on the root holding a clip a; each case's path is set as the target, which
// then traces itself ("/" when the path names nothing: the target falls back to the root).
TEST(TargetPaths, SeparatorsAndParentSteps) {
  struct Case {
    const char* path;
    const char* target;
  };
  const Case cases[] = {
      {":a", "/a"},      {"::a.a", "/a/a"},  {"/a/a", "/a/a"},      {":a.a:..", "/a"},  {":a/a/..", "/a"},
      {":a:..:a", "/a"}, {"/a/..:a", "/a"},  {":a/..:a:a", "/a/a"}, {":a:a:..:", "/a"}, {":a.:..:a", "/a"},
      {"../a", "/"},     {":a../a", "/"},    {":a.../a", "/"},      {":a.a...", "/"},   {":a..", "/"},
      {":a:..:a.", "/"}, {":a:..:a.a", "/"}, {"/a/a.", "/"},        {"..a", "/"},
  };
  for (const Case& c : cases) {
    const std::string script = "createEmptyMovieClip(\"a\", 1); a.createEmptyMovieClip(\"a\", 1); tellTarget(\"" +
                               std::string(c.path) + "\") { trace(_target); }";
    EXPECT_EQ(traceOf(6, script), std::vector<std::string>{c.target}) << c.path;
  }
}

TEST(TargetPaths, WhereAPathIsLookedUpFrom) {
  struct Case {
    const char* what;
    const char* script;
    std::vector<std::string> lines;
  };
  const char* clips =
      "createEmptyMovieClip(\"a\", 1); a.createEmptyMovieClip(\"a\", 1); a.a.createEmptyMovieClip(\"a\", 1);"
      "a.a.x = 2; a.a.a.x = 3;";
  const Case cases[] = {
      {"a variable path tries the with object first",
       "with (a) { trace(eval(\"a:x\")); trace(eval(\"a/a:x\")); }",
       {"2", "3"}},
      {"a bare clip path is found from the timeline, not the with object",
       "with (a) { trace(eval(\"a/a\")); }",
       {"_level0.a.a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(traceOf(6, std::string(clips) + c.script), c.lines) << c.what;
}

// A call's variable named __proto__ is its variable object's prototype: names the call
// does not hold are looked up there, also by the functions it makes.
TEST(ScopeChain, ACallsProtoVariableIsItsPrototype) {
  EXPECT_EQ(traceOf(6,
                    "var a = 5; function add(obj) { var __proto__ = new Object(); __proto__.a = 6;"
                    "obj.m = function () { trace(a); }; } var o = {}; add(o); o.m();"),
            std::vector<std::string>{"6"});
}

// delete of a bare name takes it from the first object of the scope chain that holds it
// itself; one that only inherits it is passed over and its prototypes keep theirs.
TEST(ScopeChain, DeleteTakesTheNameFromItsFirstOwnHolder) {
  EXPECT_EQ(traceOf(6,
                    "x = 0; var o = {x: 1}; o.__proto__ = {x: 2}; with (o) { delete x; trace(x); trace(this.x);"
                    "delete x; trace(x); trace(this.x); }"),
            (std::vector<std::string>{"2", "0", "2", "undefined"}));
}

}  // namespace
}  // namespace nlx::movie
