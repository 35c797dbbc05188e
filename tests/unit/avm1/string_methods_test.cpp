// String methods as scripts see them, per SWF version.
#include "script_cases.h"

namespace nlx::avm1::test {
namespace {

TEST(StringMethods, Substring) {
  expectTraces({
      // Ends swap, negatives read as 0, but a start at or past the end gives nothing.
      {6,
       "var s = 'Hello World'; trace(s.substring(10, -5)); trace(s.substring(11, -5)); trace(s.substring(4, 1));",
       {"Hello Worl", "", "ell"}},
      {6,
       "var s = 'Hello World'; trace(s.substring(-5, 2)); trace(s.substring(4)); trace(s.substring(12, 0));",
       {"He", "o World", ""}},
  });
}

TEST(StringMethods, SplitByVersion) {
  expectTraces({
      {5,
       "trace('12345'.split('23')); trace('a,b'.split(',')); trace('hello'.split('').length);",
       {"12345", "a,b", "1"}},
      {6,
       "trace('12345'.split('23')); trace('hello'.split('')); trace(''.split('').length);",
       {"1,45", "h,e,l,l,o", "0"}},
      // Empty text: one empty part, from SWF 6 on whatever the limit.
      {5, "trace(''.split('x', 0).length); trace(''.split('x', 1).length);", {"0", "1"}},
      {6,
       "trace(''.split('x', 0).length); trace(''.split('x', -1).length); trace(''.split().length);",
       {"1", "1", "1"}},
      {6,
       "trace('a,b,c'.split(',', 2)); trace('a,b,c'.split(',', -1).length); trace('abc'.split());",
       {"a,b", "0", "abc"}},
  });
}

// From SWF 6 on a primitive's members are read through whatever _global names String.
TEST(StringMethods, PrimitivesBoxedByTheGlobalClass) {
  expectTraces({
      {6,
       "_global.String = function(v) { trace('boxing ' + v); this.length = -1; }; trace('hi'.length);",
       {"boxing hi", "-1"}},
      {6, "_global.String = 13; trace('hi'.length); trace('hi'.charAt(0));", {"undefined", "undefined"}},
      {6, "String = function(v) { this.length = 42; }; trace('hi'.length);", {"2"}},
      {5, "_global.String = 13; trace('hi'.length); trace('hi'.charAt(0));", {"2", "h"}},
      {6, "_global.Number = function(v) { this.x = v * 2; }; trace((4).x);", {"8"}},
  });
}

// A text doubled without end stops the script instead of taking all memory.
TEST(StringMethods, EndlessGrowthStopsTheScript) {
  expectTraces({
      {6, "trace('start'); var s = 'x'; for (var i = 0; i < 40; i++) s = s + s; trace('not reached');", {"start"}},
      {6,
       "trace('start'); var s = 'x'; for (var i = 0; i < 40; i++) s = s.concat(s); trace('not reached');",
       {"start"}},
  });
}

}  // namespace
}  // namespace nlx::avm1::test
