#include "nlx/wire/descriptions.h"

#include "nlx/wire/tokens.h"

namespace nlx::wire {

void appendObjectDefinition(std::u16string& description, std::u16string_view path,
                            const std::vector<PropertyRow>& rows) {
  description.append(path);
  description.append(kPathSeparator);
  for (const auto& row : rows) {
    description.append(row.name);
    description.append(kFieldSeparator);
    description.append(row.type);
    description.append(kFieldSeparator);
    description.append(row.access);
    if (row.value) {
      description.append(kFieldSeparator);
      description.append(*row.value);
    }
    description.append(kEntrySeparator);
  }
  description.append(kDefinitionEnd);
}

void appendBareObjectDefinition(std::u16string& description, std::u16string_view path) {
  description.append(path);
  description.append(kDefinitionEnd);
}

std::u16string formatFormList(const std::vector<FormListEntry>& forms) {
  std::u16string list;
  for (const auto& form : forms) {
    list.append(form.name);
    list.append(kEntrySeparator);
    list.append(form.transparent ? u"transparent" : u"standard");
    if (form.isAskingForm) {
      list.append(kEntrySeparator);
      list.append(u"thisForm");
    }
    list.append(kDefinitionEnd);
  }
  return list;
}

}  // namespace nlx::wire
