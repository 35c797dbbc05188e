// Object and Function: the root classes, property helpers (addProperty, watch) and
// call/apply.
#include "builtin_types.h"
#include "frame.h"
#include "text.h"

namespace nlx::avm1 {

namespace {

// Implements what script objects inherit from Object.prototype, plus the Object and Function
// constructors with call and apply. Watchers live in a list on the watched object, made on first
// use, and both that list and addProperty match names by vm.key. The property helpers report a
// refusal as a false result in ret, while a false C++ return passes on a failed call or member
// read. The installers fill prototypes that must already exist, and Object has to be installed
// before Function, which relinks the Object constructor.
bool objectCtor(Vm& vm, Object* self, Args a, Value& ret) {
  if (a.size() > 0 && !a[0].isNullish()) { ret = Value::object(vm.toObject(a[0])); return true; }
  ret = Value::object(vm.newObject());
  return true;
}

bool objectToString(Vm& vm, Object* self, Args, Value& ret) {
  ret = vm.atomValue(self && self->isCallable() ? u"[type Function]" : u"[object Object]");
  return true;
}

bool objectValueOf(Vm& vm, Object* self, Args, Value& ret) {
  Value p;
  if (self && self->primitive(p)) ret = p;
  else ret = Value::object(self);
  return true;
}

bool hasOwnProperty(Vm& vm, Object* self, Args a, Value& ret) {
  // Set first, so each early return below answers false.
  ret = Value::boolean(false);
  if (!self || a.size() == 0) return true;
  Str* name = vm.atom(vm.toStr(a[0]));
  if (name->text.empty()) return true;  // the empty name is never an own property
  // Every object's prototype link is one of its own properties in the player.
  if (vm.key(name) == vm.key(vm.s___proto__)) ret = Value::boolean(self->proto != nullptr);
  else ret = Value::boolean(vm.hasOwnProperty(self, name));
  return true;
}

bool isPropertyEnumerable(Vm& vm, Object* self, Args a, Value& ret) {
  ret = Value::boolean(false);
  if (!self || a.size() == 0) return true;
  Str* k = vm.key(vm.toStr(a[0]));
  Property* p = self->props.find(k);
  // A stored property must be both enumerable and visible to the movie's SWF version.
  if (p) ret = Value::boolean(!(p->flags & kDontEnum) && propertyVisible(p->flags, vm.swfVersion));
  else {
    Value tmp;
    // A name missing from the property table may still be supplied by the object itself, and then
    // counts as enumerable.
    if (self->getVirtual(vm, k, tmp)) ret = Value::boolean(true);
  }
  return true;
}

bool isPrototypeOf(Vm& vm, Object* self, Args a, Value& ret) {
  ret = Value::boolean(false);
  Object* o = a[0].asObject();
  int depth = 0;
  // The walk starts at the prototype of o, so an object is not its own prototype. The limit of 256
  // links ends the walk on a looped chain, with false as the answer.
  for (Object* p = o ? o->proto : nullptr; p && depth < 256; p = p->proto, ++depth)
    if (p == self) { ret = Value::boolean(true); break; }
  return true;
}

bool addProperty(Vm& vm, Object* self, Args a, Value& ret) {
  ret = Value::boolean(false);
  if (!self || a.size() < 3) return true;
  Str* name = vm.atom(vm.toStr(a[0]));
  Object* getter = a[1].asObject();
  Object* setter = a[2].asObject();
  // A getter that cannot be called refuses the whole request, whereas a bad setter is only dropped
  // and the property is stored without one.
  if (name->text.empty() || !getter || !getter->isCallable()) return true;
  if (setter && !setter->isCallable() ) setter = nullptr;
  Property* p = self->props.find(vm.key(name));
  // An existing property keeps its stored value: watchers still see it as the old value.
  if (!p) p = &self->props.insert(name, vm.key(name));
  p->getter = getter;
  p->setter = setter;
  ret = Value::boolean(true);
  return true;
}

bool watch(Vm& vm, Object* self, Args a, Value& ret) {
  ret = Value::boolean(false);
  if (!self || a.size() < 2) return true;
  Object* cb = a[1].asObject();
  if (!cb || !cb->isCallable()) return true;
  Str* k = vm.key(vm.toStr(a[0]));
  if (!self->watchers) self->watchers = std::make_unique<std::vector<Watcher>>();
  // Watching a name again replaces its callback and user data in place, which keeps the list at
  // one entry per key.
  for (auto& w : *self->watchers)
    if (w.key == k) { w.callback = cb; w.userData = a[2]; ret = Value::boolean(true); return true; }
  self->watchers->push_back(Watcher{k, cb, a[2]});
  ret = Value::boolean(true);
  return true;
}

bool unwatch(Vm& vm, Object* self, Args a, Value& ret) {
  ret = Value::boolean(false);
  if (!self || !self->watchers) return true;
  Str* k = vm.key(vm.toStr(a[0]));
  auto& w = *self->watchers;
  // Erasing shifts the later entries, so the loop stops at the match; nothing is missed because
  // watch stores a key once.
  for (size_t i = 0; i < w.size(); ++i)
    if (w[i].key == k) { w.erase(w.begin() + i); ret = Value::boolean(true); break; }
  return true;
}

// Function(x) gives x back; Function() a bare object, without even a prototype.
bool functionCtor(Vm& vm, Object* self, Args a, Value& ret) {
  if (a.size() > 0) ret = a[0];
  else ret = Value::object(vm.heap.make<Object>(nullptr));
  return true;
}

bool functionCall(Vm& vm, Object* self, Args a, Value& ret) {
  Object* thisObj = a.size() > 0 ? vm.toObject(a[0]) : nullptr;
  // Used when no this argument is given, and also when toObject yields no object for it.
  if (!thisObj) thisObj = vm.defaultThis;
  // The first argument is this, so the callee's list starts one later: call(o, 1, 2) passes two
  // values. Testing the count first keeps count - 1 from wrapping when there are no arguments.
  Args rest{a.count > 0 ? a.data + 1 : nullptr, a.count > 0 ? a.count - 1 : 0};
  --vm.unsafeDepth;  // the callee's frame roots everything from here on
  // The outcome is kept in ok so that unsafeDepth is restored after a failed call as well.
  bool ok = vm.call(Value::object(self), thisObj, rest, ret);
  ++vm.unsafeDepth;
  return ok;
}

bool functionApply(Vm& vm, Object* self, Args a, Value& ret) {
  Object* thisObj = a.size() > 0 ? vm.toObject(a[0]) : nullptr;
  if (!thisObj) thisObj = vm.defaultThis;
  std::vector<Value> list;
  if (Object* arr = a[1].asObject()) {
    // The items are copied, so a callee that edits the array does not disturb its own arguments.
    if (arr->kind == ObjKind::Array) list = static_cast<ArrayObject*>(arr)->items;
    else {
      Value len;
      if (!vm.getMember(arr, vm.s_length, len)) return false;
      int n = vm.toInt(len);
      // Array-like objects are read by index through getMember, where a failure ends the call. A
      // negative length gives no arguments, and the cap of 100000 bounds the work for a huge one.
      for (int i = 0; i < n && i < 100000; ++i) {
        Value v;
        if (!vm.getMember(arr, vm.atom(numberToText(i)), v)) return false;
        list.push_back(v);
      }
    }
  }
  return vm.call(Value::object(self), thisObj, Args{list.data(), list.size()}, ret);
}

}  // namespace

void installObjectBuiltins(Vm& vm) {
  Object* op = vm.objectProto;
  vm.objectCtor = vm.newNative(objectCtor, op);
  vm.defineMethod(op, u"toString", objectToString);
  // Shares the toString code, as no locale formatting is done.
  vm.defineMethod(op, u"toLocaleString", objectToString);
  vm.defineMethod(op, u"valueOf", objectValueOf);
  vm.defineMethod(op, u"hasOwnProperty", hasOwnProperty);
  vm.defineMethod(op, u"isPropertyEnumerable", isPropertyEnumerable);
  vm.defineMethod(op, u"isPrototypeOf", isPrototypeOf);
  vm.defineMethod(op, u"addProperty", addProperty);
  vm.defineMethod(op, u"watch", watch);
  vm.defineMethod(op, u"unwatch", unwatch);
  vm.defineValue(vm.global, u"Object", Value::object(vm.objectCtor), kDontEnum);
}

void installFunctionBuiltins(Vm& vm) {
  Object* fp = vm.functionProto;
  vm.functionCtor = vm.newNative(functionCtor, fp);
  vm.defineMethod(fp, u"call", functionCall);
  vm.defineMethod(fp, u"apply", functionApply);
  vm.defineValue(vm.global, u"Function", Value::object(vm.functionCtor), kDontEnum);
  // Functions made before Function existed get their prototype link now.
  vm.objectCtor->proto = fp;
}

}  // namespace nlx::avm1
