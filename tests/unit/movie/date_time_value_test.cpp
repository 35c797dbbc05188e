// A date's time value: an infinite one makes the date invalid (NaN), far-away finite ones
// are kept (the reference player's traces show them), and such dates still read and print.
#include <gtest/gtest.h>

#include "script_trace.h"

namespace nlx::movie {
namespace {

using test::traceOf;

TEST(DateTimeValue, InfiniteTimesMakeAnInvalidDate) {
  struct Case {
    const char* expression;
    const char* time;
  };
  const Case cases[] = {
      {"new Date(Infinity)", "NaN"},
      {"new Date(-Infinity)", "NaN"},
      {"new Date(8.64e15)", "8.64e+15"},
      {"new Date(1e300)", "1e+300"},
  };
  for (const Case& c : cases) {
    const std::string script = std::string("var d = ") + c.expression + "; trace(d.getTime()); var s = String(d);";
    EXPECT_EQ(traceOf(8, script), std::vector<std::string>{c.time}) << c.expression;
  }
  EXPECT_EQ(
      traceOf(8, "var d = new Date(0); d.setTime(Infinity); trace(d.getTime()); d.setTime(2.7); trace(d.getTime());"),
      (std::vector<std::string>{"NaN", "2"}));
}

}  // namespace
}  // namespace nlx::movie
