// Connects the API description to a command dispatcher: `nlx.initialise` then answers
// the description of the dispatcher's modules as they are registered at that moment,
// with the constants computed from `facts` at that moment.
#pragma once

#include <memory>

#include "nlx/api/api_constants.h"
#include "nlx/bridge/command_dispatcher.h"

namespace nlx::api {

// The dispatcher must outlive the describer it is given; `facts` is shared with it.
void installApiDescriber(bridge::CommandDispatcher& dispatcher, std::shared_ptr<const SystemFacts> facts);

}  // namespace nlx::api
