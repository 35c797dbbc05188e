// Methods MovieClip, TextField and Button share on their prototypes.
#pragma once
#include "avm1/vm.h"

namespace nlx::movie {

// getDepth: the depth the object is placed at.
avm1::Completion displayObjectDepth(avm1::NativeCall& nc, avm1::Args a, avm1::Value& r);
// toString: the object's target path.
avm1::Completion displayObjectToString(avm1::NativeCall& nc, avm1::Args a, avm1::Value& r);
// removeMovieClip, removeTextField: takes the object off its parent when its depth allows.
avm1::Completion removeDisplayObject(avm1::NativeCall& nc, avm1::Args a, avm1::Value& r);
// The methods kept for scripts to find that do nothing here, and the constructors.
avm1::Completion displayObjectNothing(avm1::NativeCall& nc, avm1::Args a, avm1::Value& r);

}  // namespace nlx::movie
