// An event for the script library's own event system: type, object path below `nlx`,
// instance id and a list of named parameters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nlx::wire {

struct EventParameter {
  std::u16string name;
  std::u16string value;  // a value beginning with `[` is read by the library as an array
};

struct EventRecord {
  std::u16string type;        // e.g. FormResize
  std::u16string objectPath;  // e.g. Application or Application.Timer
  std::u16string instanceId;  // usually empty
  std::vector<EventParameter> parameters;
};

// name `<{f}>` value, pairs separated by `<{!f!}>`.
std::u16string formatEventParameters(const std::vector<EventParameter>& parameters);

// The four fields joined with `{}`, as raisers hand them to the event delivery:
// `FormResize{}Application{}{}formname<{f}>Main<{!f!}>width<{f}>640`.
std::u16string eventRecordText(const EventRecord& record);

}  // namespace nlx::wire
