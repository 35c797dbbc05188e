#include "nlx/api/api_constants.h"

#include <string>

#include "nlx/wire/text_operations.h"

namespace nlx::api {

namespace {

std::u16string decimal(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

const std::vector<SpecialFolderRow>& specialFolderRows() {
  // In the order of the rows of `System.Paths`; `temp` is the temporary-files path.
  static const std::vector<SpecialFolderRow> rows = {
      {u"programs", 2},
      {u"programFiles", 38},
      {u"windows", 36},
      {u"system", 37},
      {u"desktop", 0},
      {u"personal", 5},
      {u"favorites", 6},
      {u"startup", 7},
      {u"recent", 8},
      {u"fonts", 20},
      {u"history", 34},
      {u"cookies", 33},
      {u"network", 19},
      {u"startMenu", 11},
      {u"appData", 26},
      {u"commonAdminTools", 47},
      {u"commonAppData", 35},
      {u"commonPrograms", 23},
      {u"commonStartMenu", 22},
      {u"commonStartup", 24},
      {u"allUsersAppData", 35},
      {u"allUsersPrograms", 23},
      {u"allUsersStartMenu", 22},
      {u"allUsersStartup", 24},
  };
  return rows;
}

std::u16string programFolderOf(std::u16string_view fullName) {
  const size_t slash = fullName.rfind(u'\\');
  std::u16string folder(slash == std::u16string_view::npos ? fullName : fullName.substr(0, slash + 1));
  if (slash == std::u16string_view::npos) folder.push_back(u'\\');
  // A network path opens with two backslashes that are one token, not a doubled one:
  // collapsing them would name a folder on the current drive instead of the share.
  const bool networkPath = folder.size() > 2 && folder[0] == u'\\' && folder[1] == u'\\' && folder[2] != u'\\';
  if (networkPath) return u"\\" + wire::replaceAll(std::u16string_view(folder).substr(1), u"\\\\", u"\\");
  return wire::replaceAll(folder, u"\\\\", u"\\");
}

std::u16string programFileNameOf(std::u16string_view fullName) {
  const size_t slash = fullName.rfind(u'\\');
  return std::u16string(slash == std::u16string_view::npos ? fullName : fullName.substr(slash + 1));
}

ApiConstants computeApiConstants(const SystemFacts& facts) {
  ApiConstants constants;
  const std::u16string folder = programFolderOf(facts.executableFileName(kPathBufferChars));
  const std::u16string fileName = programFileNameOf(facts.executableFileName(kFileNameBufferChars));
  constants[u"Application.path"] = folder;
  constants[u"Application.pathUnicode"] = folder;
  constants[u"Application.filename"] = fileName;
  constants[u"Application.filenameUnicode"] = fileName;
  constants[u"System.screenWidth"] = decimal(facts.screenWidth());
  constants[u"System.screenHeight"] = decimal(facts.screenHeight());
  constants[u"System.Paths.temp"] = facts.temporaryPath();
  for (const SpecialFolderRow& row : specialFolderRows()) {
    // An unresolved folder gives the empty path, hence a lone backslash.
    constants[u"System.Paths." + std::u16string(row.name)] = facts.specialFolder(row.csidl) + u"\\";
  }
  return constants;
}

}  // namespace nlx::api
