#include "nlx/wire/movie_calls.h"

#include "nlx/wire/text_operations.h"
#include "nlx/wire/tokens.h"

namespace nlx::wire {

std::u16string joinCallArguments(const std::vector<std::u16string>& arguments) {
  return joinText(arguments, kCallSeparator);
}

std::u16string callArgumentsFromDelimited(std::u16string_view argumentText, std::u16string_view delimiter) {
  return joinText(splitText(argumentText, delimiter), kCallSeparator);
}

std::u16string variableCallText(std::u16string_view functionPath, std::u16string_view joinedArguments) {
  std::u16string text(functionPath);
  text.append(kCallSeparator);
  text.append(joinedArguments);
  return text;
}

std::u16string directCallRequest(std::u16string_view functionPath, const std::vector<std::u16string>& arguments) {
  std::u16string request = u"<invoke name=\"";
  request.append(functionPath);
  request.append(u"\" returntype=\"xml\"><arguments>");
  for (const auto& argument : arguments) {
    request.append(u"<string>");
    request.append(argument);
    request.append(u"</string>");
  }
  request.append(u"</arguments></invoke>");
  return request;
}

std::u16string eventCallbackRequest(std::u16string_view functionPath, std::u16string_view joinedArguments) {
  std::u16string request = u"<invoke name=\"";
  request.append(kEventCallbackName);
  request.append(u"\"><arguments><string>");
  request.append(variableCallText(functionPath, joinedArguments));
  request.append(u"</string></arguments></invoke>");
  return request;
}

}  // namespace nlx::wire
