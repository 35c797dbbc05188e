// Methods called on string primitives: String's own methods run on a wrapper that lives
// only for the call, anything else gets a real wrapper it may keep.
#include <gtest/gtest.h>

#include "assembler.h"
#include "avm1/text.h"
#include "avm1/vm.h"

namespace nlx::avm1 {
namespace {

using test::Asm;

struct Capture : Host {
  std::vector<std::string> lines;
  void trace(const std::u16string& t) override { lines.push_back(utf16ToUtf8(t)); }
};

std::vector<std::string> run(const Asm& a, int version = 8) {
  Capture c;
  Vm vm(version, &c);
  CodeBlock* code = decodeActions(vm.heap, a.bytes.data(), a.bytes.size(), version);
  vm.runBlock(code, nullptr);
  return c.lines;
}

// receiver.method(arg) with one string argument (or none), left on the stack.
Asm callOn(Asm receiver, const std::string& method, const char* arg = nullptr) {
  Asm a;
  if (arg) a.str(arg).num(1);
  else a.num(0);
  a.bytes.insert(a.bytes.end(), receiver.bytes.begin(), receiver.bytes.end());
  return a.str(method).op(0x52);
}

// String.prototype[name] = Array.prototype[from]
Asm lendArrayMethod(const std::string& name, const std::string& from) {
  return Asm()
      .getVar("String")
      .str("prototype")
      .op(0x4E)
      .str(name)
      .getVar("Array")
      .str("prototype")
      .op(0x4E)
      .str(from)
      .op(0x4E)
      .op(0x4F);
}

Asm seq(const std::vector<Asm>& parts) {
  Asm a;
  for (const Asm& p : parts) a.bytes.insert(a.bytes.end(), p.bytes.begin(), p.bytes.end());
  return a;
}

TEST(PrimitiveMethods, StringMethodsAndMethodsThatKeepTheWrapper) {
  const Asm abc = Asm().str("abc");
  const Asm s = Asm().getVar("s");
  struct Case {
    const char* what;
    Asm code;
    std::vector<std::string> lines;
  };
  std::vector<Case> cases = {
      {"own method", seq({callOn(abc, "indexOf", "c"), Asm().trace()}), {"2"}},
      {"calls in a row each read their own text",
       seq({callOn(abc, "charAt", "1"), Asm().trace(), callOn(Asm().str("xyz"), "toUpperCase"), Asm().trace()}),
       {"b", "XYZ"}},
      // Array.prototype.reverse hands back `this`: the wrapper must outlive the call.
      {"a method lent from Array keeps the wrapper it returns",
       seq({lendArrayMethod("self", "reverse"), Asm().str("s"), callOn(abc, "self"), Asm().op(0x1D), s,
            Asm().op(0x44).trace(), callOn(s, "indexOf", "b"), Asm().trace(), s, Asm().str("!").op(0x47).trace()}),
       {"object", "1", "abc!"}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.code), c.lines) << c.what;
}

}  // namespace
}  // namespace nlx::avm1
