/*
 * Looks up fixed tables and simple patterns to turn key names into key codes and command names
 * into TextCommand values, and works out the character a key code types with no modifier held. The
 * functions keep no state and do not call each other, except that keyCodeForName calls itself once
 * to strip a prefix. Names must match exactly, case included, apart from single letters, where "a"
 * and "A" are the same key. A name or key without an entry gives 0 or TextCommand::None rather
 * than an error.
 */
#include "input_event.h"

namespace nlx::movie {

namespace {

struct NamedKey {
  std::string_view name;
  int code;
};

// Key names as input files write them, with the codes Key.getCode reports.
constexpr NamedKey kKeys[] = {
    {"Backspace", 8},     {"Tab", 9},         {"Enter", 13},       {"Return", 13},       {"Shift", 16},
    {"LeftShift", 16},    {"RightShift", 16}, {"Control", 17},     {"LeftControl", 17},  {"RightControl", 17},
    {"Ctrl", 17},         {"Alt", 18},        {"LeftAlt", 18},     {"RightAlt", 18},     {"Pause", 19},
    {"CapsLock", 20},     {"Escape", 27},     {"Space", 32},       {"PageUp", 33},       {"PageDown", 34},
    {"End", 35},          {"Home", 36},       {"ArrowLeft", 37},   {"Left", 37},         {"ArrowUp", 38},
    {"Up", 38},           {"ArrowRight", 39}, {"Right", 39},       {"ArrowDown", 40},    {"Down", 40},
    {"Insert", 45},       {"Delete", 46},     {"NumLock", 144},    {"ScrollLock", 145},  {"Semicolon", 186},
    {"Equals", 187},      {"Comma", 188},     {"Minus", 189},      {"Period", 190},      {"Slash", 191},
    {"Grave", 192},       {"LBracket", 219},  {"Backslash", 220},  {"RBracket", 221},    {"Apostrophe", 222},
    {"Numpad0", 96},      {"Numpad1", 97},    {"Numpad2", 98},     {"Numpad3", 99},      {"Numpad4", 100},
    {"Numpad5", 101},     {"Numpad6", 102},   {"Numpad7", 103},    {"Numpad8", 104},     {"Numpad9", 105},
    {"Multiply", 106},    {"Plus", 107},      {"NumpadEnter", 13}, {"NumpadMinus", 109}, {"NumpadPeriod", 110},
    {"NumpadSlash", 111},
};

struct NamedCommand {
  std::string_view name;
  TextCommand command;
};

// "Backspace", "Delete" and "Enter" are key names too, so the function a caller picks, not the
// name, decides whether a key or a command is meant.
constexpr NamedCommand kCommands[] = {
    {"MoveLeft", TextCommand::MoveLeft},
    {"MoveRight", TextCommand::MoveRight},
    {"MoveLeftWord", TextCommand::MoveLeftWord},
    {"MoveRightWord", TextCommand::MoveRightWord},
    {"MoveLeftLine", TextCommand::MoveLeftLine},
    {"MoveRightLine", TextCommand::MoveRightLine},
    {"MoveUp", TextCommand::MoveUp},
    {"MoveDown", TextCommand::MoveDown},
    {"MoveLeftDocument", TextCommand::MoveLeftDocument},
    {"MoveRightDocument", TextCommand::MoveRightDocument},
    {"SelectLeft", TextCommand::SelectLeft},
    {"SelectRight", TextCommand::SelectRight},
    {"SelectLeftWord", TextCommand::SelectLeftWord},
    {"SelectRightWord", TextCommand::SelectRightWord},
    {"SelectLeftLine", TextCommand::SelectLeftLine},
    {"SelectRightLine", TextCommand::SelectRightLine},
    {"SelectUp", TextCommand::SelectUp},
    {"SelectDown", TextCommand::SelectDown},
    {"SelectLeftDocument", TextCommand::SelectLeftDocument},
    {"SelectRightDocument", TextCommand::SelectRightDocument},
    {"SelectAll", TextCommand::SelectAll},
    {"Copy", TextCommand::Copy},
    {"Paste", TextCommand::Paste},
    {"Cut", TextCommand::Cut},
    {"Backspace", TextCommand::Backspace},
    {"Delete", TextCommand::Delete},
    {"BackspaceWord", TextCommand::BackspaceWord},
    {"DeleteWord", TextCommand::DeleteWord},
    {"Enter", TextCommand::Enter},
};

}  // namespace

// Tries the cheap patterns before the table. A prefixed name comes back in as its last character,
// so "KeyA" becomes "A" and gives 65, and "Digit7" gives 55; a single character cannot match a
// prefix again, so the recursion stops there.
int keyCodeForName(std::string_view name) {
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  }
  // "Key0".."Key9", "Digit0".. and "F1".."F12"
  for (std::string_view prefix : {"Key", "Digit"})
    if (name.size() == prefix.size() + 1 && name.substr(0, prefix.size()) == prefix)
      return keyCodeForName(name.substr(prefix.size()));
  // The function keys follow one another from 112, hence 111 + n: "F5" gives 116. "F0" and "F16"
  // give 0, and a non-digit after the F ends the search without trying the table. A lone "F" has
  // already returned as a letter.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return 0;
      n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 15 ? 111 + n : 0;
  }
  for (const NamedKey& k : kKeys)
    if (k.name == name) return k.code;
  return 0;
}

// The result depends on the code alone, so Shift and Caps Lock play no part: 65 gives 'a' and 97,
// the number pad's 1, gives '1'. The number pad's operators give 0 here; KeyboardState::press
// takes a 0 as "not known" and asks asciiForKey instead.
int keyCharCode(int keyCode) {
  if (keyCode >= 'A' && keyCode <= 'Z') return keyCode + ('a' - 'A');
  if (keyCode >= '0' && keyCode <= '9') return keyCode;
  if (keyCode >= 96 && keyCode <= 105) return '0' + keyCode - 96;
  switch (keyCode) {
    case 8:
    case 9:
    case 13:
    case 27:
    case 32: return keyCode;
    case 46: return 127;
    case 186: return ';';
    case 187: return '=';
    case 188: return ',';
    case 189: return '-';
    case 190: return '.';
    case 191: return '/';
    case 192: return '`';
    case 219: return '[';
    case 220: return '\\';
    case 221: return ']';
    case 222: return '\'';
    default: return 0;
  }
}

TextCommand textCommandForName(std::string_view name) {
  for (const NamedCommand& c : kCommands)
    if (c.name == name) return c.command;
  return TextCommand::None;
}

}  // namespace nlx::movie
