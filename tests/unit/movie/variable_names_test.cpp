// What a name means is worked out once and kept on the name: the same name must still
// read right when it is asked again, through another scope, as a member of a clip or a
// text field, and with the case rules of the movie's version.
#include <gtest/gtest.h>

#include "script_trace.h"

namespace nlx::movie {
namespace {

using test::traceOf;

struct Case {
  int version;
  const char* script;
  std::vector<std::string> lines;
};

TEST(VariableNames, KeptAnswersHoldOnEveryRead) {
  const Case cases[] = {
      // Level names: the timeline, a function and a clip member all reach the level.
      {8,
       "function f() { return _level0; } trace(_level0); trace(f()); trace(_root.createEmptyMovieClip(\"c\", "
       "1)._level0);",
       {"_level0", "_level0", "_level0"}},
      {6, "trace(_LEVEL0); trace(_Level0); trace(_flash0);", {"_level0", "_level0", "_level0"}},
      {7, "trace(_LEVEL0); trace(_level0); trace(_LEVEL0);", {"undefined", "_level0", "undefined"}},
      // A variable reads the digits it starts with; a clip member must be all digits.
      {8,
       "trace(_level0abc); var c = _root.createEmptyMovieClip(\"c\", 1); trace(c._level0abc); trace(_level0abc);",
       {"_level0", "undefined", "_level0"}},
      {8, "trace(_level7); trace(typeof _level7);", {"undefined", "undefined"}},
      // A scope's own variable of that name hides the level, only where it is held.
      {8, "function f() { var _level0 = \"mine\"; return _level0; } trace(f()); trace(_level0);", {"mine", "_level0"}},
      // `this` and _global, in either case before SWF 7.
      {6,
       "var o = {f: function () { return THIS == this; }}; trace(o.f()); trace(_GLOBAL == _global);",
       {"true", "true"}},
      {7, "trace(typeof THIS); trace(typeof _GLOBAL);", {"undefined", "undefined"}},
      // Display properties ignore case in every version, as members and as variables.
      {7,
       "var c = _root.createEmptyMovieClip(\"c\", 1); c._x = 5; trace(c._X); trace(c._x); "
       "c._X = 7; trace(c._x); with (c) { trace(_X); }",
       {"5", "5", "7", "7"}},
      // "text" is a property of text fields only (in any case); clips keep it as a plain member.
      {8,
       "var c = _root.createEmptyMovieClip(\"c\", 1); c.createTextField(\"t\", 1, 0, 0, 50, 20); "
       "c.t.text = \"in field\"; c.text = \"plain\"; trace(c.t.text); trace(c.text); trace(c.t.TEXT);",
       {"in field", "plain", "in field"}},
      // An own property of a display name comes before the display value.
      {8,
       "var c = _root.createEmptyMovieClip(\"c\", 1); c._parent = \"own\"; trace(c._parent); "
       "var d = c.createEmptyMovieClip(\"d\", 1); trace(d._parent);",
       {"own", "_level0.c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(traceOf(c.version, c.script), c.lines);
  }
}

}  // namespace
}  // namespace nlx::movie
