#include "nlx/forms/form_control.h"
#include "nlx/forms/placeholder_control.h"

namespace nlx::forms {
namespace {

FormControlFactory& installedFactory() {
  static FormControlFactory factory;
  return factory;
}

}  // namespace

void setFormControlFactory(FormControlFactory factory) { installedFactory() = std::move(factory); }

std::unique_ptr<FormControl> makeFormControl() {
  if (installedFactory()) return installedFactory()();
  return std::make_unique<PlaceholderControl>();
}

}  // namespace nlx::forms
