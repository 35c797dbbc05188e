#include "nlx/forms/placement.h"

#include "nlx/record/form_definition.h"

namespace nlx::forms {
namespace {

constexpr float kOnePercent = 0.01f;  // single precision on purpose: see the header

int32_t scaled(int32_t unit, int32_t screen, int32_t value) {
  if (unit == 0) return value;
  if (unit == 1) return percentOfScreen(screen, value);
  return 0;
}

}  // namespace

int32_t percentOfScreen(int32_t screen, int32_t value) {
  const long double product =
      static_cast<long double>(screen) * static_cast<long double>(kOnePercent) * static_cast<long double>(value);
  return static_cast<int32_t>(product);  // truncation toward zero
}

FormPlacement computePlacement(const record::FormDefinition& definition, int32_t screenWidth, int32_t screenHeight) {
  FormPlacement placement;
  placement.width = scaled(definition.sizeUnit, screenWidth, definition.width);
  placement.height = scaled(definition.sizeUnit, screenHeight, definition.height);
  if (definition.centered) {
    placement.x = screenWidth / 2 - placement.width / 2;
    placement.y = screenHeight / 2 - placement.height / 2;
  } else {
    placement.x = scaled(definition.positionUnit, screenWidth, definition.x);
    placement.y = scaled(definition.positionUnit, screenHeight, definition.y);
  }
  return placement;
}

}  // namespace nlx::forms
