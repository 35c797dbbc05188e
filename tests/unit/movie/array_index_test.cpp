// Number-keyed element reads and writes (`a[i]`, `a[i] = v`), which the interpreter serves
// straight from an array's elements when nothing else can answer for the index: every
// case where something else does answer must still see it.
#include <gtest/gtest.h>

#include "script_trace.h"

namespace nlx::movie {
namespace {

using test::traceOf;

TEST(ArrayIndex, NumberKeysAgreeWithNameKeys) {
  struct Case {
    const char* script;
    const char* traced;
  };
  const Case cases[] = {
      {"var a = [10, 20, 30]; trace(a[1] + ' ' + a['1'] + ' ' + a[-0] + ' ' + a[1.5] + ' ' + a[3]);",
       "20 20 10 undefined undefined"},
      // A hole asks the prototype.
      {"Array.prototype[2] = 'p'; var a = new Array(4); a[0] = 1; trace(a[2] + ' ' + a[0] + ' ' + a.length);"
       " delete Array.prototype[2];",
       "p 1 4"},
      // An ordinary property of the same name (a getter here) answers first.
      {"var a = [1, 2, 3]; a.addProperty('1', function() { return 'got'; }, null); trace(a[1] + ' ' + a[0]);", "got 1"},
      // Writes: overwrite, append at the length, beyond it (holes), and a watcher that changes the value.
      {"var a = [1, 2]; a[0] = 'x'; a[2] = 'y'; a[5] = 'z'; trace(a.join(',') + ' ' + a.length);",
       "x,2,y,undefined,undefined,z 6"},
      {"var a = [1, 2]; a.watch('1', function(n, o, v) { return v * 10; }); a[1] = 5; trace(a[1]);", "50"},
      // A negative length stands until an element is written.
      {"var a = []; a.length = -3; trace(a.length); a[0] = 'e'; trace(a.length + ' ' + a[0]);", "-3\n1 e"},
      // The elements of a call's arguments, and its callee, which is no element.
      {"function f() { arguments[1] = 'b'; return arguments[0] + arguments[1] + arguments.length + "
       "(arguments.callee == f); } trace(f('a', 'x'));",
       "ab2true"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& line : traceOf(c.script)) joined += (joined.empty() ? "" : "\n") + line;
    EXPECT_EQ(joined, c.traced) << c.script;
  }
}

// A long sort of primitives compares their texts without making new strings at every
// comparison: 200 000 numbers sort as text within the script memory budget, and text,
// numbers, booleans, null and undefined order as their texts do.
TEST(ArrayIndex, LongSortsOfPrimitivesSortAsText) {
  EXPECT_EQ(traceOf("var a = []; for (var i = 0; i < 200000; i++) a.push(i * 7919 % 100003); a.sort();"
                    " trace(a.length + ' ' + a[0] + ' ' + a[1] + ' ' + a[199999]);"),
            std::vector<std::string>{"200000 0 0 99999"});
  EXPECT_EQ(traceOf("var a = ['b', 10, 9, undefined, null, true, 'B', 'a']; a.sort(); trace(a.join(','));"
                    " a.sort(Array.CASEINSENSITIVE | Array.DESCENDING); trace(a.join(','));"),
            (std::vector<std::string>{"10,9,B,a,b,null,true,undefined", "undefined,true,null,b,B,a,9,10"}));
}

}  // namespace
}  // namespace nlx::movie
