// References to removed display objects are paths: typeof and members answer for what
// is at that path now.
#include <gtest/gtest.h>

#include "script_trace.h"

namespace nlx::movie {
namespace {

TEST(RemovedReference, TypeofReadsWhatIsAtThePathNow) {
  auto lines = test::traceOf(R"(
    createTextField("a", 1, 0, 0, 10, 10);
    var b = a;
    trace(typeof b);
    a.removeTextField();
    trace(typeof b + " " + b._x);
    createEmptyMovieClip("a", 2);
    trace(typeof b);
    a.removeMovieClip();
    createTextField("a", 3, 5, 0, 10, 10);
    trace(typeof b + " " + b._x);
  )");
  EXPECT_EQ(lines, (std::vector<std::string>{"object", "movieclip undefined", "movieclip", "object 5"}));
}

}  // namespace
}  // namespace nlx::movie
