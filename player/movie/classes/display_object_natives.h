// Methods MovieClip, TextField and Button share on their prototypes.
#pragma once
#include "avm1/vm.h"

namespace nlx::movie {

// getDepth: the depth the object is placed at.
bool displayObjectDepth(avm1::NativeCall& nc, avm1::Args a, avm1::Value& r);
// toString: the object's target path.
bool displayObjectToString(avm1::NativeCall& nc, avm1::Args a, avm1::Value& r);
// removeMovieClip, removeTextField: takes the object off its parent when its depth allows.
bool removeDisplayObject(avm1::NativeCall& nc, avm1::Args a, avm1::Value& r);
// The methods kept for scripts to find that do nothing here, and the constructors.
bool displayObjectNothing(avm1::NativeCall& nc, avm1::Args a, avm1::Value& r);

}  // namespace nlx::movie
