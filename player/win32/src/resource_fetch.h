// Fetching what a movie loads: the registered resource handlers first, then the file
// system, so a host can serve files the disk does not hold.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "nlx/control/control_messages.h"

namespace nlx::control {

// Adds a handler for every control of this module; answers its registration value (1, 2, ...).
long addResourceHandler(flash::ResourceHandler handler, void* parameter);

// Asks the handlers in the order they were added; the first that answers S_OK with a
// stream serves the URL. Otherwise reads `url` as a file (a "file:" URL or a path,
// relative ones below `base` when it is given). False when nothing serves it.
bool fetchResource(const std::u16string& url, const std::u16string& base, std::vector<uint8_t>& bytes);

// The URL a movie read from a local path reports as its own: "file:///C:/dir/name.swf",
// with characters outside the plain set percent-encoded. Other text comes back unchanged.
std::u16string fileUrlOf(const std::u16string& path);

// Reads all of a file; false when it cannot be opened or read.
bool readWholeFile(const std::u16string& path, std::vector<uint8_t>& bytes);

}  // namespace nlx::control
