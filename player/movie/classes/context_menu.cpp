// ContextMenu: the menu a movie attaches to the stage or a clip. It holds what the movie
// sets (its callback, its custom items, which built-in entries show); the projector's
// window reads them when it shows a menu.
#include "avm1/builtin_types.h"
#include "class_installers.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

void put(Vm& vm, Object* o, const char16_t* name, const Value& v) {
  avm1::Str* n = vm.atom(name);
  o->setOwn(n, vm.key(n), v);
}

const char16_t* const kBuiltInItems[] = {u"print", u"forward_back", u"rewind", u"loop",
                                         u"play",  u"quality",      u"zoom",   u"save"};

Completion menuCtor(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  if (!self) return Completion::Normal;
  put(vm, self, u"onSelect", a[0]);
  put(vm, self, u"customItems", Value::object(vm.newArray()));
  Object* builtIn = vm.newObject();
  for (const char16_t* n : kBuiltInItems) put(vm, builtIn, n, Value::boolean(true));
  put(vm, self, u"builtInItems", Value::object(builtIn));
  return Completion::Normal;
}

Completion menuHideBuiltInItems(NativeCall& nc, Args, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  if (!self) return Completion::Normal;
  Value b;
  NLX_TRY(vm.getMember(self, vm.atom(u"builtInItems"), b));
  if (Object* o = b.asObject())
    for (const char16_t* n : kBuiltInItems) NLX_TRY(vm.setMember(o, vm.atom(n), Value::boolean(false)));
  return Completion::Normal;
}

Completion menuCopy(NativeCall& nc, Args, Value& ret) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  if (!self) return Completion::Normal;
  Value onSelect, items, builtIn;
  NLX_TRY(vm.getMember(self, vm.atom(u"onSelect"), onSelect));
  Value ctor = vm.getOwnValue(vm.global, u"ContextMenu");
  NLX_TRY(vm.construct(ctor, Args{&onSelect, 1}, ret));
  Object* copy = ret.asObject();
  if (!copy) return Completion::Normal;
  NLX_TRY(vm.getMember(self, vm.atom(u"builtInItems"), builtIn));
  Value copyBuiltIn;
  NLX_TRY(vm.getMember(copy, vm.atom(u"builtInItems"), copyBuiltIn));
  if (builtIn.isObject() && copyBuiltIn.isObject())
    for (const char16_t* n : kBuiltInItems) {
      Value v;
      NLX_TRY(vm.getMember(builtIn.o, vm.atom(n), v));
      NLX_TRY(vm.setMember(copyBuiltIn.o, vm.atom(n), v));
    }
  NLX_TRY(vm.getMember(self, vm.atom(u"customItems"), items));
  auto* list =
      items.asObject() && items.o->kind == avm1::ObjKind::Array ? static_cast<avm1::ArrayObject*>(items.o) : nullptr;
  if (!list) return Completion::Normal;
  std::vector<Value> copied;
  for (const Value& it : list->items) {
    Value c = it;
    if (Object* io = it.asObject()) {
      Value copyFn;
      NLX_TRY(vm.getMember(io, vm.atom(u"copy"), copyFn));
      if (copyFn.isObject()) NLX_TRY(vm.call(copyFn, io, Args{}, c));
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
