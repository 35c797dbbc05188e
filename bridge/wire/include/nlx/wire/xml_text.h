// XML character escaping as the Flash control applies it to ExternalInterface texts.
// The runtime itself never parses XML; these exist for the sides that stand in for the
// control (building requests, reading the value handed back) and for tests.
#pragma once

#include <string>
#include <string_view>

namespace nlx::wire {

// `&` `<` `>` `"` `'` as `&amp;` `&lt;` `&gt;` `&quot;` `&apos;`.
std::u16string escapeXmlText(std::u16string_view text);

// The five named entities back to their characters, in one left-to-right pass (so
// `&amp;lt;` gives `&lt;`). Anything else, unknown entities included, is kept as is.
std::u16string unescapeXmlText(std::u16string_view text);

}  // namespace nlx::wire
