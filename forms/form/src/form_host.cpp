#include "nlx/forms/form_host.h"

#include "nlx/platform/paths.h"
#include "nlx/platform/resources.h"

namespace nlx::forms {
std::u16string FormHost::currentDirectory() { return platform::getCurrentDirectory(); }

bool FormHost::scriptLibrary(const uint8_t** bytes, size_t* size) {
  return platform::loadResource(platform::kScriptLibraryResource, bytes, size);
}

void FormHost::minimiseApplication(uint32_t) {}

}  // namespace nlx::forms
