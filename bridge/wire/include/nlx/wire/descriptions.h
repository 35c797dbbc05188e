// The two descriptions the library asks for at start-up: the API description (object
// definitions with their property rows) and the form list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nlx::wire {

// One property of a described object. TYPE is string, integer, number, boolean or
// array; ACCESS is get, set, getset or ppsv (a constant), with a leading `@` for a
// constructor parameter. A row without a value is written with three fields.
struct PropertyRow {
  std::u16string name;
  std::u16string type;
  std::u16string access;
  std::optional<std::u16string> value;
};

// PATH `<{!!f!!}>` then each row ended by `<{!f!}>`, then `<{!f!!}>`. A path component
// starting with `@` declares a class.
void appendObjectDefinition(std::u16string& description, std::u16string_view path,
                            const std::vector<PropertyRow>& rows);

// The short form of an object without properties: PATH `<{!f!!}>`.
void appendBareObjectDefinition(std::u16string& description, std::u16string_view path);

struct FormListEntry {
  std::u16string name;
  bool transparent = false;
  bool isAskingForm = false;  // the form whose movie asked for the list
};

// One record per form: name, `<{!f!}>transparent` or `<{!f!}>standard`, then
// `<{!f!}>thisForm` for the asking form, each record ended by `<{!f!!}>`.
std::u16string formatFormList(const std::vector<FormListEntry>& forms);

}  // namespace nlx::wire
