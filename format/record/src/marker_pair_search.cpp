#include "nlx/record/marker_pair_search.h"

#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <emmintrin.h>
#endif

namespace nlx::record {

namespace {

// The plain loop: it also finishes what the wide searches leave.
size_t findPairBytewise(const uint8_t* data, size_t from, size_t last, uint8_t first, uint8_t second) {
  for (size_t i = from; i < last; ++i)
    if (data[i] == first && data[i + 1] == second) return i;
  return last;
}

#if defined(__i386__) || defined(__x86_64__)
// Sixty-four positions at a time with SSE2. The 32-bit Windows build is compiled for
// processors without it, so only this function is, and it runs only where the processor
// says it has SSE2 (every processor a supported Windows runs on does).
__attribute__((target("sse2"))) size_t findPairSse2(const uint8_t* data, size_t from, size_t last, uint8_t first,
                                                    uint8_t second) {
  const __m128i f = _mm_set1_epi8(static_cast<char>(first));
  const __m128i s = _mm_set1_epi8(static_cast<char>(second));
  size_t i = from;
  while (i + 65 <= last + 1) {
    const auto* p = reinterpret_cast<const __m128i*>(data + i);
    const auto* q = reinterpret_cast<const __m128i*>(data + i + 1);
    const __m128i h0 = _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(p), f), _mm_cmpeq_epi8(_mm_loadu_si128(q), s));
    const __m128i h1 =
        _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(p + 1), f), _mm_cmpeq_epi8(_mm_loadu_si128(q + 1), s));
    const __m128i h2 =
        _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(p + 2), f), _mm_cmpeq_epi8(_mm_loadu_si128(q + 2), s));
    const __m128i h3 =
        _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(p + 3), f), _mm_cmpeq_epi8(_mm_loadu_si128(q + 3), s));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(h0, h1), _mm_or_si128(h2, h3))) != 0) break;
    i += 64;
  }
  return findPairBytewise(data, i, last, first, second);
}

// Asked once: the cpuid instruction costs microseconds under a hypervisor, and the search
// runs once for every pair the scan meets.
bool processorHasSse2() {
#if defined(__x86_64__)
  return true;
#else
  static const bool has = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(1, &a, &b, &c, &d) && (d & bit_SSE2) != 0;
  }();
  return has;
#endif
}
#endif

// Four positions at a time in 32-bit words, for processors without SSE2: a word has a byte
// equal to v where (x - 0x01..) & ~x & 0x80.. is non-zero for x = word ^ v repeated.
size_t findPairWords(const uint8_t* data, size_t from, size_t last, uint8_t first, uint8_t second) {
  const uint32_t ones = 0x01010101u, highs = 0x80808080u;
  const uint32_t f = first * ones, s = second * ones;
  size_t i = from;
  while (i + 5 <= last + 1) {
    uint32_t a, b;
    std::memcpy(&a, data + i, 4);
    std::memcpy(&b, data + i + 1, 4);
    const uint32_t x = a ^ f, y = b ^ s;
    if (((x - ones) & ~x & highs) && ((y - ones) & ~y & highs)) break;
    i += 4;
  }
  return findPairBytewise(data, i, last, first, second);
}

}  // namespace

PairSearch fastestPairSearch() {
#if defined(__i386__) || defined(__x86_64__)
  if (processorHasSse2()) return PairSearch::Sse2;
#endif
  return PairSearch::Words;
}

size_t findMarkerPair(const uint8_t* data, size_t from, size_t last, uint8_t first, uint8_t second, PairSearch how) {
  switch (how) {
    case PairSearch::Bytes: return findPairBytewise(data, from, last, first, second);
    case PairSearch::Words: return findPairWords(data, from, last, first, second);
    case PairSearch::Sse2:
#if defined(__i386__) || defined(__x86_64__)
      if (processorHasSse2()) return findPairSse2(data, from, last, first, second);
#endif
      return findPairWords(data, from, last, first, second);
  }
  return last;
}

size_t findMarkerPair(const uint8_t* data, size_t from, size_t last, uint8_t first, uint8_t second) {
  static const PairSearch fastest = fastestPairSearch();
  return findMarkerPair(data, from, last, first, second, fastest);
}

}  // namespace nlx::record
