// Conversions and operators as scripts see them, per SWF version.
#include "script_cases.h"

namespace nlx::avm1::test {
namespace {

TEST(ValueRules, TextToNumberAndParseInt) {
  expectTraces({
      // A sign before "0x" is no number; after it, it negates.
      {6, "trace(Number('-0x2')); trace(Number('0x-2')); trace(Number(' 0x2'));", {"NaN", "-2", "NaN"}},
      {5, "trace(Number('0x2')); trace(Number('030'));", {"NaN", "30"}},
      {6, "trace(Number('030')); trace(Number(' 030'));", {"24", "30"}},
      // parseInt: the hex prefix only at the very start; octal only for all-octal text.
      {6,
       "trace(parseInt('0x2')); trace(parseInt(' 0x2')); trace(parseInt('-0x2')); trace(parseInt('0x-2'));",
       {"2", "0", "NaN", "-2"}},
      {6,
       "trace(parseInt('030')); trace(parseInt('030.12')); trace(parseInt(' 030')); trace(parseInt('0309'));",
       {"24", "30", "30", "309"}},
      {6,
       "trace(parseInt('0x2', 10)); trace(parseInt('030', 16)); trace(parseInt('11Infinity', 8));",
       {"2", "48", "9"}},
      {6,
       "trace(parseInt('- 2')); trace(parseInt('AB')); trace(parseInt('AB', 16)); trace(parseInt('1', 37));",
       {"NaN", "NaN", "171", "NaN"}},
  });
}

TEST(ValueRules, IntegerConversions) {
  expectTraces({
      // int() wraps to 32 bits as the bit operators do.
      {6,
       "trace(int('030e12')); trace(int(-2.5)); trace(int(Infinity)); trace(int(NaN)); trace(int(4294967297));",
       {"-346562560", "-2", "0", "0", "1"}},
      {7,
       "trace(4294967295 >>> 0); trace(-1 >>> 28); trace(1 << 33); trace(-8 >> 1);",
       {"4294967295", "15", "2", "-4"}},
      // SWF 8 reads a shift by nothing back as a signed number.
      {8, "trace(4294967295 >>> 0); trace(-3 >>> 1);", {"-1", "2147483646"}},
  });
}

TEST(ValueRules, CharacterCodes) {
  expectTraces({
      // SWF 5 text is bytes: chr() keeps the low byte.
      {5, "trace(ord(chr(321))); trace(chr(65) + chr(256 + 66));", {"65", "AB"}},
      {6, "trace(ord(chr(321)));", {"321"}},
  });
}

TEST(ValueRules, ValueOfGivingAClipIsAPrimitive) {
  expectTraces({
      {6,
       "var o = {valueOf: function() { return _root; }, toString: function() { return 'text'; }};"
       "trace('' + o);",
       {"_level0"}},
      {6,
       "var o = {valueOf: function() { return {}; }, toString: function() { return 'text'; }}; trace('' + o);",
       {"text"}},
  });
}

TEST(ValueRules, FunctionIsHiddenFromSwf5) {
  expectTraces({
      {5, "trace(typeof Function);", {"undefined"}},
      {6, "trace(typeof Function);", {"function"}},
  });
}

}  // namespace
}  // namespace nlx::avm1::test
