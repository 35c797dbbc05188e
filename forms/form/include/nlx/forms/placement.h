// Where a form's window goes and how large it is, from its definition and the screen
// size. Percentages use the single-precision 0.01, which lies slightly below a
// hundredth: 50 % of 1,000 pixels gives 499.
#pragma once
#include <cstdint>

namespace nlx::record {
class FormDefinition;
}

namespace nlx::forms {

struct FormPlacement {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

// trunc(screen × 0.01f × value), the product formed in extended precision.
int32_t percentOfScreen(int32_t screen, int32_t value);
FormPlacement computePlacement(const record::FormDefinition& definition, int32_t screenWidth, int32_t screenHeight);

}  // namespace nlx::forms
