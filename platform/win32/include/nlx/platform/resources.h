// The raw bytes the executable carries as resources of type "BIN".
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

namespace nlx::platform {

// Resource ids of the carried binaries.
inline constexpr int kFlashControlResource = 135;
inline constexpr int kScriptLibraryResource = 137;
inline constexpr int kLockLibraryResource = 140;

// Finds resource "BIN" `id` in `module` (null: the running executable). The bytes are
// read-only and live as long as the module stays loaded. False when the resource is
// missing or empty; `data` and `size` are then left untouched.
bool loadResource(int id, const std::uint8_t** data, std::size_t* size, HMODULE module = nullptr);

}  // namespace nlx::platform
