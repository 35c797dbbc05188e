// The runtime's side of the player control: the process-wide control code, and per form
// the control window with the operations forms perform on it. All calls run on the
// thread that owns the control window.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "nlx/flash/control_kit.h"

namespace nlx::record {
class FormDefinition;
}

namespace nlx::flash {

// Loads resource BIN 135 of the running executable as the control code, once. False when
// the resource is missing or empty or the code does not load.
bool loadControlCode();
// The same from given bytes (a test or a host that carries the code elsewhere).
bool loadControlCodeFrom(const uint8_t* bytes, size_t size);
// The loaded code, or null. The runtime unloads it once its forms are gone; what is still
// loaded at process exit is unloaded then.
ControlCode* controlCode();
// Unloads the code; no control window may be left. Harmless when none is loaded.
void unloadControlCode();

class FlashHost {
 public:
  FlashHost() = default;
  FlashHost(const FlashHost&) = delete;
  FlashHost& operator=(const FlashHost&) = delete;

  // The FormFlags bits that choose the scale text, kept by the form.
  void setFormFlags(uint32_t flags) { formFlags_ = flags; }

  // Creates the control window for `formWindow`: a child filling its client area, or for
  // a transparent form a layered pop-up owned by it at x, y, width, height (screen).
  // Applies pending FlashVars. Null on failure.
  HWND createControlWindow(HWND formWindow, bool transparent, int x, int y, int width, int height);
  HWND controlWindow() const { return control_; }
  // The form's windows are going away; DestroyWindow is the form's.
  void forgetControlWindow() { control_ = nullptr; }

  // Registers serveExternalResource for this form; keeps the registration value.
  void registerResourceHandler();
  long registration() const { return registration_; }

  bool loadMovieFromMemory(const uint8_t* bytes, size_t size);
  bool loadMovieFromFile(const std::u16string& path, const record::FormDefinition& definition);
  bool setBase(const std::u16string& path);
  void setFlashVars(const std::u16string& text);
  bool setReturnValue(const std::u16string& text);

  // The control operations behind the form's virtual operations.
  long gotoFrame(int frame);
  long gotoLabel(const std::u16string& label);
  long setBaseUrl(const std::u16string& path);
  long setBgColor(const std::u16string& text);
  long setMovieVariable(const std::u16string& name, const std::u16string& value);
  bool setScaleMode(int32_t mode);
  bool setAlignMode(int32_t mode);
  std::u16string getMovieVariable(const std::u16string& name);
  bool loadMovieInLevel(int level, const std::u16string& url);
  bool setBaseUrlChecked(const std::u16string& path);
  bool setMovieVariableChecked(const std::u16string& name, const std::u16string& value);
  bool callFunctionXml(const std::u16string& request);
  // The answer of a CallFunction, in full (empty on failure).
  std::u16string callFunction(const std::u16string& request);
  bool setContextMenu(int enabled);
  bool setTransparentAlpha(int alpha);
  bool setWindowMode(const std::u16string& mode);

 private:
  long sendText(UINT message, const std::u16string& text);
  long sendNumber(UINT message, int32_t value);
  long sendTwo(UINT message, const std::u16string& first, const std::u16string& second);

  HWND control_ = nullptr;
  long registration_ = 0;
  std::u16string pendingFlashVars_;
  uint32_t formFlags_ = 0;
};

}  // namespace nlx::flash
