// A form whose movie plays in a headless player: the two ways into a movie reach the
// player (the variable the library watches, and the control's CallFunction), and every
// window operation does nothing (as in StubForm).
#pragma once

#include <string>

#include "player.h"
#include "stub_form.h"

namespace nlx::testing {

class PlayerForm : public StubForm {
 public:
  PlayerForm(uint32_t formId, std::u16string formName, movie::Player* moviePlayer = nullptr)
      : StubForm(formId, std::move(formName)), player(moviePlayer) {}

  bool callMovieFunction(const std::u16string& functionPath, const std::u16string& argumentText,
                         const std::u16string& delimiter) override {
    return raiseScriptEvent(functionPath, argumentText, delimiter);
  }
  bool callFunctionXml(const std::u16string& request) override {
    if (player != nullptr) player->callFunction(request);
    return true;
  }
  bool setCallFunctionVariable(const std::u16string& functionPath, const std::u16string& joinedArguments) override {
    return player != nullptr && player->setVariable(u"nlx.__callFunction", functionPath + u"!}}v{}!" + joinedArguments);
  }

  movie::Player* player;
};

}  // namespace nlx::testing
