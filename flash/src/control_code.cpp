#include "nlx/flash/control_code.h"

#include "nlx/platform/resources.h"

namespace nlx::flash {

namespace {

// Holds the process's control code and hands it to the kit's unload at exit.
struct CodeHolder {
  ControlCode* code = nullptr;
  ~CodeHolder() {
    if (code) unloadCode(code);
    code = nullptr;
  }
};
CodeHolder& holder() {
  static CodeHolder h;
  return h;
}

}  // namespace

bool loadControlCodeFrom(const uint8_t* bytes, size_t size, const std::u16string& folder) {
  if (holder().code) return true;
  holder().code = loadCodeFromMemory(bytes, size, folder);
  return holder().code != nullptr;
}

bool loadControlCode(const std::u16string& folder) {
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (!platform::loadResource(platform::kFlashControlResource, &data, &size)) return false;
  return loadControlCodeFrom(data, size, folder);
}

ControlCode* controlCode() { return holder().code; }

void unloadControlCode() {
  if (holder().code) unloadCode(holder().code);
  holder().code = nullptr;
}

}  // namespace nlx::flash
