// The keyboard as the movie sees it: which keys are down, the lock keys' toggles and the
// last key pressed, kept from the key events the host gives the player. Key codes are
// Windows virtual-key codes, as Flash's own.
#pragma once
#include <bitset>
#include <cstdint>

#include "player.h"

namespace nlx::movie {

namespace vk {
constexpr int kBackspace = 8, kTab = 9, kEnter = 13, kShift = 16, kControl = 17, kAlt = 18, kCapsLock = 20,
              kEscape = 27, kSpace = 32, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38,
              kRight = 39, kDown = 40, kInsert = 45, kDelete = 46, kNumLock = 144, kScrollLock = 145;
}

// Lock keys' toggle bits, as hosts report them.
enum KeyToggle : int { kToggleCaps = 1, kToggleNum = 2, kToggleScroll = 4 };

class KeyboardState {
 public:
  // A key goes down with the character it types (0 when none is known: one is made up
  // from the code and Shift/Caps Lock).
  void press(int code, int ascii);
  void release(int code);
  // The host's word on the lock keys; without it each press of one flips its toggle.
  void setToggles(int bits);
  // Every key up, as when the window loses the keyboard.
  void releaseAll();

  bool isDown(int code) const { return code > 0 && code < 256 && down_[static_cast<size_t>(code)]; }
  bool isToggled(int code) const;
  int lastCode() const { return lastCode_; }
  int lastAscii() const { return lastAscii_; }
  bool shift() const { return isDown(vk::kShift); }
  bool control() const { return isDown(vk::kControl); }
  bool alt() const { return isDown(vk::kAlt); }

 private:
  std::bitset<256> down_;
  int toggles_ = 0;
  int lastCode_ = 0, lastAscii_ = 0;
};

// The character a key types on a US layout (the fallback when the host sends none).
int asciiForKey(int code, bool shift, bool capsLock);

// The key code button key-press conditions use: 1..19 for the special keys, the
// character otherwise; 0 when the key has neither.
int buttonKeyCode(int code, int ascii);

// The editing command a key makes with Shift and Control, as a host sends it to the
// player after the key itself; None for keys that edit nothing.
TextCommand editingCommandForKey(int code, bool shift, bool control);

}  // namespace nlx::movie
