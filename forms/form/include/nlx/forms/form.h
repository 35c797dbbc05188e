// One top-level window of the projector playing one movie in its control. Modules reach
// it through the FormBase operations; the runtime creates, shows, fades and closes it.
//
// Its parts, by concern: FormWindow (the window and its styles), FormMovie (the control,
// the movie and the calls into it), FormMenuAndTraySlots (the menu, tray and context-menu
// slots). Form itself is the slot-ordered table modules call: it hands each slot to its
// part and keeps what joins them (creation, events, the window procedures, fades, close).
//
// Threads: everything runs on the window thread except the form's fade thread, which
// polls a few atomic fields, and calls into the movie made on other threads (timers,
// the command thread), which are carried over to the window thread.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "nlx/forms/cross_thread_calls.h"
#include "nlx/forms/form_control.h"
#include "nlx/forms/form_flags.h"
#include "nlx/forms/form_menu_slots.h"
#include "nlx/forms/form_movie.h"
#include "nlx/forms/form_window.h"

namespace nlx::record {
class FormDefinition;
}

namespace nlx::platform {
class DibBitmap;
}

namespace nlx::forms {

// Private message that wakes the window thread to run the work other threads queued for
// it; it carries nothing.
inline constexpr UINT kRunOnWindowThreadMessage = WM_APP + 0x3A1;
// The window property by which the subclassed control window finds its form (the
// control's own code may use the window's user data).
inline constexpr wchar_t kControlFormProperty[] = L"nlx.form";

class FormHost;

class Form : public FormMenuAndTraySlots {
 public:
  // `host` is borrowed: the application around the form, which outlives it.
  Form(FormHost& host, uint32_t id, HWND ownerWindow, HINSTANCE instanceHandle, HWND hostWindow);
  ~Form() override;

  // ---- FormBase operations, in slot order (67 to 100 in FormMenuAndTraySlots) ----------
  uint32_t getId() override { return id_; }
  sdk::WindowHandle getWindow() override { return window_.handle(); }
  sdk::InstanceHandle getInstance() override { return instance_; }
  sdk::WindowHandle getControlWindow() override { return movie_.window(); }
  bool isTopMost() override { return (flags_ & form_flag::kTopMost) != 0; }
  const char16_t* getDefinedTitle() override { return definedTitle_.c_str(); }
  void setShapeAt(const std::u16string& x, const std::u16string& y, const std::u16string& bitmapPath) override;
  bool callMovieFunction(const std::u16string& functionPath, const std::u16string& argumentText,
                         const std::u16string& delimiter) override;
  bool callMovieFunctionAgain(const std::u16string& functionPath, const std::u16string& argumentText,
                              const std::u16string& delimiter) override;
  void setSizeLimits(const std::u16string& maxWidth, const std::u16string& maxHeight, const std::u16string& minWidth,
                     const std::u16string& minHeight) override;
  void disableFileDrop() override { window_.acceptFileDrops(false); }
  void enableFileDrop() override { window_.acceptFileDrops(true); }
  void gotoFrame(const std::u16string& frame) override { movie_.gotoFrame(frame); }
  void gotoLabel(const std::u16string& label) override { movie_.gotoLabel(label); }
  void hide() override;
  void clearShape() override;
  void hideTitleBar(const std::u16string& value) override { window_.hideTitleBar(value); }
  void maximize() override;
  void minimize() override;
  void restore() override;
  void setFocus() override { window_.setFocus(); }
  void setStatusText(const std::u16string& text) override { window_.setStatusText(text); }
  void shake(const std::u16string& count) override;
  void show() override;
  void reservedSlot25(int32_t) override {}
  void reservedSlot26(int32_t) override {}
  void setShape(const std::u16string& bitmapPath) override;
  std::u16string showModal() override;
  void showStatusBar() override { window_.showStatusBar(instance_); }
  bool enableDrag() override;
  bool disableDrag() override;
  bool setAlpha(const std::u16string& alpha) override;
  void setBaseUrl(const std::u16string& path) override { movie_.setBaseUrl(path); }
  void setBgColor(const std::u16string& colour) override { movie_.setBgColor(colour); }
  int32_t getHeight() override { return window_.outerBounds().height; }
  void setHeight(const std::u16string& height) override;
  bool reservedSlot37() override { return false; }
  void setTitle(const std::u16string& title) override { window_.setTitle(title); }
  void setTitleUnicode(const std::u16string& title) override { setTitle(title); }
  std::u16string getTitle() override { return window_.title(); }
  bool isVisible() override { return window_.isVisible(); }
  void setVisible(const std::u16string& value) override;
  int32_t getWidth() override { return window_.outerBounds().width; }
  void setWidth(const std::u16string& width) override;
  std::u16string getWindowState() override { return window_.windowState(); }
  int32_t getX() override { return window_.outerBounds().left; }
  void setX(const std::u16string& x) override;
  int32_t getY() override { return window_.outerBounds().top; }
  void setY(const std::u16string& y) override;
  void showMaxButton(bool shown) override { window_.showMaxButton(shown); }
  void showMinButton(bool shown) override { window_.showMinButton(shown); }
  void showSysButton(bool shown) override { window_.showSysButton(shown); }
  void close() override;
  void setStyle(const std::u16string& styleName) override { window_.setStyle(styleName); }
  void reservedSlot55(int32_t) override {}
  void setMouseButtonMode(const std::u16string& modeName) override;
  void reservedSlot57(const std::u16string& modeName) override {}
  void reservedSlot58(const std::u16string& modeName) override {}
  void setMovieVariable(const std::u16string& name, const std::u16string& value) override {
    movie_.setMovieVariable(name, value);
  }
  bool setScaleMode(int32_t mode) override { return movie_.setScaleMode(mode); }
  bool setAlignMode(int32_t mode) override { return movie_.setAlignMode(mode); }
  std::u16string getMovieVariable(const std::u16string& name) override { return movie_.getMovieVariable(name); }
  bool loadMovieInLevel(int32_t level, const std::u16string& url) override {
    return movie_.loadMovieInLevel(level, url);
  }
  bool setBaseUrlChecked(const std::u16string& path) override { return movie_.setBaseUrlChecked(path); }
  bool setMovieVariableChecked(const std::u16string& name, const std::u16string& value) override {
    return movie_.setMovieVariableChecked(name, value);
  }
  void enableExitHandler() override { exitHandler_ = true; }
  // Slots 67 to 100, menus, tray and context menu: FormMenuAndTraySlots.
  bool setMouseMoveExits(bool exits) override { return mouseMoveExits_ = exits; }
  bool setKeyPressExits(bool exits) override { return keyPressExits_ = exits; }
  bool callFunctionXml(const std::u16string& request) override;
  bool setCallFunctionVariable(const std::u16string& functionPath, const std::u16string& joinedArguments) override;

  // ---- Creation (standard and transparent paths) ----------------------------------
  bool createFormWindows(const record::FormDefinition& definition, HINSTANCE instance, int x, int y, int width,
                         int height, HWND parent, bool embedded, bool fullScreen);
  bool createTransparentWindows(const record::FormDefinition& definition, HINSTANCE instance, int x, int y, int width,
                                int height, HWND parent);
  bool applyAlpha(int alpha);
  // Replaces the shape bitmap by the bitmap file image; false when it is not one.
  bool loadShapeBitmap(const uint8_t* bytes, size_t size);

  // ---- Life of the form ----------------------------------------------------------------
  // The whole creation: fade thread, placement, options, windows, movie.
  bool createFormSequence(HINSTANCE instance, const record::FormDefinition& definition,
                          const std::u16string& temporaryFolder);
  // Stops the fade thread and destroys the control and form windows.
  void releaseFormWindows();
  // FlashVars for the control; kept until the control exists when given earlier.
  void setFlashVars(const std::u16string& text) { movie_.setFlashVars(text); }
  // The close rule of Escape, of the close box without exit handler and of an exit.
  void requestClose();

  // ---- Events to the movie (each raised as callback, then as event record) ------------
  void raiseFocusChange(bool gained);
  void raiseAppExit();
  void raiseFormClose();
  void raiseMaximize();
  void raiseMinimize();
  void raiseRestore();
  void raiseReposition();
  void raiseResize();
  void raiseAppFocusChange(bool active);
  enum class Edge { Left, Top, Right, Bottom };
  void raiseEdgeHit(Edge edge);
  void raiseDragDrop(HDROP drop);

  static LRESULT CALLBACK formWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK controlWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The form whose subclassed control window `window` is; null for any other window.
  static Form* fromControlWindow(HWND window);

  // ---- State other parts of the runtime read ---------------------------------------------
  uint32_t id() const { return id_; }
  bool isMainForm() const { return id_ == 0; }
  HWND formWindow() const { return window_.handle(); }
  HWND controlWindow() const { return movie_.window(); }
  FormControl* control() const { return movie_.controlPointer(); }
  FormFlags flags() const { return flags_; }
  bool created() const { return created_.load(); }
  bool paintReady() const { return paintReady_; }
  bool closeRequested() const { return closeRequested_.load(); }
  bool closeFinished() const { return closeFinished_.load(); }
  int fadeLevel() const { return fadeLevel_.load(); }
  int alphaTarget() const { return alphaTarget_.load(); }
  bool exitHandlerEnabled() const { return exitHandler_; }
  bool dragging() const { return dragging_ != 0; }
  bool dragEnabled() const { return dragEnabled_; }
  int32_t mouseMode() const { return mouseMode_; }
  const std::u16string& pendingFlashVars() const { return movie_.pendingFlashVars(); }
  HBITMAP shapeBitmap() const;
  bool fadeThreadRunning() const { return fadeThread_ != nullptr; }

 private:
  using Bounds = FormWindow::Bounds;
  Bounds outerBounds() const { return window_.outerBounds(); }
  void clientSize(int* width, int* height) const { window_.clientSize(width, height); }
  void copyOptions(const record::FormDefinition& definition);
  bool loadMovie(const record::FormDefinition& definition, const std::u16string& temporaryFolder);
  bool loadScriptVersion2Movie(record::FormDefinition& definition, const std::u16string& temporaryFolder);
  void applyShapeFile(const std::u16string& path, int dx, int dy);
  void startDrag(LPARAM pressPosition);
  void moveControlOntoFormWindow();
  void centreFixedSizeControl();
  void raiseSizeEvent(const char16_t* type);
  // While one lives, the maximise and restore that WM_SIZE reports were already told to
  // the movie by whoever made them, which tells it once.
  class WindowStateEventsRaised {
   public:
    explicit WindowStateEventsRaised(Form& form) : form_(form), before_(form.windowStateEventsRaised_) {
      form_.windowStateEventsRaised_ = true;
    }
    ~WindowStateEventsRaised() { form_.windowStateEventsRaised_ = before_; }
    WindowStateEventsRaised(const WindowStateEventsRaised&) = delete;
    WindowStateEventsRaised& operator=(const WindowStateEventsRaised&) = delete;

   private:
    Form& form_;
    bool before_;
  };
  // Runs `work` on the form window's thread: directly there, queued and woken from any
  // other thread. False when the window is gone.
  bool onWindowThread(const std::function<void()>& work);

  static DWORD WINAPI fadeThreadMain(void* form);
  void runFade();
  bool startFadeThread();
  void stopFadeThread();

  LRESULT handleFormMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handleControlMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool handleMouseButton(UINT message, LPARAM lParam, LRESULT* result);
  void handleSize(WPARAM wParam, LRESULT* result, bool* answered);
  void handlePaint();
  void handleEdgeHits();
  void handleClose();
  void handleAltF4();
  // Tells the screen saver's host window that the user wants it to end.
  void notifyScreensaverHost();

  FormHost& host_;
  HINSTANCE instance_ = nullptr;  // given at construction
  uint32_t id_ = 0;
  bool escapeCloses_ = true;
  bool altF4Closes_ = true;
  FormFlags flags_ = 0;
  std::atomic<bool> fadeIn_{false};
  std::atomic<bool> fadeOut_{false};
  std::atomic<int32_t> fadeStepMs_{0};
  std::atomic<int32_t> alphaTarget_{0};
  std::atomic<int32_t> fadeLevel_{0};
  std::atomic<bool> created_{false};
  std::atomic<bool> closeRequested_{false};
  std::atomic<bool> closeFinished_{false};
  bool dragEnabled_ = false;
  bool sizeLimitsSet_ = false;
  int32_t minWidth_ = 0, minHeight_ = 0, maxWidth_ = 0, maxHeight_ = 0;
  DWORD fadeThreadId_ = 0;
  HANDLE fadeThread_ = nullptr;
  HANDLE quitEvent_ = nullptr;
  HWND ownerWindow_ = nullptr;
  std::unique_ptr<platform::DibBitmap> shape_;
  bool exitHandler_ = false;
  WNDPROC previousControlProcedure_ = nullptr;
  int32_t dragAnchorX_ = 0, dragAnchorY_ = 0, dragControlLeft_ = 0, dragControlTop_ = 0;
  int32_t dragging_ = 0;
  int32_t mouseMode_ = 0;
  bool keyPressExits_ = false;
  bool mouseMoveExits_ = true;
  POINT firstCursor_ = {0, 0};
  HWND hostWindow_ = nullptr;
  int32_t leftButtonMode_ = 1, middleButtonMode_ = 1, rightButtonMode_ = 1;
  bool embeddedSmall_ = false;
  int32_t movieWidth_ = 0, movieHeight_ = 0;
  COLORREF movieBgColor_ = 0;
  bool paintReady_ = false;
  bool windowStateEventsRaised_ = false;
  WPARAM lastSizeKind_ = SIZE_RESTORED;  // of the last WM_SIZE: normal, maximised or minimised
  long resourceRegistration_ = 0;
  CrossThreadCalls crossThreadCalls_;  // the control code's handler for this form's file requests
  std::u16string definedTitle_;
  FormWindow window_;
  FormMovie movie_;
};

}  // namespace nlx::forms
