#include "nlx/reference/api_reference_page.h"

#include <string_view>
#include <vector>

#include "nlx/api/api_constants.h"
#include "nlx/api/api_description.h"
#include "nlx/common/utf_conversion.h"
#include "nlx/reference/module_reference.h"

namespace nlx::reference {

namespace {

// Computed constants are announced with what they hold, behind this mark, instead of one
// machine's values.
constexpr std::string_view kComputedMark = "\x01";

struct Property {
  std::string name, type, access, value;
  bool hasValue = false;
};

struct DescribedObject {
  std::string path;  // as described: a leading `@` on the last component declares a class
  std::vector<Property> properties;
};

std::vector<std::string> split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  size_t from = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, from)) {
    pieces.emplace_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  pieces.emplace_back(text.substr(from));
  return pieces;
}

// The description read back the way the script library reads it.
std::vector<DescribedObject> readDescription(std::string_view description) {
  std::vector<DescribedObject> objects;
  for (const std::string& piece : split(description, "<{!f!!}>")) {
    if (piece.empty()) continue;
    const std::vector<std::string> halves = split(piece, "<{!!f!!}>");
    DescribedObject& object = objects.emplace_back();
    object.path = halves[0];
    if (halves.size() < 2) continue;
    for (const std::string& row : split(halves[1], "<{!f!}>")) {
      const std::vector<std::string> fields = split(row, "<{f}>");
      if (fields.size() < 3) continue;
      Property& property = object.properties.emplace_back();
      property.name = fields[0];
      property.type = fields[1];
      property.access = fields[2];
      property.hasValue = fields.size() > 3;
      if (property.hasValue) property.value = fields[3];
    }
  }
  return objects;
}

// Texts for the computed constants: what each holds on the machine it runs on.
api::ApiConstants explainedConstants() {
  api::ApiConstants constants;
  const auto put = [&](std::u16string key, std::string text) {
    constants[std::move(key)] = common::utf8ToUtf16(std::string(kComputedMark) + text);
  };
  for (const char16_t* key : {u"Application.path", u"Application.pathUnicode"})
    put(key, "the projector's folder, ending with `\\`");
  for (const char16_t* key : {u"Application.filename", u"Application.filenameUnicode"})
    put(key, "the projector's file name");
  put(u"System.screenWidth", "the primary screen's width in pixels");
  put(u"System.screenHeight", "the primary screen's height in pixels");
  put(u"System.Paths.temp", "the temporary-files folder");
  for (const api::SpecialFolderRow& row : api::specialFolderRows())
    put(u"System.Paths." + std::u16string(row.name),
        "the shell folder CSIDL " + std::to_string(row.csidl) + ", ending with `\\` (`\\` alone when it has none)");
  return constants;
}

// A path without the class marks: the names a script writes and commands carry.
std::string plainPath(std::string_view path) {
  std::string plain;
  for (const std::string& part : split(path, ".")) {
    if (!plain.empty()) plain.push_back('.');
    plain += part.size() > 0 && part[0] == '@' ? part.substr(1) : part;
  }
  return plain;
}

bool isClass(std::string_view path) {
  const size_t dot = path.rfind('.');
  return path.substr(dot == std::string_view::npos ? 0 : dot + 1).starts_with("@");
}

std::string cell(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '|') out += "\\|";
    else out.push_back(c);
  }
  return out;
}

std::string code(std::string_view text) { return "`" + std::string(text) + "`"; }

struct AccessText {
  std::string kind, fallback;
};

AccessText describeAccess(const Property& property) {
  std::string access = property.access;
  const bool parameter = access.starts_with("@");
  if (parameter) access.erase(0, 1);
  AccessText text;
  if (access == "ppsv") text = {"constant", ""};
  else if (access == "get") text = {"read (`get" + property.name + "`)", "read from the runtime"};
  else if (access == "set")
    text = {"write (`set" + property.name + "`)", "`undefined` until written, then the last answer"};
  else if (access == "getset")
    text = {"read (`get" + property.name + "`), write (`set" + property.name + "`)", "read from the runtime"};
  else text = {access, ""};
  if (parameter) {
    text.kind += "; constructor argument";
    text.fallback = "the constructor's argument";
  }
  return text;
}

std::string defaultOf(const Property& property) {
  if (property.access != "ppsv") return describeAccess(property).fallback;
  if (property.value.starts_with(kComputedMark)) return property.value.substr(kComputedMark.size());
  if (property.value.empty()) return "the empty string";
  return code(property.value);
}

// Who answers the commands of a property: a built-in module that registers the method,
// the description itself for constants, a runtime module otherwise.
std::string servedBy(const std::string& objectPath, const Property& property) {
  std::string access = property.access;
  if (access.starts_with("@")) access.erase(0, 1);
  if (access == "ppsv") return "the projector";
  const std::string module = "nlx." + objectPath;
  const bool reads = access == "get" || access == "getset";
  const bool writes = access == "set" || access == "getset";
  const bool readServed = reads && findMethod(module, "get" + property.name) != nullptr;
  const bool writeServed = writes && findMethod(module, "set" + property.name) != nullptr;
  if (readServed == reads && writeServed == writes) return "the projector";
  if (readServed) return "the projector (read), a runtime module (write)";
  if (writeServed) return "the projector (write), a runtime module (read)";
  return "a runtime module";
}

const char* kIntroduction = R"(# The `nlx` API reference

<!-- Written by nlx-apidoc from the API description and the built-in modules' reference
     (modules/reference); edit those and run `dist/host/nlx-apidoc -o docs/api.md`.
     `make test` fails while this file differs from what they give. -->

Every movie a projector plays sees the global object `nlx` (docs/script-library.md explains
how the library builds it). This page lists everything the projector announces: every
object, class and property, and every method of the modules built into the projector.

- A **method call** `nlx.Application.getEnvVar("PATH")` sends the command
  `nlx.Application.getEnvVar` with its arguments as texts and returns the answer as a script
  value. Any name can be called: the runtime looks the object's module up when the call
  arrives, and a module that is not there shows the error box
  `couldn't locate runtime module` and answers `undefined`.
- A **property** is a constant (read without a command), read (the read sends
  `get` + name), write (the write sends `set` + name; reading gives the last answer) or both.
- A **class** (`new nlx.FTP(...)`) asks its module to make the object (`create`); its
  `isLoaded` tells whether one answered.
- **Served by the projector**: constants, and the commands of the built-in modules below.
  Everything else is announced so that movies written for runtime modules (`*.nlm` files a
  project carries under `runtimeModules`, see sdk/README.md) find their objects; without
  the module the calls answer `undefined` after the error box.
- **nlx-run** (`nlx-run --project PROJECT.json`, docs/tutorial.md) plays a form's movie
  headless: it answers the commands marked *answered* from the project, its environment and
  its command line, and prints the ones marked *reported* instead of carrying them out.
)";

void writeServedSummary(std::string& page, const std::vector<DescribedObject>& objects) {
  page += "\n## What the projector serves itself\n\n";
  page += "| Object | Served | Registered in |\n|---|---|---|\n";
  for (const ModuleReference& module : builtInModules()) {
    page += "| " + code(module.fullName) + " | its methods, below | " + cell(module.registered) + " |\n";
  }
  page +=
      "| constants (`Application.path`, `System.screenWidth`, `System.Paths.*`, …) | "
      "their values, with the description | every project |\n";
  page +=
      "| `nlx.Forms` | the form list: `nlx.Forms.<name>` for each form and `nlx.Forms.thisForm` | "
      "every project |\n";
  page += "\nObjects whose commands (other than constants) need a runtime module:";
  std::string separator = " ";
  for (const DescribedObject& object : objects) {
    const std::string path = plainPath(object.path);
    if (findModule("nlx." + path) != nullptr || path == "Extensions" || path == "Forms") continue;
    bool onlyConstants = !object.properties.empty();
    for (const Property& property : object.properties) onlyConstants &= property.access == "ppsv";
    if (onlyConstants) continue;
    page += separator + code(path);
    separator = ", ";
  }
  page += ".\n";
}

void writeObjects(std::string& page, const std::vector<DescribedObject>& objects) {
  page += "\n## Objects, classes and properties\n\n";
  page +=
      "In the order the description lists them. *Default* is what a read gives before any "
      "command changed it.\n";
  for (const DescribedObject& object : objects) {
    const std::string path = plainPath(object.path);
    page += "\n### `nlx." + path + "`" + (isClass(object.path) ? " (class)" : "") + "\n\n";
    if (const ModuleReference* module = findModule("nlx." + path))
      page += "Served by the built-in module " + code(module->fullName) + " (" + std::string(module->registered) +
              "); its methods are listed below.\n\n";
    else if (path == "Extensions") page += "Holds one object per runtime module named `nlx.Extensions.<name>`.\n\n";
    else if (path == "Menu" || path.starts_with("Menu."))
      page +=
          "Served by the Menu runtime module `menu.nlm`, which this tree builds from `sdk/menu/` "
          "(docs/menus.md).\n\n";
    else if (path == "Forms")
      page +=
          "`nlx.Forms.<name>` is each form's object and `nlx.Forms.thisForm` the calling form's; the "
          "projector answers the form list, a runtime module serving `nlx.Forms` the properties.\n\n";
    if (object.properties.empty()) {
      page += "No properties.\n";
      continue;
    }
    page += "| Property | Type | Access | Default | Served by |\n|---|---|---|---|---|\n";
    for (const Property& property : object.properties) {
      page += "| " + (property.name.empty() ? std::string("(unnamed)") : code(property.name)) + " | " + property.type +
              " | " + cell(describeAccess(property).kind) + " | " + cell(defaultOf(property)) + " | " +
              servedBy(path, property) + " |\n";
    }
  }
}

void writeModules(std::string& page) {
  page += "\n## Methods of the built-in modules\n\n";
  page +=
      "Arguments reach the runtime as texts: numbers are read as far as they are digits "
      "(`\"12abc\"` is 12, `\"abc\"` is 0), and a method given fewer arguments than it needs "
      "does nothing and gives its first answer listed.\n";
  for (const ModuleReference& module : builtInModules()) {
    page += "\n### `" + std::string(module.fullName) + "`\n\n";
    page += std::string(module.summary) + " Registered in " + std::string(module.registered) + ".\n\n";
    page += "| Method | Arguments | Answer | What it does | nlx-run |\n|---|---|---|---|---|\n";
    for (const MethodReference& method : module.methods) {
      page += "| " + code(method.name) + " | " + cell(method.arguments.empty() ? "none" : method.arguments) + " | " +
              cell(method.result) + " | " + cell(method.effect) + " | " +
              (method.headless == Headless::Answered ? "answered" : "reported") + " |\n";
    }
    page += "\n```actionscript\n";
    for (const MethodReference& method : module.methods) page += method.example + "\n";
    page += "```\n";
  }
}

}  // namespace

std::string apiReferencePage() {
  std::vector<std::u16string> moduleNames;
  for (const ModuleReference& module : builtInModules()) moduleNames.push_back(common::utf8ToUtf16(module.fullName));
  const std::vector<DescribedObject> objects =
      readDescription(common::utf16ToUtf8(api::describeApi(moduleNames, explainedConstants())));
  std::string page = kIntroduction;
  writeServedSummary(page, objects);
  writeObjects(page, objects);
  writeModules(page);
  return page;
}

}  // namespace nlx::reference
