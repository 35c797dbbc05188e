// The request text of one ExternalInterface call, as the Flash control writes it:
// <invoke name="NAME" returntype="xml"><arguments><string>FORMID</string>
// <string>BLOCK</string></arguments></invoke>
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nlx::wire {

// The pieces are views into the request text: they live as long as the request does.
struct CommandRequest {
  std::u16string_view name;        // full command name, e.g. nlx.Application.getEnvVar
  std::u16string_view formIdText;  // the calling form's id as the library wrote it
  std::u16string_view block;       // the argument block, still as the control escaped it
};

// Takes a request apart by search, not by parsing: the name lies between the first two
// `"`, the form id in the first <string> element, the block in the next one. A missing
// piece is empty; nothing is read outside the text and nothing is copied.
CommandRequest splitCommandRequest(std::u16string_view request);

// Writes a request the way the control does, every argument as an XML-escaped
// <string> element. For the control's side and for tests.
std::u16string buildCommandRequest(std::u16string_view name, const std::vector<std::u16string>& arguments);

}  // namespace nlx::wire
