// Buttons: DefineButton and DefineButton2 with their state characters and actions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "nlx/swf/control_tags.h"
#include "nlx/swf/types.h"

namespace nlx::swf {

struct ButtonRecord {
  static constexpr uint8_t kUp = 0x01, kOver = 0x02, kDown = 0x04, kHitTest = 0x08;
  uint8_t states = 0;
  uint16_t characterId = 0;
  uint16_t depth = 0;
  Matrix matrix;
  ColorTransform colorTransform;  // DefineButton2
  std::vector<Filter> filters;
  uint8_t blendMode = 0;
};

// Transition flags of DefineButton2 actions; the key code sits in bits 9 to 15.
namespace button_condition {
constexpr uint16_t kIdleToOverUp = 0x01, kOverUpToIdle = 0x02, kOverUpToOverDown = 0x04, kOverDownToOverUp = 0x08,
                   kOverDownToOutDown = 0x10, kOutDownToOverDown = 0x20, kOutDownToIdle = 0x40, kIdleToOverDown = 0x80,
                   kOverDownToIdle = 0x100;
inline uint8_t keyCode(uint16_t conditions) { return static_cast<uint8_t>(conditions >> 9); }
}  // namespace button_condition

struct ButtonAction {
  uint16_t conditions = button_condition::kOverDownToOverUp;  // DefineButton: on release
  std::vector<uint8_t> actions;
};

struct DefineButton {
  uint8_t version = 1;  // 1 or 2
  uint16_t id = 0;
  bool trackAsMenu = false;
  std::vector<ButtonRecord> records;
  std::vector<ButtonAction> actions;
};
bool readDefineButton(const Tag& tag, DefineButton& button, std::string& error);

}  // namespace nlx::swf
