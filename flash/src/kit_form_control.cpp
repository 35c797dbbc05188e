#include "nlx/flash/kit_form_control.h"

#include <memory>

#include "nlx/flash/control_code.h"
#include "nlx/flash/control_kit.h"
#include "nlx/flash/served_files.h"

namespace nlx::flash {

namespace {

const wchar_t* wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

class KitFormControl : public forms::FormControl {
 public:
  bool transparencyAvailable() override { return flash::transparencyAvailable(); }
  HWND createWindow(DWORD extendedStyle, DWORD style, int x, int y, int width, int height, HWND parent) override {
    window_ = flash::createWindow(controlCode(), extendedStyle, nullptr, style, x, y, width, height, parent, nullptr,
                                  nullptr, nullptr);
    return window_;
  }
  HWND window() const override { return window_; }
  long registerResourceHandler(void* form) override {
    return addResourceHandler(controlCode(), serveExternalResource, form);
  }

  forms::ResultCode setWindowMode(const std::u16string& mode) override { return text(kMsgSetWindowMode, mode); }
  forms::ResultCode setTransparentAlpha(int alpha) override { return number(kMsgSetTransparentAlpha, alpha & 0xFF); }
  forms::ResultCode setContextMenu(int enabled) override {
    return number(kMsgContextMenu, static_cast<int16_t>(enabled));
  }
  forms::ResultCode loadMovieFromMemory(const uint8_t* bytes, size_t size) override {
    BytesPayload p{bytes, static_cast<uint32_t>(size), E_FAIL};
    return send(kMsgLoadMovieFromMemory, &p, p.result);
  }
  forms::ResultCode setMovie(const std::u16string& url) override { return text(kMsgSetMovie, url); }
  forms::ResultCode playNextFrameSoon() override {
    return window_ != nullptr && PostMessageW(window_, kMsgRenderFrame, 0, 0) ? S_OK : E_FAIL;
  }
  forms::ResultCode loadMovie(int level, const std::u16string& url) override {
    LoadMoviePayload p{level, wide(url), E_FAIL};
    return send(kMsgLoadMovie, &p, p.result);
  }
  forms::ResultCode gotoFrame(int frame) override { return number(kMsgGotoFrame, frame); }
  forms::ResultCode gotoLabel(const std::u16string& target, const std::u16string& label) override {
    return two(kMsgGotoLabel, target, label);
  }
  forms::ResultCode setVariable(const std::u16string& name, const std::u16string& value) override {
    return two(kMsgSetVariable, name, value);
  }
  forms::ResultCode getVariable(const std::u16string& name, char16_t* buffer, long length) override {
    TextOutPayload p{wide(name), reinterpret_cast<wchar_t*>(buffer), length, E_FAIL};
    return send(kMsgGetVariable, &p, p.result);
  }
  forms::ResultCode callFunction(const std::u16string& request, char16_t* buffer, long length) override {
    return flash::callFunction(window_, wide(request), reinterpret_cast<wchar_t*>(buffer), length);
  }
  forms::ResultCode setReturnValue(const std::u16string& value) override {
    return flash::setReturnValue(window_, wide(value));
  }
  forms::ResultCode setScaleMode(int32_t mode) override { return number(kMsgSetScaleMode, mode); }
  forms::ResultCode setAlignMode(int32_t mode) override { return number(kMsgSetAlignMode, mode); }
  forms::ResultCode setScale(const std::u16string& scale) override { return text(kMsgSetScale, scale); }
  forms::ResultCode setBackgroundColor(int32_t colour) override { return number(kMsgSetBackgroundColor, colour); }
  forms::ResultCode setBgColor(const std::u16string& colour) override { return text(kMsgSetBgColor, colour); }
  forms::ResultCode setBase(const std::u16string& path) override { return text(kMsgSetBase, path); }
  forms::ResultCode setFlashVars(const std::u16string& value) override { return text(kMsgSetFlashVars, value); }

 private:
  template <typename Payload>
  forms::ResultCode send(UINT message, Payload* p, long& result) {
    if (!window_) return E_FAIL;
    SendMessageW(window_, message, 0, reinterpret_cast<LPARAM>(p));
    return result;
  }
  forms::ResultCode text(UINT message, const std::u16string& value) {
    TextPayload p{wide(value), E_FAIL};
    return send(message, &p, p.result);
  }
  forms::ResultCode number(UINT message, int32_t value) {
    NumberPayload p{value, E_FAIL};
    return send(message, &p, p.result);
  }
  forms::ResultCode two(UINT message, const std::u16string& a, const std::u16string& b) {
    TwoTextPayload p{wide(a), wide(b), E_FAIL};
    return send(message, &p, p.result);
  }
  HWND window_ = nullptr;
};

}  // namespace

void useKitFormControls() {
  forms::setFormControlFactory([] { return std::make_unique<KitFormControl>(); });
}

}  // namespace nlx::flash
