// Global functions and the numbered natives as scripts see them.
#include "script_cases.h"

namespace nlx::avm1::test {
namespace {

TEST(GlobalFunctions, Unescape) {
  expectTraces({
      {6,
       "trace(unescape('a+b%20c')); trace(unescape('start%6+1')); trace(unescape('x%00y'));",
       {"a b c", "start1", "x"}},
      // Escaped bytes are UTF-8 from SWF 6 on, read as the player reads them.
      {6,
       "trace(unescape('%C3%A4') == '\\u00e4'); trace(unescape('%80').charCodeAt(0));"
       "trace(unescape('s%c1end') == 's\\ufffdnd'); trace(unescape('s%ffend')); trace(unescape('s%c0'));",
       {"true", "128", "true", "s", "s"}},
      {5, "trace(unescape('%C3%A4').length); trace(unescape('')); trace(unescape('%00'));", {"2", "undefined", ""}},
      {6, "trace(unescape('').length);", {"0"}},
  });
}

TEST(GlobalFunctions, NumberedNatives) {
  expectTraces({
      {6,
       "var x = {toString: function() { return 'Hello \\u00c4!'; }};"
       "x.u = ASnative(102, 0); x.l = ASnative(102, 1); trace(x.u() == 'HELLO \\u00c4!'); trace(x.l() == 'hello "
       "\\u00c4!');",
       {"true", "true"}},
      {6,
       "var d = new Date(0); d.f = ASnative(103, 128); d.s = ASnative(103, 137); d.s(2001); trace(d.f());",
       {"2001"}},
  });
}

}  // namespace
}  // namespace nlx::avm1::test
