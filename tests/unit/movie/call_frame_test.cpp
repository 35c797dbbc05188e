// What a call sets up for its body: registers (held in the frame for most functions, apart
// for functions with many), and an `arguments` object whose callee and caller appear only
// when asked for, yet read, hide and enumerate as if they had always been there.
#include <gtest/gtest.h>

#include "script_trace.h"

namespace nlx::movie {
namespace {

using test::traceOf;

// A function with `count` locals, each set to its number, that traces their sum and then
// calls itself once with a deeper level: each call must keep its own registers.
std::string manyLocals(int count) {
  std::string body, sum = "0";
  for (int i = 1; i <= count; ++i) {
    body += "var v" + std::to_string(i) + " = " + std::to_string(i) + " + level * 1000; ";
    sum += " + v" + std::to_string(i);
  }
  return "function f(level) { " + body + "if (level < 1) f(level + 1); trace(" + sum + "); } f(0);";
}

TEST(CallFrame, RegistersStayApartAcrossCalls) {
  struct {
    int locals;
    std::vector<std::string> lines;
  } cases[] = {
      {3, {"3006", "6"}},
      {14, {"14105", "105"}},
      {40, {"40820", "820"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.locals);
    EXPECT_EQ(traceOf(manyLocals(c.locals)), c.lines);
  }
}

TEST(CallFrame, ArgumentsReadAsBefore) {
  struct {
    const char* script;
    std::vector<std::string> lines;
  } cases[] = {
      {"function f(a, b) { return arguments.length + \" \" + arguments[0] + \" \" + arguments[1]; } trace(f(\"x\", "
       "2));",
       {"2 x 2"}},
      {"function f() { return arguments.callee == f; } trace(f());", {"true"}},
      {"function g() { return arguments.caller; } function h() { return g(); } trace(h() == h); trace(g() === null);",
       {"true", "true"}},
      // Elements first, then callee: both still right.
      {"function f(a) { var e = arguments[0]; return e + \" \" + (arguments.callee == f) + \" \" + arguments[0]; } "
       "trace(f(7));",
       {"7 true 7"}},
      // callee and caller are hidden from for..in; elements are listed.
      {"function f(a, b) { var s = \"\"; for (var k in arguments) s += k + \";\"; return s; } trace(f(1, 2));",
       {"1;0;"}},
      // An own property under an element's name hides the element.
      {"function f(a) { arguments.addProperty(\"0\", function () { return \"got\"; }, null); return arguments[0]; } "
       "trace(f(\"elem\"));",
       {"got"}},
      {"function f(a) { arguments.callee = 5; return arguments.callee + \" \" + arguments.length; } trace(f(1));",
       {"5 1"}},
      {"function f() { return delete arguments.callee; } trace(f());", {"true"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(traceOf(c.script), c.lines);
  }
}

}  // namespace
}  // namespace nlx::movie
