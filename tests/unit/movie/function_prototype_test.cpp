// A script function's `prototype` (and its own `constructor`) is made only when something
// first looks at the function's own properties; every way of looking must find them as if
// they had always been there, the oldest of the function's own properties after __proto__.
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

TEST(FunctionPrototype, FoundByEveryWayOfLooking) {
  struct Case {
    const char* what;
    const char* script;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"read twice gives one object whose constructor is the function",
       "var f = function () {}; var p = f.prototype; trace((p === f.prototype) + \" \" + (p.constructor === f));",
       {"true true"}},
      {"own and hidden from for-in",
       "var f = function () {}; var n = 0; for (var k in f) n++;"
       "trace(f.hasOwnProperty(\"prototype\") + \" \" + n + \" \" + typeof f.prototype);",
       {"true 0 object"}},
      {"among the first own properties when a member is added before any read",
       "var f = function () {}; f.a = 1; ASSetPropFlags(f, null, 0, 1);"
       "var s = \"\"; for (var k in f) s += k + \",\"; trace(s);",
       {"a,prototype,constructor,__proto__,"}},
      {"replaced before any read",
       "var f = function () {}; var q = {tag: \"q\"}; f.prototype = q; trace((f.prototype === q) + \" \" + "
       "f.prototype.tag);",
       {"true q"}},
      {"permanent, even before any read",
       "var f = function () {}; trace(delete f.prototype); trace(f.prototype);",
       {"false", "[object Object]"}},
      {"deleted once made deletable",
       "var f = function () {}; ASSetPropFlags(f, \"prototype\", 0, 2); trace(delete f.prototype); trace(f.prototype);",
       {"true", "undefined"}},
      {"used by new without a read first",
       "function C() { this.x = 1; } var o = new C(); trace((o.__proto__ === C.prototype) + \" \" + (o instanceof C));",
       {"true true"}},
      {"methods put on it reach instances",
       "function C() {} C.prototype.m = function () { return \"m\"; }; trace(new C().m());",
       {"m"}},
      {"watched before any read",
       "var f = function () {}; f.watch(\"prototype\", function (n, o, v) { return o === undefined ? \"lost\" : v; });"
       "f.prototype = 5; trace(f.prototype);",
       {"5"}},
      {"each closure has its own",
       "var mk = function () { return function () {}; }; var a = mk(); var b = mk(); trace(a.prototype === "
       "b.prototype);",
       {"false"}},
  };
  for (const Case& c : cases) EXPECT_EQ(traceOf(c.script), c.lines) << c.what;
}

}  // namespace
}  // namespace nlx::movie
