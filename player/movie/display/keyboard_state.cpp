/*
 * Tracks which keys are down, the lock toggles and the last key, and maps key codes to characters,
 * button key conditions and editing commands. Only the KeyboardState methods hold state; the three
 * free functions work from their arguments alone. A press marks the key down first and then
 * settles its character, using the held Shift and the Caps Lock toggle when the host gave none.
 * That character is what buttonKeyCode later takes as its second argument.
 */
#include "keyboard_state.h"

namespace nlx::movie {

void KeyboardState::press(int code, int ascii) {
  if (code <= 0 || code >= 256) return;
  bool wasDown = down_[static_cast<size_t>(code)];
  down_[static_cast<size_t>(code)] = true;
  // A held key may be pressed repeatedly without a release; only the change from up to down flips
  // a lock, or holding Caps Lock would keep switching it.
  if (!wasDown) {
    if (code == vk::kCapsLock) toggles_ ^= kToggleCaps;
    if (code == vk::kNumLock) toggles_ ^= kToggleNum;
    if (code == vk::kScrollLock) toggles_ ^= kToggleScroll;
  }
  lastCode_ = code;
  lastAscii_ = ascii ? ascii : asciiForKey(code, shift(), toggles_ & kToggleCaps);
}

// The released key becomes the last code, but the last character stays that of the latest press.
void KeyboardState::release(int code) {
  if (code <= 0 || code >= 256) return;
  down_[static_cast<size_t>(code)] = false;
  lastCode_ = code;
}

void KeyboardState::setToggles(int bits) { toggles_ = bits & (kToggleCaps | kToggleNum | kToggleScroll); }

// Toggles and the last key survive; only the held keys are forgotten.
void KeyboardState::releaseAll() { down_.reset(); }

bool KeyboardState::isToggled(int code) const {
  switch (code) {
    case vk::kCapsLock: return toggles_ & kToggleCaps;
    case vk::kNumLock: return toggles_ & kToggleNum;
    case vk::kScrollLock: return toggles_ & kToggleScroll;
    default: return false;
  }
}

int asciiForKey(int code, bool shift, bool capsLock) {
  // Shift and Caps Lock cancel each other for letters: 65 with just one of them gives 'A', with
  // both or neither 97, 'a'. Digits below heed Shift alone.
  if (code >= 'A' && code <= 'Z') return shift != capsLock ? code : code + 32;
  if (code >= '0' && code <= '9') return shift ? ")!@#$%^&*("[code - '0'] : code;
  if (code >= 96 && code <= 105) return '0' + (code - 96);  // number pad
  switch (code) {
    case vk::kBackspace:
    case vk::kTab:
    case vk::kEnter:
    case vk::kEscape:
    case vk::kSpace: return code;
    case vk::kDelete: return 127;
    case 106: return '*';
    case 107: return '+';
    case 109: return '-';
    case 110: return '.';
    case 111: return '/';
    case 186: return shift ? ':' : ';';
    case 187: return shift ? '+' : '=';
    case 188: return shift ? '<' : ',';
    case 189: return shift ? '_' : '-';
    case 190: return shift ? '>' : '.';
    case 191: return shift ? '?' : '/';
    case 192: return shift ? '~' : '`';
    case 219: return shift ? '{' : '[';
    case 220: return shift ? '|' : '\\';
    case 221: return shift ? '}' : ']';
    case 222: return shift ? '"' : '\'';
    default: return 0;
  }
}

// Special keys are matched by code before the character is looked at: Delete types 127, which
// would otherwise pass the range test and give 127 instead of 6. Letters keep their case, so 'a'
// gives 97 and 'A' gives 65.
int buttonKeyCode(int code, int ascii) {
  switch (code) {
    case vk::kLeft: return 1;
    case vk::kRight: return 2;
    case vk::kHome: return 3;
    case vk::kEnd: return 4;
    case vk::kInsert: return 5;
    case vk::kDelete: return 6;
    case vk::kBackspace: return 8;
    case vk::kEnter: return 13;
    case vk::kUp: return 14;
    case vk::kDown: return 15;
    case vk::kPageUp: return 16;
    case vk::kPageDown: return 17;
    case vk::kTab: return 18;
    case vk::kEscape: return 19;
    default: return ascii >= 32 && ascii < 128 ? ascii : 0;
  }
}

TextCommand editingCommandForKey(int code, bool shift, bool control) {
  using C = TextCommand;
  if (control) {
    switch (code) {
      case 'A': return C::SelectAll;
      case 'C':
      case vk::kInsert: return C::Copy;
      case 'X': return C::Cut;
      case 'V': return C::Paste;
      default: break;
    }
  }
  // These come before the tables below, which would read Shift+Delete as a plain Delete.
  // Control+Insert has already returned as Copy, even with Shift held.
  if (shift && code == vk::kInsert) return C::Paste;
  if (shift && code == vk::kDelete) return C::Cut;
  // Movements: plain, with Control by words (or to the text's ends), with Shift selecting.
  struct Move {
    int code;
    C plain, word, select, selectWord;
  };
  // Up and Down have no word form, so Control changes nothing for them. Control+Shift+Left takes
  // the last column, SelectLeftWord.
  static const Move moves[] = {
      {vk::kLeft, C::MoveLeft, C::MoveLeftWord, C::SelectLeft, C::SelectLeftWord},
      {vk::kRight, C::MoveRight, C::MoveRightWord, C::SelectRight, C::SelectRightWord},
      {vk::kHome, C::MoveLeftLine, C::MoveLeftDocument, C::SelectLeftLine, C::SelectLeftDocument},
      {vk::kEnd, C::MoveRightLine, C::MoveRightDocument, C::SelectRightLine, C::SelectRightDocument},
      {vk::kUp, C::MoveUp, C::MoveUp, C::SelectUp, C::SelectUp},
      {vk::kDown, C::MoveDown, C::MoveDown, C::SelectDown, C::SelectDown},
  };
  for (const Move& m : moves)
    if (m.code == code) return shift ? (control ? m.selectWord : m.select) : (control ? m.word : m.plain);
  switch (code) {
    case vk::kBackspace: return control ? C::BackspaceWord : C::Backspace;
    case vk::kDelete: return control ? C::DeleteWord : C::Delete;
    case vk::kEnter: return C::Enter;
    default: return C::None;
  }
}

}  // namespace nlx::movie
