// Writing a clip's read-only display properties changes nothing, _lockroot included.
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

TEST(ClipReadOnly, WritesLeaveTheClipAsItWas) {
  for (const char* prop : {"_currentframe", "_totalframes", "_framesloaded", "_target", "_droptarget", "_url"}) {
    SCOPED_TRACE(prop);
    std::string script = std::string("var c = _root.createEmptyMovieClip(\"c\", 1); var before = c.") + prop + "; c." +
                         prop + " = \"x\"; trace(c._lockroot + \" \" + (c." + prop + " == before));";
    EXPECT_EQ(traceOf(script), std::vector<std::string>{"false true"});
  }
}

}  // namespace
}  // namespace nlx::movie
