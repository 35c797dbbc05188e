// What a host tells the player about the user: pointer moves, buttons and leaving the
// window, keys, typed text and editing commands, focus, the clipboard's text. Hosts
// that name keys and commands by text (the headless runner's input files) turn those
// names into codes here.
#pragma once
#include <string>
#include <string_view>

namespace nlx::movie {

// Editing commands a text field carries out (a platform's shortcuts turned into meaning).
enum class TextCommand {
  None,
  MoveLeft,
  MoveRight,
  MoveLeftWord,
  MoveRightWord,
  MoveLeftLine,
  MoveRightLine,
  MoveUp,
  MoveDown,
  MoveLeftDocument,
  MoveRightDocument,
  SelectLeft,
  SelectRight,
  SelectLeftWord,
  SelectRightWord,
  SelectLeftLine,
  SelectRightLine,
  SelectUp,
  SelectDown,
  SelectLeftDocument,
  SelectRightDocument,
  SelectAll,
  Copy,
  Paste,
  Cut,
  Backspace,
  Delete,
  BackspaceWord,
  DeleteWord,
  Enter,
};

struct InputEvent {
  enum Kind {
    MouseMove,
    MouseDown,
    MouseUp,
    KeyDown,
    KeyUp,
    FocusIn,
    FocusOut,
    MouseWheel,
    TextInput,
    TextControl,
    MouseLeave,
    ClipboardText,
    ImePreedit
  } kind;
  enum Button { Left, Middle, Right };
  double x = 0, y = 0;                      // stage pixels (mouse events)
  Button button = Left;                     // MouseDown, MouseUp
  int delta = 0;                            // MouseWheel: lines, positive away from the user
  int keyCode = 0;                          // KeyDown, KeyUp: the key's code as Key.getCode reads it
  int charCode = 0;                         // KeyDown: the character the key makes (Key.getAscii), 0 for none
  char32_t codePoint = 0;                   // TextInput: the character typed
  TextCommand command = TextCommand::None;  // TextControl
  std::u16string text = {};                 // ClipboardText: what the clipboard now holds; ImePreedit: the composition
  int preeditCursor = -1;                   // ImePreedit: the caret within the composition, -1 at its end
  int toggles = -1;                         // KeyDown, KeyUp: KeyToggle bits of Caps, Num and Scroll Lock; -1 unknown
};

// The key code of a key name ("A", "Tab", "ArrowLeft", "LeftShift", "F1"); 0 when unknown.
int keyCodeForName(std::string_view name);
// The character a key makes without modifiers ("A" makes 'a'... as Key.getAscii reads
// it: letters in lower case), 0 for keys that type nothing.
int keyCharCode(int keyCode);
// An editing command by name ("MoveLeft", "SelectAll", "Paste"); None when unknown.
TextCommand textCommandForName(std::string_view name);

}  // namespace nlx::movie
