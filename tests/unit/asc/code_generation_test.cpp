// The table of constructs whose exact action sequences matter: where values live
// (registers or named variables), how `this` is bound, enumeration, exception blocks,
// and the switch between DefineFunction and DefineFunction2 by SWF version.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "compiled_listing.h"

namespace nlx::asc {
namespace {

using testing::compiledListing;

struct Construct {
  const char* what;
  int version;
  const char* source;
  const char* actions;
};

const Construct kConstructs[] = {
    {"trace is an action", 8, "trace('hi');", "Push 'hi'; Trace"},
    {"parameters and locals in registers", 7, "function f(a) { var b = a; return b; }",
     "DefineFunction2 f(r1:a) regs=3 -this -args -super; Push r1; StoreRegister r2; Return"},
    {"named locals below SWF 7", 6, "function f(a) { var b = a; return b; }",
     "DefineFunction f(a); Push 'b'; DefineLocal2; Push 'b', 'a'; GetVariable; DefineLocal; Push 'b'; GetVariable; "
     "Return"},
    {"empty function by version: 6", 6, "function f() {}", "DefineFunction f()"},
    {"empty function by version: 7", 7, "function f() {}", "DefineFunction2 f() regs=1 -this -args -super"},
    {"this preloaded when used", 8, "function f() { return this.x; }",
     "DefineFunction2 f() regs=2 this -args -super; Push r1, 'x'; GetMember; Return"},
    {"arguments preloaded when used", 8, "function f() { return arguments.length; }",
     "DefineFunction2 f() regs=2 -this args -super; Push r1, 'length'; GetMember; Return"},
    {"_root, _parent and _global preloaded in that order", 8, "function f() { return [_global, _parent, _root]; }",
     "DefineFunction2 f() regs=4 -this -args -super root parent global; Push r1, r2, r3, 3; InitArray; Return"},
    {"a local captured by a closure stays named", 8, "function f() { var n = 1; return function () { return n; }; }",
     "DefineFunction2 f() regs=1 -this -args -super; Push 'n'; DefineLocal2; Push 'n', 1; DefineLocal; "
     "DefineFunction2 () regs=1 -this -args -super; Push 'n'; GetVariable; Return; Return"},
    {"with rules out registers", 8, "function f(o) { var v; with (o) { v = x; } }",
     "DefineFunction2 f(o) regs=1; Push 'v'; DefineLocal2; Push 'o'; GetVariable; With; Push 'v', 'x'; GetVariable; "
     "SetVariable"},
    {"method call binds this to the object", 8, "o.m(1);", "Push 1, 1, 'o'; GetVariable; Push 'm'; CallMethod; Pop"},
    {"plain call", 8, "f(1, 2);", "Push 2, 1, 2, 'f'; CallFunction; Pop"},
    {"call of a register-held function has no this", 8, "function g() { var h = f; h(); }",
     "DefineFunction2 g() regs=2 -this -args -super; Push 'f'; GetVariable; StoreRegister r1; Pop; "
     "Push 0, r1, undefined; CallMethod; Pop"},
    {"a nested function declaration stays named and is called by name", 8, "function g() { function h() {} h(); }",
     "DefineFunction2 g() regs=1 -this -args -super; DefineFunction2 h() regs=1 -this -args -super; Push 0, 'h'; "
     "CallFunction; Pop"},
    {"a negated condition needs no second Not", 8, "if (a != b) trace(1);",
     "Push 'a'; GetVariable; Push 'b'; GetVariable; Equals2; If @8; Push 1; Trace"},
    {"logical conditions become branches", 8, "if (a || !b) trace(1); if (c && d) trace(2);",
     "Push 'a'; GetVariable; If @6; Push 'b'; GetVariable; If @8; Push 1; Trace; Push 'c'; GetVariable; Not; "
     "If @18; Push 'd'; GetVariable; Not; If @18; Push 2; Trace"},
    {"a Not before a label stays", 8, "if (c ? !d : e) trace(1);",
     "Push 'c'; GetVariable; If @6; Push 'e'; GetVariable; Jump @9; Push 'd'; GetVariable; Not; Not; If @13; "
     "Push 1; Trace"},
    {"new on a member", 8, "new a.B(1);", "Push 1, 1, 'a'; GetVariable; Push 'B'; NewMethod; Pop"},
    {"for...in with Enumerate2", 8, "for (var k in o) trace(k);",
     "Push 'o'; GetVariable; Enumerate2; StoreRegister r0; Push null; Equals2; If @13; Push 'k', r0; DefineLocal; "
     "Push 'k'; GetVariable; Trace; Jump @3"},
    {"for...in with Enumerate in SWF 5", 5, "for (k in o) trace(k);",
     "Push 'o'; Enumerate; StoreRegister r0; Push null; Equals2; If @12; Push 'k', r0; SetVariable; Push 'k'; "
     "GetVariable; Trace; Jump @2"},
    {"break out of for...in drains the names", 8, "for (var k in o) break;",
     "Push 'o'; GetVariable; Enumerate2; StoreRegister r0; Push null; Equals2; If @15; Push 'k', r0; DefineLocal; "
     "Push null; Equals2; Not; If @9; Jump @15; Jump @3"},
    {"try/finally", 7, "try { a(); } finally { b(); }",
     "Try try=12 finally=12; Push 0, 'a'; CallFunction; Pop; Push 0, 'b'; CallFunction; Pop"},
    {"catch into a register", 8, "function f() { try { g(); } catch (e) { return e; } }",
     "DefineFunction2 f() regs=2 -this -args -super; Try try=12 catch=6 r1; Push 0, 'g'; CallFunction; Pop; Push r1; "
     "Return"},
    {"catch into a name at the top level", 7, "try { g(); } catch (e) { trace(e); }",
     "Try try=12 catch=7 'e'; Push 0, 'g'; CallFunction; Pop; Push 'e'; GetVariable; Trace"},
    {"switch as a StrictEquals chain", 8, "switch (x) { case 1: a(); break; default: b(); }",
     "Push 'x'; GetVariable; PushDuplicate; Push 1; StrictEquals; If @8; Pop; Jump @14; Pop; Jump @10; "
     "Push 0, 'a'; CallFunction; Pop; Jump @17; Push 0, 'b'; CallFunction; Pop"},
    {"short-circuit and", 8, "x = a && b;",
     "Push 'x', 'a'; GetVariable; PushDuplicate; Not; If @8; Pop; Push 'b'; GetVariable; SetVariable"},
    {"greater in SWF 5", 5, "trace(a > b);", "Push 'a'; GetVariable; Push 'b'; GetVariable; StackSwap; Less2; Trace"},
    {"greater from SWF 6", 6, "trace(a > b);", "Push 'a'; GetVariable; Push 'b'; GetVariable; Greater; Trace"},
    {"compound assignment to a member", 8, "o.p += 1;",
     "Push 'o'; GetVariable; Push 'p', 'o'; GetVariable; Push 'p'; GetMember; Push 1; Add2; SetMember"},
    {"postfix increment used as a value", 8, "y = x++;",
     "Push 'y', 'x'; GetVariable; ToNumber; PushDuplicate; Increment; Push 'x'; StackSwap; SetVariable; SetVariable"},
    {"increment of a register", 8, "function f(i) { i++; }",
     "DefineFunction2 f(r1:i) regs=2 -this -args -super; Push r1; Increment; StoreRegister r1; Pop"},
    {"fscommand with texts", 8, "fscommand('quit');", "GetURL FSCommand:quit||"},
    {"goto by number and label", 8, "gotoAndPlay(3); gotoAndStop('end');", "GotoFrame 2; Play; GoToLabel end|"},
    {"tellTarget by path and by expression", 8, "tellTarget('/a') { play(); } tellTarget(c) stop();",
     "SetTarget; Play; SetTarget; Push 'c'; GetVariable; SetTarget2; Stop; SetTarget"},
    {"goto by expression", 8, "gotoAndPlay(n);", "Push 'n'; GetVariable; GotoFrame2 1"},
};

class CodeGeneration : public ::testing::TestWithParam<Construct> {};

TEST_P(CodeGeneration, EmitsTheExpectedActions) {
  const Construct& c = GetParam();
  EXPECT_EQ(compiledListing(c.source, c.version), c.actions) << c.what << "\n  " << c.source;
}

INSTANTIATE_TEST_SUITE_P(Constructs, CodeGeneration, ::testing::ValuesIn(kConstructs));

TEST(CodeGenerationClasses, CompiledToThePrototypeForm) {
  std::string listing =
      compiledListing("class B extends A { function B() { super(); } function m() { return super.m(); } }", 7);
  using ::testing::HasSubstr;
  // Defined once, guarded by the class's presence in _global.
  EXPECT_THAT(listing, HasSubstr("Push '_global'; GetVariable; Push 'B'; GetMember; Not; Not; If"));
  EXPECT_THAT(listing, HasSubstr("Push 'A'; GetVariable; Extends"));
  // The method reaches the base through the preloaded super register, with this bound.
  EXPECT_THAT(listing, HasSubstr("DefineFunction2 () regs=3 this -args super; Push 0, r2, 'm'; CallMethod; Return"));
  EXPECT_THAT(listing, HasSubstr("'ASSetPropFlags'; CallFunction; Pop"));
  // Below SWF 7 the inheritance is spelled out with __proto__ and __constructor__.
  std::string six = compiledListing("class B extends A {}", 6);
  EXPECT_THAT(six, HasSubstr("Push '__proto__'"));
  EXPECT_THAT(six, HasSubstr("Push '__constructor__'"));
  EXPECT_THAT(six, ::testing::Not(HasSubstr("Extends")));
}

TEST(CodeGenerationClasses, AccessorsBecomeAddProperty) {
  std::string listing = compiledListing("class P { function get v() { return 1; } function set v(x) {} }", 8);
  using ::testing::HasSubstr;
  EXPECT_THAT(listing, HasSubstr("Push '__get__v'"));
  EXPECT_THAT(listing, HasSubstr("Push '__set__v'"));
  EXPECT_THAT(listing, HasSubstr("Push 'addProperty'; CallMethod; Pop"));
}

}  // namespace
}  // namespace nlx::asc
