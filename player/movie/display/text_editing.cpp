/*
 * Edits a string through a caret and an anchor, whose span is the selection; positions count
 * UTF-16 units. lineStarts builds the table of line starts that lineOf and moveCaret read, so it
 * has to be made again whenever the text changes. replaceSelection inserts what it is given, so
 * typed text must pass through admitTyped beforehand. Deleting without a selection lets moveCaret
 * pick the far end on a copy, then removes that span the same way.
 */
#include "text_editing.h"

#include <algorithm>

namespace nlx::movie {

namespace {

char16_t otherCase(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  return c;
}

// Everything from 0x80 up counts as part of a word. That covers both halves of a surrogate pair,
// so word moves do not stop between them.
bool isWordChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80;
}

bool isBreak(char16_t c) { return c == u'\r' || c == u'\n'; }
bool isHigh(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool isLow(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

}  // namespace

InputRestriction::InputRestriction(const std::u16string& p) {
  bool accept = true;
  // A leading ^ means all characters but those listed: "^0-9" starts out accepting, and its range
  // is stored as refusing. An empty pattern accepts nothing.
  startsAccepting_ = !p.empty() && p[0] == u'^';
  for (size_t i = 0; i < p.size();) {
    char16_t c = p[i];
    if (c == u'^') {
      accept = !accept;
      ++i;
      continue;
    }
    // An escaped character is taken literally, so \^ and \- stand for themselves; a lone backslash
    // at the end does too.
    if (c == u'\\' && i + 1 < p.size()) c = p[++i];
    ++i;
    char16_t to = c;
    // "a-z": a dash between two characters makes a range; a dash at the end is itself.
    if (i + 1 < p.size() && p[i] == u'-') {
      size_t j = i + 1;
      to = p[j];
      if (to == u'\\' && j + 1 < p.size()) to = p[++j];
      i = j + 1;
    }
    // The ends are put in order, so "z-a" works like "a-z".
    ranges_.push_back({std::min(c, to), std::max(c, to), accept});
  }
}

bool InputRestriction::accepts(char16_t c) const {
  bool ok = startsAccepting_;
  for (const Range& r : ranges_)
    if (c >= r.from && c <= r.to) ok = r.accept;
  return ok;
}

// Returns the character to insert, or 0 when it is refused. With "A-Z", a typed a comes back as A.
char16_t InputRestriction::admit(char16_t c) const {
  if (accepts(c)) return c;
  char16_t o = otherCase(c);
  return o != c && accepts(o) ? o : 0;
}

std::vector<int> lineStarts(const std::u16string& text, bool wordWrap, int widthChars) {
  std::vector<int> starts{0};
  int n = static_cast<int>(text.size());
  int lineStart = 0, lastSpace = -1;
  for (int i = 0; i < n; ++i) {
    char16_t c = text[static_cast<size_t>(i)];
    if (isBreak(c)) {
      if (c == u'\r' && i + 1 < n && text[static_cast<size_t>(i) + 1] == u'\n') ++i;
      lineStart = i + 1;
      lastSpace = -1;
      // A break at the very end still opens an empty last line: "a\r" gives the starts 0 and 2.
      starts.push_back(lineStart);
      continue;
    }
    if (c == u' ') lastSpace = i;
    // Spaces may hang past the width; the next other character wraps. "ab cd ef" at width 4 gives
    // the starts 0, 3 and 6. A word too long for a line is cut where it overflows: "abcdef" gives
    // 0 and 4.
    if (wordWrap && widthChars > 0 && i - lineStart >= widthChars && c != u' ') {
      lineStart = lastSpace >= lineStart ? lastSpace + 1 : i;
      lastSpace = -1;
      starts.push_back(lineStart);
    }
  }
  return starts;
}

int lineOf(const std::vector<int>& starts, int position) {
  auto it = std::upper_bound(starts.begin(), starts.end(), position);
  return std::max(0, static_cast<int>(it - starts.begin()) - 1);
}

// The caret must lie within the text. `lines` must hold at least one start and match the text for
// the line moves; the left, right, word and text moves do not read it.
void moveCaret(EditState& s, CaretMove move, bool extend, const std::vector<int>& lines) {
  int n = static_cast<int>(s.text.size());
  int c = s.caret;
  auto at = [&](int i) { return s.text[static_cast<size_t>(i)]; };
  switch (move) {
    case CaretMove::Left:
      // Without extending, an existing selection collapses to its near edge instead of moving a
      // step further.
      if (!extend && s.hasSelection()) c = s.begin();
      // \r\n and surrogate pairs are one step.
      else if (c > 0)
        c -=
            (c >= 2 && ((at(c - 1) == u'\n' && at(c - 2) == u'\r') || (isLow(at(c - 1)) && isHigh(at(c - 2))))) ? 2 : 1;
      break;
    case CaretMove::Right:
      if (!extend && s.hasSelection()) c = s.end();
      else if (c < n)
        c += (c + 1 < n && ((at(c) == u'\r' && at(c + 1) == u'\n') || (isHigh(at(c)) && isLow(at(c + 1))))) ? 2 : 1;
      break;
    case CaretMove::WordLeft:
      while (c > 0 && !isWordChar(at(c - 1))) --c;
      while (c > 0 && isWordChar(at(c - 1))) --c;
      break;
    case CaretMove::WordRight:
      while (c < n && isWordChar(at(c))) ++c;
      while (c < n && !isWordChar(at(c))) ++c;
      break;
    case CaretMove::LineStart: c = lines[static_cast<size_t>(lineOf(lines, c))]; break;
    case CaretMove::LineEnd: {
      size_t l = static_cast<size_t>(lineOf(lines, c));
      int start = lines[l];
      c = n;
      if (l + 1 < lines.size()) {
        // Starts from the next line's start and steps back over the break: in "ab\r\ncd" it goes
        // 4, 3, 2, leaving the caret after b.
        c = lines[l + 1];
        bool broke = false;
        if (c > start && at(c - 1) == u'\n') {
          --c;
          broke = true;
        }
        if (c > start && at(c - 1) == u'\r') {
          --c;
          broke = true;
        }
        if (!broke && c > start) --c;  // a wrapped line ends before the next line's first character
      }
      break;
    }
    case CaretMove::Up:
    case CaretMove::Down: {
      int l = lineOf(lines, c);
      int target = move == CaretMove::Up ? l - 1 : l + 1;
      if (target < 0) {
        c = 0;
        break;
      }
      if (target >= static_cast<int>(lines.size())) {
        c = n;
        break;
      }
      // The column is counted afresh at each move, so passing through a shorter line loses the
      // wider column.
      int column = c - lines[static_cast<size_t>(l)];
      int start = lines[static_cast<size_t>(target)];
      int stop = static_cast<size_t>(target) + 1 < lines.size() ? lines[static_cast<size_t>(target) + 1] : n;
      while (stop > start && isBreak(at(stop - 1))) --stop;
      c = std::min(start + column, stop);
      break;
    }
    case CaretMove::TextStart: c = 0; break;
    case CaretMove::TextEnd: c = n; break;
  }
  s.caret = c;
  // When extending, the anchor stays put and the selection grows or shrinks with the caret.
  if (!extend) s.anchor = c;
}

// `room` is the number of units that may still be added; a negative value means no limit. Breaks
// skip the restriction: \r\n counts as one \r in a multiline field and is dropped in a single-line
// one.
std::u16string admitTyped(const std::u16string& typed, const InputRestriction* restriction, bool multiline, int room) {
  std::u16string out;
  out.reserve(room >= 0 ? std::min<size_t>(typed.size(), static_cast<size_t>(room)) : typed.size());
  for (size_t i = 0; i < typed.size() && (room < 0 || static_cast<int>(out.size()) < room); ++i) {
    char16_t c = typed[i];
    if (isBreak(c)) {
      if (c == u'\r' && i + 1 < typed.size() && typed[i + 1] == u'\n') ++i;
      if (multiline) out += u'\r';
      continue;
    }
    if (c < 32 && c != u'\t') continue;
    if (restriction) c = restriction->admit(c);
    if (c) out += c;
  }
  // A surrogate pair cut in half by the limit is not kept.
  if (!out.empty() && out.back() >= 0xD800 && out.back() < 0xDC00) out.pop_back();
  return out;
}

void replaceSelection(EditState& s, const std::u16string& with) {
  // Clamping guards against positions left over from a longer text. Replacing 1 to 3 of "abcd"
  // with "X" gives "aXd" with the caret at 2.
  size_t b = static_cast<size_t>(std::clamp(s.begin(), 0, static_cast<int>(s.text.size())));
  size_t e = static_cast<size_t>(std::clamp(s.end(), 0, static_cast<int>(s.text.size())));
  s.text.replace(b, e - b, with);
  s.anchor = s.caret = static_cast<int>(b + with.size());
}

bool deleteBackward(EditState& s, bool word) {
  if (!s.hasSelection()) {
    if (s.caret <= 0) return false;
    // The move is tried on a copy and its result becomes the anchor, so \r\n or a surrogate pair
    // goes as a whole, as in a caret move. The table {0} is enough, as these moves read no lines.
    EditState probe = s;
    moveCaret(probe, word ? CaretMove::WordLeft : CaretMove::Left, false, {0});
    s.anchor = probe.caret;
  }
  replaceSelection(s, u"");
  return true;
}

bool deleteForward(EditState& s, bool word) {
  if (!s.hasSelection()) {
    // False tells the caller that the text is unchanged.
    if (s.caret >= static_cast<int>(s.text.size())) return false;
    EditState probe = s;
    moveCaret(probe, word ? CaretMove::WordRight : CaretMove::Right, false, {0});
    s.anchor = probe.caret;
  }
  replaceSelection(s, u"");
  return true;
}

}  // namespace nlx::movie
