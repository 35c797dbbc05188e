// Local shared objects on disk: the .sol file the player writes (an AMF0 body under a
// "TCSO" header) and where it lives under the folder the host gives for them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "avm1/vm.h"

namespace nlx::movie {

// The file for shared object `name` of the movie at `movieUrl`, under `folder`:
// folder/localhost/<the movie's path, or localPath when given>/<name>.sol. Empty when
// the name or the path holds characters a shared object may not have.
std::u16string sharedObjectFile(const std::u16string& folder, const std::u16string& movieUrl,
                                const std::u16string& localPath, const std::u16string& name);

// True for a name getLocal accepts: not empty, none of ~ % & \ ; : " ' , < > ? # or space.
bool validSharedObjectName(const std::u16string& name);

// The file's bytes for `data`'s enumerable properties. Functions and display objects are
// left out; an object met again is written as a reference to its first place.
std::vector<uint8_t> encodeSharedObject(avm1::Vm& vm, const std::u16string& name, avm1::Object* data);

// Sets the properties a file holds on `data`; false (and nothing set) for bytes that are
// no shared object file.
bool decodeSharedObject(avm1::Vm& vm, const std::vector<uint8_t>& bytes, avm1::Object* data);

}  // namespace nlx::movie
