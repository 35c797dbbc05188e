// What a module sees of a form: one top-level window of the projector playing one movie.
// Every module method receives the calling form; runtime-module libraries act on
// windows only through the virtual operations below.
//
// Binary interface: libraries call these operations by their position in the table of
// virtual operations, so their order is fixed, the placeholders that do nothing
// included. The numbers in the comments are the slots; under GCC's ABI the virtual
// destructor fills two table entries where slot 0 stands. The fields are shared too.
//
// Conventions: texts are UTF-16 and passed by reference for the call only; numbers
// given as text are read by their leading base-10 number (white space and a sign
// allowed, no number reads as 0); flags are bool. All operations run on the window
// thread of the form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nlx/sdk/platform_handles.h"

namespace nlx::sdk {

class FormBase {
 public:
  FormBase() = default;
  FormBase(const FormBase&) = delete;
  FormBase& operator=(const FormBase&) = delete;

  // 0: releases the form's windows and everything it owns.
  virtual ~FormBase() = default;

  // Identity and handles.
  virtual uint32_t getId() = 0;                   // 1: 0 is the main form
  virtual WindowHandle getWindow() = 0;           // 2: the form window
  virtual InstanceHandle getInstance() = 0;       // 3: instance given at construction
  virtual WindowHandle getControlWindow() = 0;    // 4: the Flash control's window
  virtual bool isTopMost() = 0;                   // 5
  virtual const char16_t* getDefinedTitle() = 0;  // 6: title from the definition; owned by the form

  // Shape and calls into the movie.
  virtual void setShapeAt(const std::u16string& x, const std::u16string& y, const std::u16string& bitmapPath) = 0;  // 7
  virtual bool callMovieFunction(const std::u16string& functionPath, const std::u16string& argumentText,
                                 const std::u16string& delimiter) = 0;  // 8
  virtual bool callMovieFunctionAgain(const std::u16string& functionPath, const std::u16string& argumentText,
                                      const std::u16string& delimiter) = 0;  // 9: same as 8

  // Window operations.
  virtual void setSizeLimits(const std::u16string& maxWidth, const std::u16string& maxHeight,
                             const std::u16string& minWidth, const std::u16string& minHeight) = 0;  // 10
  virtual void disableFileDrop() = 0;                                                               // 11
  virtual void enableFileDrop() = 0;                                                                // 12
  virtual void gotoFrame(const std::u16string& frame) = 0;                                          // 13
  virtual void gotoLabel(const std::u16string& label) = 0;                                          // 14
  virtual void hide() = 0;                                                                          // 15
  virtual void clearShape() = 0;                                                                    // 16
  virtual void hideTitleBar(const std::u16string& value) = 0;                                       // 17
  virtual void maximize() = 0;                                                                      // 18
  virtual void minimize() = 0;                                                                      // 19
  virtual void restore() = 0;                                                                       // 20
  virtual void setFocus() = 0;                                                                      // 21
  virtual void setStatusText(const std::u16string& text) = 0;                                       // 22
  virtual void shake(const std::u16string& count) = 0;                                              // 23
  virtual void show() = 0;                                                                          // 24
  virtual void reservedSlot25(int32_t value) = 0;                                                   // 25: does nothing
  virtual void reservedSlot26(int32_t value) = 0;                                                   // 26: does nothing
  virtual void setShape(const std::u16string& bitmapPath) = 0;                                      // 27
  virtual std::u16string showModal() = 0;                     // 28: the modal result
  virtual void showStatusBar() = 0;                           // 29
  virtual bool enableDrag() = 0;                              // 30: answers true
  virtual bool disableDrag() = 0;                             // 31: answers false
  virtual bool setAlpha(const std::u16string& alpha) = 0;     // 32
  virtual void setBaseUrl(const std::u16string& path) = 0;    // 33
  virtual void setBgColor(const std::u16string& colour) = 0;  // 34

  // Geometry and title; sizes are outer window sizes in pixels.
  virtual int32_t getHeight() = 0;                                      // 35
  virtual void setHeight(const std::u16string& height) = 0;             // 36
  virtual bool reservedSlot37() = 0;                                    // 37: answers false
  virtual void setTitle(const std::u16string& title) = 0;               // 38
  virtual void setTitleUnicode(const std::u16string& title) = 0;        // 39
  virtual std::u16string getTitle() = 0;                                // 40
  virtual bool isVisible() = 0;                                         // 41
  virtual void setVisible(const std::u16string& value) = 0;             // 42: only "false" hides
  virtual int32_t getWidth() = 0;                                       // 43
  virtual void setWidth(const std::u16string& width) = 0;               // 44
  virtual std::u16string getWindowState() = 0;                          // 45: "max", "min" or "nor"
  virtual int32_t getX() = 0;                                           // 46
  virtual void setX(const std::u16string& x) = 0;                       // 47
  virtual int32_t getY() = 0;                                           // 48
  virtual void setY(const std::u16string& y) = 0;                       // 49
  virtual void showMaxButton(bool shown) = 0;                           // 50
  virtual void showMinButton(bool shown) = 0;                           // 51
  virtual void showSysButton(bool shown) = 0;                           // 52
  virtual void close() = 0;                                             // 53
  virtual void setStyle(const std::u16string& styleName) = 0;           // 54
  virtual void reservedSlot55(int32_t value) = 0;                       // 55: does nothing
  virtual void setMouseButtonMode(const std::u16string& modeName) = 0;  // 56
  virtual void reservedSlot57(const std::u16string& modeName) = 0;      // 57: no effect
  virtual void reservedSlot58(const std::u16string& modeName) = 0;      // 58: no effect

  // The Flash control.
  virtual void setMovieVariable(const std::u16string& name, const std::u16string& value) = 0;  // 59
  virtual bool setScaleMode(int32_t mode) = 0;                                                 // 60
  virtual bool setAlignMode(int32_t mode) = 0;                                                 // 61
  virtual std::u16string getMovieVariable(const std::u16string& name) = 0;                     // 62: empty on failure
  virtual bool loadMovieInLevel(int32_t level, const std::u16string& url) = 0;                 // 63
  virtual bool setBaseUrlChecked(const std::u16string& path) = 0;                              // 64
  virtual bool setMovieVariableChecked(const std::u16string& name, const std::u16string& value) = 0;  // 65
  virtual void enableExitHandler() = 0;                                                               // 66

  // The form's menu bar.
  virtual void addMenuSeparator(const std::u16string& menuName) = 0;                             // 67
  virtual void addMenu(const std::u16string& menuName) = 0;                                      // 68
  virtual void addMenuItem(const std::u16string& menuName, const std::u16string& itemText) = 0;  // 69
  virtual void setMenuItemChecked(const std::u16string& menuName, const std::u16string& itemText,
                                  bool checked) = 0;  // 70
  virtual void setMenuItemEnabled(const std::u16string& menuName, const std::u16string& itemText,
                                  bool enabled) = 0;  // 71
  virtual void setMenuItemVisible(const std::u16string& menuName, const std::u16string& itemText,
                                  bool visible) = 0;                                                // 72
  virtual void removeMenu(const std::u16string& menuName) = 0;                                      // 73
  virtual void removeMenuItem(const std::u16string& menuName, const std::u16string& itemText) = 0;  // 74
  virtual void setMenuAction(const std::u16string& action) = 0;                                     // 75

  // The tray icon and its menu (application-wide, whichever form is called).
  virtual void removeTrayIcon() = 0;                                                  // 76
  virtual void addTraySeparator() = 0;                                                // 77
  virtual void addTrayItem(const std::u16string& itemText) = 0;                       // 78
  virtual void setTrayItemChecked(const std::u16string& itemText, bool checked) = 0;  // 79
  virtual void setTrayItemEnabled(const std::u16string& itemText, bool enabled) = 0;  // 80
  virtual void setTrayItemVisible(const std::u16string& itemText, bool visible) = 0;  // 81
  virtual void removeTrayItem(const std::u16string& itemText) = 0;                    // 82
  virtual void setTrayIcon(const std::u16string& iconPath) = 0;                       // 83
  virtual void showTrayBalloon(const std::u16string& title, const std::u16string& text, const std::u16string& iconKind,
                               int32_t timeoutMs,
                               const std::u16string& tag) = 0;       // 84
  virtual void showTrayIcon() = 0;                                   // 85
  virtual void setTrayMenuAction(const std::u16string& action) = 0;  // 86
  virtual void setTrayTip(const std::u16string& tip) = 0;            // 87

  // The context menu over movies (application-wide).
  virtual void disableContextMenu() = 0;                                                 // 88
  virtual void enableContextMenu() = 0;                                                  // 89
  virtual void addContextSeparator() = 0;                                                // 90
  virtual void addContextItem(const std::u16string& itemText) = 0;                       // 91
  virtual void setContextItemChecked(const std::u16string& itemText, bool checked) = 0;  // 92
  virtual void setContextItemEnabled(const std::u16string& itemText, bool enabled) = 0;  // 93
  virtual void setContextItemVisible(const std::u16string& itemText, bool visible) = 0;  // 94
  virtual void removeContextItem(const std::u16string& itemText) = 0;                    // 95
  virtual void setContextMenuAction(const std::u16string& action) = 0;                   // 96
  virtual std::u16string getAppMenuType1() = 0;                                          // 97
  virtual void setAppMenuType1(const std::u16string& text) = 0;                          // 98
  virtual std::u16string getAppMenuType2() = 0;                                          // 99
  virtual void setAppMenuType2(const std::u16string& text) = 0;                          // 100

  // Screen-saver exits, and the two ways into a movie that the event delivery uses.
  virtual bool setMouseMoveExits(bool exits) = 0;                   // 101: answers the flag
  virtual bool setKeyPressExits(bool exits) = 0;                    // 102: answers the flag
  virtual bool callFunctionXml(const std::u16string& request) = 0;  // 103
  virtual bool setCallFunctionVariable(const std::u16string& functionPath,
                                       const std::u16string& joinedArguments) = 0;  // 104

  // Delivers a function call to the movie the way its script version needs. The
  // arguments, separated by `delimiter` in `argumentText`, are re-joined with `!}}v{}!`.
  // A movie of script version 3 gets every call but the event dispatcher through its
  // registered callback; otherwise the call goes through the variable the script
  // library watches. True when the control accepted it. Not virtual: defined here so
  // modules can use it without linking the runtime.
  bool raiseScriptEvent(const std::u16string& functionPath, const std::u16string& argumentText,
                        const std::u16string& delimiter) {
    const std::u16string joined = rejoinCallArguments(argumentText, delimiter);
    if (scriptVersion3 && functionPath != u"nlx.__dispatchEvent") {
      return callFunctionXml(u"<invoke name=\"NLXAS3EVENTCALLBACK\"><arguments><string>" + functionPath + u"!}}v{}!" +
                             joined + u"</string></arguments></invoke>");
    }
    return setCallFunctionVariable(functionPath, joined);
  }

  // Fields shared with modules, in this order.
  bool scriptVersion3 = false;  // set once the movie announced script version 3
  bool transparent = false;     // created in per-pixel transparent mode
  std::u16string name;
  std::u16string mainMenuAction = u"normal";
  std::u16string trayMenuAction;

 private:
  // `argumentText` split at every `delimiter` (empty pieces kept; an empty delimiter
  // keeps the whole text) and joined with the call separator.
  static std::u16string rejoinCallArguments(std::u16string_view argumentText, std::u16string_view delimiter) {
    if (delimiter.empty()) return std::u16string(argumentText);
    std::u16string joined;
    size_t start = 0;
    for (;;) {
      const size_t found = argumentText.find(delimiter, start);
      joined.append(
          argumentText.substr(start, found == std::u16string_view::npos ? std::u16string_view::npos : found - start));
      if (found == std::u16string_view::npos) break;
      joined.append(u"!}}v{}!");
      start = found + delimiter.size();
    }
    return joined;
  }
};

}  // namespace nlx::sdk
