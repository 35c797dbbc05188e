// ExternalInterface.call, for the other natives that send the host a request.
#pragma once
#include "avm1/vm.h"

namespace nlx::movie {

// Sends the host an <invoke> of a[0] with the arguments a[1..] and reads its answer into r.
avm1::Completion externalCall(avm1::NativeCall& nc, avm1::Args a, avm1::Value& r);

}  // namespace nlx::movie
