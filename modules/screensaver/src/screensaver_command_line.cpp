#include "nlx/screensaver/screensaver_command_line.h"

namespace nlx::screensaver {
namespace {

bool isSpace(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view trimmed(std::u16string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// A decimal window number filling `text` (a handle is a number the caller printed); false
// for anything else, zero included.
bool windowNumber(std::u16string_view text, uintptr_t* window) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + static_cast<uint64_t>(c - u'0');
    if (value > UINTPTR_MAX) return false;
  }
  if (value == 0) return false;
  *window = static_cast<uintptr_t>(value);
  return true;
}

}  // namespace

std::u16string_view argumentsOfCommandLine(std::u16string_view commandLine) {
  commandLine = trimmed(commandLine);
  if (commandLine.empty()) return commandLine;
  size_t end = 0;
  if (commandLine.front() == u'"') {
    end = commandLine.find(u'"', 1);
    end = end == std::u16string_view::npos ? commandLine.size() : end + 1;
  } else {
    while (end < commandLine.size() && !isSpace(commandLine[end])) ++end;
  }
  return trimmed(commandLine.substr(end));
}

ScreensaverCommand parseScreensaverArguments(std::u16string_view arguments) {
  arguments = trimmed(arguments);
  if (arguments.empty()) return {};
  if (arguments.front() != u'/' && arguments.front() != u'-') return {ScreensaverRequest::Invalid, 0};
  if (arguments.size() < 2) return {ScreensaverRequest::Invalid, 0};
  const char16_t letter = arguments[1] | 0x20;  // lower case for letters
  std::u16string_view rest = arguments.substr(2);
  if (!rest.empty() && rest.front() == u':') rest.remove_prefix(1);
  else if (!rest.empty() && !isSpace(rest.front())) return {ScreensaverRequest::Invalid, 0};
  rest = trimmed(rest);

  ScreensaverCommand command;
  switch (letter) {
    case u's': command.request = ScreensaverRequest::FullScreen; return command;
    case u'p':
      if (!windowNumber(rest, &command.window)) return {ScreensaverRequest::Invalid, 0};
      command.request = ScreensaverRequest::Preview;
      return command;
    case u'c':
      command.request = ScreensaverRequest::Configure;
      if (!rest.empty() && !windowNumber(rest, &command.window)) command.window = 0;
      return command;
    default: return {ScreensaverRequest::Invalid, 0};
  }
}

}  // namespace nlx::screensaver
