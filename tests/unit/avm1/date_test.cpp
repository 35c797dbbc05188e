// Date: calendar arithmetic for every time value, the machine's zone, and the class as
// scripts see it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "avm1/builtins/date_calendar.h"
#include "script_cases.h"

namespace nlx::avm1::test {
namespace {

TEST(DateCalendar, FieldsAndTimeValuesRoundTrip) {
  struct {
    double t;
    double year, month, day, hours, minutes, seconds, ms;
    int weekday;
  } cases[] = {
      {0, 1970, 0, 1, 0, 0, 0, 0, 4},
      {-1, 1969, 11, 31, 23, 59, 59, 999, 3},
      {951782400000, 2000, 1, 29, 0, 0, 0, 0, 2},
      {1239752134235, 2009, 3, 14, 23, 35, 34, 235, 2},
      {-62198755200000, -1, 0, 1, 0, 0, 0, 0, 5},
      {8.64e15, 275760, 8, 13, 0, 0, 0, 0, 6},
      {-8.64e15, -271821, 3, 20, 0, 0, 0, 0, 2},
  };
  for (auto& c : cases) {
    calendar::Fields f = calendar::fieldsOf(c.t);
    EXPECT_EQ(f.year, c.year) << c.t;
    EXPECT_EQ(f.month, c.month) << c.t;
    EXPECT_EQ(f.day, c.day) << c.t;
    EXPECT_EQ(f.hours, c.hours) << c.t;
    EXPECT_EQ(f.minutes, c.minutes) << c.t;
    EXPECT_EQ(f.seconds, c.seconds) << c.t;
    EXPECT_EQ(f.ms, c.ms) << c.t;
    EXPECT_EQ(f.weekday, c.weekday) << c.t;
    EXPECT_EQ(calendar::timeOf(c.year, c.month, c.day, c.hours, c.minutes, c.seconds, c.ms), c.t) << c.t;
  }
  // Months carry into years, fields are cut to integers, anything infinite is no time.
  EXPECT_EQ(calendar::timeOf(1999, 12, 1, 0, 0, 0, 0), calendar::timeOf(2000, 0, 1, 0, 0, 0, 0));
  EXPECT_EQ(calendar::timeOf(2000, -1, 1, 0, 0, 0, 0), calendar::timeOf(1999, 11, 1, 0, 0, 0, 0));
  EXPECT_EQ(calendar::timeOf(1970, 0, 1, 0, 0, 0, 1.9), 1);
  EXPECT_TRUE(std::isnan(calendar::timeOf(INFINITY, 0, 1, 0, 0, 0, 0)));
  EXPECT_TRUE(std::isnan(calendar::timeOf(1970, 0, 1, 0, 0, 0, NAN)));
}

TEST(DateCalendar, AnyValueGivesFieldsInRange) {
  const double values[] = {1e300,
                           -1e300,
                           1.7976931348623157e308,
                           -1.7976931348623157e308,
                           3.0935415006117e+23,
                           4.9e-324,
                           9007199254740993.0 * 86400000};
  for (double t : values) {
    calendar::Fields f = calendar::fieldsOf(t);
    EXPECT_GE(f.month, 0) << t;
    EXPECT_LE(f.month, 11) << t;
    EXPECT_GE(f.weekday, 0) << t;
    EXPECT_LE(f.weekday, 6) << t;
    EXPECT_TRUE(std::isfinite(calendar::localOffset(t))) << t;
  }
  EXPECT_EQ(calendar::fieldsOf(3.0935415006117e+23).ms, 584);
}

#ifndef _WIN32
// Local time follows TZ, daylight saving included, for dates far from today too.
TEST(DateCalendar, LocalOffsetFollowsTheZone) {
  const char* old = std::getenv("TZ");
  std::string saved = old ? old : "";
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tzset();
  const double winter = calendar::timeOf(2009, 0, 15, 12, 0, 0, 0);
  const double summer = calendar::timeOf(2009, 6, 15, 12, 0, 0, 0);
  EXPECT_EQ(calendar::localOffset(winter), -5 * 3600000.0);
  EXPECT_EQ(calendar::localOffset(summer), -4 * 3600000.0);
  EXPECT_EQ(calendar::localOffset(calendar::timeOf(2300, 6, 15, 12, 0, 0, 0)), -4 * 3600000.0);
  EXPECT_EQ(calendar::localOffset(calendar::timeOf(1900, 6, 15, 12, 0, 0, 0)), -4 * 3600000.0);
  EXPECT_EQ(calendar::toUtc(calendar::toLocal(summer)), summer);
  expectTraces({
      {8,
       "var d = new Date(2009, 3, 14, 23, 35, 34); trace(d); trace(d.getUTCHours()); trace(d.getTimezoneOffset());",
       {"Tue Apr 14 23:35:34 GMT-0400 2009", "3", "240"}},
      {8,
       "var d = new Date(0); trace(d.getHours()); trace(d.getDate()); d.setHours(0); trace(d.getTime());",
       {"19", "31", "-68400000"}},
  });
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}
#endif

TEST(DateClass, InvalidAndFarDates) {
  expectTraces({
      {8,
       "trace(new Date(Infinity)); trace(new Date(NaN).getFullYear()); trace(new Date(-Infinity).getTime());",
       {"Invalid Date", "NaN", "NaN"}},
      {8, "var d = new Date(1e300); trace(typeof d.toString()); trace(d.getMonth() >= 0);", {"string", "true"}},
      {8, "trace(new Date(3.0935415006117e+23).getUTCMilliseconds());", {"584"}},
  });
}

TEST(DateClass, Setters) {
  expectTraces({
      // setTime cuts toward zero; a missing or undefined argument is no time.
      {6,
       "var d = new Date(0); trace(d.setTime(-123124.6)); trace(d.setTime()); trace(d.setTime(undefined));",
       {"-123124", "NaN", "NaN"}},
      {6,
       "var d = new Date(0); trace(d.setTime(null)); trace(d.setTime(Infinity)); trace(d);",
       {"0", "NaN", "Invalid Date"}},
      // Setters change the fields they are given; only the year setters revive a date.
      {8,
       "var d = new Date(Date.UTC(2000, 0, 31)); d.setUTCMonth(1); trace(d.getUTCMonth() + ' ' + d.getUTCDate());",
       {"2 2"}},
      {8,
       "var d = new Date(NaN); d.setUTCHours(1); trace(d.getTime()); d.setUTCFullYear(2001); trace(d.getTime());",
       {"NaN", "978307200000"}},
      {8,
       "var d = new Date(0); d.setYear(5); trace(d.getUTCFullYear()); d.setUTCFullYear(2004, 1, 29);"
       "trace(d.getUTCDate());",
       {"1905", "29"}},
      {8, "trace(Date.UTC(99, 11, 31, 23, 59, 59, 999)); trace(Date.UTC(2000, 0));", {"946684799999", "946684800000"}},
  });
}

}  // namespace
}  // namespace nlx::avm1::test
