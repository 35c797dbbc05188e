// A form for tests of the bridge and the modules: every operation does nothing, except
// that the form has an id and records what reaches the movie through the two delivery
// operations.
#pragma once

#include <string>
#include <vector>

#include "nlx/sdk/windowless_form.h"

namespace nlx::testing {

class StubForm : public sdk::WindowlessForm {
 public:
  explicit StubForm(uint32_t formId = 0, std::u16string formName = u"Main") : id(formId) { name = formName; }

  uint32_t getId() override { return id; }
  bool callFunctionXml(const std::u16string& request) override {
    xmlRequests.push_back(request);
    return accepts;
  }
  bool setCallFunctionVariable(const std::u16string& functionPath, const std::u16string& joinedArguments) override {
    variableCalls.push_back(functionPath + u"!}}v{}!" + joinedArguments);
    return accepts;
  }

  uint32_t id;
  bool accepts = true;                        // what the delivery operations answer
  std::vector<std::u16string> xmlRequests;    // callFunctionXml requests
  std::vector<std::u16string> variableCalls;  // path + separator + joined arguments
};

}  // namespace nlx::testing
