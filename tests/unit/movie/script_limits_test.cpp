// Script limits across the timeline: frames run by call() from a script nest like
// function calls, so a frame that calls itself ends in the recursion error, and the movie
// goes on.
#include <gtest/gtest.h>

#include "script_trace.h"

namespace nlx::movie {
namespace {

using test::traceOf;

TEST(ScriptLimits, AFrameCallingItselfEndsInTheRecursionError) {
  struct {
    const char* limits;
    const char* deepest;
  } cases[] = {{"", "255"}, {"#scriptlimits recursion=65535 timeout=60\n", "65534"}};  // the first block is a level
  for (auto& c : cases) {
    SCOPED_TRACE(c.deepest);
    std::string script = std::string(c.limits) +
                         "stop();\n"
                         "var depth = 0;\n"
                         "_root.onEnterFrame = function () { trace(\"goes on after \" + depth); delete "
                         "_root.onEnterFrame; };\n"
                         "call(\"again\");\n"
                         "trace(\"not reached\");\n"
                         "#frame again\n"
                         "depth++;\n"
                         "call(\"again\");\n";
    EXPECT_EQ(traceOf(script), std::vector<std::string>{std::string("goes on after ") + c.deepest});
  }
}

}  // namespace
}  // namespace nlx::movie
