// Calls the methods of every class a movie's scripts can reach (the virtual machine's and
// the movie layer's), with fuzzed receivers and arguments. The input is read as a list of
// calls: which method, on what, with which arguments taken from a pool of values (the
// results of earlier calls among them). A few frames then run the timers and handlers the
// calls left behind.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "avm1/text.h"
#include "avm1/vm.h"
#include "lexer.h"
#include "movie_builder.h"
#include "parser.h"
#include "player.h"
#include "player_impl.h"

namespace {

using namespace nlx;

// Clips, a text field and a button-like clip for the movie classes to work on.
const char kMovie[] = R"(#movie version=8 width=200 height=150
#text Entry width=120 height=40 input multiline
#place Entry depth=1 name=field x=4 y=4
var clip = _root.createEmptyMovieClip("clip", 2);
clip.createEmptyMovieClip("inner", 1);
clip.lineStyle(2, 0xFF0000, 100);
clip.lineTo(40, 40);
field.text = "fuzz";
)";

const std::vector<uint8_t>& movieBytes() {
  static const std::vector<uint8_t> bytes =
      asc::buildMovie(asc::parseProgram(asc::tokenizeText(kMovie, "classes.as")), {});
  return bytes;
}

struct Method {
  avm1::Value holder;  // the constructor, or the object the method sits on
  avm1::Value fn;
  bool onInstances;  // a prototype method: called on an instance of `holder`
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string text() {
    size_t n = byte() % 24;
    std::string s;
    while (n-- && more()) s.push_back(static_cast<char>(byte()));
    return s;
  }

 private:
  const uint8_t* data_;
  size_t size_, at_ = 0;
};

void collectMethods(avm1::Vm& vm, avm1::Object* from, const avm1::Value& holder, bool onInstances,
                    std::vector<Method>& out) {
  if (!from) return;
  for (auto& p : from->props.entries()) {
    if (!p.alive || p.isAccessor() || !p.value.isObject() || !p.value.o->isCallable()) continue;
    out.push_back({holder, p.value, onInstances});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  movie::Player host;
  movie::PlayerImpl player(host);
  if (!player.load(movieBytes(), u"file:///classes.swf", 0)) return 0;
  player.runQueue();
  player.runTick();
  avm1::Vm& vm = *player.vm;
  vm.limits.timeoutSeconds = 0.05;
  vm.limits.maxRecursion = 32;

  // Every function on _global, on what _global holds (static methods of classes and of
  // objects such as Math and Key) and on the classes' prototypes.
  std::vector<Method> methods;
  avm1::Value global = avm1::Value::object(vm.global);
  collectMethods(vm, vm.global, global, false, methods);
  for (auto& p : vm.global->props.entries()) {
    if (!p.alive || p.isAccessor() || !p.value.isObject()) continue;
    collectMethods(vm, p.value.o, p.value, false, methods);
    if (p.value.o->isCallable()) {
      avm1::Value proto = vm.getOwnValue(p.value.o, u"prototype");
      if (proto.isObject()) collectMethods(vm, proto.o, p.value, true, methods);
    }
  }
  if (methods.empty()) return 0;

  avm1::Object* root = player.level(0);
  std::vector<avm1::Value> pool = {avm1::Value(),
                                   avm1::Value::null(),
                                   avm1::Value::boolean(true),
                                   avm1::Value::number(0),
                                   avm1::Value::number(-1),
                                   avm1::Value::number(0.5),
                                   avm1::Value::number(NAN),
                                   avm1::Value::number(INFINITY),
                                   avm1::Value::number(1e9),
                                   avm1::Value::number(2147483648.0),
                                   vm.atomValue(u""),
                                   vm.atomValue(u"clip"),
                                   vm.atomValue(u"<a><b c='1'>t</b></a>"),
                                   avm1::Value::object(vm.newArray({avm1::Value::number(3), vm.atomValue(u"x")})),
                                   avm1::Value::object(vm.newObject()),
                                   avm1::Value::object(root)};
  avm1::Value clip, field;
  if (vm.getMember(root, vm.atom(u"clip"), clip) == avm1::Completion::Normal && clip.isObject()) pool.push_back(clip);
  if (vm.getMember(root, vm.atom(u"field"), field) == avm1::Completion::Normal && field.isObject())
    pool.push_back(field);
  const size_t fixed = pool.size();
  // The pool is a root while the calls run: results kept there must survive collections.
  vm.rootProviders.push_back([&pool](avm1::Tracer& t) {
    for (auto& v : pool) t.mark(v);
  });

  Reader in(data, size);
  for (int calls = 0; in.more() && calls < 64; ++calls) {
    const Method& m = methods[(size_t{in.byte()} << 8 | in.byte()) % methods.size()];
    std::vector<avm1::Value> args(in.byte() % 6);
    for (auto& a : args) {
      uint8_t pick = in.byte();
      if (pick >= 0xF0) a = vm.strValue(avm1::utf8ToUtf16(in.text()));
      else if (pick >= 0xE0) a = avm1::Value::number(static_cast<int8_t>(in.byte()));
      else a = pool[pick % pool.size()];
    }
    avm1::Value self = m.holder, result;
    if (m.onInstances) {
      // An instance of the class, or (one time in four) anything from the pool.
      uint8_t how = in.byte();
      if (how & 3) vm.construct(m.holder, avm1::Args{args.data(), args.size()}, self);
      else self = pool[how % pool.size()];
      vm.clearAbort();
    }
    vm.call(m.fn, self.isObject() ? self.o : nullptr, avm1::Args{args.data(), args.size()}, result);
    vm.clearAbort();
    vm.dropLeftovers();
    if (pool.size() < fixed + 16) pool.push_back(result);
    else pool[fixed + calls % 16] = result;
    if (in.byte() == 0x55) player.runTick();
  }
  for (int frame = 0; frame < 3; ++frame) {
    player.timeMs += 100;
    player.runTick();
  }
  host.snapshot();
  vm.rootProviders.pop_back();
  return 0;
}
