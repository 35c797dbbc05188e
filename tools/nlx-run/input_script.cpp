/*
 * Turns a JSON list of input events into the batches a headless run feeds to the player, one batch
 * per frame. The file's bytes are read whole and parsed in two stages: a small reader first turns
 * the text into maps from member name to value, then each map is translated into an input event by
 * its "type". Syntax errors stop the work before the caller's batches are touched, while events of
 * an unknown type are passed over.
 */
#include "input_script.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "nlx/common/utf_conversion.h"

namespace nlx::run {

namespace {

// The small part of JSON input files use: one list of objects whose members are
// strings, numbers, lists of numbers or objects holding one string.
struct Field {
  // Which member holds the value depends on the form it had in the text; `isText` tells a string,
  // even an empty one, from a number.
  std::string text;
  std::vector<double> numbers;
  double number = 0;
  bool isText = false;
};
using EventObject = std::map<std::string, Field>;

// Recursive descent over one shared position, `i_`: each read method starts where the last one
// stopped and returns false at the first failure, which its callers pass straight up. The text is
// held by reference and must outlive the reader.
class Reader {
 public:
  explicit Reader(const std::string& s) : s_(s) {}
  std::string error;

  bool readEvents(std::vector<EventObject>& out) {
    if (!expect('[')) return false;
    if (!accept(']')) {
      do {
        EventObject o;
        if (!readObject(o)) return false;
        out.push_back(std::move(o));
      } while (accept(','));
      if (!expect(']')) return false;
    }
    skipSpace();
    // Only white space may follow the closing bracket.
    if (i_ != s_.size()) return fail("text after the list");
    return true;
  }

 private:
  const std::string& s_;
  size_t i_ = 0;

  // Keeps the first message only, and returns false so that callers can fail and return in one
  // expression.
  bool fail(const std::string& what) {
    if (error.empty()) error = what + " at offset " + std::to_string(i_);
    return false;
  }
  void skipSpace() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
  }
  // Skips white space even when the character doesn't match, so afterwards `i_` stands on the next
  // significant character or at the end.
  bool peek(char c) {
    skipSpace();
    return i_ < s_.size() && s_[i_] == c;
  }
  bool accept(char c) {
    if (!peek(c)) return false;
    ++i_;
    return true;
  }
  bool expect(char c) { return accept(c) || fail(std::string("expected '") + c + "'"); }

  bool readString(std::string& out) {
    if (!expect('"')) return false;
    while (i_ < s_.size() && s_[i_] != '"') {
      char c = s_[i_++];
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      // A backslash that ends the text leaves the loop, and the check for the closing quote then
      // reports the error.
      if (i_ >= s_.size()) break;
      char e = s_[i_++];
      switch (e) {
        case 'n': out.push_back('\n'); break;
        case 't': out.push_back('\t'); break;
        case 'r': out.push_back('\r'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'u': {
          if (i_ + 4 > s_.size()) return fail("short \\u escape");
          unsigned cp = static_cast<unsigned>(std::strtoul(s_.substr(i_, 4).c_str(), nullptr, 16));
          i_ += 4;
          // A surrogate pair makes one character.
          if (cp >= 0xD800 && cp < 0xDC00 && i_ + 6 <= s_.size() && s_[i_] == '\\' && s_[i_ + 1] == 'u') {
            unsigned lo = static_cast<unsigned>(std::strtoul(s_.substr(i_ + 2, 4).c_str(), nullptr, 16));
            if (lo >= 0xDC00 && lo < 0xE000) {
              // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
              // 0x1F600.
              cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
              i_ += 6;
            }
          }
          appendUtf8(out, cp);
          break;
        }
        // An escaped quote, backslash or slash stands for itself.
        default: out.push_back(e);
      }
    }
    return expect('"');
  }
  // Writes the lead byte, then six bits per following byte; the last byte is shared by all the
  // longer forms. 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
  static void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      return;
    }
    if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    } else {
      if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      }
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    }
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  bool readNumber(double& out) {
    skipSpace();
    const char* start = s_.c_str() + i_;
    char* end = nullptr;
    out = std::strtod(start, &end);
    if (end == start) return fail("expected a value");
    i_ += static_cast<size_t>(end - start);
    return true;
  }
  // The first significant character picks the form. The failed `peek` and `accept` calls have
  // already skipped white space, which the word comparison below relies on.
  bool readField(Field& f) {
    if (peek('"')) {
      f.isText = true;
      return readString(f.text);
    }
    if (accept('[')) {
      if (accept(']')) return true;
      do {
        double d;
        if (!readNumber(d)) return false;
        f.numbers.push_back(d);
      } while (accept(','));
      return expect(']');
    }
    if (accept('{')) {
      // A key given by its character, {"Char": "a"}: the inner text stands for the name.
      if (accept('}')) return true;
      do {
        std::string key;
        Field inner;
        if (!readString(key) || !expect(':') || !readField(inner)) return false;
        // With several members, the last one that holds text wins.
        if (inner.isText) {
          f.isText = true;
          f.text = inner.text;
        }
      } while (accept(','));
      return expect('}');
    }
    for (const char* word : {"true", "false", "null"}) {
      std::string w = word;
      if (s_.compare(i_, w.size(), w) == 0) {
        i_ += w.size();
        // `true` reads as 1, `false` and `null` as 0.
        f.number = w == "true";
        return true;
      }
    }
    return readNumber(f.number);
  }
  bool readObject(EventObject& o) {
    if (!expect('{')) return false;
    if (accept('}')) return true;
    do {
      std::string key;
      if (!readString(key) || !expect(':')) return false;
      if (!readField(o[key])) return false;
    } while (accept(','));
    return expect('}');
  }
};

// The first character of UTF-8 text.
char32_t firstCodePoint(const std::string& s) {
  if (s.empty()) return 0;
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned c = b(0);
  // The number of bytes that follow the lead byte; text cut short of them gives 0.
  size_t n = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
  if (s.size() <= n) return 0;
  // Masks off the lead byte's length bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
  char32_t cp = n == 0 ? c : n == 1 ? c & 0x1F : n == 2 ? c & 0x0F : c & 0x07;
  for (size_t k = 1; k <= n; ++k) cp = (cp << 6) | (b(k) & 0x3F);
  return cp;
}

// Any other name, or none at all, means the left button.
movie::InputEvent::Button buttonNamed(const std::string& name) {
  if (name == "Right") return movie::InputEvent::Right;
  if (name == "Middle") return movie::InputEvent::Middle;
  return movie::InputEvent::Left;
}

}  // namespace

bool parseInputScript(const std::string& text, InputBatches& batches, std::string& error) {
  using movie::InputEvent;
  std::vector<EventObject> objects;
  Reader r(text);
  if (!r.readEvents(objects)) {
    error = r.error;
    return false;
  }
  // There is at least one batch even for an empty list, so `batches.back()` is valid below. Events
  // A, Wait, B, C give {A} and {B, C}.
  batches.assign(1, {});
  for (EventObject& o : objects) {
    // This reference stays valid while the lookups below add absent members, since inserting into
    // a std::map moves no elements. An absent member reads as empty text, no numbers or 0.
    const std::string& type = o["type"].text;
    if (type == "Wait") {
      // Two waits in a row leave an empty batch between them, a frame without input.
      batches.emplace_back();
      continue;
    }
    InputEvent e{InputEvent::MouseMove};
    const std::vector<double>& pos = o["pos"].numbers;
    if (pos.size() >= 2) {
      e.x = pos[0];
      e.y = pos[1];
    }
    if (type == "MouseMove") {
      e.kind = InputEvent::MouseMove;
    } else if (type == "MouseDown" || type == "MouseUp") {
      e.kind = type == "MouseDown" ? InputEvent::MouseDown : InputEvent::MouseUp;
      e.button = buttonNamed(o["btn"].text);
    } else if (type == "MouseWheel") {
      e.kind = InputEvent::MouseWheel;
      // The cast drops any fraction, toward zero.
      e.delta = static_cast<int>(o["lines"].number);
    } else if (type == "KeyDown" || type == "KeyUp") {
      e.kind = type == "KeyDown" ? InputEvent::KeyDown : InputEvent::KeyUp;
      e.keyCode = movie::keyCodeForName(o["key"].text);
      // Derived from the key code, so that must be set first.
      e.charCode = movie::keyCharCode(e.keyCode);
    } else if (type == "TextInput") {
      e.kind = InputEvent::TextInput;
      Field& cp = o["codepoint"];
      // The character may be given as itself or by number: "é" and 233 give the same code point.
      e.codePoint = cp.isText ? firstCodePoint(cp.text) : static_cast<char32_t>(cp.number);
    } else if (type == "TextControl") {
      e.kind = InputEvent::TextControl;
      e.command = movie::textCommandForName(o["code"].text);
    } else if (type == "FocusGained" || type == "FocusLost") {
      e.kind = type == "FocusGained" ? InputEvent::FocusIn : InputEvent::FocusOut;
    } else if (type == "SetClipboardText") {
      e.kind = InputEvent::ClipboardText;
      e.text = common::utf8ToUtf16(o["text"].text);
    } else if (type == "ImePreedit") {
      // The composition and the caret in it: "cursor" is [begin, end] of the IME's own selection.
      e.kind = InputEvent::ImePreedit;
      e.text = common::utf8ToUtf16(o["text"].text);
      const std::vector<double>& cursor = o["cursor"].numbers;
      // The last entry is the selection's end, so [1, 3] puts the caret at 3; -1 stands for no
      // cursor given.
      e.preeditCursor = cursor.empty() ? -1 : static_cast<int>(cursor.back());
    } else {
      // Skips the push below, so an unknown type adds nothing to the batch and is no error.
      continue;
    }
    batches.back().push_back(e);
  }
  return true;
}

bool readInputScript(const std::filesystem::path& file, InputBatches& batches, std::string& error) {
  // Binary mode keeps the bytes as they are, so offsets in parse errors count from the file's
  // start.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parseInputScript(text, batches, error);
}

}  // namespace nlx::run
