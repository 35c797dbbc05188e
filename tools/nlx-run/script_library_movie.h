// The script library movie the projector plays before a form's movie of SWF 8 and below,
// built into nlx-run so that a headless run needs no file beside it.
#pragma once

#include <cstdint>
#include <vector>

namespace nlx::run {

std::vector<uint8_t> scriptLibraryMovie();

}  // namespace nlx::run
