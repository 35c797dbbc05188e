// docs/api.md: every object the API description announces with its properties, which of
// them the projector serves itself, and the built-in modules' methods.
#pragma once

#include <string>

namespace nlx::reference {

// The page in Markdown, the same text for the same tree.
std::string apiReferencePage();

}  // namespace nlx::reference
