#include "lexer.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace nlx::asc {

namespace {

constexpr int kMaxIncludeDepth = 32;

bool isIdentifierStart(unsigned char c) { return std::isalpha(c) || c == '_' || c == '$' || c >= 0x80; }
bool isIdentifierPart(unsigned char c) { return isIdentifierStart(c) || std::isdigit(c); }

void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | cp >> 6));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | cp >> 12));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | cp >> 18));
    out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Longest first, so ">>>=" wins over ">>>" and ">>".
const char* const kPunctuators[] = {">>>=", "===", "!==", ">>>", "<<=", ">>=", "==", "!=", "<=", ">=", "&&", "||",
                                    "++",   "--",  "+=",  "-=",  "*=",  "/=",  "%=", "&=", "|=", "^=", "<<", ">>",
                                    "{",    "}",   "(",   ")",   "[",   "]",   ";",  ",",  "<",  ">",  "+",  "-",
                                    "*",    "/",   "%",   "&",   "|",   "^",   "!",  "~",  "?",  ":",  "=",  "."};

class Lexer {
 public:
  Lexer(const std::string& text, const std::string& name, int depth, std::vector<Token>& out)
      : src_(text), file_(std::make_shared<const std::string>(name)), depth_(depth), out_(out) {}

  void run() {
    bool newline = true;    // a newline since the last token
    bool lineStart = true;  // nothing but blanks so far on this line
    while (true) {
      // Blanks and comments.
      while (pos_ < src_.size()) {
        char c = src_[pos_];
        if (c == '\n') {
          advance();
          newline = lineStart = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
          advance();
        } else if (c == '/' && peek(1) == '/') {
          while (pos_ < src_.size() && src_[pos_] != '\n') advance();
        } else if (c == '/' && peek(1) == '*') {
          SourceLocation start = here();
          advance(), advance();
          while (pos_ < src_.size() && !(src_[pos_] == '*' && peek(1) == '/')) {
            if (src_[pos_] == '\n') newline = true;
            advance();
          }
          if (pos_ >= src_.size()) throw CompileError(start, "unterminated comment");
          advance(), advance();
        } else if (pos_ == 0 && c == '\xEF' && peek(1) == '\xBB' && peek(2) == '\xBF') {
          pos_ += 3;  // UTF-8 byte order mark
        } else {
          break;
        }
      }
      Token t;
      t.where = here();
      t.newlineBefore = newline;
      if (pos_ >= src_.size()) {
        if (depth_ == 0) {
          t.kind = TokenKind::End;
          out_.push_back(t);
        }
        return;
      }
      unsigned char c = src_[pos_];
      if (c == '#' && lineStart) {
        directive(t);
        newline = true;
        continue;
      }
      lineStart = false;
      newline = false;
      if (isIdentifierStart(c)) {
        size_t start = pos_;
        while (pos_ < src_.size() && isIdentifierPart(src_[pos_])) advance();
        t.kind = TokenKind::Identifier;
        t.text = src_.substr(start, pos_ - start);
      } else if (std::isdigit(c) || (c == '.' && std::isdigit(static_cast<unsigned char>(peek(1))))) {
        number(t);
      } else if (c == '"' || c == '\'') {
        string(t);
      } else {
        punctuator(t);
      }
      out_.push_back(std::move(t));
    }
  }

 private:
  char peek(size_t ahead) const { return pos_ + ahead < src_.size() ? src_[pos_ + ahead] : '\0'; }
  SourceLocation here() const { return SourceLocation{file_, line_, column_}; }
  void advance() {
    if (src_[pos_] == '\n') {
      ++line_;
      column_ = 1;
    } else if ((static_cast<unsigned char>(src_[pos_]) & 0xC0) != 0x80) {
      ++column_;
    }
    ++pos_;
  }

  void directive(Token& t) {
    advance();  // '#'
    size_t start = pos_;
    while (pos_ < src_.size() && src_[pos_] != '\n') advance();
    std::string line = src_.substr(start, pos_ - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (line.rfind("include", 0) == 0 && (line.size() == 7 || line[7] == ' ' || line[7] == '\t' || line[7] == '"')) {
      include(t.where, line.substr(7));
      return;
    }
    t.kind = TokenKind::Directive;
    t.text = line;
    out_.push_back(std::move(t));
  }

  void include(const SourceLocation& where, std::string rest) {
    size_t open = rest.find('"');
    size_t close = open == std::string::npos ? open : rest.find('"', open + 1);
    if (close == std::string::npos) throw CompileError(where, "#include needs a quoted file name");
    std::string name = rest.substr(open + 1, close - open - 1);
    if (depth_ + 1 >= kMaxIncludeDepth) throw CompileError(where, "#include nested too deeply");
    std::string path = name;
    if (!name.empty() && name[0] != '/') {
      size_t slash = file_->rfind('/');
      if (slash != std::string::npos) path = file_->substr(0, slash + 1) + name;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CompileError(where, "cannot read included file \"" + name + "\"");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Lexer inner(text, path, depth_ + 1, out_);
    inner.run();
  }

  void number(Token& t) {
    size_t start = pos_;
    t.kind = TokenKind::Number;
    if (src_[pos_] == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
      advance(), advance();
      double value = 0;
      size_t digits = 0;
      while (pos_ < src_.size() && std::isxdigit(static_cast<unsigned char>(src_[pos_]))) {
        value = value * 16 + std::stoi(std::string(1, src_[pos_]), nullptr, 16);
        advance();
        ++digits;
      }
      if (digits == 0) throw CompileError(t.where, "hexadecimal number without digits");
      t.number = value;
    } else {
      while (pos_ < src_.size() && std::isdigit(static_cast<unsigned char>(src_[pos_]))) advance();
      if (pos_ < src_.size() && src_[pos_] == '.') {
        advance();
        while (pos_ < src_.size() && std::isdigit(static_cast<unsigned char>(src_[pos_]))) advance();
      }
      if (pos_ < src_.size() && (src_[pos_] == 'e' || src_[pos_] == 'E')) {
        size_t mark = pos_;
        advance();
        if (pos_ < src_.size() && (src_[pos_] == '+' || src_[pos_] == '-')) advance();
        if (pos_ >= src_.size() || !std::isdigit(static_cast<unsigned char>(src_[pos_])))
          throw CompileError(t.where, "malformed exponent in number");
        (void)mark;
        while (pos_ < src_.size() && std::isdigit(static_cast<unsigned char>(src_[pos_]))) advance();
      }
      std::string text = src_.substr(start, pos_ - start);
      bool octal = text.size() > 1 && text[0] == '0' && text.find_first_not_of("01234567") == std::string::npos;
      t.number = octal ? static_cast<double>(std::stoull(text, nullptr, 8)) : std::strtod(text.c_str(), nullptr);
    }
    if (pos_ < src_.size() && isIdentifierStart(src_[pos_]))
      throw CompileError(here(), "identifier directly after a number");
  }

  unsigned hexDigits(int count, const SourceLocation& where) {
    unsigned value = 0;
    for (int i = 0; i < count; ++i) {
      char c = peek(0);
      if (!std::isxdigit(static_cast<unsigned char>(c))) throw CompileError(where, "malformed escape in string");
      value = value * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
      advance();
    }
    return value;
  }

  void string(Token& t) {
    char quote = src_[pos_];
    advance();
    t.kind = TokenKind::String;
    while (true) {
      if (pos_ >= src_.size() || src_[pos_] == '\n') throw CompileError(t.where, "unterminated string");
      char c = src_[pos_];
      if (c == quote) {
        advance();
        if (t.text.find('\0') != std::string::npos)
          throw CompileError(t.where, "a string cannot hold a NUL character in SWF");
        break;
      }
      if (c != '\\') {
        t.text.push_back(c);
        advance();
        continue;
      }
      SourceLocation escape = here();
      advance();
      if (pos_ >= src_.size()) throw CompileError(t.where, "unterminated string");
      char e = src_[pos_];
      advance();
      switch (e) {
        case 'n': t.text.push_back('\n'); break;
        case 't': t.text.push_back('\t'); break;
        case 'r': t.text.push_back('\r'); break;
        case 'b': t.text.push_back('\b'); break;
        case 'f': t.text.push_back('\f'); break;
        case 'v': t.text.push_back('\v'); break;
        case 'x': appendUtf8(t.text, hexDigits(2, escape)); break;
        case 'u': {
          unsigned cp = hexDigits(4, escape);
          // A surrogate pair written as two escapes becomes one character.
          if (cp >= 0xD800 && cp < 0xDC00 && peek(0) == '\\' && peek(1) == 'u') {
            advance(), advance();
            unsigned low = hexDigits(4, escape);
            if (low >= 0xDC00 && low < 0xE000) {
              appendUtf8(t.text, 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00));
              break;
            }
            appendUtf8(t.text, cp);
            appendUtf8(t.text, low);
            break;
          }
          appendUtf8(t.text, cp);
          break;
        }
        case '\n': break;  // line continuation
        case '0':
          if (!std::isdigit(static_cast<unsigned char>(peek(0)))) {
            t.text.push_back('\0');
            break;
          }
          [[fallthrough]];
        default:
          if (e >= '0' && e <= '7') {
            unsigned value = e - '0';
            for (int i = 0; i < 2 && peek(0) >= '0' && peek(0) <= '7'; ++i) {
              value = value * 8 + (peek(0) - '0');
              advance();
            }
            appendUtf8(t.text, value);
          } else {
            t.text.push_back(e);
          }
      }
    }
  }

  void punctuator(Token& t) {
    for (const char* p : kPunctuators) {
      size_t n = std::strlen(p);
      if (src_.compare(pos_, n, p) == 0) {
        for (size_t i = 0; i < n; ++i) advance();
        t.kind = TokenKind::Punctuator;
        t.text = p;
        return;
      }
    }
    throw CompileError(t.where, std::string("unexpected character '") + src_[pos_] + "'");
  }

  const std::string& src_;
  std::shared_ptr<const std::string> file_;
  int depth_;
  std::vector<Token>& out_;
  size_t pos_ = 0;
  int line_ = 1, column_ = 1;
};

}  // namespace

std::vector<Token> tokenizeText(const std::string& text, const std::string& name) {
  std::vector<Token> tokens;
  Lexer(text, name, 0, tokens).run();
  return tokens;
}

std::vector<Token> tokenizeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CompileError(SourceLocation{std::make_shared<const std::string>(path), 1, 1}, "cannot read file");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return tokenizeText(text, path);
}

}  // namespace nlx::asc
