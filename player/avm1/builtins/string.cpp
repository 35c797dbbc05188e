// String: the wrapper class and its methods.
#include <cmath>

#include "avm1/builtin_types.h"
#include "avm1/text.h"
#include "builtin_installers.h"

namespace nlx::avm1 {

namespace {

// The text of `this`: borrowed from the string a wrapper holds (strings never change and
// stay alive through the call), converted into `scratch` for anything else. Copying the
// text on every call cost more than most of these methods.
const std::u16string& thisText(Vm& vm, Object* self, std::u16string& scratch) {
  if (!self) {
    scratch.clear();
    return scratch;
  }
  Value p;
  if (self->kind == ObjKind::String && self->primitive(p) && p.isString()) return p.s->text.get();
  scratch = vm.toText(self->kind == ObjKind::String && self->primitive(p) ? p : Value::object(self));
  return scratch;
}

// Positions are read as 32-bit integers (so 4294967297 means 1); a missing or undefined
// argument takes the default.
double argPos(Vm& vm, Args a, size_t i, double dflt) {
  if (i >= a.size() || a[i].isUndefined()) return dflt;
  return Vm::toInt32(vm.toNumber(a[i]));
}

Completion stringCtor(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  ret = a.size() > 0 ? Value::string(vm.toStr(a[0])) : Value::string(vm.s_empty);
  return Completion::Normal;
}

Completion stringConstruct(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  Value v = a.size() > 0 ? Value::string(vm.toStr(a[0])) : Value::string(vm.s_empty);
  auto* o = vm.heap.make<PrimitiveObject>(self && self->proto ? self->proto : vm.stringProto, ObjKind::String, v);
  // new String(...) gets "length" as an own property: hidden, writable, not deletable.
  o->setOwn(vm.s_length, vm.key(vm.s_length), Value::number(static_cast<double>(v.s->text.size())),
            kDontEnum | kDontDelete);
  ret = Value::object(o);
  return Completion::Normal;
}

Completion stringToString(NativeCall& nc, Args, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  Value p;
  if (self && self->kind == ObjKind::String && self->primitive(p)) ret = p;
  else ret = vm.atomValue(u"[object Object]");
  return Completion::Normal;
}

Completion charAt(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  std::u16string scratch;
  const std::u16string& s = thisText(vm, self, scratch);
  double i = argPos(vm, a, 0, 0);
  if (std::isnan(i)) i = 0;
  long k = static_cast<long>(i);
  ret = (k >= 0 && static_cast<size_t>(k) < s.size()) ? vm.strValue(s.substr(k, 1)) : Value::string(vm.s_empty);
  return Completion::Normal;
}

Completion charCodeAt(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  std::u16string scratch;
  const std::u16string& s = thisText(vm, self, scratch);
  double i = argPos(vm, a, 0, 0);
  if (std::isnan(i)) i = 0;
  long k = static_cast<long>(i);
  ret = Value::number((k >= 0 && static_cast<size_t>(k) < s.size()) ? s[k] : NAN);
  return Completion::Normal;
}

Completion concat(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  std::u16string scratch;
  std::u16string s = thisText(vm, self, scratch);
  for (size_t i = 0; i < a.size(); ++i) {
    Str* part = vm.toStr(a[i]);
    if (!vm.textFits(s.size() + part->text.size())) return Completion::Abort;
    s += part->text;
  }
  ret = vm.strValue(s);
  return Completion::Normal;
}

Completion indexOf(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  if (a.size() == 0) {
    ret = Value();
    return Completion::Normal;
  }
  std::u16string scratch;
  const std::u16string& s = thisText(vm, self, scratch);
  const std::u16string& n = vm.toStr(a[0])->text.get();
  double st = argPos(vm, a, 1, 0);
  long from = std::isnan(st) || st < 0 ? 0 : static_cast<long>(st);
  if (static_cast<size_t>(from) > s.size()) {
    ret = Value::number(-1);
    return Completion::Normal;
  }
  size_t p = s.find(n, from);
  ret = Value::number(p == std::u16string::npos ? -1 : static_cast<double>(p));
  return Completion::Normal;
}

Completion lastIndexOf(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  if (a.size() == 0) {
    ret = Value();
    return Completion::Normal;
  }
  std::u16string scratch;
  const std::u16string& s = thisText(vm, self, scratch);
  const std::u16string& n = vm.toStr(a[0])->text.get();
  double st = argPos(vm, a, 1, static_cast<double>(s.size()));
  if (std::isnan(st)) st = static_cast<double>(s.size());
  if (st < 0) {
    ret = Value::number(-1);
    return Completion::Normal;
  }
  size_t p = s.rfind(n, static_cast<size_t>(st));
  ret = Value::number(p == std::u16string::npos ? -1 : static_cast<double>(p));
  return Completion::Normal;
}

long clampPos(double d, long len, bool negFromEnd) {
  if (std::isnan(d)) return 0;
  if (d < 0) {
    if (!negFromEnd) return 0;
    d += len;
    if (d < 0) d = 0;
  }
  return d > len ? len : static_cast<long>(d);
}

Completion slice(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  if (a.size() == 0) {
    ret = Value();
    return Completion::Normal;
  }
  std::u16string scratch;
  const std::u16string& s = thisText(vm, self, scratch);
  long len = static_cast<long>(s.size());
  long b = clampPos(argPos(vm, a, 0, 0), len, true);
  long e = clampPos(argPos(vm, a, 1, static_cast<double>(len)), len, true);
  ret = vm.strValue(b < e ? s.substr(b, e - b) : u"");
  return Completion::Normal;
}

Completion substring(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  if (a.size() == 0) {
    ret = Value();
    return Completion::Normal;
  }
  std::u16string scratch;
  const std::u16string& s = thisText(vm, self, scratch);
  long len = static_cast<long>(s.size());
  long b = clampPos(argPos(vm, a, 0, 0), len, false);
  long e = clampPos(argPos(vm, a, 1, static_cast<double>(len)), len, false);
  // A start at or past the end gives nothing, before the ends could be swapped.
  if (b >= len) e = b;
  if (b > e) std::swap(b, e);
  ret = vm.strValue(s.substr(b, e - b));
  return Completion::Normal;
}

Completion substr(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  if (a.size() == 0) {
    ret = Value();
    return Completion::Normal;
  }
  std::u16string scratch;
  const std::u16string& s = thisText(vm, self, scratch);
  long len = static_cast<long>(s.size());
  long b = clampPos(argPos(vm, a, 0, 0), len, true);
  double n = argPos(vm, a, 1, static_cast<double>(len));
  if (std::isnan(n)) n = 0;
  // A negative length counts from the end of the whole text, and the player gives an
  // empty result when that span would reach the end.
  if (n < 0) {
    n += len;
    if (n < 0 || b + n >= len) n = 0;
  }
  long cnt = static_cast<long>(std::min<double>(n, len - b));
  ret = vm.strValue(s.substr(b, cnt));
  return Completion::Normal;
}

Completion split(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  std::u16string scratch;
  const std::u16string& s = thisText(vm, self, scratch);
  std::vector<Value> parts;
  // Only a missing or undefined limit means "all"; a negative or null one gives none.
  double lim = argPos(vm, a, 1, 4294967295.0);
  size_t limit = lim < 0 ? 0 : static_cast<size_t>(lim);
  if (a.size() == 0 || a[0].isUndefined()) {
    parts.push_back(vm.strValue(s));
  } else {
    const std::u16string& d = vm.toStr(a[0])->text.get();
    // SWF 5 splits at single characters only: any other delimiter leaves the text whole.
    // From SWF 6 on an empty delimiter splits into characters, and empty text into one
    // empty part whatever the limit.
    if (d.size() != 1 && vm.swfVersion < 6) {
      if (limit > 0) parts.push_back(vm.strValue(s));
    } else if (d.empty()) {
      for (char16_t c : s) {
        if (parts.size() >= limit) break;
        parts.push_back(vm.strValue(std::u16string(1, c)));
      }
    } else if (s.empty()) {
      if (limit > 0 || vm.swfVersion >= 6) parts.push_back(vm.strValue(u""));
    } else {
      size_t pos = 0;
      while (parts.size() < limit) {
        size_t f = s.find(d, pos);
        if (f == std::u16string::npos) {
          parts.push_back(vm.strValue(s.substr(pos)));
          break;
        }
        parts.push_back(vm.strValue(s.substr(pos, f - pos)));
        pos = f + d.size();
      }
    }
  }
  ret = Value::object(vm.newArray(parts));
  return Completion::Normal;
}

Completion toLowerCase(NativeCall& nc, Args, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  std::u16string scratch;
  ret = vm.strValue(lowerText(thisText(vm, self, scratch)));
  return Completion::Normal;
}
Completion toUpperCase(NativeCall& nc, Args, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  std::u16string scratch;
  ret = vm.strValue(upperText(thisText(vm, self, scratch)));
  return Completion::Normal;
}

Completion fromCharCode(NativeCall& nc, Args a, Value& ret) {
  Vm& vm = nc.vm;
  std::u16string s;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t c = static_cast<char16_t>(Vm::toInt32(vm.toNumber(a[i])) & 0xFFFF);
    if (c == 0) break;
    s.push_back(c);
  }
  ret = vm.strValue(s);
  return Completion::Normal;
}

template <bool Upper>
Completion asciiCase(NativeCall& nc, Args, Value& ret) {
  std::u16string scratch;
  std::u16string s = thisText(nc.vm, nc.self, scratch);
  for (char16_t& c : s) {
    if (Upper && c >= 'a' && c <= 'z') c -= 32;
    if (!Upper && c >= 'A' && c <= 'Z') c += 32;
  }
  ret = nc.vm.strValue(std::move(s));
  return Completion::Normal;
}

}  // namespace

Completion asciiToUpperCase(NativeCall& nc, Args a, Value& ret) { return asciiCase<true>(nc, a, ret); }
Completion asciiToLowerCase(NativeCall& nc, Args a, Value& ret) { return asciiCase<false>(nc, a, ret); }

void installStringBuiltins(Vm& vm) {
  Object* proto = vm.heap.make<PrimitiveObject>(vm.objectProto, ObjKind::String, Value::string(vm.s_empty));
  vm.stringProto = proto;
  FunctionObject* ctor = vm.newNative(stringCtor, proto);
  vm.stringCtor = ctor;
  ctor->nativeConstruct = stringConstruct;
  vm.defineMethod(proto, u"toString", stringToString);
  vm.defineMethod(proto, u"valueOf", stringToString);
  vm.defineMethod(proto, u"charAt", charAt);
  vm.defineMethod(proto, u"charCodeAt", charCodeAt);
  vm.defineMethod(proto, u"concat", concat);
  vm.defineMethod(proto, u"indexOf", indexOf);
  vm.defineMethod(proto, u"lastIndexOf", lastIndexOf);
  vm.defineMethod(proto, u"slice", slice);
  vm.defineMethod(proto, u"substring", substring);
  vm.defineMethod(proto, u"substr", substr);
  vm.defineMethod(proto, u"split", split);
  vm.defineMethod(proto, u"toLowerCase", toLowerCase);
  vm.defineMethod(proto, u"toUpperCase", toUpperCase);
  vm.defineMethod(ctor, u"fromCharCode", fromCharCode);
  // These methods only read `this` during the call, so a string primitive's call may
  // run them on a wrapper that lives just for the call.
  for (const Property& p : proto->props.entries()) {
    if (p.value.isObject() && p.value.o->kind == ObjKind::Function)
      static_cast<FunctionObject*>(p.value.o)->borrowsThis = true;
  }
  vm.defineValue(vm.global, u"String", Value::object(ctor), kDontEnum);
}

}  // namespace nlx::avm1
