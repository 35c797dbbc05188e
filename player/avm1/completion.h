// How a piece of script ended: normally, with a thrown value (kept in the VM) or stopped
// by a script limit. Natives and the VM's calls and property accesses return it.
#pragma once
#include <cstdint>

namespace nlx::avm1 {

struct Completion {
  enum Kind : uint8_t { Normal, Throw, Abort };
  Kind kind = Normal;
  constexpr Completion(Kind k = Normal) : kind(k) {}
  // True when the script went on normally.
  explicit constexpr operator bool() const { return kind == Normal; }
  constexpr bool operator==(const Completion&) const = default;
};

}  // namespace nlx::avm1

// Returns from the enclosing function with the completion of `expr` unless it is Normal.
#define NLX_TRY(expr)                                                    \
  do {                                                                   \
    if (::nlx::avm1::Completion nlx_c_ = (expr); !nlx_c_) return nlx_c_; \
  } while (0)
