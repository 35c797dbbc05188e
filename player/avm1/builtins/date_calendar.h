// Calendar arithmetic of Date: time values (milliseconds since 1970 in UTC, any double)
// to fields and back, and the machine's time zone. Every function takes any value,
// however far from today, and answers without overflow.
#pragma once

namespace nlx::avm1::calendar {

constexpr double kMsPerDay = 86400000.0;

struct Fields {
  double year, month, day;  // month 0-11, day 1-31
  double hours, minutes, seconds, ms;
  int weekday;  // 0 = Sunday
};

// The fields of a finite time value.
Fields fieldsOf(double t);
// The time value of fields, each read as an integer (fractions cut); months past 11 or
// below 0 carry into the year, days and times carry as far as they go. NaN when any
// field is not finite.
double timeOf(double year, double month, double day, double hours, double minutes, double seconds, double ms);

// Offset of local time from UTC at a UTC moment, in milliseconds (east positive),
// daylight saving included, from the machine's zone (TZ on Linux, the Windows setting).
double localOffset(double utc);
double toLocal(double utc);
double toUtc(double local);

}  // namespace nlx::avm1::calendar
