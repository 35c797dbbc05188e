#include "nlx/forms/form_registry.h"

namespace nlx::forms {

FormRegistry& FormRegistry::instance() {
  static FormRegistry registry;
  return registry;
}

void FormRegistry::add(HWND controlWindow, Form* form) {
  std::lock_guard<std::mutex> guard(lock_);
  forms_[controlWindow] = form;
}

void FormRegistry::remove(HWND controlWindow) {
  std::lock_guard<std::mutex> guard(lock_);
  forms_.erase(controlWindow);
}

Form* FormRegistry::find(HWND controlWindow) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = forms_.find(controlWindow);
  return found != forms_.end() ? found->second : nullptr;
}

}  // namespace nlx::forms
