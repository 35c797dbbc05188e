// Text fields bound to a variable: which side gives the text when either one changes.
#include <gtest/gtest.h>

#include "avm1/text.h"
#include "lexer.h"
#include "movie_builder.h"
#include "parser.h"
#include "player.h"
#include "script_trace.h"

namespace nlx::movie {
namespace {

using test::traceOf;

struct Case {
  const char* name;
  const char* field;  // the #text line's options
  const char* script;
  std::vector<std::string> lines;
};

TEST(TextFieldVariable, EitherSideGivesTheText) {
  const Case cases[] = {
      // Binding another variable starts from the field's first text, read as plain text
      // when the field is an HTML one, not from what the old variable held.
      {"rebind html",
       "html text=\"<p><b>Hi</b></p>\" var=v",
       "v = 'later'; trace(t.text); t.variable = 'w'; trace(w + ' ' + t.text + ' ' + v);",
       {"later", "Hi Hi later"}},
      // A read-only variable keeps its value; the field shows what was written to it.
      {"read-only variable",
       "text=\"a\" var=v",
       "ASSetPropFlags(this, 'v', 4); t.text = 'b'; trace(v + ' ' + t.text);",
       {"a b"}},
      // The same object again is not converted again; another one is.
      {"same value kept",
       "text=\"a\" var=v",
       "var o = {}; v = o; trace(t.text); o.toString = function() { return 'X'; }; trace(t.text);"
       " v = {toString: function() { return 'Y'; }}; trace(t.text);",
       {"[object Object]", "[object Object]", "Y"}},
      // A variable on a plain object takes the text but does not drive it.
      {"object holder",
       "text=\"a\"",
       "o = {v: 'start'}; t.variable = 'o.v'; trace(t.text); o.v = 'changed'; trace(t.text);"
       " t.text = 'typed'; trace(o.v + ' ' + t.text);",
       {"start", "start", "typed typed"}},
  };
  for (const Case& c : cases) {
    std::string script =
        std::string("#text t width=100 height=20 ") + c.field + "\n#place t depth=1 name=t\n" + c.script;
    EXPECT_EQ(traceOf(script), c.lines) << c.name;
  }
}

// A field a script made keeps its text when bound to a variable that is not there; an
// object that is no clip gives its value once, when the field is bound, and takes the
// field's text when the field changes.
TEST(TextFieldVariable, ScriptMadeFieldsKeepTheirTextForAMissingVariable) {
  auto lines = traceOf(R"(
    createTextField("t", 1, 0, 0, 50, 50);
    var o = new Object();
    o.v = 4;
    t.variable = "o.v";
    o.v = 5;
    trace(t.text);
    t.text = "6";
    trace(o.v);
    t.variable = "missing.v";
    trace(t.text);
    t.variable = "o.w";
    trace(t.text);
  )");
  EXPECT_EQ(lines, (std::vector<std::string>{"4", "6", "6", "6"}));
}

}  // namespace
}  // namespace nlx::movie
