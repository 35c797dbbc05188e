// Seconds from the performance counter, for the Windows benchmarks' side-by-side timings.
#pragma once
#include <windows.h>

namespace nlx::bench {

inline double performanceSeconds() {
  static LARGE_INTEGER frequency{};
  if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace nlx::bench
