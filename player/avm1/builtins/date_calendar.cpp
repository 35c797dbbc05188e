#include "date_calendar.h"

#include <cmath>
#include <ctime>

namespace nlx::avm1::calendar {

namespace {

// Days from 1970-01-01 to the first of a month (month 0-11) of the proleptic Gregorian
// calendar, all in doubles so that any year works.
double daysFromCivil(double y, double m) {
  if (m < 2) y -= 1;
  double era = std::floor(y / 400);
  double yoe = y - era * 400;
  double mp = std::fmod(m + 10, 12);
  double doy = std::floor((153 * mp + 2) / 5);
  double doe = yoe * 365 + std::floor(yoe / 4) - std::floor(yoe / 100) + doy;
  return era * 146097 + doe - 719468;
}

double cut(double d) { return std::trunc(d); }

}  // namespace

Fields fieldsOf(double t) {
  Fields f{};
  double rem = std::fmod(t, kMsPerDay);
  if (rem < 0) rem += kMsPerDay;
  double days = std::floor((t - rem) / kMsPerDay + 0.5);
  f.hours = std::floor(rem / 3600000);
  f.minutes = std::floor(std::fmod(rem, 3600000) / 60000);
  f.seconds = std::floor(std::fmod(rem, 60000) / 1000);
  f.ms = std::fmod(rem, 1000);
  double wd = std::fmod(days + 4, 7);
  if (wd < 0) wd += 7;
  f.weekday = wd >= 0 && wd < 7 ? static_cast<int>(wd) : 0;
  double z = days + 719468;
  double era = std::floor(z / 146097);
  double doe = z - era * 146097;
  // Past 2^53 days the arithmetic is no longer exact: keep the day of the era in range.
  if (!(doe >= 0)) doe = 0;
  if (doe > 146096) doe = 146096;
  double yoe = std::floor((doe - std::floor(doe / 1460) + std::floor(doe / 36524) - std::floor(doe / 146096)) / 365);
  double doy = doe - (365 * yoe + std::floor(yoe / 4) - std::floor(yoe / 100));
  double mp = std::floor((5 * doy + 2) / 153);
  if (mp < 0) mp = 0;
  if (mp > 11) mp = 11;
  f.day = doy - std::floor((153 * mp + 2) / 5) + 1;
  f.month = mp < 10 ? mp + 2 : mp - 10;
  f.year = yoe + era * 400 + (f.month <= 1 ? 1 : 0);
  return f;
}

double timeOf(double year, double month, double day, double hours, double minutes, double seconds, double ms) {
  const double all[] = {year, month, day, hours, minutes, seconds, ms};
  for (double v : all)
    if (!std::isfinite(v)) return NAN;
  double y = cut(year) + std::floor(cut(month) / 12);
  double m = std::fmod(cut(month), 12);
  if (m < 0) m += 12;
  double days = daysFromCivil(y, m) + cut(day) - 1;
  double t = days * kMsPerDay + cut(hours) * 3600000 + cut(minutes) * 60000 + cut(seconds) * 1000 + cut(ms);
  return std::isfinite(t) ? t : NAN;
}

double localOffset(double utc) {
  if (!std::isfinite(utc)) return 0;
  // The C library answers for 1970 to 2100 everywhere. Another moment takes the rules of
  // the same date and time in a year of that span that starts on the same weekday and is
  // as long.
  double secs = std::floor(utc / 1000);
  if (secs < 0 || secs >= 4102444800.0) {
    Fields f = fieldsOf(utc);
    auto leap = [](double y) { return std::fmod(y, 4) == 0 && (std::fmod(y, 100) != 0 || std::fmod(y, 400) == 0); };
    auto jan1 = [](double y) {
      double w = std::fmod(daysFromCivil(y, 0) + 4, 7);
      return w < 0 ? w + 7 : w;
    };
    double year = 1970;
    while (year < 2099 && (leap(year) != leap(f.year) || jan1(year) != jan1(f.year))) ++year;
    secs = std::floor(timeOf(year, f.month, f.day, f.hours, f.minutes, f.seconds, 0) / 1000);
    if (!(secs >= 0)) secs = 0;
  }
  std::time_t tt = static_cast<std::time_t>(secs);
  std::tm local{};
#ifdef _WIN32
  if (localtime_s(&local, &tt) != 0) return 0;
#else
  if (!localtime_r(&tt, &local)) return 0;
#endif
  double asUtc = daysFromCivil(local.tm_year + 1900.0, local.tm_mon) + local.tm_mday - 1;
  asUtc = asUtc * 86400 + local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  return (asUtc - secs) * 1000;
}

double toLocal(double utc) { return utc + localOffset(utc); }

double toUtc(double local) {
  double guess = local - localOffset(local);
  return local - localOffset(guess);
}

}  // namespace nlx::avm1::calendar
