// ContextMenu: the menu a movie attaches to the stage or a clip. It holds what the movie
// sets (its callback, its custom items, which built-in entries show); the projector's
// window reads them when it shows a menu.
#include "avm1/builtin_types.h"
#include "class_installers.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Object;
using avm1::Value;
using avm1::NativeCall;
using avm1::Vm;

namespace {

void put(Vm& vm, Object* o, const char16_t* name, const Value& v) {
  avm1::Str* n = vm.atom(name);
  o->setOwn(n, vm.key(n), v);
}

const char16_t* const kBuiltInItems[] = {u"print", u"forward_back", u"rewind", u"loop", u"play", u"quality", u"zoom", u"save"};

bool menuCtor(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm; Object* self = nc.self;
  if (!self) return true;
  put(vm, self, u"onSelect", a[0]);
  put(vm, self, u"customItems", Value::object(vm.newArray()));
  Object* builtIn = vm.newObject();
  for (const char16_t* n : kBuiltInItems) put(vm, builtIn, n, Value::boolean(true));
  put(vm, self, u"builtInItems", Value::object(builtIn));
  return true;
}

bool menuHideBuiltInItems(NativeCall& nc, Args, Value&) {
  Vm& vm = nc.vm; Object* self = nc.self;
  if (!self) return true;
  Value b;
  if (!vm.getMember(self, vm.atom(u"builtInItems"), b)) return false;
  if (Object* o = b.asObject())
    for (const char16_t* n : kBuiltInItems)
      if (!vm.setMember(o, vm.atom(n), Value::boolean(false))) return false;
  return true;
}

bool menuCopy(NativeCall& nc, Args, Value& ret) {
  Vm& vm = nc.vm; Object* self = nc.self;
  if (!self) return true;
  Value onSelect, items, builtIn;
  if (!vm.getMember(self, vm.atom(u"onSelect"), onSelect)) return false;
  Value ctor = vm.getOwnValue(vm.global, u"ContextMenu");
  if (!vm.construct(ctor, Args{&onSelect, 1}, ret)) return false;
  Object* copy = ret.asObject();
  if (!copy) return true;
  if (!vm.getMember(self, vm.atom(u"builtInItems"), builtIn)) return false;
  Value copyBuiltIn;
  if (!vm.getMember(copy, vm.atom(u"builtInItems"), copyBuiltIn)) return false;
  if (builtIn.isObject() && copyBuiltIn.isObject())
    for (const char16_t* n : kBuiltInItems) {
      Value v;
      if (!vm.getMember(builtIn.o, vm.atom(n), v) || !vm.setMember(copyBuiltIn.o, vm.atom(n), v)) return false;
    }
  if (!vm.getMember(self, vm.atom(u"customItems"), items)) return false;
  auto* list = items.asObject() && items.o->kind == avm1::ObjKind::Array ? static_cast<avm1::ArrayObject*>(items.o) : nullptr;
  if (!list) return true;
  std::vector<Value> copied;
  for (const Value& it : list->items) {
    Value c = it;
    if (Object* io = it.asObject()) {
      Value copyFn;
      if (!vm.getMember(io, vm.atom(u"copy"), copyFn)) return false;
      if (copyFn.isObject() && !vm.call(copyFn, io, Args{}, c)) return false;
    }
    copied.push_back(c);
  }
  return vm.setMember(copy, vm.atom(u"customItems"), Value::object(vm.newArray(copied)));
}

}  // namespace

void installContextMenu(Vm& vm) {
  Object* menuProto = vm.newObject();
  auto* menu = vm.newNative(menuCtor, menuProto);
  vm.defineMethod(menuProto, u"hideBuiltInItems", menuHideBuiltInItems);
  vm.defineMethod(menuProto, u"copy", menuCopy);
  vm.defineValue(vm.global, u"ContextMenu", Value::object(menu), avm1::kDontEnum);
}

}  // namespace nlx::movie
