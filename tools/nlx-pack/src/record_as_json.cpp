#include "record_as_json.h"

#include <zlib.h>

#include <cstdio>

#include "form_names.h"
#include "nlx/common/utf_conversion.h"

namespace nlx::pack {

namespace {

using nlohmann::ordered_json;

std::string utf8(const std::u16string& text) { return common::utf16ToUtf8(text); }

// The word for a stored number, or the number itself when it has no word.
ordered_json nameOf(NameTable names, int32_t value) {
  for (const auto& [name, v] : names)
    if (v == value) return std::string(name);
  return value;
}

ordered_json describeBytes(const std::vector<uint8_t>& plain) {
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08lx",
                static_cast<unsigned long>(crc32(0, plain.data(), static_cast<uInt>(plain.size()))));
  return ordered_json{{"bytes", plain.size()}, {"crc32", crc}};
}

std::string colourText(int32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF);
  return text;
}

ordered_json describeVariables(const record::SettingsRecord::NamedMap<record::ProtectedString>& map, bool showSecrets) {
  ordered_json out = ordered_json::object();
  for (const auto& [name, value] : map) out[utf8(name)] = showSecrets ? utf8(value->value()) : kHiddenText;
  return out;
}

ordered_json describeForm(const record::FormDefinition& d, int32_t version) {
  ordered_json f;
  std::vector<uint8_t> bytes;
  f["name"] = utf8(d.name);
  if (d.copyMovie(bytes)) {
    f["movie"] = describeBytes(bytes);
    if (d.movieSwfVersion() >= 0) f["movie"]["swfVersion"] = d.movieSwfVersion();
  }
  if (!d.previewMovie.empty() && d.copyPreviewMovie(bytes)) f["previewMovie"] = describeBytes(bytes);
  f["title"] = utf8(d.title);
  f["x"] = d.x;
  f["y"] = d.y;
  f["centered"] = d.centered;
  f["positionUnit"] = nameOf(kUnitNames, d.positionUnit);
  f["sizeUnit"] = nameOf(kUnitNames, d.sizeUnit);
  f["width"] = d.width;
  f["height"] = d.height;
  f["windowMode"] = nameOf(kWindowModeNames, d.windowMode);
  f["borderStyle"] = nameOf(kBorderStyleNames, d.borderStyle);
  f["popupFrame"] = d.popupFrame;
  f["showMinButton"] = d.showMinButton;
  f["showMaxButton"] = d.showMaxButton;
  f["showSysButton"] = d.showSysButton;
  f["initialState"] = nameOf(kInitialStateNames, d.initialState);
  f["scaleToWindow"] = d.scaleToWindow;
  f["keepAspect"] = d.keepAspect;
  f["visible"] = d.visible;
  f["topMost"] = d.topMost;
  f["alpha"] = d.alpha;
  f["fadeStepMs"] = d.fadeStepMs;
  f["fadeIn"] = d.fadeIn == 1;
  f["fadeOut"] = d.fadeOut == 1;
  f["escapeCloses"] = d.escapeCloses;
  f["altF4Closes"] = d.altF4Closes;
  if (!d.shape.empty()) {
    if (d.copyShapeBitmap(bytes)) f["shape"] = describeBytes(bytes);
    else f["shape"] = "(damaged)";
  }
  f["backgroundColor"] = colourText(d.backgroundColor);
  f["leftButton"] = nameOf(kButtonModeNames, d.leftButtonMode);
  f["middleButton"] = nameOf(kButtonModeNames, d.middleButtonMode);
  f["rightButton"] = nameOf(kButtonModeNames, d.rightButtonMode);
  if (d.fixedMovieSize)
    f["fixedMovieSize"] = {{"width", d.movieWidth}, {"height", d.movieHeight}, {"color", colourText(d.movieBgColor)}};
  f["definitionVersion"] = version;
  return f;
}

}  // namespace

ordered_json describeRecord(const record::SettingsRecord& r, const record::RecordVersions& versions, bool showSecrets) {
  ordered_json out;
  std::vector<uint8_t> bytes;
  out["recordVersion"] = versions.record;
  out["title"] = utf8(r.title);
  out["kind"] = nameOf(kKindNames, r.projectKind);
  out["trayIconAtStart"] = r.trayIconAtStart;
  out["showInTaskbar"] = r.showInTaskbar;
  if (r.scriptMemoryMiB) out["scriptMemoryMiB"] = r.scriptMemoryMiB;
  if (r.splashEnabled || !r.splashImage.data.empty()) {
    ordered_json splash;
    if (!r.splashImage.data.empty()) splash["image"] = r.splashBitmap(bytes) ? describeBytes(bytes) : "(damaged)";
    splash["width"] = r.splashWidth;
    splash["height"] = r.splashHeight;
    splash["duration"] = r.splashDuration;
    if (!r.splashEnabled) splash["enabled"] = false;
    out["splash"] = splash;
  }
  if (r.passwordRequired || !r.password.empty()) {
    out["password"] = showSecrets ? utf8(r.password) : kHiddenText;
    if (!r.passwordRequired) out["passwordRequired"] = false;
  }
  if (!r.trayIconImage.data.empty()) out["trayIcon"] = r.trayIcon(bytes) ? describeBytes(bytes) : "(damaged)";
  out["runtimeModules"] = ordered_json::array();
  for (const auto& module : r.runtimeModules)
    if (module->getData(bytes)) out["runtimeModules"].push_back(describeBytes(bytes));
  out["namedFiles"] = ordered_json::object();
  for (const auto& [name, file] : r.namedFiles)
    if (file->getData(bytes)) out["namedFiles"][utf8(name)] = describeBytes(bytes);
  out["globalVariables"] = describeVariables(r.globalVariables, showSecrets);
  out["secureVariables"] = describeVariables(r.secureVariables, showSecrets);
  out["forms"] = ordered_json::array();
  for (size_t i = 0; i < r.forms.size(); ++i)
    out["forms"].push_back(describeForm(*r.forms[i], i < versions.forms.size() ? versions.forms[i] : 0));
  return out;
}

}  // namespace nlx::pack
