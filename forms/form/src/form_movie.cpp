#include "nlx/forms/form_movie.h"

#include <vector>

#include "nlx/bridge/leading_integer.h"
#include "nlx/wire/movie_calls.h"
#include "nlx/wire/text_operations.h"

namespace nlx::forms {
namespace {

// Room for the movie's answer to a call; the answer itself is not used.
constexpr long kCallAnswerBuffer = 1024;

}  // namespace

HWND FormMovie::createWindow(DWORD extendedStyle, DWORD style, int x, int y, int width, int height, HWND parent) {
  window_ = control_->createWindow(extendedStyle, style, x, y, width, height, parent);
  return window_;
}

void FormMovie::setFlashVars(const std::u16string& text) {
  if (text.empty()) return;
  if (window_ == nullptr) {
    pendingFlashVars_ = text;
    return;
  }
  control_->setFlashVars(text);
}

void FormMovie::applyPendingFlashVars() {
  if (!pendingFlashVars_.empty()) control_->setFlashVars(pendingFlashVars_);
}

bool FormMovie::callFunctionXml(const std::u16string& request) {
  if (window_ == nullptr) return true;
  std::vector<char16_t> answer(kCallAnswerBuffer, u'\0');
  control_->callFunction(request, answer.data(), kCallAnswerBuffer);
  return true;
}

bool FormMovie::setCallFunctionVariable(const std::u16string& functionPath, const std::u16string& joinedArguments) {
  if (window_ == nullptr) return false;
  return control_->setVariable(u"nlx.__callFunction", wire::variableCallText(functionPath, joinedArguments)) >= 0;
}

bool FormMovie::callMovieFunction(const std::u16string& functionPath, const std::u16string& argumentText,
                                  const std::u16string& delimiter, bool direct) {
  const std::vector<std::u16string> pieces = wire::splitText(argumentText, delimiter);
  if (!direct) return setCallFunctionVariable(functionPath, wire::joinCallArguments(pieces));
  // The movie's own answer is dropped; what is reported is whether the control took the call.
  if (window_ == nullptr) return false;
  std::vector<char16_t> answer(kCallAnswerBuffer, u'\0');
  return control_->callFunction(wire::directCallRequest(functionPath, pieces), answer.data(), kCallAnswerBuffer) >= 0;
}

void FormMovie::gotoFrame(const std::u16string& frame) {
  if (window_ != nullptr) control_->gotoFrame(bridge::leadingInteger(frame));
}

void FormMovie::gotoLabel(const std::u16string& label) {
  if (window_ != nullptr) control_->gotoLabel(u"/", label);
}

void FormMovie::setBaseUrl(const std::u16string& path) {
  if (window_ != nullptr) control_->setBase(path);
}

void FormMovie::setBgColor(const std::u16string& colour) {
  if (window_ != nullptr) control_->setBgColor(colour);
}

void FormMovie::setMovieVariable(const std::u16string& name, const std::u16string& value) {
  if (window_ != nullptr) control_->setVariable(name, value);
}

bool FormMovie::setScaleMode(int32_t mode) { return window_ != nullptr && control_->setScaleMode(mode) >= 0; }
bool FormMovie::setAlignMode(int32_t mode) { return window_ != nullptr && control_->setAlignMode(mode) >= 0; }

std::u16string FormMovie::getMovieVariable(const std::u16string& name) {
  if (window_ == nullptr) return {};
  // The length answer counts the characters only; the buffer's size includes the terminator.
  const ResultCode length = control_->getVariable(name, nullptr, 0);
  if (length < 0) return {};
  std::vector<char16_t> buffer(static_cast<size_t>(length) + 1, u'\0');
  if (control_->getVariable(name, buffer.data(), static_cast<long>(buffer.size())) < 0) return {};
  return std::u16string(buffer.data());
}

bool FormMovie::loadMovieInLevel(int32_t level, const std::u16string& url) {
  return window_ != nullptr && control_->loadMovie(level, url) >= 0;
}

bool FormMovie::setBaseUrlChecked(const std::u16string& path) {
  return window_ != nullptr && control_->setBase(path) >= 0;
}

bool FormMovie::setMovieVariableChecked(const std::u16string& name, const std::u16string& value) {
  return window_ != nullptr && control_->setVariable(name, value) >= 0;
}

}  // namespace nlx::forms
