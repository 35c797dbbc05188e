#include "nlx/flash/flash_host.h"

#include <vector>

#include "nlx/flash/scale_rules.h"
#include "nlx/flash/served_files.h"
#include "nlx/platform/resources.h"
#include "nlx/record/form_definition.h"

namespace nlx::flash {

namespace {

// Holds the process's control code and hands it to the kit's unload at exit.
struct CodeHolder {
  ControlCode* code = nullptr;
  ~CodeHolder() {
    if (code) unloadCode(code);
    code = nullptr;
  }
};
CodeHolder& holder() {
  static CodeHolder h;
  return h;
}

const wchar_t* wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

}  // namespace

bool loadControlCodeFrom(const uint8_t* bytes, size_t size) {
  if (holder().code) return true;
  holder().code = loadCodeFromMemory(bytes, size);
  return holder().code != nullptr;
}

bool loadControlCode() {
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (!platform::loadResource(platform::kFlashControlResource, &data, &size)) return false;
  return loadControlCodeFrom(data, size);
}

ControlCode* controlCode() { return holder().code; }

void unloadControlCode() {
  if (holder().code) unloadCode(holder().code);
  holder().code = nullptr;
}

HWND FlashHost::createControlWindow(HWND formWindow, bool transparent, int x, int y, int width, int height) {
  if (!formWindow) return nullptr;
  if (!transparent) {
    RECT client{};
    GetClientRect(formWindow, &client);
    control_ = createWindow(controlCode(), 0, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | kControlStyleTransparent,
                            client.left, client.top, client.right - client.left, client.bottom - client.top, formWindow,
                            nullptr, nullptr, nullptr);
    if (!control_) return nullptr;
    setWindowMode(u"opaque");
  } else {
    if (!transparencyAvailable()) return nullptr;
    control_ = createWindow(controlCode(), WS_EX_LAYERED, nullptr, WS_POPUP | kControlStyleTransparent, x, y, width,
                            height, formWindow, nullptr, nullptr, nullptr);
    if (!control_) return nullptr;
  }
  if (!pendingFlashVars_.empty()) sendText(kMsgSetFlashVars, pendingFlashVars_);
  return control_;
}

void FlashHost::registerResourceHandler() {
  registration_ = addResourceHandler(controlCode(), serveExternalResource, this);
}

long FlashHost::sendText(UINT message, const std::u16string& text) {
  if (!control_) return E_FAIL;
  TextPayload p{wide(text), E_FAIL};
  SendMessageW(control_, message, 0, reinterpret_cast<LPARAM>(&p));
  return p.result;
}

long FlashHost::sendNumber(UINT message, int32_t value) {
  if (!control_) return E_FAIL;
  NumberPayload p{value, E_FAIL};
  SendMessageW(control_, message, 0, reinterpret_cast<LPARAM>(&p));
  return p.result;
}

long FlashHost::sendTwo(UINT message, const std::u16string& first, const std::u16string& second) {
  if (!control_) return E_FAIL;
  TwoTextPayload p{wide(first), wide(second), E_FAIL};
  SendMessageW(control_, message, 0, reinterpret_cast<LPARAM>(&p));
  return p.result;
}

bool FlashHost::loadMovieFromMemory(const uint8_t* bytes, size_t size) {
  if (control_) {
    BytesPayload p{bytes, static_cast<uint32_t>(size), E_FAIL};
    SendMessageW(control_, kMsgLoadMovieFromMemory, 0, reinterpret_cast<LPARAM>(&p));
    sendText(kMsgSetScale, scaleText(formFlags_, false));
  }
  return true;
}

bool FlashHost::loadMovieFromFile(const std::u16string& path, const record::FormDefinition& definition) {
  sendText(kMsgSetMovie, path);
  if (control_) sendText(kMsgSetScale, scaleText(formFlags_, true));
  sendNumber(kMsgSetBackgroundColor, static_cast<int32_t>(swapRedBlue(static_cast<uint32_t>(definition.backgroundColor))));
  return true;
}

bool FlashHost::setBase(const std::u16string& path) { return sendText(kMsgSetBase, path) >= 0; }

void FlashHost::setFlashVars(const std::u16string& text) {
  if (text.empty()) return;
  if (!control_) {
    pendingFlashVars_ = text;
    return;
  }
  sendText(kMsgSetFlashVars, text);
}

bool FlashHost::setReturnValue(const std::u16string& text) {
  return control_ && flash::setReturnValue(control_, wide(text)) >= 0;
}

long FlashHost::gotoFrame(int frame) { return sendNumber(kMsgGotoFrame, frame); }
long FlashHost::gotoLabel(const std::u16string& label) { return sendTwo(kMsgGotoLabel, u"/", label); }
long FlashHost::setBaseUrl(const std::u16string& path) { return sendText(kMsgSetBase, path); }
long FlashHost::setBgColor(const std::u16string& text) { return sendText(kMsgSetBgColor, text); }
long FlashHost::setMovieVariable(const std::u16string& name, const std::u16string& value) {
  return sendTwo(kMsgSetVariable, name, value);
}
bool FlashHost::setScaleMode(int32_t mode) { return sendNumber(kMsgSetScaleMode, mode) >= 0; }
bool FlashHost::setAlignMode(int32_t mode) { return sendNumber(kMsgSetAlignMode, mode) >= 0; }

std::u16string FlashHost::getMovieVariable(const std::u16string& name) {
  if (!control_) return std::u16string();
  TextOutPayload ask{wide(name), nullptr, 0, E_FAIL};
  SendMessageW(control_, kMsgGetVariable, 0, reinterpret_cast<LPARAM>(&ask));
  if (ask.result < 0) return std::u16string();
  std::vector<wchar_t> buffer(static_cast<size_t>(ask.result) + 1, 0);
  TextOutPayload get{wide(name), buffer.data(), static_cast<long>(buffer.size()), E_FAIL};
  SendMessageW(control_, kMsgGetVariable, 0, reinterpret_cast<LPARAM>(&get));
  if (get.result < 0) return std::u16string();
  return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()));
}

bool FlashHost::loadMovieInLevel(int level, const std::u16string& url) {
  if (!control_) return false;
  LoadMoviePayload p{level, wide(url), E_FAIL};
  SendMessageW(control_, kMsgLoadMovie, 0, reinterpret_cast<LPARAM>(&p));
  return p.result >= 0;
}

bool FlashHost::setBaseUrlChecked(const std::u16string& path) { return setBaseUrl(path) >= 0; }
bool FlashHost::setMovieVariableChecked(const std::u16string& name, const std::u16string& value) {
  return setMovieVariable(name, value) >= 0;
}

bool FlashHost::callFunctionXml(const std::u16string& request) {
  if (!control_) return false;
  // The answer is read and dropped: script calls made this way return nothing.
  wchar_t answer[1024] = {};
  flash::callFunction(control_, wide(request), answer, 1024);
  return true;
}

std::u16string FlashHost::callFunction(const std::u16string& request) {
  if (!control_) return std::u16string();
  long length = flash::callFunction(control_, wide(request), nullptr, 0);
  if (length < 0) return std::u16string();
  std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, 0);
  if (flash::callFunction(control_, wide(request), buffer.data(), static_cast<long>(buffer.size())) < 0)
    return std::u16string();
  return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()));
}

bool FlashHost::setContextMenu(int enabled) { return sendNumber(kMsgContextMenu, static_cast<int16_t>(enabled)) >= 0; }
bool FlashHost::setTransparentAlpha(int alpha) { return sendNumber(kMsgSetTransparentAlpha, alpha & 0xFF) >= 0; }
bool FlashHost::setWindowMode(const std::u16string& mode) { return sendText(kMsgSetWindowMode, mode) >= 0; }

}  // namespace nlx::flash
