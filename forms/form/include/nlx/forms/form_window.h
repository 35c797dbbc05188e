// A form's own window and its styles: the handle, the frame and its buttons, the
// geometry, the title, visibility, the status bar and the shake. Plain window work: the
// events these changes raise and the movie are the form's.
//
// Runs on the window's thread.
#pragma once
#include <windows.h>

#include <string>

namespace nlx::forms {

class FormWindow {
 public:
  struct Bounds {
    int left = 0, top = 0, width = 0, height = 0;
  };

  HWND handle() const { return handle_; }
  void setHandle(HWND window) { handle_ = window; }
  // The window is gone (destroyed, or being destroyed), and its status bar with it.
  void forget();

  Bounds outerBounds() const;
  void clientSize(int* width, int* height) const;
  // Outer sizes and the position of the outer frame, in pixels.
  void setHeight(int height);
  void setWidth(int width);
  void setX(int x);
  void setY(int y);

  std::u16string title() const;
  void setTitle(const std::u16string& title);
  bool isVisible() const;
  // "max", "min" or "nor".
  std::u16string windowState() const;

  // A style by its name ("tool", "standard", ...), applied to the live frame.
  void setStyle(const std::u16string& styleName);
  // Only "false" shows the caption again.
  void hideTitleBar(const std::u16string& value);
  void showMaxButton(bool shown);
  void showMinButton(bool shown);
  void showSysButton(bool shown);

  // Made on first use with `instance`; text is shown only once it exists.
  void showStatusBar(HINSTANCE instance);
  void setStatusText(const std::u16string& text);

  void acceptFileDrops(bool accept);
  void setFocus();
  // Moves the window back and forth `times` times and leaves it where it was.
  void shake(int times);

 private:
  HWND handle_ = nullptr;
  HWND statusBar_ = nullptr;
};

}  // namespace nlx::forms
