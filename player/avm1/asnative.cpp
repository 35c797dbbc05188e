// ASnative(category, index): the player's numbered table of built-in functions, through
// which movies reach natives by number. Each entry is the built-in function object
// itself, taken when the table is made, so later script changes to Math or _global do
// not move it. ASnew (2, 0) tells whether the running function was called with `new`.
#include <string>

#include "builtin_types.h"
#include "frame.h"
#include "text.h"

namespace nlx::avm1 {

namespace {

struct NativeEntry {
  int category;
  int index;
  const char16_t* holder;  // global object holding the function, or null for _global
  const char16_t* name;
};

const NativeEntry kEntries[] = {
    {100, 0, nullptr, u"escape"},     {100, 1, nullptr, u"unescape"}, {100, 2, nullptr, u"parseInt"},
    {100, 3, nullptr, u"parseFloat"}, {200, 0, u"Math", u"abs"},      {200, 1, u"Math", u"min"},
    {200, 2, u"Math", u"max"},        {200, 3, u"Math", u"sin"},      {200, 4, u"Math", u"cos"},
    {200, 5, u"Math", u"atan2"},      {200, 6, u"Math", u"tan"},      {200, 7, u"Math", u"exp"},
    {200, 8, u"Math", u"log"},        {200, 9, u"Math", u"sqrt"},     {200, 10, u"Math", u"round"},
    {200, 11, u"Math", u"random"},    {200, 12, u"Math", u"floor"},   {200, 13, u"Math", u"ceil"},
    {200, 14, u"Math", u"atan"},      {200, 15, u"Math", u"asin"},    {200, 16, u"Math", u"acos"},
    {200, 17, u"Math", u"pow"},
};

const char16_t kTableName[] = u"ASnative table";

Str* entryKey(Vm& vm, int32_t category, int32_t index) {
  return vm.atom(utf8ToUtf16(std::to_string(category) + "," + std::to_string(index)));
}

// trace() as a function: the same text the Trace action writes.
bool nativeTrace(Vm& vm, Object*, Args a, Value& ret) {
  ret = Value();
  Str* s = (a[0].isUndefined() && vm.swfVersion < 7) ? vm.s_undefined : vm.toStr(a[0]);
  vm.trace(s->text);
  return !vm.throwing && !vm.aborted;
}

bool asNew(Vm& vm, Object*, Args, Value& ret) {
  ret = Value::boolean(vm.frameTop && vm.frameTop->constructing);
  return true;
}

bool asNative(Vm& vm, Object*, Args a, Value& ret) {
  ret = Value();
  if (a.size() != 2) return true;
  int32_t category = vm.toInt(a[0]);
  if (vm.throwing || vm.aborted) return false;
  int32_t index = vm.toInt(a[1]);
  if (vm.throwing || vm.aborted) return false;
  Object* table = vm.getOwnValue(vm.extraRoots, kTableName).asObject();
  if (!table) return true;
  Property* p = table->props.find(vm.key(entryKey(vm, category, index)));
  if (p) ret = p->value;
  return true;
}

}  // namespace

void installNativeTable(Vm& vm) {
  Object* table = vm.heap.make<Object>(nullptr);
  vm.defineValue(vm.extraRoots, kTableName, Value::object(table), kDontEnum);
  auto put = [&](int category, int index, const Value& fn) {
    Str* k = entryKey(vm, category, index);
    table->setOwn(k, vm.key(k), fn);
  };
  for (const NativeEntry& e : kEntries) {
    Object* holder = e.holder ? vm.getOwnValue(vm.global, e.holder).asObject() : vm.global;
    Value fn = holder ? vm.getOwnValue(holder, e.name) : Value();
    if (fn.isObject()) put(e.category, e.index, fn);
  }
  put(100, 4, Value::object(vm.newNative(nativeTrace)));
  put(2, 0, Value::object(vm.newNative(asNew)));
  vm.defineMethod(vm.global, u"ASnative", asNative, kDontEnum);
}

}  // namespace nlx::avm1
