// A form of a project played headless: it has the project's id and name, a movie in a
// headless player when it is the form being played, and no window, so every window
// operation does nothing. Modules reach the movie through the two delivery operations.
#pragma once

#include <string>

#include "nlx/sdk/windowless_form.h"
#include "player.h"

namespace nlx::run {

class HeadlessForm : public sdk::WindowlessForm {
 public:
  HeadlessForm(uint32_t formId, std::u16string formName, movie::Player* moviePlayer)
      : id_(formId), player_(moviePlayer) {
    name = std::move(formName);
  }

  uint32_t getId() override { return id_; }
  bool callMovieFunction(const std::u16string& functionPath, const std::u16string& argumentText,
                         const std::u16string& delimiter) override {
    return raiseScriptEvent(functionPath, argumentText, delimiter);
  }
  bool callMovieFunctionAgain(const std::u16string& functionPath, const std::u16string& argumentText,
                              const std::u16string& delimiter) override {
    return raiseScriptEvent(functionPath, argumentText, delimiter);
  }
  // The form being played stands shown, in its normal state.
  bool isVisible() override { return true; }
  std::u16string getWindowState() override { return u"nor"; }
  bool callFunctionXml(const std::u16string& request) override {
    if (player_ != nullptr) player_->callFunction(request);
    return player_ != nullptr;
  }
  bool setCallFunctionVariable(const std::u16string& functionPath, const std::u16string& joinedArguments) override {
    return player_ != nullptr &&
           player_->setVariable(u"nlx.__callFunction", functionPath + u"!}}v{}!" + joinedArguments);
  }

 private:
  uint32_t id_;
  movie::Player* player_;  // null for the forms of the project that are not played
};

}  // namespace nlx::run
