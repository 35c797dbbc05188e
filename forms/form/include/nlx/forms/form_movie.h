// A form's movie: the player control that plays it, the FlashVars it starts with and the
// calls into it. The form owns one and gives it the control window once it is created;
// every operation answers its failure (or does nothing) without that window.
//
// Runs on the form's window thread; the form carries calls from other threads over.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "nlx/forms/form_control.h"

namespace nlx::forms {

class FormMovie {
 public:
  FormMovie() : control_(makeFormControl()) {}
  FormMovie(const FormMovie&) = delete;
  FormMovie& operator=(const FormMovie&) = delete;

  FormControl& control() { return *control_; }
  FormControl* controlPointer() const { return control_.get(); }

  // Creates the control window through the control; null on failure.
  HWND createWindow(DWORD extendedStyle, DWORD style, int x, int y, int width, int height, HWND parent);
  HWND window() const { return window_; }
  // The window is gone (destroyed by the form).
  void forgetWindow() { window_ = nullptr; }

  // FlashVars for the control; kept until the control window exists when given earlier.
  void setFlashVars(const std::u16string& text);
  // Hands FlashVars given before the window existed to the control.
  void applyPendingFlashVars();
  const std::u16string& pendingFlashVars() const { return pendingFlashVars_; }

  // Calls into the movie. `direct` calls the movie's registered callback (script
  // version 3); otherwise the call goes through the variable the script library watches.
  bool callFunctionXml(const std::u16string& request);
  bool setCallFunctionVariable(const std::u16string& functionPath, const std::u16string& joinedArguments);
  bool callMovieFunction(const std::u16string& functionPath, const std::u16string& argumentText,
                         const std::u16string& delimiter, bool direct);

  // The control's operations behind the form's table slots.
  void gotoFrame(const std::u16string& frame);
  void gotoLabel(const std::u16string& label);
  void setBaseUrl(const std::u16string& path);
  void setBgColor(const std::u16string& colour);
  void setMovieVariable(const std::u16string& name, const std::u16string& value);
  bool setScaleMode(int32_t mode);
  bool setAlignMode(int32_t mode);
  std::u16string getMovieVariable(const std::u16string& name);
  bool loadMovieInLevel(int32_t level, const std::u16string& url);
  bool setBaseUrlChecked(const std::u16string& path);
  bool setMovieVariableChecked(const std::u16string& name, const std::u16string& value);

 private:
  std::unique_ptr<FormControl> control_;
  HWND window_ = nullptr;
  std::u16string pendingFlashVars_;
};

}  // namespace nlx::forms
