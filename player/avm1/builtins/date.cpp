// Date. The headless player keeps local time equal to UTC so runs are reproducible.
#include <chrono>
#include <cmath>
#include <cstdio>

#include "avm1/builtin_types.h"
#include "avm1/text.h"
#include "builtin_installers.h"

namespace nlx::avm1 {

namespace {

const double kMsPerDay = 86400000.0;
// Times further than this from 1970 are no dates: their calendar parts are NaN.
const double kLargestTime = 8.64e15;

double daysFromCivil(double y, double m, double d) {  // m 0-based, may overflow
  y += std::floor(m / 12);
  // Beyond any date (or not a number): converting to an integer would be undefined.
  if (!(std::fabs(y) <= 1e9) || !std::isfinite(m) || !std::isfinite(d)) return NAN;
  m = std::fmod(m, 12);
  if (m < 0) m += 12;
  long long yy = static_cast<long long>(y) - (m < 2 ? 1 : 0);
  long long era = (yy >= 0 ? yy : yy - 399) / 400;
  long long yoe = yy - era * 400;
  long long mp = (static_cast<long long>(m) + 9) % 12;
  long long doy = (153 * mp + 2) / 5;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<double>(era * 146097 + doe - 719468) + d - 1;
}

struct Parts {
  double year, month, day, hours, minutes, seconds, ms, weekday;
};

Parts split(double t) {
  Parts p{};
  if (!(std::fabs(t) <= kLargestTime)) return Parts{NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN};
  double days = std::floor(t / kMsPerDay);
  double rem = t - days * kMsPerDay;
  long long z = static_cast<long long>(days) + 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long y = yoe + era * 400;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  long long d = doy - (153 * mp + 2) / 5 + 1;
  long long m = mp < 10 ? mp + 3 : mp - 9;
  p.year = static_cast<double>(y + (m <= 2 ? 1 : 0));
  p.month = static_cast<double>(m - 1);
  p.day = static_cast<double>(d);
  p.hours = std::floor(rem / 3600000);
  p.minutes = std::floor(std::fmod(rem, 3600000) / 60000);
  p.seconds = std::floor(std::fmod(rem, 60000) / 1000);
  p.ms = std::fmod(rem, 1000);
  double wd = std::fmod(days + 4, 7);
  p.weekday = wd < 0 ? wd + 7 : wd;
  return p;
}

double makeTime(const Parts& p) {
  double days = daysFromCivil(p.year, p.month, p.day);
  return days * kMsPerDay + p.hours * 3600000 + p.minutes * 60000 + p.seconds * 1000 + p.ms;
}

PrimitiveObject* asDate(Object* o) {
  return o && o->kind == ObjKind::Date ? static_cast<PrimitiveObject*>(o) : nullptr;
}

double nowMs() {
  return static_cast<double>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

double timeFromArgs(Vm& vm, Args a) {
  Parts p{};
  p.year = vm.toNumber(a[0]);
  p.month = argNumber(vm, a, 1, 0);
  p.day = argNumber(vm, a, 2, 1);
  p.hours = argNumber(vm, a, 3, 0);
  p.minutes = argNumber(vm, a, 4, 0);
  p.seconds = argNumber(vm, a, 5, 0);
  p.ms = argNumber(vm, a, 6, 0);
  if (std::isnan(p.year) || std::isnan(p.month) || std::isnan(p.day) || std::isnan(p.hours) || std::isnan(p.minutes) ||
      std::isnan(p.seconds) || std::isnan(p.ms))
    return NAN;
  if (p.year >= 0 && p.year < 100) p.year += 1900;
  return makeTime(p);
}

Completion dateConstruct(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  double t;
  if (a.size() == 0) t = nowMs();
  else if (a.size() == 1) {
    Value p = vm.toPrimitive(a[0]);
    t = vm.toNumber(p);
  } else t = timeFromArgs(vm, a);
  auto* d =
      vm.heap.make<PrimitiveObject>(self && self->proto ? self->proto : vm.dateProto, ObjKind::Date, Value::number(t));
  ret = Value::object(d);
  return Completion::Normal;
}

Completion dateCall(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  Value d;
  NativeCall bare{vm, nullptr};
  dateConstruct(bare, Args{}, d);
  return vm.callMethod(d.o, vm.s_toString, Args{}, ret);
}

const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

Completion dateToString(NativeCall& nc, Args, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* d = asDate(self);
  if (!d) {
    ret = vm.atomValue(u"[object Object]");
    return Completion::Normal;
  }
  double t = d->value.n;
  if (!(std::fabs(t) <= kLargestTime)) {
    ret = vm.atomValue(u"Invalid Date");
    return Completion::Normal;
  }
  Parts p = split(t);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d GMT+0000 %d", kDays[static_cast<int>(p.weekday)],
                kMonths[static_cast<int>(p.month)], static_cast<int>(p.day), static_cast<int>(p.hours),
                static_cast<int>(p.minutes), static_cast<int>(p.seconds), static_cast<int>(p.year));
  ret = vm.strValue(asciiToUtf16(buf));
  return Completion::Normal;
}

Completion dateValueOf(NativeCall& nc, Args, Value& ret) {
  Object* self = nc.self;
  auto* d = asDate(self);
  ret = d ? d->value : Value::number(NAN);
  return Completion::Normal;
}

enum Field { kYear, kFullYear, kMonth, kDate, kDay, kHours, kMinutes, kSeconds, kMs };

template <int F>
Completion getField(NativeCall& nc, Args, Value& ret) {
  Object* self = nc.self;
  auto* d = asDate(self);
  if (!d || std::isnan(d->value.n)) {
    ret = Value::number(NAN);
    return Completion::Normal;
  }
  Parts p = split(d->value.n);
  double v = 0;
  switch (F) {
    case kYear: v = p.year - 1900; break;
    case kFullYear: v = p.year; break;
    case kMonth: v = p.month; break;
    case kDate: v = p.day; break;
    case kDay: v = p.weekday; break;
    case kHours: v = p.hours; break;
    case kMinutes: v = p.minutes; break;
    case kSeconds: v = p.seconds; break;
    case kMs: v = p.ms; break;
  }
  ret = Value::number(v);
  return Completion::Normal;
}

template <int F>
Completion setField(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* d = asDate(self);
  if (!d) {
    ret = Value::number(NAN);
    return Completion::Normal;
  }
  Parts p = split(std::isnan(d->value.n) ? 0 : d->value.n);
  double v = vm.toNumber(a[0]);
  switch (F) {
    case kYear: p.year = (v >= 0 && v < 100) ? v + 1900 : v; break;
    case kFullYear:
      p.year = v;
      if (a.size() > 1) p.month = vm.toNumber(a[1]);
      if (a.size() > 2) p.day = vm.toNumber(a[2]);
      break;
    case kMonth:
      p.month = v;
      if (a.size() > 1) p.day = vm.toNumber(a[1]);
      break;
    case kDate: p.day = v; break;
    case kHours:
      p.hours = v;
      if (a.size() > 1) p.minutes = vm.toNumber(a[1]);
      if (a.size() > 2) p.seconds = vm.toNumber(a[2]);
      if (a.size() > 3) p.ms = vm.toNumber(a[3]);
      break;
    case kMinutes:
      p.minutes = v;
      if (a.size() > 1) p.seconds = vm.toNumber(a[1]);
      if (a.size() > 2) p.ms = vm.toNumber(a[2]);
      break;
    case kSeconds:
      p.seconds = v;
      if (a.size() > 1) p.ms = vm.toNumber(a[1]);
      break;
    case kMs: p.ms = v; break;
  }
  double t = (std::isnan(v)) ? NAN : makeTime(p);
  d->value = Value::number(t);
  ret = d->value;
  return Completion::Normal;
}

Completion setTime(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* d = asDate(self);
  if (!d) return Completion::Normal;
  d->value = Value::number(vm.toNumber(a[0]));
  ret = d->value;
  return Completion::Normal;
}

Completion timezoneOffset(NativeCall& nc, Args, Value& ret) {
  ret = Value::number(0);
  return Completion::Normal;
}

Completion dateUTC(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  ret = Value::number(timeFromArgs(vm, a));
  return Completion::Normal;
}

}  // namespace

void installDateBuiltins(Vm& vm) {
  Object* proto = vm.newObject();
  vm.dateProto = proto;
  FunctionObject* ctor = vm.newNative(dateCall, proto);
  ctor->nativeConstruct = dateConstruct;
  vm.defineMethod(proto, u"toString", dateToString);
  vm.defineMethod(proto, u"valueOf", dateValueOf);
  vm.defineMethod(proto, u"getTime", dateValueOf);
  vm.defineMethod(proto, u"setTime", setTime);
  vm.defineMethod(proto, u"getTimezoneOffset", timezoneOffset);
  struct G {
    const char16_t* local;
    const char16_t* utc;
    NativeFn get;
    NativeFn set;
    const char16_t* setLocal;
    const char16_t* setUtc;
  };
  G fields[] = {
      {u"getFullYear", u"getUTCFullYear", getField<kFullYear>, setField<kFullYear>, u"setFullYear", u"setUTCFullYear"},
      {u"getMonth", u"getUTCMonth", getField<kMonth>, setField<kMonth>, u"setMonth", u"setUTCMonth"},
      {u"getDate", u"getUTCDate", getField<kDate>, setField<kDate>, u"setDate", u"setUTCDate"},
      {u"getHours", u"getUTCHours", getField<kHours>, setField<kHours>, u"setHours", u"setUTCHours"},
      {u"getMinutes", u"getUTCMinutes", getField<kMinutes>, setField<kMinutes>, u"setMinutes", u"setUTCMinutes"},
      {u"getSeconds", u"getUTCSeconds", getField<kSeconds>, setField<kSeconds>, u"setSeconds", u"setUTCSeconds"},
      {u"getMilliseconds", u"getUTCMilliseconds", getField<kMs>, setField<kMs>, u"setMilliseconds",
       u"setUTCMilliseconds"},
  };
  for (auto& g : fields) {
    vm.defineMethod(proto, g.local, g.get);
    vm.defineMethod(proto, g.utc, g.get);
    vm.defineMethod(proto, g.setLocal, g.set);
    vm.defineMethod(proto, g.setUtc, g.set);
  }
  vm.defineMethod(proto, u"getDay", getField<kDay>);
  vm.defineMethod(proto, u"getUTCDay", getField<kDay>);
  vm.defineMethod(proto, u"getYear", getField<kYear>);
  vm.defineMethod(proto, u"setYear", setField<kYear>);
  vm.defineMethod(ctor, u"UTC", dateUTC);
  vm.defineValue(vm.global, u"Date", Value::object(ctor), kDontEnum);
}

}  // namespace nlx::avm1
