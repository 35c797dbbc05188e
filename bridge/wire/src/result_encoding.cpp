#include "nlx/wire/result_encoding.h"

#include "nlx/wire/text_operations.h"

namespace nlx::wire {

std::u16string encodeResult(std::u16string_view result) {
  // `&` is escaped before anything else: the control decodes entities, so a result that
  // holds `&lt;` or a bare `&` would otherwise reach the script changed. The `&quot;`
  // entities written below are the only ones meant to be decoded.
  std::u16string r = replaceAll(result, u"&", u"&amp;");

  if (!r.empty() && r.front() == u'"') r.replace(0, 1, u"&quot;");
  if (!r.empty() && r.back() == u'"') {
    r.pop_back();
    r.append(u"&quot;");
  }
  // Inner quotes of a plain value are carried as `@q@`; a list keeps its quotes.
  bool isList = !r.empty() && (r.front() == u'[' || r.back() == u']');
  if (!isList) r = replaceAll(r, u"\"", u"@q@");

  r = replaceAll(r, u"<", u"&lt;");
  r = replaceAll(r, u">", u"&gt;");
  r = replaceAll(r, u"\"", u"&quot;");
  r = replaceAll(r, u"\\", u"\\\\");

  std::u16string encoded = u"<string>";
  encoded.reserve(r.size() + 17);
  encoded.append(r);
  encoded.append(u"</string>");
  return encoded;
}

}  // namespace nlx::wire
