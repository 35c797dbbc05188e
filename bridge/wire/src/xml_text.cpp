#include "nlx/wire/xml_text.h"

#include <array>
#include <utility>

namespace nlx::wire {
namespace {

struct Entity {
  char16_t character;
  std::u16string_view text;
};

constexpr std::array<Entity, 5> kEntities{{
    {u'&', u"&amp;"},
    {u'<', u"&lt;"},
    {u'>', u"&gt;"},
    {u'"', u"&quot;"},
    {u'\'', u"&apos;"},
}};

}  // namespace

std::u16string escapeXmlText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    bool escaped = false;
    for (const auto& entity : kEntities) {
      if (c == entity.character) {
        out.append(entity.text);
        escaped = true;
        break;
      }
    }
    if (!escaped) out.push_back(c);
  }
  return out;
}

std::u16string unescapeXmlText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    bool decoded = false;
    if (text[i] == u'&') {
      for (const auto& entity : kEntities) {
        if (text.substr(i, entity.text.size()) == entity.text) {
          out.push_back(entity.character);
          i += entity.text.size();
          decoded = true;
          break;
        }
      }
    }
    if (!decoded) out.push_back(text[i++]);
  }
  return out;
}

}  // namespace nlx::wire
