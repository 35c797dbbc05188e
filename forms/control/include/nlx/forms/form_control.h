// What a form needs from the player control that shows its movie: one control window
// and the operations the form performs on it. Forms talk to the control only through
// this interface, so the real control and the placeholder are interchangeable.
//
// Result codes follow the control's convention: a negative value is a failure.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace nlx::forms {

// The control reports a movie's ExternalInterface call to its parent or owner window as
// WM_NOTIFY with this code; the request text follows the header.
inline constexpr UINT kExternalCallNotification = 5114;

struct ExternalCallNotification {
  NMHDR header;
  const wchar_t* request;  // an <invoke> element, zero-terminated
};

// The control's own window-style bit: windowless rendering ("Transparent" window mode).
inline constexpr DWORD kControlStyleBit = 0x00000001;

using ResultCode = long;

class FormControl {
 public:
  virtual ~FormControl() = default;

  // Whether per-pixel transparent controls can be shown: a display of at least 16 bits
  // per pixel and layered-window updates.
  virtual bool transparencyAvailable() = 0;
  // Creates the control window (a child, or with WS_POPUP a top-level window owned by
  // `parent`); null on failure. The form destroys it with DestroyWindow.
  virtual HWND createWindow(DWORD extendedStyle, DWORD style, int x, int y, int width, int height, HWND parent) = 0;
  virtual HWND window() const = 0;
  // Registers the handler that serves the files a movie asks for (the served-file prefix
  // and plain paths) for the form `form`; answers the registration value, 0 when none.
  // Needs no control window: the handler belongs to the control code.
  virtual long registerResourceHandler(void* form) = 0;

  virtual ResultCode setWindowMode(const std::u16string& mode) = 0;  // "opaque", ...
  virtual ResultCode setTransparentAlpha(int alpha) = 0;             // low byte used
  virtual ResultCode setContextMenu(int enabled) = 0;
  virtual ResultCode loadMovieFromMemory(const uint8_t* bytes, size_t size) = 0;  // copied
  virtual ResultCode setMovie(const std::u16string& url) = 0;
  // Plays the movie's next frame as soon as the message loop runs instead of one frame
  // interval after the load: the script library's first frame, which only hands over to
  // the form's own movie, need not hold up its start.
  virtual ResultCode playNextFrameSoon() = 0;
  virtual ResultCode loadMovie(int level, const std::u16string& url) = 0;
  virtual ResultCode gotoFrame(int frame) = 0;
  virtual ResultCode gotoLabel(const std::u16string& target, const std::u16string& label) = 0;
  virtual ResultCode setVariable(const std::u16string& name, const std::u16string& value) = 0;
  // With a null buffer answers the value's length in characters, the terminator not
  // counted; otherwise copies at most `length` characters (the last one a terminator).
  virtual ResultCode getVariable(const std::u16string& name, char16_t* buffer, long length) = 0;
  // The movie's answer is copied into `buffer` in the same way.
  virtual ResultCode callFunction(const std::u16string& request, char16_t* buffer, long length) = 0;
  virtual ResultCode setReturnValue(const std::u16string& text) = 0;
  virtual ResultCode setScaleMode(int32_t mode) = 0;
  virtual ResultCode setAlignMode(int32_t mode) = 0;
  virtual ResultCode setScale(const std::u16string& scale) = 0;  // "ShowAll", "ExactFit", "NoScale"
  virtual ResultCode setBackgroundColor(int32_t colour) = 0;     // the control's 0x00RRGGBB
  virtual ResultCode setBgColor(const std::u16string& colour) = 0;
  virtual ResultCode setBase(const std::u16string& path) = 0;
  virtual ResultCode setFlashVars(const std::u16string& text) = 0;
};

// How forms get their controls. The placeholder serves until the player control exists.
using FormControlFactory = std::function<std::unique_ptr<FormControl>()>;
void setFormControlFactory(FormControlFactory factory);
std::unique_ptr<FormControl> makeFormControl();

}  // namespace nlx::forms
