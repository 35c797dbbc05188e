// Runs arbitrary bytes as one action block. The first byte picks the SWF version and, with
// its high bit, a VM without a root clip; the time limit keeps runaway loops short.
#include <cstddef>
#include <cstdint>

#include "avm1/vm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  int version = 4 + (data[0] & 0x7F) % 5;
  nlx::avm1::Host host;
  nlx::avm1::Vm vm(version, &host);
  if (data[0] & 0x80) vm.defaultThis = nullptr;
  vm.limits.timeoutSeconds = 0.05;
  vm.limits.maxRecursion = 64;
  nlx::avm1::CodeBlock* code = nlx::avm1::decodeActions(vm.heap, data + 1, size - 1, version);
  vm.runBlock(code, nullptr);
  vm.runTimers(100000);
  return 0;
}
