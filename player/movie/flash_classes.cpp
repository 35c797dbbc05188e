// Built-in Flash classes of the movie layer: AsBroadcaster, Key, Mouse, Stage, System,
// Color, SharedObject (in memory) and Object.registerClass; the flash.*
// packages and the classes in them.
#include <cmath>

#include "avm1/builtin_types.h"
#include "avm1/text.h"
#include "bitmap_data.h"
#include "geom_color_transform.h"
#include "geom_ops.h"
#include "geom_transform.h"
#include "player_impl.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Object;
using avm1::Str;
using avm1::Value;
using avm1::Vm;

namespace {

PlayerImpl* g_impl = nullptr;  // the player whose classes are being called (one per thread)

// Looks the list up on each call, so a script that replaces _listeners is followed. The kind is
// tested before the cast, because ArrayObject's items exist only on real arrays; anything else
// gives null, which callers treat as having no listeners.
avm1::ArrayObject* listenersOf(Vm& vm, Object* self) {
  Value l;
  if (!self || !vm.getMember(self, vm.atom(u"_listeners"), l)) return nullptr;
  Object* o = l.asObject();
  return o && o->kind == avm1::ObjKind::Array ? static_cast<avm1::ArrayObject*>(o) : nullptr;
}

// Natives here return true when they finish normally and false when script has thrown or been
// aborted; the script's result goes into r. The new listener goes to the end, so with A and B
// listed, adding A again leaves B, A and changes the calling order. Without a listener array
// nothing is stored, yet the result is still true.
bool addListener(Vm& vm, Object* self, Args a, Value& r) {
  auto* l = listenersOf(vm, self);
  r = Value::boolean(true);
  if (!l) return true;
  // A listener equal to the new one (as == compares) gives way to it.
  for (size_t i = 0; i < l->items.size(); ++i) {
    bool same = vm.looseEquals(l->items[i], a[0]);
    // The comparison can end in a throw or abort, so its answer must not be used before this
    // check.
    if (vm.throwing || vm.aborted) return false;
    if (same) { l->items.erase(l->items.begin() + i); break; }
  }
  l->items.push_back(a[0]);
  return true;
}

// Takes out the first equal entry only and reports whether one was found. The break also matters
// because the erase shifts the later entries down.
bool removeListener(Vm& vm, Object* self, Args a, Value& r) {
  auto* l = listenersOf(vm, self);
  r = Value::boolean(false);
  if (!l) return true;
  for (size_t i = 0; i < l->items.size(); ++i) {
    bool same = vm.looseEquals(l->items[i], a[0]);
    if (vm.throwing || vm.aborted) return false;
    if (same) { l->items.erase(l->items.begin() + i); r = Value::boolean(true); break; }
  }
  return true;
}

// Calls the method named by the first argument on each listener in list order and passes on the
// remaining arguments. With no list or no arguments, r is left as the caller set it.
bool broadcastMessage(Vm& vm, Object* self, Args a, Value& r) {
  auto* l = listenersOf(vm, self);
  if (!l || a.size() == 0) return true;
  Str* name = vm.atom(vm.toStr(a[0]));
  // The loop runs over a copy, since a listener may add or remove listeners while it is called.
  // Changes made during a broadcast therefore show only in the next one.
  std::vector<Value> list = l->items;
  // Skips the message name without copying: the view points into the caller's arguments. The size
  // check above keeps count - 1 from wrapping below zero.
  Args rest{a.data + 1, a.count - 1};
  for (auto& v : list) {
    Object* o = vm.toObject(v);
    if (!o) continue;
    Value ret;
    // An empty message name calls each listener itself.
    if (name->text.empty()) {
      if (!vm.call(Value::object(o), o, rest, ret)) return false;
    } else if (!vm.callMethod(o, name, rest, ret)) {
      // A failed call ends the broadcast, so later listeners are not reached and the failure
      // passes to the calling script.
      return false;
    }
  }
  // Tells whether the list had entries, not whether a method ran: values that gave no object and
  // were skipped still count.
  r = Value::boolean(!list.empty());
  return true;
}

// Gives the object a fresh, empty listener array, then copies the three functions from the global
// AsBroadcaster. That global must already be defined, or the three members are set to undefined.
void makeBroadcaster(Vm& vm, Object* o) {
  vm.defineValue(o, u"_listeners", Value::object(vm.newArray()), avm1::kDontEnum);
  Object* bc = vm.getOwnValue(vm.global, u"AsBroadcaster").asObject();
  for (const char16_t* n : {u"addListener", u"removeListener", u"broadcastMessage"}) {
    Value f = bc ? vm.getOwnValue(bc, n) : Value();
    vm.defineValue(o, n, f, avm1::kDontEnum);
  }
}

// Calling this again on the same object drops its earlier listeners, because the array is
// replaced. A first argument that is not an object is ignored.
bool initializeBroadcaster(Vm& vm, Object*, Args a, Value&) {
  if (Object* o = a[0].asObject()) makeBroadcaster(vm, o);
  return true;
}

bool returnZero(Vm&, Object*, Args, Value& r) { r = Value::number(0); return true; }
bool returnFalse(Vm&, Object*, Args, Value& r) { r = Value::boolean(false); return true; }
// Leaves r untouched. It serves both as a method without effect and as the body of constructors
// that need no setup.
bool nothing(Vm&, Object*, Args, Value&) { return true; }

bool registerClass(Vm& vm, Object*, Args a, Value& r) {
  r = Value::boolean(false);
  if (!g_impl || a.size() < 2) return true;
  // A class is a function; null or undefined removes one; anything else is refused.
  Object* c = a[1].asObject();
  // With c null, a number such as 5 is refused, while undefined passes and leads to the erase
  // below. An object that cannot be called is refused as well.
  if (c ? !c->isCallable() : !a[1].isNullish()) return true;
  // Storing and erasing use the same folded key, so any code that looks a class up must fold the
  // name the same way.
  std::u16string name = avm1::foldText(vm.toText(a[0]));
  if (c) g_impl->registeredClasses[name] = c;
  else g_impl->registeredClasses.erase(name);
  r = Value::boolean(true);
  return true;
}

// Only the name argument is read, so two calls with the same name share one object and see each
// other's data.
bool sharedObjectGetLocal(Vm& vm, Object* self, Args a, Value& r) {
  // Kept in memory for the life of the player: one object per name.
  Object* store = vm.getOwnValue(vm.extraRoots, u"sharedObjects").asObject();
  if (!store) { store = vm.newObject(); vm.defineValue(vm.extraRoots, u"sharedObjects", Value::object(store)); }
  Str* name = vm.atom(vm.toStr(a[0]));
  Value existing = vm.getOwnValue(store, name->text);
  if (existing.isObject()) { r = existing; return true; }
  // The prototype comes from the function getLocal was called on, which is how the new object gets
  // flush, clear and the rest. Without a self it is created with a null prototype argument.
  Object* so = vm.newObject(self ? vm.getOwnValue(self, u"prototype").asObject() : nullptr);
  vm.defineValue(so, u"data", Value::object(vm.newObject()), avm1::kDontDelete);
  vm.defineValue(store, name->text, Value::object(so), 0);
  r = Value::object(so);
  return true;
}
// Reports success without writing anything, as the data lives in memory only.
bool soFlush(Vm&, Object*, Args, Value& r) { r = Value::boolean(true); return true; }
bool soClear(Vm& vm, Object* self, Args, Value&) {
  // Puts a new object in place rather than emptying the old one, so a script that kept a reference
  // to the earlier data still sees its values.
  if (self) vm.defineValue(self, u"data", Value::object(vm.newObject()), avm1::kDontDelete);
  return true;
}

// ExternalInterface
bool eiAvailable(Vm&, Object*, Args, Value& r) {
  // Worked out on each read, so it follows a host handler that is set or removed after the classes
  // were installed.
  r = Value::boolean(g_impl && static_cast<bool>(g_impl->owner_.onExternalCall));
  return true;
}

}  // namespace

// These stand between the unnamed namespaces on purpose: declared inside one, they would be
// separate local functions and would not link to the outside definitions.
void appendValueToXml(Vm& vm, std::u16string& out, const Value& v, int depth);
void appendEscapedXml(std::u16string& out, std::u16string_view s);
bool xmlToValue(Vm& vm, const std::u16string& xml, Value& out);
bool xmlToValue(Vm& vm, std::u16string&& xml, Value& out);

namespace {

// Expects name, instance and function in that order; fewer than three arguments or an uncallable
// third gives false.
bool eiAddCallback(Vm& vm, Object*, Args a, Value& r) {
  r = Value::boolean(false);
  if (!g_impl || a.size() < 3 || !a[2].isObject() || !a[2].o->isCallable()) return true;
  std::u16string name = vm.toText(a[0]);
  g_impl->externalCallbacks[name] = a[2].o;
  // Both maps share the key. Registering a name again without an instance must erase the old one,
  // or the new function would stay paired with the previous instance.
  if (Object* inst = a[1].asObject()) g_impl->externalInstances[name] = inst;
  else g_impl->externalInstances.erase(name);
  r = Value::boolean(true);
  return true;
}

// The result is null when there is no host handler or no method name, undefined when the host
// answers with empty text, and otherwise the value read from the answer.
bool eiCall(Vm& vm, Object*, Args a, Value& r) {
  r = Value::null();
  if (!g_impl || !g_impl->owner_.onExternalCall || a.size() == 0) return true;
  // The request is built in the player's kept text. A call made while another one waits
  // (the host runs a script of this movie before it answers) builds its own: the outer
  // request is still being read.
  PlayerImpl& player = *g_impl;
  std::u16string& kept = player.externalRequest;
  std::u16string own;
  // The depth has to be read before Nesting raises it: the outermost call sees 0 and takes the
  // kept buffer, a nested one sees 1 or more and takes its own.
  std::u16string& req = player.externalCallDepth == 0 ? kept : own;
  // Lowers the depth again on every way out of the function. A missed decrement would make all
  // later calls look nested and leave the kept buffer unused.
  struct Nesting {
    int& depth;
    explicit Nesting(int& d) : depth(d) { ++depth; }
    ~Nesting() { --depth; }
  } nesting(player.externalCallDepth);
  // Clearing drops the text of the previous call but in practice keeps its memory, which is what
  // makes the kept buffer worthwhile.
  req.clear();
  req.reserve(160);
  req.append(std::u16string_view(u"<invoke name=\""));
  appendEscapedXml(req, vm.toStr(a[0])->text.get());
  req.append(std::u16string_view(u"\" returntype=\"xml\"><arguments>"));
  // Starts at 1 because argument 0 is the method name, already written into the name attribute.
  for (size_t i = 1; i < a.size(); ++i) appendValueToXml(vm, req, a[i], 0);
  req.append(std::u16string_view(u"</arguments></invoke>"));
  std::u16string answer = player.owner_.onExternalCall(req);
  // The host may have driven another movie while it answered (an event raised in another
  // form); this movie's script goes on, so it is the current one again.
  g_impl = &player;
  // The limit counts 16-bit units, so 65536 is 128 KiB. Swapping with an empty string frees the
  // memory, which clear would not. The address test keeps a nested call from releasing the buffer
  // its outer call still uses.
  if (&req == &kept && kept.capacity() > 65536) std::u16string().swap(kept);  // no huge request held for good
  if (answer.empty()) { r = Value(); return true; }
  xmlToValue(vm, std::move(answer), r);
  return true;
}

}  // namespace

void installExternalInterfaceHelpers(Vm& vm, Object* ei);
void installPrintJobClass(Vm& vm);
void installLocalConnectionClass(Vm& vm);
void installContextMenuClasses(Vm& vm);
void installMediaClasses(Vm& vm);
void installAccessibilityAndIme(Vm& vm, Object* system);
void installTextRendererClass(Vm& vm);

// Natives are handed a Vm but no player, so registerClass and the ExternalInterface functions find
// theirs through this pointer. It has to name the movie whose script is about to run.
void setCurrentPlayer(PlayerImpl* p) { g_impl = p; }
void forgetCurrentPlayer(PlayerImpl* p) {
  // Clears the pointer only if it still names this player, so that one going away does not cut off
  // another that has become current.
  if (g_impl == p) g_impl = nullptr;
}

// Finds or creates the package, so installers that ask for the same name add their classes to one
// shared object.
Object* flashPackage(Vm& vm, const char16_t* name) {
  Object* flash = vm.getOwnValue(vm.global, u"flash").asObject();
  if (!flash) {
    flash = vm.newObject();
    // The flash.* packages came with SWF 8; older movies do not see them.
    vm.defineValue(vm.global, u"flash", Value::object(flash), avm1::kDontEnum | avm1::kVersion8);
  }
  Object* package = vm.getOwnValue(flash, name).asObject();
  if (!package) {
    package = vm.newObject();
    vm.defineValue(flash, name, Value::object(package), 0);
  }
  return package;
}

// Needs p.vm, its global object and Object constructor, and p.movieClipProto to be in place
// already. AsBroadcaster is defined first because Key, Mouse and Stage copy their listener
// functions from it.
void installFlashClasses(PlayerImpl& p) {
  g_impl = &p;
  Vm& vm = *p.vm;
  Object* g = vm.global;

  // A function, so its prototype is there for scripts that look for one.
  Object* bc = vm.newNative(nothing, vm.newObject());
  vm.defineMethod(bc, u"initialize", initializeBroadcaster);
  vm.defineMethod(bc, u"addListener", addListener);
  vm.defineMethod(bc, u"removeListener", removeListener);
  vm.defineMethod(bc, u"broadcastMessage", broadcastMessage);
  vm.defineValue(g, u"AsBroadcaster", Value::object(bc), avm1::kDontEnum);

  Object* key = vm.newObject();
  makeBroadcaster(vm, key);
  vm.defineMethod(key, u"isDown", returnFalse);
  vm.defineMethod(key, u"isToggled", returnFalse);
  // The fixed answer 0 matches none of the key constants defined below.
  vm.defineMethod(key, u"getCode", returnZero);
  vm.defineMethod(key, u"getAscii", returnZero);
  struct K { const char16_t* n; int c; };
  for (K k : {K{u"BACKSPACE", 8}, K{u"CAPSLOCK", 20}, K{u"CONTROL", 17}, K{u"DELETEKEY", 46}, K{u"DOWN", 40},
              K{u"END", 35}, K{u"ENTER", 13}, K{u"ESCAPE", 27}, K{u"HOME", 36}, K{u"INSERT", 45}, K{u"LEFT", 37},
              K{u"PGDN", 34}, K{u"PGUP", 33}, K{u"RIGHT", 39}, K{u"SHIFT", 16}, K{u"SPACE", 32}, K{u"TAB", 9},
              K{u"UP", 38}, K{u"ALT", 18}})
    vm.defineValue(key, k.n, Value::number(k.c));
  vm.defineValue(g, u"Key", Value::object(key), avm1::kDontEnum);
  // The player keeps its own pointer, so it still reaches this object if a script assigns
  // something else to the global Key. Mouse and Stage are kept in the same way.
  p.keyObject = key;

  Object* mouse = vm.newObject();
  makeBroadcaster(vm, mouse);
  vm.defineMethod(mouse, u"show", returnZero);
  vm.defineMethod(mouse, u"hide", returnZero);
  vm.defineValue(g, u"Mouse", Value::object(mouse), avm1::kDontEnum);
  p.mouseObject = mouse;

  Object* stage = vm.newObject();
  makeBroadcaster(vm, stage);
  installStage(p, stage);
  vm.defineValue(stage, u"showMenu", Value::boolean(true), avm1::kDontEnum);
  vm.defineValue(g, u"Stage", Value::object(stage), avm1::kDontEnum);
  p.stageObject = stage;

  Object* system = vm.newObject();
  Object* caps = vm.newObject();
  vm.defineValue(caps, u"os", vm.atomValue(u"Windows XP"), avm1::kDontDelete);
  // Scripts commonly split this at the space and the commas to get the major number, here 9, so
  // that shape has to stay if the value changes.
  vm.defineValue(caps, u"version", vm.atomValue(u"WIN 9,0,115,0"), avm1::kDontDelete);
  vm.defineValue(caps, u"playerType", vm.atomValue(u"ActiveX"), avm1::kDontDelete);
  vm.defineValue(caps, u"manufacturer", vm.atomValue(u"Adobe Windows"), avm1::kDontDelete);
  vm.defineValue(caps, u"language", vm.atomValue(u"en"), avm1::kDontDelete);
  // Fixed values that do not follow the real screen.
  vm.defineValue(caps, u"screenResolutionX", Value::number(1024), avm1::kDontDelete);
  vm.defineValue(caps, u"screenResolutionY", Value::number(768), avm1::kDontDelete);
  vm.defineValue(caps, u"hasAudio", Value::boolean(true), avm1::kDontDelete);
  vm.defineValue(caps, u"isDebugger", Value::boolean(false), avm1::kDontDelete);
  vm.defineValue(system, u"capabilities", Value::object(caps), avm1::kDontDelete);
  vm.defineValue(system, u"useCodepage", Value::boolean(false), avm1::kDontDelete);
  vm.defineMethod(system, u"setClipboard", nothing);
  vm.defineMethod(system, u"showSettings", nothing);
  Object* security = vm.newObject();
  vm.defineMethod(security, u"allowDomain", nothing);
  vm.defineMethod(security, u"allowInsecureDomain", nothing);
  vm.defineMethod(security, u"loadPolicyFile", nothing);
  vm.defineValue(system, u"security", Value::object(security), avm1::kDontDelete);
  vm.defineValue(g, u"System", Value::object(system), avm1::kDontEnum);
  installAccessibilityAndIme(vm, system);

  installColorClass(vm);

  Object* soproto = vm.newObject();
  // getLocal sits on the constructor and reads its prototype, so objects it creates share the
  // methods defined on soproto below.
  auto* soctor = vm.newNative(nothing, soproto);
  vm.defineMethod(soctor, u"getLocal", sharedObjectGetLocal);
  vm.defineMethod(soproto, u"flush", soFlush);
  vm.defineMethod(soproto, u"clear", soClear);
  vm.defineMethod(soproto, u"getSize", returnZero);
  vm.defineMethod(soproto, u"close", nothing);
  vm.defineValue(g, u"SharedObject", Value::object(soctor), avm1::kDontEnum);

  vm.defineMethod(vm.objectCtor, u"registerClass", registerClass);

  // flash.external.ExternalInterface
  Object* external = flashPackage(vm, u"external");
  Object* eiproto = vm.newObject();
  auto* ei = vm.newNative(nothing, eiproto);
  // No setter is given, since the value is computed from the host handler.
  vm.defineAccessor(ei, u"available", eiAvailable, nullptr);
  vm.defineMethod(ei, u"addCallback", eiAddCallback);
  vm.defineMethod(ei, u"call", eiCall);
  installExternalInterfaceHelpers(vm, ei);
  vm.defineValue(external, u"ExternalInterface", Value::object(ei), 0);

  installPointClass(vm);
  installRectangleClass(vm);
  installMatrixClass(vm);
  installColorTransformClass(vm);
  installBitmapDataClass(vm);
  installTransformClass(vm, p.movieClipProto);
  installPrintJobClass(vm);
  installLocalConnectionClass(vm);
  installContextMenuClasses(vm);
  installFilterClasses(vm);
  installMediaClasses(vm);
  installTextRendererClass(vm);
}

}  // namespace nlx::movie
