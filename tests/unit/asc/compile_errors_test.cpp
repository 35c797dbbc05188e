// What the compiler refuses, and how it says so: file:line:column: message.
#include <gtest/gtest.h>

#include "compiled_listing.h"

namespace nlx::asc {
namespace {

using testing::compileError;

struct Refusal {
  int version;
  const char* source;
  const char* message;  // the whole error text
};

const Refusal kRefusals[] = {
    {5, "a === b;", "test.as:1:3: strict equality (===) needs SWF 6 or later (this movie is SWF 5)"},
    {6, "try {} finally {}", "test.as:1:1: try needs SWF 7 or later (this movie is SWF 6)"},
    {6, "throw 1;", "test.as:1:1: throw needs SWF 7 or later (this movie is SWF 6)"},
    {5, "class A {}", "test.as:1:1: class needs SWF 6 or later (this movie is SWF 5)"},
    {5, "for (k in f()) {}", "test.as:1:11: for...in over an expression needs SWF 6 or later; use a variable"},
    {8, "while (1) {\n  with (o) { break; }\n}",
     "test.as:2:14: break out of a with or tellTarget block is not supported"},
    {8, "for (;;) { try { continue; } finally {} }", "test.as:1:18: continue out of a try block is not supported"},
    {8, "return 1;", "test.as:1:1: return outside a function"},
    {8, "break;", "test.as:1:1: break outside a loop or switch"},
    {8, "a: { continue a; }", "test.as:1:6: continue to a label that is not a loop"},
    {8, "while (1) break nowhere;", "test.as:1:11: unknown label 'nowhere'"},
    {8, "#bogus 1", "test.as:1:1: #bogus: unknown directive"},
    {8, "#place nothing depth=1", "test.as:1:1: #place: unknown symbol 'nothing'"},
    {8, "#shape s rect width=10", "test.as:1:1: #shape: width and height must be given and positive"},
    {8, "#include \"missing.as\"", "test.as:1:1: cannot read included file \"missing.as\""},
    {8, "var = 3;", "test.as:1:5: expected a variable name but found '='"},
    {8, "x = 'abc;", "test.as:1:5: unterminated string"},
    {8, "trace(1, 2);", "test.as:1:1: trace() takes 1 argument"},
    {8, "f(", "test.as:1:3: unexpected end of input"},
    {8, "1 = 2;", "test.as:1:3: invalid assignment target"},
    {8, "x = 1 y = 2;", "test.as:1:7: expected ';' but found 'y'"},
    {8, "ifFrameLoaded(2);", "test.as:1:1: ifFrameLoaded() is not supported"},
    {8, "x = 'a\\0b';", "test.as:1:5: a string cannot hold a NUL character in SWF"},
    {8, "while (1) tellTarget('a') { break; }",
     "test.as:1:29: break out of a with or tellTarget block is not supported"},
    {8, "try { } catch (e:Error) { } catch (f) { }",
     "test.as:1:29: every catch of one try must use the same variable name"},
    {8, "function f() {\n  #frame\n}", "test.as:2:3: a # directive is allowed only at the top level"},
    {8, "trace(1);\n#movie version=300", "test.as:2:1: #movie: version must be a whole number from 5 to 10"},
    {8, "#movie version=4", "test.as:1:1: #movie: version must be a whole number from 5 to 10"},
    {8, "#movie version=7.5", "test.as:1:1: #movie: version must be a whole number from 5 to 10"},
    {8, "#movie fps=0", "test.as:1:1: #movie: fps must be above 0 and below 256"},
};

class CompileErrors : public ::testing::TestWithParam<Refusal> {};

TEST_P(CompileErrors, AreReportedWithTheirPosition) {
  const Refusal& r = GetParam();
  EXPECT_EQ(compileError(r.source, r.version), r.message) << r.source;
}

INSTANTIATE_TEST_SUITE_P(Refusals, CompileErrors, ::testing::ValuesIn(kRefusals));

// The tree of a long chain is far deeper than the limit; refusing it must not overflow the
// stack while the tree is freed.
TEST(CompileErrorsDeepTrees, LongOperatorChainIsRefusedAndFreed) {
  std::string chain = "x = 1";
  for (int i = 0; i < 400000; ++i) chain += "+1";
  EXPECT_EQ(compileError(chain + ";").rfind("test.as:1:", 0), 0u);
  EXPECT_NE(compileError(chain + ";").find("nested too deeply"), std::string::npos);
}

TEST(CompileErrorsAccepted, AsTwoAnnotationsAndImportsAreDropped) {
  EXPECT_EQ(compileError("import a.b.*; var x:Number = 1; function f(a:String, b):Void {}"), "");
  EXPECT_EQ(compileError("try { } catch (e:Error) { } catch (e) { }"), "");
}

}  // namespace
}  // namespace nlx::asc

namespace nlx::asc {
namespace {

TEST(CompileErrorsNesting, HostileDepthIsRefusedNotOverflowed) {
  std::string parens = "x = " + std::string(3000, '(') + "1" + std::string(3000, ')') + ";";
  EXPECT_NE(compileError(parens).find("nesting too deep"), std::string::npos);
  std::string chain = "x = a";
  for (int i = 0; i < 20000; ++i) chain += ".b";
  EXPECT_NE(compileError(chain + ";").find("nested too deeply"), std::string::npos);
  std::string sum = "x = 1";
  for (int i = 0; i < 20000; ++i) sum += "+1";
  EXPECT_NE(compileError(sum + ";").find("nested too deeply"), std::string::npos);
  // Ordinary depths compile.
  EXPECT_EQ(compileError("x = " + std::string(50, '(') + "1" + std::string(50, ')') + ";"), "");
}

}  // namespace
}  // namespace nlx::asc
