#include "nlx/api/api_description.h"

#include <string_view>

#include "nlx/wire/descriptions.h"

namespace nlx::api {

namespace {

// How a property row's fourth field is filled.
enum class ValueSource : unsigned char {
  None,      // the row has three fields
  Fixed,     // the text of the row
  Computed,  // the constant named by the object path and the property name
};

struct PropertySpec {
  std::u16string_view name;
  std::u16string_view type;
  std::u16string_view access;
  ValueSource source;
  std::u16string_view value;
};

// WithRows: PATH, the path separator, the rows, the end mark (also when there are no
// rows). Bare: PATH and the end mark only.
enum class Form : unsigned char { WithRows, Bare };

struct ObjectSpec {
  std::u16string_view path;
  Form form;
  std::vector<PropertySpec> properties;
};

PropertySpec row(std::u16string_view name, std::u16string_view type, std::u16string_view access,
                 std::u16string_view value) {
  return {name, type, access, ValueSource::Fixed, value};
}
PropertySpec noValue(std::u16string_view name, std::u16string_view type, std::u16string_view access) {
  return {name, type, access, ValueSource::None, {}};
}
// Every computed constant is a string the script cannot change.
PropertySpec computed(std::u16string_view name) { return {name, u"string", u"ppsv", ValueSource::Computed, {}}; }

// The fixed objects, in the order the library receives them. Objects that no built-in
// module serves are here too: runtime modules serve them, and a script that uses one
// without its module gets the bridge's error message. A leading `@` declares a class; on
// an access it marks a constructor parameter.
const std::vector<ObjectSpec>& fixedObjects() {
  static const std::vector<ObjectSpec> objects = {
      /* 1 */ {u"Extensions", Form::WithRows, {}},
      /* 2 */ {u"GlobalVariables", Form::WithRows, {row(u"", u"string", u"ppsv", u"")}},
      /* 3 */
      {u"@Browser",
       Form::WithRows,
       {row(u"id", u"integer", u"set", u"-1"), row(u"width", u"integer", u"getset", u"300"),
        row(u"height", u"integer", u"getset", u"200"), row(u"x", u"integer", u"getset", u"0"),
        row(u"y", u"integer", u"getset", u"0"), row(u"url", u"string", u"getset", u"0"),
        row(u"visible", u"boolean", u"getset", u"true"), row(u"source", u"string", u"getset", u"0"),
        row(u"title", u"string", u"get", u"0"), row(u"isBusy", u"boolean", u"get", u"false"),
        row(u"favorites", u"array", u"get", u"[]"), row(u"userAgent", u"string", u"set", u"0")}},
      /* 4 */
      {u"@ActiveX",
       Form::WithRows,
       {row(u"id", u"integer", u"set", u"-1"), row(u"width", u"integer", u"getset", u"300"),
        row(u"height", u"integer", u"getset", u"200"), row(u"x", u"integer", u"getset", u"0"),
        row(u"y", u"integer", u"getset", u"0"), row(u"visible", u"boolean", u"getset", u"true")}},
      /* 5 */
      {u"@MediaPlayer6",
       Form::WithRows,
       {row(u"id", u"integer", u"set", u"-1"), row(u"width", u"integer", u"getset", u"300"),
        row(u"height", u"integer", u"getset", u"200"), row(u"x", u"integer", u"getset", u"0"),
        row(u"y", u"integer", u"getset", u"0"), row(u"visible", u"boolean", u"getset", u"true"),
        row(u"duration", u"string", u"getset", u"0"), row(u"position", u"string", u"getset", u"0"),
        row(u"balance", u"string", u"getset", u"0"), row(u"volume", u"string", u"getset", u"0"),
        row(u"isInstalled", u"boolean", u"getset", u"true"), row(u"canSeek", u"boolean", u"getset", u"false"),
        row(u"canScan", u"boolean", u"getset", u"false")}},
      /* 6 */
      {u"@MediaPlayer",
       Form::WithRows,
       {row(u"id", u"integer", u"set", u"-1"), row(u"width", u"integer", u"getset", u"300"),
        row(u"height", u"integer", u"getset", u"200"), row(u"x", u"integer", u"getset", u"0"),
        row(u"y", u"integer", u"getset", u"0"), row(u"visible", u"boolean", u"getset", u"0"),
        row(u"duration", u"string", u"getset", u"0"), row(u"position", u"string", u"getset", u"0"),
        row(u"currentMarker", u"string", u"getset", u"0"), row(u"volume", u"string", u"getset", u"0"),
        row(u"balance", u"string", u"getset", u"0"), row(u"markerCount", u"string", u"getset", u"0"),
        row(u"source", u"string", u"getset", u"0"), row(u"mediaName", u"string", u"getset", u"0"),
        row(u"mediaWidth", u"string", u"getset", u"0"), row(u"mediaHeight", u"string", u"getset", u"0"),
        row(u"isInstalled", u"boolean", u"getset", u"0"), row(u"canSeek", u"boolean", u"getset", u"false"),
        row(u"canScan", u"boolean", u"getset", u"false")}},
      /* 7 */
      {u"@QuickTime",
       Form::WithRows,
       {row(u"id", u"integer", u"set", u"-1"), row(u"width", u"integer", u"getset", u"300"),
        row(u"height", u"integer", u"getset", u"200"), row(u"x", u"integer", u"getset", u"0"),
        row(u"y", u"integer", u"getset", u"0"), row(u"visible", u"boolean", u"getset", u"0"),
        row(u"duration", u"string", u"getset", u"0"), row(u"position", u"string", u"getset", u"0"),
        row(u"isInstalled", u"boolean", u"getset", u"0")}},
      /* 8 */
      {u"@RealMedia",
       Form::WithRows,
       {row(u"id", u"integer", u"set", u"-1"), row(u"width", u"integer", u"getset", u"300"),
        row(u"height", u"integer", u"getset", u"200"), row(u"x", u"integer", u"getset", u"0"),
        row(u"y", u"integer", u"getset", u"0"), row(u"visible", u"boolean", u"getset", u"0"),
        row(u"duration", u"string", u"getset", u"0"), row(u"position", u"string", u"getset", u"0"),
        row(u"isInstalled", u"boolean", u"getset", u"0")}},
      /* 9 */
      {u"@Shockwave",
       Form::WithRows,
       {row(u"id", u"integer", u"set", u"-1"), row(u"width", u"integer", u"getset", u"300"),
        row(u"height", u"integer", u"getset", u"200"), row(u"x", u"integer", u"getset", u"0"),
        row(u"y", u"integer", u"getset", u"0"), row(u"visible", u"boolean", u"getset", u"0"),
        row(u"bgcolor", u"string", u"getset", u"0"), row(u"currentFrame", u"string", u"getset", u"0")}},
      /* 10 */
      {u"@PDF7",
       Form::WithRows,
       {row(u"id", u"integer", u"set", u"-1"), row(u"width", u"integer", u"getset", u"300"),
        row(u"height", u"integer", u"getset", u"200"), row(u"x", u"integer", u"getset", u"0"),
        row(u"y", u"integer", u"getset", u"0"), row(u"visible", u"boolean", u"getset", u"0"),
        row(u"scrollbars", u"string", u"getset", u"0"), row(u"toolbar", u"string", u"getset", u"0")}},
      /* 11 */
      {u"@PDF",
       Form::WithRows,
       {row(u"id", u"integer", u"set", u"-1"), row(u"width", u"integer", u"getset", u"300"),
        row(u"height", u"integer", u"getset", u"200"), row(u"x", u"integer", u"getset", u"0"),
        row(u"y", u"integer", u"getset", u"0"), row(u"visible", u"boolean", u"getset", u"0"),
        row(u"scrollbars", u"string", u"getset", u"0"), row(u"toolbar", u"string", u"getset", u"0")}},
      /* 12 */
      {u"Application",
       Form::WithRows,
       {row(u"title", u"string", u"getset", u" "), row(u"isMinimized", u"boolean", u"get", u" "), computed(u"path"),
        computed(u"pathUnicode"), computed(u"filename"), computed(u"filenameUnicode")}},
      /* 13 */ {u"Application.Screensaver", Form::WithRows, {}},
      /* 14 */ {u"Application.Kiosk", Form::WithRows, {}},
      /* 15 */
      {u"System",
       Form::WithRows,
       {row(u"localTime", u"string", u"getset", u" "), row(u"CPUSpeed", u"string", u"getset", u" "),
        row(u"RAMSize", u"string", u"getset", u" "), row(u"computerOwner", u"string", u"get", u" "),
        row(u"computerCompany", u"string", u"get", u" "), row(u"computerName", u"string", u"get", u" "),
        row(u"isAdmin", u"boolean", u"get", u" "), row(u"servicePack", u"string", u"get", u" "),
        row(u"language", u"string", u"get", u" "), row(u"winVerString", u"string", u"get", u" "),
        row(u"winVerStringDetail", u"string", u"get", u" "), row(u"CDDrive", u"string", u"get", u" "),
        computed(u"screenWidth"), computed(u"screenHeight"), row(u"isUsingEI", u"string", u"ppsv", u"true")}},
      /* 16 */
      {u"System.Paths",
       Form::WithRows,
       {computed(u"programs"),
        computed(u"programFiles"),
        computed(u"windows"),
        computed(u"system"),
        computed(u"temp"),
        computed(u"desktop"),
        computed(u"personal"),
        computed(u"favorites"),
        computed(u"startup"),
        computed(u"recent"),
        computed(u"fonts"),
        computed(u"history"),
        computed(u"cookies"),
        computed(u"network"),
        computed(u"startMenu"),
        computed(u"appData"),
        computed(u"commonAdminTools"),
        computed(u"commonAppData"),
        computed(u"commonPrograms"),
        computed(u"commonStartMenu"),
        computed(u"commonStartup"),
        computed(u"allUsersAppData"),
        computed(u"allUsersPrograms"),
        computed(u"allUsersStartMenu"),
        computed(u"allUsersStartup")}},
      /* 17 */
      {u"Dialogs.BrowseFile",
       Form::WithRows,
       {row(u"defaultDirectory", u"string", u"getset", u" "), row(u"title", u"string", u"getset", u" "),
        row(u"filterList", u"string", u"getset", u" "), row(u"defaultExtension", u"string", u"getset", u" "),
        row(u"buttonText", u"string", u"getset", u" "), row(u"filterText", u"string", u"getset", u" "),
        row(u"defaultFilename", u"string", u"getset", u" "), row(u"allowMultiple", u"boolean", u"getset", u" ")}},
      /* 18 */ {u"Dialogs", Form::Bare, {}},
      /* 19 */
      {u"Dialogs.BrowseFileUnicode",
       Form::WithRows,
       {row(u"defaultDirectory", u"string", u"getset", u" "), row(u"title", u"string", u"getset", u" "),
        row(u"filterList", u"string", u"getset", u" "), row(u"defaultExtension", u"string", u"getset", u" "),
        row(u"defaultFilename", u"string", u"getset", u" "), row(u"allowMultiple", u"boolean", u"getset", u" ")}},
      /* 20 */ {u"Menu", Form::WithRows, {}},
      /* 21 */
      {u"Menu.Tray",
       Form::WithRows,
       {row(u"iconHint", u"string", u"set", u" "), row(u"menuType", u"string", u"set", u" ")}},
      /* 22 */ {u"Menu.Main", Form::WithRows, {row(u"menuType", u"string", u"set", u" ")}},
      /* 23 */ {u"Menu.Context", Form::WithRows, {row(u"menuType", u"string", u"set", u" ")}},
      /* 24 */ {u"Database.MySQL", Form::WithRows, {}},
      /* 25 */ {u"Database", Form::WithRows, {}},
      /* 26 */ {u"Database.MSAccess", Form::WithRows, {}},
      /* 27 */ {u"Database.ADO", Form::WithRows, {}},
      /* 28 */ {u"Database.SQLite", Form::WithRows, {}},
      /* 29 */ {u"FileExplorer", Form::WithRows, {}},
      /* 30 */ {u"FileExplorer.ComboBox", Form::WithRows, {}},
      /* 31 */ {u"FileExplorer.ListView", Form::WithRows, {}},
      /* 32 */ {u"FileExplorer.TreeView", Form::WithRows, {}},
      /* 33 */ {u"Input.Mouse", Form::WithRows, {}},
      /* 34 */ {u"Input.Joystick", Form::WithRows, {}},
      /* 35 */ {u"Input.Tablet", Form::WithRows, {}},
      /* 36 */ {u"String", Form::WithRows, {}},
      /* 37 */ {u"@DLL", Form::WithRows, {}},
      /* 38 */
      {u"Network",
       Form::WithRows,
       {row(u"IPAddress", u"string", u"getset", u" "), row(u"isPresent", u"string", u"ppsv", u"true")}},
      /* 39 */ {u"Process", Form::WithRows, {}},
      /* 40 */
      {u"@FTP",
       Form::WithRows,
       {row(u"id", u"integer", u"set", u"-1"),
        row(u"initialDir", u"string", u"getset", u" "),
        row(u"currentDir", u"string", u"getset", u" "),
        row(u"isConnected", u"boolean", u"getset", u" "),
        row(u"account", u"string", u"getset", u" "),
        row(u"async", u"boolean", u"getset", u" "),
        row(u"error", u"string", u"getset", u" "),
        row(u"success", u"boolean", u"getset", u" "),
        row(u"loggerData", u"string", u"getset", u" "),
        row(u"logger", u"string", u"set", u" "),
        row(u"isBusy", u"boolean", u"getset", u" "),
        row(u"lastReply", u"string", u"getset", u" "),
        row(u"noop", u"string", u"getset", u" "),
        row(u"passive", u"string", u"getset", u" "),
        row(u"serverType", u"string", u"getset", u" "),
        row(u"supportsResume", u"boolean", u"getset", u" "),
        row(u"timeout", u"string", u"getset", u" "),
        row(u"transferMode", u"string", u"getset", u" "),
        row(u"transferTime", u"string", u"getset", u" "),
        row(u"bytesTransferred", u"string", u"getset", u" ")}},
      /* 41 */ {u"@Forms", Form::WithRows, {row(u"id", u"string", u"@set", u"0"),
                                            row(u"type", u"string", u"@set", u"standard"),
                                            noValue(u"title", u"string", u"@getset"),
                                            noValue(u"titleUnicode", u"string", u"@set"),
                                            noValue(u"alpha", u"number", u"getset"),
                                            noValue(u"baseURL", u"string", u"getset"),
                                            noValue(u"bgColor", u"string", u"getset"),
                                            noValue(u"isCreated", u"boolean", u"get"),
                                            noValue(u"windowState", u"string", u"getset"),
                                            noValue(u"x", u"string", u"getset"),
                                            noValue(u"y", u"string", u"getset"),
                                            noValue(u"width", u"string", u"getset"),
                                            noValue(u"height", u"string", u"getset"),
                                            noValue(u"visible", u"boolean", u"getset"),
                                            noValue(u"name", u"string", u"get"),
                                            row(u"style", u"string", u"set", u"standard"),
                                            noValue(u"showMaxBtn", u"boolean", u"set"),
                                            noValue(u"showMinBtn", u"boolean", u"set"),
                                            noValue(u"showSysBtn", u"boolean", u"set"),
                                            noValue(u"leftMouseBtn", u"boolean", u"set")}},
      /* 42 */
      {u"COMPort",
       Form::WithRows,
       {row(u"initialDTR", u"string", u"getset", u"-1"), row(u"initialRTS", u"string", u"getset", u" "),
        row(u"txBuffer", u"integer", u"set", u" "), row(u"rxBuffer", u"integer", u"set", u" "),
        row(u"ports", u"string", u"getset", u" ")}},
      /* 43 */ {u"Flash", Form::Bare, {}},
      /* 44 */ {u"FileSystem", Form::Bare, {}},
      /* 45 */ {u"Network.UDP.Socket", Form::Bare, {}},
      /* 46 */ {u"Network.TCP.Socket", Form::Bare, {}},
      /* 47 */ {u"System.DirectX", Form::Bare, {}},
      /* 48 */ {u"Network.Mail", Form::Bare, {}},
      /* 49 */
      {u"Dialogs.BrowseFolder",
       Form::WithRows,
       {row(u"defaultDirectory", u"string", u"getset", u" "), row(u"title", u"string", u"getset", u" ")}},
      /* 50 */ {u"System.JScript", Form::Bare, {}},
      /* 51 */ {u"System.VBScript", Form::Bare, {}},
      /* 52 */ {u"Encryption", Form::Bare, {}},
      /* 53 */ {u"Image", Form::Bare, {}},
      /* 54 */ {u"Image.ScreenCapture", Form::Bare, {}},
      /* 55 */ {u"Exception", Form::Bare, {}},
      /* 56 */ {u"Exception.DebugWindow", Form::Bare, {}},
      /* 57 */ {u"Network.UDP.TFTP", Form::Bare, {}},
      /* 58 */ {u"Network.HTTPD", Form::Bare, {}},
      /* 59 */ {u"System.Registry", Form::Bare, {}},
      /* 60 */ {u"Network.TCP.ProxyHTTP", Form::Bare, {}},
      /* 61 */ {u"Clipboard", Form::Bare, {}},
      /* 62 */ {u"Input.Twain", Form::Bare, {}},
      /* 63 */ {u"Application.Library", Form::Bare, {}},
      /* 64 */ {u"Network.TCP.FileServer", Form::Bare, {}},
      /* 65 */ {u"Application.Timer", Form::Bare, {}},
      /* 66 */ {u"FileSystem.BinaryFile", Form::Bare, {}},
      /* 67 */ {u"@HTTP", Form::WithRows, {row(u"id", u"integer", u"set", u"-1")}},
      /* 68 */ {u"Audio", Form::WithRows, {}},
  };
  return objects;
}

// `nlx.Extensions` followed by anything: the 14 characters are the whole test, so
// `nlx.ExtensionsX` counts as well.
constexpr std::u16string_view kExtensionsPrefix = u"nlx.Extensions";
constexpr size_t kExtensionNameStart = 15;  // after `nlx.Extensions` and one more character

}  // namespace

size_t fixedObjectCount() { return fixedObjects().size(); }

std::u16string describeApi(const std::vector<std::u16string>& moduleNames, const ApiConstants& constants) {
  const std::vector<ObjectSpec>& objects = fixedObjects();
  std::u16string description;
  description.reserve(16 * 1024);
  std::vector<wire::PropertyRow> rows;
  auto append = [&](const ObjectSpec& object) {
    if (object.form == Form::Bare) {
      wire::appendBareObjectDefinition(description, object.path);
      return;
    }
    rows.clear();
    for (const PropertySpec& property : object.properties) {
      wire::PropertyRow& out = rows.emplace_back();
      out.name = property.name;
      out.type = property.type;
      out.access = property.access;
      switch (property.source) {
        case ValueSource::None: break;
        case ValueSource::Fixed: out.value = std::u16string(property.value); break;
        case ValueSource::Computed: {
          std::u16string key(object.path);
          key.push_back(u'.');
          key.append(property.name);
          auto found = constants.find(key);
          out.value = found != constants.end() ? found->second : std::u16string();
          break;
        }
      }
    }
    wire::appendObjectDefinition(description, object.path, rows);
  };

  // The `Extensions` object first, the extension modules below it, then the rest.
  append(objects.front());
  for (const std::u16string& moduleName : moduleNames) {
    if (moduleName.compare(0, kExtensionsPrefix.size(), kExtensionsPrefix) != 0) continue;
    // A module named `nlx.Extensions` itself has no sixteenth character: it serves the
    // `Extensions` object already described above, so it adds no object.
    if (moduleName.size() == kExtensionsPrefix.size()) continue;
    std::u16string path = u"Extensions.";
    path.append(moduleName, kExtensionNameStart);
    wire::appendObjectDefinition(description, path, {});
  }

  for (size_t i = 1; i < objects.size(); ++i) append(objects[i]);
  return description;
}

std::u16string describeApi(const std::vector<std::u16string>& moduleNames, const SystemFacts& facts) {
  return describeApi(moduleNames, computeApiConstants(facts));
}

}  // namespace nlx::api
