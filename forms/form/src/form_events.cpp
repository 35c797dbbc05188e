// The events a form raises to its movie. Each goes out twice: the callback function of
// the older interface, then the event record for the script library's dispatcher.

#include <string>
#include <vector>

#include "nlx/forms/form.h"
#include "nlx/wire/event_record.h"
#include "nlx/wire/text_operations.h"

namespace nlx::forms {
namespace {

constexpr char16_t kDispatcher[] = u"nlx.__dispatchEvent";
constexpr char16_t kRecordDelimiter[] = u"{}";

std::u16string number(long value) { return reinterpret_cast<const char16_t*>(std::to_wstring(value).c_str()); }

std::u16string applicationRecord(const std::u16string& type, std::vector<wire::EventParameter> parameters) {
  return wire::eventRecordText({type, u"Application", u"", std::move(parameters)});
}

std::u16string statusRecord(const std::u16string& type, bool status) {
  return applicationRecord(type, {{u"status", status ? u"true" : u"false"}});
}

}  // namespace

void Form::raiseFocusChange(bool gained) {
  raiseScriptEvent(u"onFormChangeFocus", name + (gained ? u",true" : u",false"), u",");
  raiseScriptEvent(kDispatcher, statusRecord(u"FormChangeFocus", gained), kRecordDelimiter);
}

void Form::raiseAppExit() {
  raiseScriptEvent(u"onAppExit", u"true", u"@{}@");
  raiseScriptEvent(kDispatcher, statusRecord(u"AppExit", true), kRecordDelimiter);
}

void Form::raiseFormClose() {
  raiseScriptEvent(u"onFormClose", u"true", u"@{}@");
  raiseScriptEvent(kDispatcher, statusRecord(u"FormClose", true), kRecordDelimiter);
}

void Form::raiseSizeEvent(const char16_t* type) {
  int clientWidth = 0, clientHeight = 0;
  clientSize(&clientWidth, &clientHeight);
  const Bounds outer = outerBounds();
  const std::u16string cw = number(clientWidth), ch = number(clientHeight), w = number(outer.width),
                       h = number(outer.height);
  const std::u16string eventType(type);
  raiseScriptEvent(u"on" + eventType, name + u"," + cw + u"," + ch + u"," + w + u"," + h, u",");
  raiseScriptEvent(
      kDispatcher,
      applicationRecord(
          eventType, {{u"formname", name}, {u"clientWidth", cw}, {u"clientHeight", ch}, {u"width", w}, {u"height", h}}),
      kRecordDelimiter);
}

void Form::raiseMaximize() { raiseSizeEvent(u"FormMaximize"); }

void Form::raiseMinimize() {
  raiseSizeEvent(u"FormMinimize");
  if (!isMainForm()) return;
  raiseScriptEvent(u"onAppMinimize", u"true", u"@");
  raiseScriptEvent(kDispatcher, statusRecord(u"AppMinimize", true), kRecordDelimiter);
}

void Form::raiseRestore() {
  raiseSizeEvent(u"FormRestore");
  if (!isMainForm()) return;
  raiseScriptEvent(u"onAppRestore", u"true", u"");
  raiseScriptEvent(kDispatcher, statusRecord(u"AppRestore", true), kRecordDelimiter);
}

void Form::raiseResize() { raiseSizeEvent(u"FormResize"); }

void Form::raiseReposition() {
  const Bounds outer = outerBounds();
  const std::u16string x = number(outer.left), y = number(outer.top);
  raiseScriptEvent(u"onFormReposition", name + u"," + x + u"," + y, u",");
  raiseScriptEvent(kDispatcher, applicationRecord(u"FormReposition", {{u"formname", name}, {u"x", x}, {u"y", y}}),
                   kRecordDelimiter);
}

void Form::raiseAppFocusChange(bool active) {
  raiseScriptEvent(u"onAppChangeFocus", active ? u"true" : u"false", u"");
  raiseScriptEvent(kDispatcher, statusRecord(u"AppChangeFocus", active), kRecordDelimiter);
}

void Form::raiseEdgeHit(Edge edge) {
  static const char16_t* const kNames[] = {u"LeftHit", u"TopHit", u"RightHit", u"BottomHit"};
  const std::u16string type = kNames[static_cast<int>(edge)];
  raiseScriptEvent(u"on" + type, u"0|1", u"|");
  raiseScriptEvent(kDispatcher, statusRecord(type, true), kRecordDelimiter);
}

void Form::raiseDragDrop(HDROP drop) {
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  std::vector<std::u16string> paths;
  for (UINT index = 0; index < count; ++index) {
    wchar_t buffer[1024] = {};
    DragQueryFileW(drop, index, buffer, 1024);
    paths.emplace_back(reinterpret_cast<const char16_t*>(buffer));
  }
  const std::u16string joined = wire::joinText(paths, u"|");
  const std::u16string list = wire::formatArray(wire::replaceAll(joined, u"\\", u"\\\\"), u"|");
  raiseScriptEvent(u"onDragDrop", joined, u"@:@{}@");
  raiseScriptEvent(kDispatcher, applicationRecord(u"DragDrop", {{u"files", list}}), kRecordDelimiter);
}

}  // namespace nlx::forms
