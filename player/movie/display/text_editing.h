// Editing the text of an input field: what may be typed (restrict, maxChars), the caret
// and selection moved by keys, insertion and deletion, and the field's lines for
// scrolling. The functions on plain text are kept apart from the field so they can be
// tried alone.
#pragma once
#include <string>
#include <vector>

namespace nlx::movie {

// TextField.restrict: characters listed or in ranges ("A-Z"), "^" switching between
// accepting and refusing, "\\" taking the next character as it is. A refused character
// whose other case is accepted is typed in that case.
class InputRestriction {
 public:
  explicit InputRestriction(const std::u16string& pattern);
  // The character as typed, 0 when refused.
  char16_t admit(char16_t c) const;

 private:
  struct Range {
    char16_t from, to;
    bool accept;
  };
  bool accepts(char16_t c) const;
  std::vector<Range> ranges_;
  bool startsAccepting_ = false;
};

// A text and its selection: `anchor` stays put while the caret moves with Shift.
struct EditState {
  std::u16string text;
  int anchor = 0, caret = 0;
  int begin() const { return anchor < caret ? anchor : caret; }
  int end() const { return anchor < caret ? caret : anchor; }
  bool hasSelection() const { return anchor != caret; }
};

// Where the lines of a text start: at each line break, and with wordWrap where the next
// word would pass `widthChars` characters (a word longer than the line is cut).
std::vector<int> lineStarts(const std::u16string& text, bool wordWrap, int widthChars);
int lineOf(const std::vector<int>& starts, int position);

enum class CaretMove { Left, Right, WordLeft, WordRight, LineStart, LineEnd, Up, Down, TextStart, TextEnd };

// Moves the caret; `extend` keeps the anchor (Shift), else the selection collapses to it.
// Left and Right without `extend` over a selection land on its edge.
void moveCaret(EditState& s, CaretMove move, bool extend, const std::vector<int>& lines);

// What typing or pasting `typed` adds: refused characters dropped, line breaks only in
// multiline fields (all as "\r"), no more than `room` characters (negative: no limit).
std::u16string admitTyped(const std::u16string& typed, const InputRestriction* restriction, bool multiline, int room);
// Replaces the selection with `with`; the caret after it.
void replaceSelection(EditState& s, const std::u16string& with);
// Backspace and Delete: the selection, else the character (or with `word` the word)
// before or after the caret. False when nothing was there to delete.
bool deleteBackward(EditState& s, bool word);
bool deleteForward(EditState& s, bool word);

}  // namespace nlx::movie
