#include "nlx/wire/event_record.h"

#include "nlx/wire/tokens.h"

namespace nlx::wire {

std::u16string formatEventParameters(const std::vector<EventParameter>& parameters) {
  std::u16string text;
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (i > 0) text.append(kEntrySeparator);
    text.append(parameters[i].name);
    text.append(kFieldSeparator);
    text.append(parameters[i].value);
  }
  return text;
}

std::u16string eventRecordText(const EventRecord& record) {
  std::u16string text = record.type;
  text.append(kEventFieldSeparator);
  text.append(record.objectPath);
  text.append(kEventFieldSeparator);
  text.append(record.instanceId);
  text.append(kEventFieldSeparator);
  text.append(formatEventParameters(record.parameters));
  return text;
}

}  // namespace nlx::wire
