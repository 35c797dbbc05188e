// The text an HTML text field shows for its HTML source: tags taken out, paragraphs and
// line breaks turned into carriage returns, entities decoded and, with condenseWhite,
// runs of white space made one space.
#include "text_html.h"

#include <cstdint>

namespace nlx::movie {

namespace {

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// The tag's name in lower case, without a leading '/'.
std::u16string tagName(const std::u16string& tag, bool& closing) {
  size_t i = 0;
  closing = false;
  while (i < tag.size() && isSpace(tag[i])) ++i;
  if (i < tag.size() && tag[i] == u'/') {
    closing = true;
    ++i;
  }
  std::u16string name;
  while (i < tag.size() && !isSpace(tag[i]) && tag[i] != u'/' && tag[i] != u'>') name.push_back(lower(tag[i++]));
  return name;
}

// "&name;" at s[i]: the character it stands for, and its length; 0 when it is none.
size_t decodeEntity(const std::u16string& s, size_t i, char16_t& out) {
  size_t semi = s.find(u';', i);
  if (semi == std::u16string::npos || semi - i > 10) return 0;
  std::u16string name = s.substr(i + 1, semi - i - 1);
  struct E {
    const char16_t* name;
    char16_t c;
  };
  for (E e :
       {E{u"amp", u'&'}, E{u"lt", u'<'}, E{u"gt", u'>'}, E{u"quot", u'"'}, E{u"apos", u'\''}, E{u"nbsp", u'\u00A0'}}) {
    if (name == e.name) {
      out = e.c;
      return semi - i + 1;
    }
  }
  if (name.size() >= 2 && name[0] == u'#') {
    uint32_t v = 0;
    bool hex = name[1] == u'x' || name[1] == u'X';
    size_t k = hex ? 2 : 1;
    if (k >= name.size()) return 0;
    for (; k < name.size(); ++k) {
      char16_t c = name[k];
      int d = c >= u'0' && c <= u'9'                        ? c - u'0'
              : hex && lower(c) >= u'a' && lower(c) <= u'f' ? lower(c) - u'a' + 10
                                                            : -1;
      if (d < 0) return 0;
      v = v * (hex ? 16 : 10) + static_cast<uint32_t>(d);
      if (v > 0xFFFF) return 0;
    }
    out = static_cast<char16_t>(v);
    return semi - i + 1;
  }
  return 0;
}

}  // namespace

std::u16string htmlToText(const std::u16string& html, bool condenseWhite, bool multiline) {
  std::u16string out;
  auto breakLine = [&] { out.push_back(u'\r'); };
  // With condenseWhite a run of text between tags that is only white space shows nothing.
  size_t runStart = 0;
  bool runHasText = false;
  auto endRun = [&] {
    if (condenseWhite && !runHasText) out.resize(runStart);
  };
  for (size_t i = 0; i < html.size(); ++i) {
    char16_t c = html[i];
    if (c == u'<') {
      endRun();
      size_t end = html.find(u'>', i);
      if (end == std::u16string::npos) break;  // an unfinished tag ends the text
      bool closing;
      std::u16string name = tagName(html.substr(i + 1, end - i - 1), closing);
      i = end;
      if (name == u"br" || name == u"sbr") {
        breakLine();
      } else if (name == u"p" || name == u"li") {
        // A paragraph's end breaks the line; so does a new one after unfinished text.
        if (closing || (!out.empty() && out.back() != u'\r')) breakLine();
      }
      runStart = out.size();
      runHasText = false;
      continue;
    }
    if (c == u'&') {
      char16_t e;
      if (size_t n = decodeEntity(html, i, e)) {
        out.push_back(e);
        i += n - 1;
        runHasText = true;
        continue;
      }
    }
    if (condenseWhite && isSpace(c)) {
      if (out.empty() || out.back() != u' ') out.push_back(u' ');
      continue;
    }
    out.push_back(c == u'\n' ? u'\r' : c);
    runHasText = true;
  }
  endRun();
  // A single-line field leaves out the break that ends the last paragraph.
  if (!multiline && !out.empty() && out.back() == u'\r') out.pop_back();
  return out;
}

}  // namespace nlx::movie
