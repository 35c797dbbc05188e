#include "nlx/api/api_describer.h"

#include <string>
#include <utility>
#include <vector>

#include "nlx/api/api_description.h"

namespace nlx::api {

void installApiDescriber(bridge::CommandDispatcher& dispatcher, std::shared_ptr<const SystemFacts> facts) {
  dispatcher.setApiDescriber([&dispatcher, facts = std::move(facts)] {
    std::vector<std::u16string> names;
    for (const auto& entry : dispatcher.modules()) names.push_back(entry.first);
    return describeApi(names, *facts);
  });
}

}  // namespace nlx::api
