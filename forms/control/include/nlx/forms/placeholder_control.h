// A stand-in for the player control: a plain window that paints a labelled panel (or,
// as a layered pop-up, a translucent disc) and remembers what the form asked of it, so
// forms can be built and tested before the real control exists.
#pragma once
#include "nlx/forms/form_control.h"

#include <map>
#include <vector>

namespace nlx::forms {

inline constexpr wchar_t kPlaceholderControlClass[] = L"NLXPLACEHOLDERCONTROL";

class PlaceholderControl : public FormControl {
 public:
  PlaceholderControl();
  ~PlaceholderControl() override;

  bool transparencyAvailable() override;
  HWND createWindow(DWORD extendedStyle, DWORD style, int x, int y, int width, int height, HWND parent) override;
  HWND window() const override { return window_; }
  long registerResourceHandler(void* form) override;

  ResultCode setWindowMode(const std::u16string& mode) override;
  ResultCode setTransparentAlpha(int alpha) override;
  ResultCode setContextMenu(int enabled) override;
  ResultCode loadMovieFromMemory(const uint8_t* bytes, size_t size) override;
  ResultCode setMovie(const std::u16string& url) override;
  ResultCode playNextFrameSoon() override { return refusing_ ? -1 : 0; }  // plays nothing
  ResultCode loadMovie(int level, const std::u16string& url) override;
  ResultCode gotoFrame(int frame) override;
  ResultCode gotoLabel(const std::u16string& target, const std::u16string& label) override;
  ResultCode setVariable(const std::u16string& name, const std::u16string& value) override;
  ResultCode getVariable(const std::u16string& name, char16_t* buffer, long length) override;
  ResultCode callFunction(const std::u16string& request, char16_t* buffer, long length) override;
  ResultCode setReturnValue(const std::u16string& text) override;
  ResultCode setScaleMode(int32_t mode) override;
  ResultCode setAlignMode(int32_t mode) override;
  ResultCode setScale(const std::u16string& scale) override;
  ResultCode setBackgroundColor(int32_t colour) override;
  ResultCode setBgColor(const std::u16string& colour) override;
  ResultCode setBase(const std::u16string& path) override;
  ResultCode setFlashVars(const std::u16string& text) override;

  // Sends the movie's ExternalInterface call to the form window and answers the value
  // the form handed back (empty when none).
  std::u16string sendExternalCall(const std::u16string& request);

  // What the form did, for tests and the panel's label.
  struct Record {
    std::u16string windowMode, scale, base, bgColor, flashVars, movieUrl, lastReturnValue;
    std::vector<uint8_t> movieBytes;
    std::map<std::u16string, std::u16string> variables;
    std::vector<std::pair<std::u16string, std::u16string>> variableWrites;  // in order
    std::vector<std::u16string> functionCalls;
    std::vector<std::u16string> returnValues;
    std::vector<std::pair<int, std::u16string>> levelLoads;
    int resourceHandlers = 0;  // registrations asked for
    int alpha = 255, contextMenu = -1, frame = -1, scaleMode = -1, alignMode = -1;
    int32_t backgroundColor = -1;
    std::u16string labelTarget, label;
    std::vector<UINT> mouseMessages;  // button and move messages that reached the "movie"
  };
  const Record& record() const { return record_; }
  // Makes the operations answer failure, as a control that rejects them.
  void setRefusing(bool refusing) { refusing_ = refusing; }
  // The text a callFunction answers with.
  void setFunctionAnswer(const std::u16string& answer) { functionAnswer_ = answer; }

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void paint();
  void drawLayered();
  ResultCode answer() const { return refusing_ ? -1 : 0; }
  static ResultCode copyOut(const std::u16string& text, char16_t* buffer, long length);

  HWND window_ = nullptr;
  bool layered_ = false;
  bool drawing_ = false;  // UpdateLayeredWindow moves the window, which asks to draw again
  bool refusing_ = false;
  std::u16string functionAnswer_;
  Record record_;
};

}  // namespace nlx::forms
