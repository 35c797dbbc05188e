// A button's display list follows its state: the records of the state shown are its
// children.
#include "player_impl.h"

namespace nlx::movie {

// Shows the parts of a button's state: parts of the old state the new one lacks go, the
// new state's parts that are missing are placed; parts both share stay as they are.
void PlayerImpl::showButtonState(MovieClip* button, uint8_t state) {
  if (button->buttonState == state) return;
  button->buttonState = state;
  auto it = movieOf(button).characters.find(button->characterId);
  if (it == movieOf(button).characters.end()) return;
  const CharacterDef& def = it->second;
  auto wanted = [&](int depth, uint16_t id) {
    for (size_t i = 0; i < def.buttonParts.size(); ++i)
      if ((def.buttonPartStates[i] & state) && def.buttonParts[i].place.depth + kTimelineDepthOffset == depth &&
          def.buttonParts[i].place.characterId == id)
        return true;
    return false;
  };
  std::vector<int> gone;
  for (auto& [d, ch] : button->children)
    if (d < 0 && !wanted(d, ch->characterId)) gone.push_back(d);
  for (int d : gone) removeChild(button, d);
  for (size_t i = 0; i < def.buttonParts.size(); ++i) {
    if (!(def.buttonPartStates[i] & state)) continue;
    auto at = button->children.find(def.buttonParts[i].place.depth + kTimelineDepthOffset);
    if (at == button->children.end()) placeObject(button, def.buttonParts[i], true);
  }
}

}  // namespace nlx::movie
