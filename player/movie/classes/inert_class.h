// The media classes the projector cannot serve (no capture devices, no streaming server,
// no socket policy): they exist for scripts to find but never produce data.
#pragma once
#include <initializer_list>

#include "avm1/vm.h"

namespace nlx::movie {

// A global constructor `name` whose prototype carries `methods`, all doing nothing, and
// `refused`, all answering false.
avm1::Object* inertClass(avm1::Vm& vm, const char16_t* name, std::initializer_list<const char16_t*> methods,
                         std::initializer_list<const char16_t*> refused = {});

// A native that finds no capture device (Camera.get, Microphone.get).
avm1::Completion noDevice(avm1::NativeCall& nc, avm1::Args a, avm1::Value& r);

}  // namespace nlx::movie
