#include "nlx/wire/value_notation.h"

#include "nlx/wire/text_operations.h"

#include <cstdlib>
#include <utility>

namespace nlx::wire {
namespace {

// Nesting deeper than this reads as Undefined rather than exhausting the stack.
constexpr int kMaxDepth = 256;

class ValueReader {
 public:
  explicit ValueReader(std::u16string_view text) : text_(text) {}

  bool readValue(ScriptValue& value, int depth) {
    if (depth > kMaxDepth) return false;
    skipSpaceAndComments();
    if (atEnd()) return false;
    char16_t c = text_[pos_];
    switch (c) {
      case u'"': value.kind = ScriptValue::Kind::String; return readString(value.text);
      case u'[': return readArray(value, depth);
      case u'{': return readObject(value, depth);
      case u'#': return readDate(value);
      case u'<': return readXml(value);
      default: break;
    }
    if (c == u'-' || isDigit(c)) return readNumber(value);
    if (readWord(u"true")) {
      value.kind = ScriptValue::Kind::Boolean;
      value.boolean = true;
      return true;
    }
    if (readWord(u"false")) {
      value.kind = ScriptValue::Kind::Boolean;
      value.boolean = false;
      return true;
    }
    if (readWord(u"null")) {
      value.kind = ScriptValue::Kind::Null;
      return true;
    }
    return false;
  }

 private:
  static bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
  bool atEnd() const { return pos_ >= text_.size(); }
  bool startsWith(std::u16string_view token) const { return text_.substr(pos_, token.size()) == token; }

  void skipSpaceAndComments() {
    while (!atEnd()) {
      char16_t c = text_[pos_];
      if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
        ++pos_;
      } else if (startsWith(u"//")) {
        while (!atEnd() && text_[pos_] != u'\n' && text_[pos_] != u'\r') ++pos_;
      } else if (startsWith(u"/*")) {
        size_t end = text_.find(u"*/", pos_ + 2);
        pos_ = end == std::u16string_view::npos ? text_.size() : end + 2;
      } else {
        return;
      }
    }
  }

  bool readWord(std::u16string_view word) {
    if (!startsWith(word)) return false;
    pos_ += word.size();
    return true;
  }

  static int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  }

  bool readString(std::u16string& out) {
    ++pos_;  // opening quote
    std::u16string raw;
    while (!atEnd()) {
      char16_t c = text_[pos_++];
      if (c == u'"') {
        out = replaceAll(raw, u"@q@", u"\"");
        return true;
      }
      if (c != u'\\') {
        raw.push_back(c);
        continue;
      }
      if (atEnd()) return false;
      char16_t e = text_[pos_++];
      switch (e) {
        case u'b': raw.push_back(u'\b'); break;
        case u'f': raw.push_back(u'\f'); break;
        case u'n': raw.push_back(u'\n'); break;
        case u'r': raw.push_back(u'\r'); break;
        case u't': raw.push_back(u'\t'); break;
        case u'u': {
          if (text_.size() - pos_ < 4) return false;
          int code = 0;
          for (int i = 0; i < 4; ++i) {
            int digit = hexDigit(text_[pos_ + i]);
            if (digit < 0) return false;
            code = code * 16 + digit;
          }
          pos_ += 4;
          raw.push_back(static_cast<char16_t>(code));
          break;
        }
        default: raw.push_back(e); break;
      }
    }
    return false;  // no closing quote
  }

  bool readNumber(ScriptValue& value) {
    size_t start = pos_;
    if (text_[pos_] == u'-') ++pos_;
    size_t digitsStart = pos_;
    while (!atEnd() && isDigit(text_[pos_])) ++pos_;
    if (pos_ == digitsStart) return false;
    if (!atEnd() && text_[pos_] == u'.') {
      ++pos_;
      while (!atEnd() && isDigit(text_[pos_])) ++pos_;
    }
    // The characters are ASCII digits, so a narrow copy converts exactly.
    std::string narrow;
    for (size_t i = start; i < pos_; ++i) narrow.push_back(static_cast<char>(text_[i]));
    value.kind = ScriptValue::Kind::Number;
    // strtod, not stod: a very long digit run gives infinity instead of throwing.
    value.number = std::strtod(narrow.c_str(), nullptr);
    return true;
  }

  bool readArray(ScriptValue& value, int depth) {
    ++pos_;
    value.kind = ScriptValue::Kind::Array;
    skipSpaceAndComments();
    if (!atEnd() && text_[pos_] == u']') {
      ++pos_;
      return true;
    }
    for (;;) {
      ScriptValue item;
      if (!readValue(item, depth + 1)) return false;
      value.items.push_back(std::move(item));
      skipSpaceAndComments();
      if (atEnd()) return false;
      char16_t c = text_[pos_++];
      if (c == u']') return true;
      if (c != u',') return false;
    }
  }

  bool readObject(ScriptValue& value, int depth) {
    ++pos_;
    value.kind = ScriptValue::Kind::Object;
    skipSpaceAndComments();
    if (!atEnd() && text_[pos_] == u'}') {
      ++pos_;
      return true;
    }
    for (;;) {
      skipSpaceAndComments();
      if (atEnd() || text_[pos_] != u'"') return false;
      std::u16string key;
      if (!readString(key)) return false;
      skipSpaceAndComments();
      if (atEnd() || text_[pos_++] != u':') return false;
      ScriptValue member;
      if (!readValue(member, depth + 1)) return false;
      value.members.push_back({std::move(key), std::move(member)});
      skipSpaceAndComments();
      if (atEnd()) return false;
      char16_t c = text_[pos_++];
      if (c == u'}') return true;
      if (c != u',') return false;
    }
  }

  bool readDate(ScriptValue& value) {
    ++pos_;
    ScriptValue milliseconds;
    if (atEnd() || !readNumber(milliseconds)) return false;
    if (atEnd() || text_[pos_++] != u'#') return false;
    value.kind = ScriptValue::Kind::Date;
    value.number = milliseconds.number;
    return true;
  }

  bool readXml(ScriptValue& value) {
    if (!readWord(u"<*>")) return false;
    size_t end = text_.find(u"</*>", pos_);
    if (end == std::u16string_view::npos) return false;
    value.kind = ScriptValue::Kind::Xml;
    value.text = text_.substr(pos_, end - pos_);
    pos_ = end + 4;
    return true;
  }

  std::u16string_view text_;
  size_t pos_ = 0;
};

}  // namespace

ScriptValue readScriptValue(std::u16string_view text) {
  ScriptValue value;
  if (!ValueReader(text).readValue(value, 0)) return ScriptValue{};
  return value;
}

}  // namespace nlx::wire
