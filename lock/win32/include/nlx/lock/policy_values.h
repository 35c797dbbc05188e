// The per-user policy values that take Task Manager, locking, logging off and changing
// the password away from the Ctrl+Alt+Del screen: read, set and put back.
#pragma once
#include <cstdint>
#include <optional>

#include "nlx/lock/restore_ledger.h"

namespace nlx::lock {

// The value as a number, or nothing when it is absent or of another type.
std::optional<uint32_t> readPolicyValue(PolicyValue value);
// Writes the number, or deletes the value for nothing. False when the registry refuses.
bool writePolicyValue(PolicyValue value, std::optional<uint32_t> number);

}  // namespace nlx::lock
