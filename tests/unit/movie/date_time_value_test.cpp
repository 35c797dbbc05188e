// A date's time value is a whole number of milliseconds within 8.64e15 of 1970; any other
// number makes the date invalid (NaN), and such dates still read and print.
#include <gtest/gtest.h>

#include "script_trace.h"

namespace nlx::movie {
namespace {

using test::traceOf;

TEST(DateTimeValue, OutOfRangeTimesMakeAnInvalidDate) {
  struct Case {
    const char* expression;
    const char* time;
  };
  const Case cases[] = {
      {"new Date(Infinity)", "NaN"},    {"new Date(-Infinity)", "NaN"},    {"new Date(8.64e15)", "8.64e+15"},
      {"new Date(8.64e15 + 1)", "NaN"}, {"new Date(-8.64e15 - 1)", "NaN"}, {"new Date(1.5)", "1"},
      {"new Date(-1.5)", "-1"},         {"new Date(1e300)", "NaN"},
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
