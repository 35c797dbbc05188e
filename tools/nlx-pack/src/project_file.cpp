#include "project_file.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <set>

#include "file_access.h"
#include "form_names.h"
#include "icon_file.h"
#include "image_checks.h"
#include "nlx/common/utf_conversion.h"
#include "pack_errors.h"
#include "version_info.h"

namespace nlx::pack {

namespace {

using nlohmann::json;

// Shapes and splash images: what the runtime cannot draw is refused here, not at start-up.
constexpr char kNotABitmap[] =
    "not a BMP image the projector can show (a core or info header; 1, 4, 8, 16, 24 or 32 bits "
    "per pixel; every colour and every pixel row present)";

std::u16string utf16(const std::string& utf8) { return common::utf8ToUtf16(utf8); }

// An object or list being parsed, to name the place of a value in messages.
struct ParseFrame {
  bool isArray = false;
  std::string path;
  size_t next = 0;  // index of the next element of a list
  std::string key;  // the last key of an object
  std::set<std::string> keys;

  std::string childPath() const {
    if (isArray) return path + "[" + std::to_string(next) + "]";
    // Keys of the name maps are user names, written as the other messages write them.
    if (path == "namedFiles" || path == "globalVariables" || path == "secureVariables")
      return path + "[\"" + key + "\"]";
    return path.empty() ? key : path + "." + key;
  }
};

// Walks one project file, knowing its name and folder for messages and relative paths.
class ProjectReader {
 public:
  explicit ProjectReader(const fs::path& file) : file_(file), folder_(file.parent_path()) {}

  [[noreturn]] void fail(const std::string& key, const std::string& problem) const {
    throw ProjectError(pathToUtf8(file_) + ": " + (key.empty() ? "" : key + ": ") + problem);
  }

  void warn(const std::string& key, const std::string& problem) const {
    warnings_.push_back(pathToUtf8(file_) + ": " + key + ": " + problem);
  }

  json parse() const {
    if (!fs::exists(file_)) fail("", "file not found");
    const auto bytes = readWholeFile(file_);
    // The parsed value keeps the last of duplicate keys and NULs end texts in the runtime, so
    // both are refused while the parser still knows where they are.
    std::vector<ParseFrame> open;
    const auto check = [&](int, json::parse_event_t event, json& parsed) {
      using Event = json::parse_event_t;
      if (event == Event::object_end || event == Event::array_end) {
        open.pop_back();
        return true;
      }
      const std::string at = open.empty() ? "" : open.back().childPath();
      if (event == Event::key) {
        const std::string key = parsed.get<std::string>();
        open.back().key = key;
        const std::string keyPath = open.back().childPath();
        if (!open.back().keys.insert(key).second) fail(keyPath, "duplicate key");
        if (key.find('\0') != std::string::npos) fail(open.back().path, "a key holds a NUL character");
        return true;
      }
      if (!open.empty() && open.back().isArray) ++open.back().next;
      if (event == Event::object_start || event == Event::array_start) {
        open.emplace_back();
        open.back().isArray = event == Event::array_start;
        open.back().path = at;
      } else if (parsed.is_string() && parsed.get_ref<const std::string&>().find('\0') != std::string::npos)
        fail(at, "the text holds a NUL character");
      return true;
    };
    try {
      return json::parse(bytes.begin(), bytes.end(), check);
    } catch (const json::parse_error& e) { fail("", std::string("not valid JSON: ") + e.what()); }
  }

  void onlyKeys(const json& object, const std::string& where, std::initializer_list<const char*> allowed) const {
    const std::set<std::string> names(allowed.begin(), allowed.end());
    for (const auto& [key, value] : object.items())
      if (!names.count(key)) fail(join(where, key), "unknown key");
  }

  static std::string join(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
  }

  const json& objectAt(const json& value, const std::string& key) const {
    if (!value.is_object()) fail(key, "wrong type: expected an object");
    return value;
  }

  std::string text(const json& object, const std::string& where, const char* key, std::string fallback) const {
    if (!object.contains(key)) return fallback;
    const auto& value = object[key];
    if (!value.is_string()) fail(join(where, key), "wrong type: expected a string");
    return value.get<std::string>();
  }

  bool flag(const json& object, const std::string& where, const char* key, bool fallback) const {
    if (!object.contains(key)) return fallback;
    const auto& value = object[key];
    if (!value.is_boolean()) fail(join(where, key), "wrong type: expected true or false");
    return value.get<bool>();
  }

  int32_t number(const json& object, const std::string& where, const char* key, int32_t fallback,
                 int64_t low = std::numeric_limits<int32_t>::min(),
                 int64_t high = std::numeric_limits<int32_t>::max()) const {
    if (!object.contains(key)) return fallback;
    const auto& value = object[key];
    if (!value.is_number_integer()) fail(join(where, key), "wrong type: expected a whole number");
    const int64_t n =
        value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT64_MAX) ? INT64_MAX : value.get<int64_t>();
    if (n < low || n > high)
      fail(join(where, key), "out of range: expected " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int32_t>(n);
  }

  int32_t named(const json& object, const std::string& where, const char* key, NameTable names,
                int32_t fallback) const {
    if (!object.contains(key)) return fallback;
    const std::string word = text(object, where, key, "");
    for (const auto& [name, value] : names)
      if (name == word) return value;
    fail(join(where, key), "unknown value \"" + word + "\" (expected " + listOf(names) + ")");
  }

  static std::string listOf(NameTable names) {
    std::string out;
    for (const auto& [name, value] : names) out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
  }

  // "#RRGGBB" as a Windows colour value (red in the low byte).
  int32_t colour(const json& object, const std::string& where, const char* key, int32_t fallback) const {
    if (!object.contains(key)) return fallback;
    const std::string t = text(object, where, key, "");
    const auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    bool ok = t.size() == 7 && t[0] == '#';
    int32_t rgb = 0;
    for (size_t i = 1; ok && i < 7; ++i) {
      ok = hex(t[i]) >= 0;
      rgb = rgb << 4 | hex(t[i]);
    }
    if (!ok) fail(join(where, key), "expected a colour \"#RRGGBB\", not \"" + t + "\"");
    const int32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    return r | g << 8 | b << 16;
  }

  // A file named by the project, relative to the project's folder.
  std::vector<uint8_t> file(const json& value, const std::string& key) const {
    if (!value.is_string()) fail(key, "wrong type: expected a file path");
    const fs::path named = pathFromUtf8(value.get<std::string>());
    const fs::path path = named.is_absolute() ? named : folder_ / named;
    std::error_code error;
    if (!fs::exists(path, error)) fail(key, "file not found: " + pathToUtf8(path));
    if (!fs::is_regular_file(path, error)) fail(key, "not a regular file: " + pathToUtf8(path));
    // The record stores sizes as signed 32-bit numbers.
    const uintmax_t size = fs::file_size(path, error);
    if (error) throw IoError(pathToUtf8(path) + ": cannot read its size");
    if (size > uintmax_t(std::numeric_limits<int32_t>::max()))
      fail(key, "too large: " + pathToUtf8(path) + " is " + std::to_string(size) +
                    " bytes, a projector carries files below 2 GiB");
    return readWholeFile(path);
  }

  void needsVersion(bool present, const std::string& key, const char* versionKey, int32_t need, int32_t have) const {
    if (present && have < need)
      fail(key, std::string("needs ") + versionKey + " " + std::to_string(need) + " or higher (it is " +
                    std::to_string(have) + ")");
  }

  PackedProject read() {
    const json root = parse();
    if (!root.is_object()) fail("", "wrong type: the project must be a JSON object");
    onlyKeys(root, "", {"title",
                        "kind",
                        "trayIconAtStart",
                        "showInTaskbar",
                        "splash",
                        "password",
                        "trayIcon",
                        "runtimeModules",
                        "namedFiles",
                        "globalVariables",
                        "secureVariables",
                        "scriptMemoryMiB",
                        "recordVersion",
                        "forms",
                        "icon",
                        "version",
                        "company",
                        "description",
                        "copyright",
                        "productName"});
    PackedProject project;
    record::SettingsRecord& r = project.record;
    const int32_t version = number(root, "", "recordVersion", record::SettingsRecord::kLatestVersion, 1,
                                   record::SettingsRecord::kLatestVersion);
    project.versions.record = version;
    needsVersion(root.contains("runtimeModules"), "runtimeModules", "recordVersion", 2, version);
    needsVersion(root.contains("secureVariables"), "secureVariables", "recordVersion", 3, version);
    needsVersion(root.contains("namedFiles"), "namedFiles", "recordVersion", 4, version);
    needsVersion(root.contains("scriptMemoryMiB"), "scriptMemoryMiB", "recordVersion", 5, version);
    needsVersion(root.contains("splash") && root["splash"].is_object() && root["splash"].contains("image"),
                 "splash.image", "recordVersion", 6, version);
    needsVersion(root.contains("password"), "password", "recordVersion", 7, version);
    needsVersion(root.contains("trayIcon"), "trayIcon", "recordVersion", 8, version);
    needsVersion(root.contains("globalVariables"), "globalVariables", "recordVersion", 9, version);

    r.title = utf16(text(root, "", "title", ""));
    r.projectKind = named(root, "", "kind", kKindNames, 0);
    r.trayIconAtStart = flag(root, "", "trayIconAtStart", false);
    r.showInTaskbar = flag(root, "", "showInTaskbar", true);
    // A 32-bit projector has 2 GiB of address space for everything.
    r.scriptMemoryMiB = number(root, "", "scriptMemoryMiB", 0, 16, 1536);
    if (root.contains("splash")) readSplash(objectAt(root["splash"], "splash"), r);
    if (root.contains("password")) {
      const std::string password = text(root, "", "password", "");
      if (password.empty()) fail("password", "must not be empty (leave the key out for no password)");
      r.passwordRequired = true;
      r.password = utf16(password);
    }
    if (root.contains("trayIcon")) {
      const auto icon = file(root["trayIcon"], "trayIcon");
      if (!isIcoFile(icon)) fail("trayIcon", "not an ICO icon file");
      if (!r.trayIconImage.pack(record::ScrambleKind::TrayIconImage, icon)) fail("trayIcon", "cannot be compressed");
    }
    if (root.contains("runtimeModules")) {
      const auto& list = root["runtimeModules"];
      if (!list.is_array()) fail("runtimeModules", "wrong type: expected a list of file paths");
      for (size_t i = 0; i < list.size(); ++i) {
        auto module = std::make_unique<record::EmbeddedFile>();
        module->setData(file(list[i], "runtimeModules[" + std::to_string(i) + "]"));
        r.runtimeModules.push_back(std::move(module));
      }
    }
    if (root.contains("namedFiles")) {
      for (const auto& [name, path] : objectAt(root["namedFiles"], "namedFiles").items()) {
        const std::string key = "namedFiles[\"" + name + "\"]";
        if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos)
          warn(key, "the name holds path characters; extracting all named files skips it");
        auto entry = std::make_unique<record::EmbeddedFile>();
        entry->setData(file(path, key));
        r.namedFiles[utf16(name)] = std::move(entry);
      }
    }
    readVariables(root, "globalVariables", r.globalVariables);
    for (const auto& [name, value] : r.globalVariables)
      if (value->value().find_first_of(u"&=") != std::u16string::npos)
        warn("globalVariables[\"" + common::utf16ToUtf8(name) + "\"]",
             "the value holds \"&\" or \"=\", which reach the movie's FlashVars unescaped");
    readVariables(root, "secureVariables", r.secureVariables);
    if (root.contains("forms")) {
      const auto& forms = root["forms"];
      if (!forms.is_array()) fail("forms", "wrong type: expected a list of forms");
      for (size_t i = 0; i < forms.size(); ++i) {
        int32_t formVersion = 0;
        r.forms.push_back(readForm(forms[i], i, formVersion));
        for (size_t j = 0; j < i; ++j)
          if (r.forms[j]->name == r.forms[i]->name)
            fail("forms[" + std::to_string(i) + "].name", "duplicate form name \"" +
                                                              common::utf16ToUtf8(r.forms[i]->name) +
                                                              "\" (also forms[" + std::to_string(j) + "])");
        project.versions.forms.push_back(formVersion);
      }
    }
    readIdentity(root, project.identity);
    project.identity.title = text(root, "", "title", "");
    project.warnings = std::move(warnings_);
    return project;
  }

  void readIdentity(const json& root, ExecutableIdentity& identity) const {
    for (const char* key : {"icon", "version", "company", "description", "copyright", "productName"})
      identity.given |= root.contains(key);
    if (root.contains("icon")) {
      std::string problem;
      identity.icon = readIconFile(file(root["icon"], "icon"), &problem);
      if (identity.icon.empty()) fail("icon", problem);
    }
    if (root.contains("version")) {
      identity.versionText = text(root, "", "version", "");
      const auto parts = parseVersionText(identity.versionText);
      if (!parts)
        fail("version", "expected \"1.2.3\" or \"1.2.3.4\" (numbers 0 to 65535), not \"" + identity.versionText + "\"");
      identity.version = *parts;
    }
    identity.company = text(root, "", "company", "");
    identity.description = text(root, "", "description", "");
    identity.copyright = text(root, "", "copyright", "");
    identity.productName = text(root, "", "productName", "");
  }

  void readSplash(const json& splash, record::SettingsRecord& r) const {
    onlyKeys(splash, "splash", {"image", "width", "height", "duration"});
    int32_t width = 0, height = 0;
    if (!splash.contains("image")) fail("splash.image", "missing: the splash needs an image");
    const auto image = file(splash["image"], "splash.image");
    if (!bitmapSize(image, width, height)) fail("splash.image", kNotABitmap);
    if (!r.splashImage.pack(record::ScrambleKind::SplashImage, image)) fail("splash.image", "cannot be compressed");
    r.splashEnabled = true;
    r.splashWidth = number(splash, "splash", "width", width, 1);
    r.splashHeight = number(splash, "splash", "height", height, 1);
    r.splashDuration = number(splash, "splash", "duration", 2000, 0);
  }

  void readVariables(const json& root, const char* key,
                     record::SettingsRecord::NamedMap<record::ProtectedString>& map) const {
    if (!root.contains(key)) return;
    for (const auto& [name, value] : objectAt(root[key], key).items()) {
      if (!value.is_string()) fail(std::string(key) + "[\"" + name + "\"]", "wrong type: expected a string");
      auto protectedValue = std::make_unique<record::ProtectedString>();
      protectedValue->setValue(utf16(value.get<std::string>()));
      map[utf16(name)] = std::move(protectedValue);
    }
  }

  std::unique_ptr<record::FormDefinition> readForm(const json& form, size_t index, int32_t& version) const {
    const std::string at = "forms[" + std::to_string(index) + "]";
    if (!form.is_object()) fail(at, "wrong type: expected an object");
    onlyKeys(form, at,
             {"name",
              "movie",
              "previewMovie",
              "title",
              "x",
              "y",
              "centered",
              "positionUnit",
              "sizeUnit",
              "width",
              "height",
              "style",
              "windowMode",
              "borderStyle",
              "popupFrame",
              "showMinButton",
              "showMaxButton",
              "showSysButton",
              "initialState",
              "scaleToWindow",
              "keepAspect",
              "visible",
              "topMost",
              "alpha",
              "fadeStepMs",
              "fadeIn",
              "fadeOut",
              "escapeCloses",
              "altF4Closes",
              "shape",
              "backgroundColor",
              "leftButton",
              "middleButton",
              "rightButton",
              "fixedMovieSize",
              "definitionVersion"});
    version = number(form, at, "definitionVersion", record::FormDefinition::kLatestVersion, 1,
                     record::FormDefinition::kLatestVersion);
    const auto needs = [&](const char* key, int32_t need) {
      needsVersion(form.contains(key), join(at, key), "definitionVersion", need, version);
    };
    needs("shape", 2);
    needs("backgroundColor", 3);
    needs("popupFrame", 4);
    needs("leftButton", 5);
    needs("middleButton", 5);
    needs("rightButton", 5);
    needs("title", 6);
    needs("positionUnit", 7);
    needs("previewMovie", 8);
    needs("fixedMovieSize", 9);

    auto d = std::make_unique<record::FormDefinition>();
    d->name = utf16(text(form, at, "name", "form" + std::to_string(index)));
    if (!form.contains("movie")) fail(join(at, "movie"), "missing: every form needs a movie");
    const auto movie = file(form["movie"], join(at, "movie"));
    if (!isSwfFile(movie)) fail(join(at, "movie"), "not an SWF movie");
    d->setMovie(movie);
    if (form.contains("previewMovie")) {
      const auto preview = file(form["previewMovie"], join(at, "previewMovie"));
      if (!isSwfFile(preview)) fail(join(at, "previewMovie"), "not an SWF movie");
      d->setPreviewMovie(preview);
    }
    d->title = utf16(text(form, at, "title", "form"));
    d->x = number(form, at, "x", 0);
    d->y = number(form, at, "y", 0);
    d->centered = flag(form, at, "centered", true);
    d->positionUnit = named(form, at, "positionUnit", kUnitNames, 0);
    d->sizeUnit = named(form, at, "sizeUnit", kUnitNames, 0);
    d->width = number(form, at, "width", 550, 0);
    d->height = number(form, at, "height", 400, 0);
    if (form.contains("style")) {
      const std::string style = text(form, at, "style", "");
      const StyleName* found = nullptr;
      for (const auto& s : kStyleNames)
        if (s.name == style) found = &s;
      if (!found) {
        std::string names;
        for (const auto& s : kStyleNames) names += (names.empty() ? "" : ", ") + std::string(s.name);
        fail(join(at, "style"), "unknown style \"" + style + "\" (expected " + names + ")");
      }
      d->windowMode = found->windowMode;
      d->borderStyle = found->borderStyle;
    }
    d->windowMode = named(form, at, "windowMode", kWindowModeNames, d->windowMode);
    d->borderStyle = named(form, at, "borderStyle", kBorderStyleNames, d->borderStyle);
    d->popupFrame = flag(form, at, "popupFrame", false);
    d->showMinButton = flag(form, at, "showMinButton", true);
    d->showMaxButton = flag(form, at, "showMaxButton", true);
    d->showSysButton = flag(form, at, "showSysButton", true);
    d->initialState = named(form, at, "initialState", kInitialStateNames, 0);
    d->scaleToWindow = flag(form, at, "scaleToWindow", true);
    d->keepAspect = flag(form, at, "keepAspect", true);
    d->visible = flag(form, at, "visible", true);
    d->topMost = flag(form, at, "topMost", false);
    d->alpha = number(form, at, "alpha", 255, 0, 255);
    d->fadeStepMs = number(form, at, "fadeStepMs", 10, 0);
    d->fadeIn = flag(form, at, "fadeIn", false) ? 1 : 0;
    d->fadeOut = flag(form, at, "fadeOut", false) ? 1 : 0;
    d->escapeCloses = flag(form, at, "escapeCloses", false);
    d->altF4Closes = flag(form, at, "altF4Closes", true);
    if (form.contains("shape")) {
      const auto shape = file(form["shape"], join(at, "shape"));
      int32_t w, h;
      if (!bitmapSize(shape, w, h)) fail(join(at, "shape"), kNotABitmap);
      if (!d->setShapeBitmap(shape)) fail(join(at, "shape"), "cannot be compressed");
    } else if (d->windowMode == 2) {
      fail(join(at, "shape"), "missing: windowMode \"shape\" needs a shape bitmap");
    }
    d->backgroundColor = colour(form, at, "backgroundColor", 0xFFFFFF);
    d->leftButtonMode = named(form, at, "leftButton", kButtonModeNames, 0);
    d->middleButtonMode = named(form, at, "middleButton", kButtonModeNames, 0);
    d->rightButtonMode = named(form, at, "rightButton", kButtonModeNames, 0);
    if (form.contains("fixedMovieSize")) {
      const std::string where = join(at, "fixedMovieSize");
      const json& fixed = objectAt(form["fixedMovieSize"], where);
      onlyKeys(fixed, where, {"width", "height", "color"});
      if (version < 10 && (fixed.contains("width") || fixed.contains("height")))
        fail(where, "width and height need definitionVersion 10 or higher (it is " + std::to_string(version) + ")");
      if (version >= 10 && !(fixed.contains("width") && fixed.contains("height")))
        fail(where, "needs both width and height");
      d->fixedMovieSize = true;
      d->movieWidth = number(fixed, where, "width", 0, 1);
      d->movieHeight = number(fixed, where, "height", 0, 1);
      d->movieBgColor = colour(fixed, where, "color", 0);
    }
    return d;
  }

 private:
  fs::path file_;
  fs::path folder_;
  mutable std::vector<std::string> warnings_;
};

}  // namespace

PackedProject readProject(const fs::path& projectFile) { return ProjectReader(projectFile).read(); }

}  // namespace nlx::pack
