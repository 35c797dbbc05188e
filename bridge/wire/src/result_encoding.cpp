#include "nlx/wire/result_encoding.h"

namespace nlx::wire {

// The result goes through these steps, in order:
//   0. every `&` becomes `&amp;` (see below);
//   1. a leading `"` becomes `&quot;`;
//   2. then a trailing `"` becomes `&quot;`;
//   3. unless the text begins with `[` or ends with `]`, every other `"` becomes `@q@`;
//   4. `<` `>` `"` become `&lt;` `&gt;` `&quot;`, then every `\` becomes `\\`;
//   5. the text is wrapped in <string></string>.
// No step inserts a character that a later step looks at, and the first and last
// characters decide steps 1 to 3 on the original text, so one pass over the result
// gives the same text without the intermediate copies.
//
// Step 0: the control decodes entities, so without it a result holding `&lt;` or a bare
// `&` would reach the script changed. The `&quot;` of steps 1 and 2 are the entities
// meant to be decoded.
std::u16string encodeResult(std::u16string_view result) {
  std::u16string encoded;
  appendEncodedResult(encoded, result);
  return encoded;
}

void appendEncodedResult(std::u16string& encoded, std::u16string_view result) {
  const size_t n = result.size();
  const bool leadingQuote = n >= 1 && result.front() == u'"';
  const bool trailingQuote = n >= 2 && result.back() == u'"';
  const bool isList = n >= 1 && (result.front() == u'[' || result.back() == u']');

  // Room for the tags, the two outer `&quot;` and a few more escapes, so the common
  // answer is written without growing the string.
  encoded.reserve(encoded.size() + n + n / 8 + 32);
  encoded.append(u"<string>");
  size_t run = 0;  // start of the characters not yet copied: most need no escape
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = result[i];
    std::u16string_view escape;
    switch (c) {
      case u'&': escape = u"&amp;"; break;
      case u'<': escape = u"&lt;"; break;
      case u'>': escape = u"&gt;"; break;
      case u'\\': escape = u"\\\\"; break;
      case u'"': {
        bool outer = (i == 0 && leadingQuote) || (i == n - 1 && trailingQuote);
        escape = outer || isList ? u"&quot;" : u"@q@";
        break;
      }
      default: continue;
    }
    encoded.append(result.substr(run, i - run));
    encoded.append(escape);
    run = i + 1;
  }
  encoded.append(result.substr(run));
  encoded.append(u"</string>");
}

}  // namespace nlx::wire
