// NetConnection: a local connection (connect(null)) opens at once and tells onStatus; a
// remote one stays pending, as the player has no network to reach a server.
#include "class_installers.h"
#include "display/player_impl.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

class NetConnectionObject : public Object {
 public:
  explicit NetConnectionObject(Object* proto) : Object(proto) {}
  enum State { Closed, Local, Remote } state = Closed;
  avm1::Str* uri = nullptr;
  void trace(avm1::Tracer& t) override {
    Object::trace(t);
    t.mark(uri);
  }
};

NetConnectionObject* connectionOf(Object* self) { return dynamic_cast<NetConnectionObject*>(self); }

Completion sendStatus(Vm& vm, Object* self, const char16_t* code) {
  Object* info = vm.newObject();
  vm.setMember(info, vm.atom(u"code"), vm.atomValue(code));
  vm.setMember(info, vm.atom(u"level"), vm.atomValue(u"status"));
  Value arg = Value::object(info), ret;
  return vm.callMethod(self, vm.atom(u"onStatus"), Args{&arg, 1}, ret);
}

// Closing tells Closed; a pending remote connection then also reports its call
// ending without an answer (an undefined status).
Completion closeConnection(Vm& vm, NetConnectionObject* c) {
  auto was = c->state;
  c->state = NetConnectionObject::Closed;
  if (was == NetConnectionObject::Closed) return Completion::Normal;
  NLX_TRY(sendStatus(vm, c, u"NetConnection.Connect.Closed"));
  if (was == NetConnectionObject::Remote) {
    Value arg, ret;
    return vm.callMethod(c, vm.atom(u"onStatus"), Args{&arg, 1}, ret);
  }
  return Completion::Normal;
}

Completion ctor(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* c = vm.heap.make<NetConnectionObject>(self ? self->proto : nullptr);
  if (self)
    for (auto& prop : self->props.entries())
      if (prop.alive) c->setOwn(prop.name, prop.key, prop.value, prop.flags);
  r = Value::object(c);
  return Completion::Normal;
}

Completion connect(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* c = connectionOf(self);
  if (!c || a.size() == 0) {
    r = Value::boolean(false);
    return Completion::Normal;
  }
  NLX_TRY(closeConnection(vm, c));
  r = Value::boolean(true);
  if (a[0].isNull() || (a[0].isString() && a[0].s->text == u"null")) {
    c->uri = vm.atom(u"null");
    c->state = NetConnectionObject::Local;
    return sendStatus(vm, c, u"NetConnection.Connect.Success");
  }
  c->uri = vm.toStr(a[0]);
  c->state = NetConnectionObject::Remote;
  return Completion::Normal;
}

Completion close(NativeCall& nc, Args, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* c = connectionOf(self);
  return c ? closeConnection(vm, c) : Completion::Normal;
}

Completion isConnected(NativeCall& nc, Args, Value& r) {
  Object* self = nc.self;
  auto* c = connectionOf(self);
  if (c) r = Value::boolean(c->state == NetConnectionObject::Local);
  return Completion::Normal;
}

Completion uri(NativeCall& nc, Args, Value& r) {
  Object* self = nc.self;
  auto* c = connectionOf(self);
  if (c && c->uri) r = Value::string(c->uri);
  return Completion::Normal;
}

Completion nothing(NativeCall& nc, Args, Value&) { return Completion::Normal; }

}  // namespace

void installNetConnection(PlayerImpl& p) {
  Vm& vm = *p.vm;
  Object* proto = vm.newObject();
  auto* c = vm.newNative(ctor, proto);
  vm.defineMethod(proto, u"connect", connect);
  vm.defineMethod(proto, u"close", close);
  vm.defineMethod(proto, u"call", nothing);
  vm.defineMethod(proto, u"addHeader", nothing);
  vm.defineAccessor(proto, u"isConnected", isConnected, nullptr);
  vm.defineAccessor(proto, u"uri", uri, nullptr);
  vm.defineValue(vm.global, u"NetConnection", Value::object(c), avm1::kDontEnum);
}

}  // namespace nlx::movie
