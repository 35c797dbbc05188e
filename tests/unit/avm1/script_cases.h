// Table tests of the built-ins run real scripts: each case is a script (compiled by
// nlx-asc into a one-frame movie) and the lines it must trace, for one SWF version.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_trace.h"

namespace nlx::avm1::test {

struct ScriptCase {
  int version;
  const char* script;
  std::vector<std::string> lines;
};

inline void expectTraces(const std::vector<ScriptCase>& cases) {
  for (const ScriptCase& c : cases)
    EXPECT_EQ(movie::test::traceOf(c.version, c.script), c.lines) << "SWF " << c.version << ": " << c.script;
}

}  // namespace nlx::avm1::test
