#include "nlx/wire/command_request.h"

#include "nlx/wire/xml_text.h"

namespace nlx::wire {
namespace {

constexpr std::u16string_view kStringOpen = u"<string>";
constexpr std::u16string_view kStringClose = u"</string>";
constexpr size_t npos = std::u16string_view::npos;

// The content of the first <string> element at or after `from`; `end` receives the
// position just after its closing tag, or npos when there is no complete element.
std::u16string_view stringElementFrom(std::u16string_view text, size_t from, size_t& end) {
  end = npos;
  size_t open = text.find(kStringOpen, from);
  if (open == npos) return {};
  size_t contentStart = open + kStringOpen.size();
  size_t close = text.find(kStringClose, contentStart);
  if (close == npos) return {};
  end = close + kStringClose.size();
  return text.substr(contentStart, close - contentStart);
}

}  // namespace

CommandRequest splitCommandRequest(std::u16string_view request) {
  CommandRequest parts;

  size_t firstQuote = request.find(u'"');
  if (firstQuote != npos) {
    size_t secondQuote = request.find(u'"', firstQuote + 1);
    if (secondQuote != npos) parts.name = request.substr(firstQuote + 1, secondQuote - firstQuote - 1);
  }

  size_t afterFormId = npos;
  parts.formIdText = stringElementFrom(request, 0, afterFormId);
  if (afterFormId != npos) {
    size_t afterBlock = npos;
    parts.block = stringElementFrom(request, afterFormId, afterBlock);
  }
  return parts;
}

std::u16string buildCommandRequest(std::u16string_view name, const std::vector<std::u16string>& arguments) {
  std::u16string request = u"<invoke name=\"";
  request.append(escapeXmlText(name));
  request.append(u"\" returntype=\"xml\"><arguments>");
  for (const auto& argument : arguments) {
    request.append(kStringOpen);
    request.append(escapeXmlText(argument));
    request.append(kStringClose);
  }
  request.append(u"</arguments></invoke>");
  return request;
}

}  // namespace nlx::wire
