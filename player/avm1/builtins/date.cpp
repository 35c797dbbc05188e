// Date: a time value in milliseconds since 1970 (UTC), read and written in local time
// (the machine's zone) or in UTC.
#include <chrono>
#include <cmath>
#include <cstdio>

#include "avm1/builtin_types.h"
#include "avm1/text.h"
#include "builtin_installers.h"
#include "date_calendar.h"

namespace nlx::avm1 {

namespace {

using calendar::Fields;

PrimitiveObject* asDate(Object* o) {
  return o && o->kind == ObjKind::Date ? static_cast<PrimitiveObject*>(o) : nullptr;
}

// Time values are stored finite or NaN: no moment is infinitely far.
double stored(double t) { return std::isfinite(t) ? t : NAN; }

double nowMs() {
  return static_cast<double>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

// An argument of the Date methods: a missing or undefined one is NaN in every version.
double dateArg(Vm& vm, Args a, size_t i) {
  if (i >= a.size() || a[i].isUndefined()) return NAN;
  return vm.toNumber(a[i]);
}

// Fields from the constructor's or Date.UTC's arguments (year, month[, day, hours,
// minutes, seconds, ms]); years 0 to 99 mean 1900 to 1999.
double fieldsFromArgs(Vm& vm, Args a) {
  double v[7] = {0, 0, 1, 0, 0, 0, 0};
  for (size_t i = 0; i < 7 && i < a.size(); ++i) v[i] = dateArg(vm, a, i);
  double y = std::trunc(v[0]);
  if (y >= 0 && y <= 99) v[0] = 1900 + y;
  return calendar::timeOf(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
}

Completion dateConstruct(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  double t;
  if (a.size() == 0) {
    t = nowMs();
  } else if (a.size() == 1) {
    Value p = vm.toPrimitive(a[0]);
    t = vm.toNumber(p);
  } else {
    t = calendar::toUtc(fieldsFromArgs(vm, a));
  }
  auto* d = vm.heap.make<PrimitiveObject>(self && self->proto ? self->proto : vm.dateProto, ObjKind::Date,
                                          Value::number(stored(t)));
  ret = Value::object(d);
  return Completion::Normal;
}

Completion dateCall(NativeCall& nc, Args, Value& ret) {
  Vm& vm = nc.vm;
  Value d;
  NativeCall bare{vm, nullptr};
  dateConstruct(bare, Args{}, d);
  return vm.callMethod(d.o, vm.s_toString, Args{}, ret);
}

const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// "Tue Apr 14 23:35:34 GMT+0200 2009": local time and the zone's offset.
Completion dateToString(NativeCall& nc, Args, Value& ret) {
  Vm& vm = nc.vm;
  auto* d = asDate(nc.self);
  if (!d) {
    ret = vm.atomValue(u"[object Object]");
    return Completion::Normal;
  }
  double t = d->value.n;
  if (!std::isfinite(t)) {
    ret = vm.atomValue(u"Invalid Date");
    return Completion::Normal;
  }
  double offset = calendar::localOffset(t);
  Fields f = calendar::fieldsOf(t + offset);
  int zone = static_cast<int>(std::lround(offset / 60000));
  int month = f.month >= 0 && f.month <= 11 ? static_cast<int>(f.month) : 0;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d GMT%c%02d%02d ", kDays[f.weekday], kMonths[month],
                static_cast<int>(f.day), static_cast<int>(f.hours), static_cast<int>(f.minutes),
                static_cast<int>(f.seconds), zone < 0 ? '-' : '+', std::abs(zone) / 60, std::abs(zone) % 60);
  ret = vm.strValue(asciiToUtf16(buf) + numberToText(f.year));
  return Completion::Normal;
}

Completion dateValueOf(NativeCall& nc, Args, Value& ret) {
  auto* d = asDate(nc.self);
  ret = d ? d->value : Value::number(NAN);
  return Completion::Normal;
}

Completion setTime(NativeCall& nc, Args a, Value& ret) {
  auto* d = asDate(nc.self);
  if (!d) {
    ret = Value::number(NAN);
    return Completion::Normal;
  }
  d->value = Value::number(stored(std::trunc(dateArg(nc.vm, a, 0))));
  ret = d->value;
  return Completion::Normal;
}

Completion timezoneOffset(NativeCall& nc, Args, Value& ret) {
  auto* d = asDate(nc.self);
  double t = d ? d->value.n : NAN;
  ret = Value::number(std::isfinite(t) ? -calendar::localOffset(t) / 60000 : NAN);
  return Completion::Normal;
}

Completion dateUTC(NativeCall& nc, Args a, Value& ret) {
  ret = Value::number(stored(fieldsFromArgs(nc.vm, a)));
  return Completion::Normal;
}

enum Field { kFullYear, kYear, kMonth, kDate, kDay, kHours, kMinutes, kSeconds, kMs };

template <Field F, bool Utc>
Completion getField(NativeCall& nc, Args, Value& ret) {
  auto* d = asDate(nc.self);
  if (!d || !std::isfinite(d->value.n)) {
    ret = Value::number(NAN);
    return Completion::Normal;
  }
  Fields f = calendar::fieldsOf(Utc ? d->value.n : calendar::toLocal(d->value.n));
  double v = 0;
  switch (F) {
    case kFullYear: v = f.year; break;
    case kYear: v = f.year - 1900; break;
    case kMonth: v = f.month; break;
    case kDate: v = f.day; break;
    case kDay: v = f.weekday; break;
    case kHours: v = f.hours; break;
    case kMinutes: v = f.minutes; break;
    case kSeconds: v = f.seconds; break;
    case kMs: v = f.ms; break;
  }
  ret = Value::number(v);
  return Completion::Normal;
}

// A setter changes the named field and the ones after it that it is given (setHours(h,
// m, s, ms), setMonth(m, d), ...). A date that is no time stays none, except that the
// year setters start from 1970-01-01.
template <Field F, bool Utc>
Completion setField(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  auto* d = asDate(nc.self);
  if (!d) {
    ret = Value::number(NAN);
    return Completion::Normal;
  }
  double t = d->value.n;
  const bool yearSetter = F == kFullYear || F == kYear;
  if (!std::isfinite(t)) {
    if (!yearSetter) {
      ret = Value::number(NAN);
      return Completion::Normal;
    }
    t = 0;
  } else if (!Utc) {
    t = calendar::toLocal(t);
  }
  Fields f = calendar::fieldsOf(t);
  double v[7] = {f.year, f.month, f.day, f.hours, f.minutes, f.seconds, f.ms};
  // The first field this setter writes and how many it may take.
  size_t first = 0, most = 1;
  switch (F) {
    case kFullYear: first = 0, most = 3; break;
    case kYear: first = 0, most = 1; break;
    case kMonth: first = 1, most = 2; break;
    case kDate: first = 2, most = 1; break;
    case kHours: first = 3, most = 4; break;
    case kMinutes: first = 4, most = 3; break;
    case kSeconds: first = 5, most = 2; break;
    case kMs: first = 6, most = 1; break;
    case kDay: break;
  }
  v[first] = dateArg(vm, a, 0);
  for (size_t i = 1; i < most && i < a.size(); ++i) v[first + i] = dateArg(vm, a, i);
  if (F == kYear && std::trunc(v[0]) >= 0 && std::trunc(v[0]) <= 99) v[0] = 1900 + std::trunc(v[0]);
  double nt = calendar::timeOf(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  if (!Utc) nt = calendar::toUtc(nt);
  d->value = Value::number(stored(nt));
  ret = d->value;
  return Completion::Normal;
}

}  // namespace

void installDateBuiltins(Vm& vm) {
  Object* proto = vm.newObject();
  vm.dateProto = proto;
  FunctionObject* ctor = vm.newNative(dateCall, proto);
  ctor->nativeConstruct = dateConstruct;
  struct Method {
    const char16_t* name;
    NativeFn fn;
  };
  // In the order the reference player's Date.prototype lists them.
  const Method methods[] = {
      {u"getFullYear", getField<kFullYear, false>},
      {u"getYear", getField<kYear, false>},
      {u"getMonth", getField<kMonth, false>},
      {u"getDate", getField<kDate, false>},
      {u"getDay", getField<kDay, false>},
      {u"getHours", getField<kHours, false>},
      {u"getMinutes", getField<kMinutes, false>},
      {u"getSeconds", getField<kSeconds, false>},
      {u"getMilliseconds", getField<kMs, false>},
      {u"setFullYear", setField<kFullYear, false>},
      {u"setMonth", setField<kMonth, false>},
      {u"setDate", setField<kDate, false>},
      {u"setHours", setField<kHours, false>},
      {u"setMinutes", setField<kMinutes, false>},
      {u"setSeconds", setField<kSeconds, false>},
      {u"setMilliseconds", setField<kMs, false>},
      {u"getTime", dateValueOf},
      {u"setTime", setTime},
      {u"getTimezoneOffset", timezoneOffset},
      {u"toString", dateToString},
      {u"setYear", setField<kYear, false>},
      {u"getUTCFullYear", getField<kFullYear, true>},
      {u"getUTCYear", getField<kYear, true>},
      {u"getUTCMonth", getField<kMonth, true>},
      {u"getUTCDate", getField<kDate, true>},
      {u"getUTCDay", getField<kDay, true>},
      {u"getUTCHours", getField<kHours, true>},
      {u"getUTCMinutes", getField<kMinutes, true>},
      {u"getUTCSeconds", getField<kSeconds, true>},
      {u"getUTCMilliseconds", getField<kMs, true>},
      {u"setUTCFullYear", setField<kFullYear, true>},
      {u"setUTCMonth", setField<kMonth, true>},
      {u"setUTCDate", setField<kDate, true>},
      {u"setUTCHours", setField<kHours, true>},
      {u"setUTCMinutes", setField<kMinutes, true>},
      {u"setUTCSeconds", setField<kSeconds, true>},
      {u"setUTCMilliseconds", setField<kMs, true>},
      {u"valueOf", dateValueOf},
  };
  for (const Method& m : methods) vm.defineMethod(proto, m.name, m.fn);
  vm.defineMethod(ctor, u"UTC", dateUTC);
  vm.defineValue(vm.global, u"Date", Value::object(ctor), kDontEnum);
}

}  // namespace nlx::avm1
