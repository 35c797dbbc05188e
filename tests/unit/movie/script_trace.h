// Movie-layer tests run small scripts: compiled into a one-frame movie, played for its
// first frame, answered as the lines the script traced.
#pragma once
#include <string>
#include <vector>

namespace nlx::movie::test {

std::vector<std::string> traceOf(int version, const std::string& script);
inline std::vector<std::string> traceOf(const std::string& script) { return traceOf(8, script); }

}  // namespace nlx::movie::test
