// The API description: the answer to `nlx.initialise`, from which the script library
// builds the `nlx` object tree. It lists the extension modules, then the fixed table of
// objects, classes and properties with the computed constants filled in.
#pragma once

#include <string>
#include <vector>

#include "nlx/api/api_constants.h"

namespace nlx::api {

// `moduleNames`: the full names of the registered modules in registry order; those
// under `nlx.Extensions` are listed as objects below `Extensions`. A constant missing
// from `constants` is written as an empty value.
std::u16string describeApi(const std::vector<std::u16string>& moduleNames, const ApiConstants& constants);

// The same, with the constants computed from `facts` now.
std::u16string describeApi(const std::vector<std::u16string>& moduleNames, const SystemFacts& facts);

// The number of fixed object definitions of the table (without the extension objects).
size_t fixedObjectCount();

}  // namespace nlx::api
