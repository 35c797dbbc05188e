// Plays arbitrary bytes as a whole movie: loaded as a file, ten frames run with pointer and
// key input between them, each frame's display list taken, and calls from the host.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlx::movie::Player player;
  // Loads of other files find nothing; ExternalInterface calls get no answer.
  player.onResourceRequest = [](const std::u16string&, std::vector<uint8_t>&) { return false; };
  player.capScriptTime(0.05);
  if (!player.load(std::vector<uint8_t>(data, data + size), u"file:///fuzz.swf")) return 0;
  using Event = nlx::movie::InputEvent;
  const Event::Kind kinds[] = {Event::MouseMove, Event::MouseDown, Event::MouseUp, Event::KeyDown, Event::KeyUp};
  for (int frame = 0; frame < 10; ++frame) {
    player.advanceFrame();
    Event e{kinds[frame % 5]};
    e.x = 10.0 * frame;
    e.y = 7.0 * frame;
    e.keyCode = 32 + frame;
    player.input(e);
    player.snapshot();
  }
  std::u16string value;
  player.getVariable(u"_root.a", value);
  player.setVariable(u"_root.a", u"1");
  player.callFunction(u"<invoke name=\"f\" returntype=\"xml\"><arguments><string>x</string></arguments></invoke>");
  player.advanceTime(1000);
  return 0;
}
