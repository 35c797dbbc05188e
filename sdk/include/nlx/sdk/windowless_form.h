// A form without a window: every window operation does nothing and answers as a hidden,
// empty form would. Forms that only carry a movie (a headless run's) or nothing at all
// (the bridge's tests) take it as their base and give the id and the two delivery
// operations themselves.
#pragma once

#include <string>

#include "nlx/sdk/form_base.h"

namespace nlx::sdk {

class WindowlessForm : public FormBase {
 public:
  WindowHandle getWindow() override { return {}; }
  InstanceHandle getInstance() override { return {}; }
  WindowHandle getControlWindow() override { return {}; }
  bool isTopMost() override { return false; }
  const char16_t* getDefinedTitle() override { return u""; }
  void setShapeAt(const std::u16string& x, const std::u16string& y, const std::u16string& bitmapPath) override {}
  bool callMovieFunction(const std::u16string& functionPath, const std::u16string& argumentText,
                         const std::u16string& delimiter) override {
    return false;
  }
  bool callMovieFunctionAgain(const std::u16string& functionPath, const std::u16string& argumentText,
                              const std::u16string& delimiter) override {
    return false;
  }
  void setSizeLimits(const std::u16string& maxWidth, const std::u16string& maxHeight, const std::u16string& minWidth,
                     const std::u16string& minHeight) override {}
  void disableFileDrop() override {}
  void enableFileDrop() override {}
  void gotoFrame(const std::u16string& frame) override {}
  void gotoLabel(const std::u16string& label) override {}
  void hide() override {}
  void clearShape() override {}
  void hideTitleBar(const std::u16string& value) override {}
  void maximize() override {}
  void minimize() override {}
  void restore() override {}
  void setFocus() override {}
  void setStatusText(const std::u16string& text) override {}
  void shake(const std::u16string& count) override {}
  void show() override {}
  void reservedSlot25(int32_t value) override {}
  void reservedSlot26(int32_t value) override {}
  void setShape(const std::u16string& bitmapPath) override {}
  std::u16string showModal() override { return {}; }
  void showStatusBar() override {}
  bool enableDrag() override { return false; }
  bool disableDrag() override { return false; }
  bool setAlpha(const std::u16string& alpha) override { return false; }
  void setBaseUrl(const std::u16string& path) override {}
  void setBgColor(const std::u16string& colour) override {}
  int32_t getHeight() override { return 0; }
  void setHeight(const std::u16string& height) override {}
  bool reservedSlot37() override { return false; }
  void setTitle(const std::u16string& title) override {}
  void setTitleUnicode(const std::u16string& title) override {}
  std::u16string getTitle() override { return {}; }
  bool isVisible() override { return false; }
  void setVisible(const std::u16string& value) override {}
  int32_t getWidth() override { return 0; }
  void setWidth(const std::u16string& width) override {}
  std::u16string getWindowState() override { return {}; }
  int32_t getX() override { return 0; }
  void setX(const std::u16string& x) override {}
  int32_t getY() override { return 0; }
  void setY(const std::u16string& y) override {}
  void showMaxButton(bool shown) override {}
  void showMinButton(bool shown) override {}
  void showSysButton(bool shown) override {}
  void close() override {}
  void setStyle(const std::u16string& styleName) override {}
  void reservedSlot55(int32_t value) override {}
  void setMouseButtonMode(const std::u16string& modeName) override {}
  void reservedSlot57(const std::u16string& modeName) override {}
  void reservedSlot58(const std::u16string& modeName) override {}
  void setMovieVariable(const std::u16string& name, const std::u16string& value) override {}
  bool setScaleMode(int32_t mode) override { return false; }
  bool setAlignMode(int32_t mode) override { return false; }
  std::u16string getMovieVariable(const std::u16string& name) override { return {}; }
  bool loadMovieInLevel(int32_t level, const std::u16string& url) override { return false; }
  bool setBaseUrlChecked(const std::u16string& path) override { return false; }
  bool setMovieVariableChecked(const std::u16string& name, const std::u16string& value) override { return false; }
  void enableExitHandler() override {}
  void addMenuSeparator(const std::u16string& menuName) override {}
  void addMenu(const std::u16string& menuName) override {}
  void addMenuItem(const std::u16string& menuName, const std::u16string& itemText) override {}
  void setMenuItemChecked(const std::u16string& menuName, const std::u16string& itemText, bool checked) override {}
  void setMenuItemEnabled(const std::u16string& menuName, const std::u16string& itemText, bool enabled) override {}
  void setMenuItemVisible(const std::u16string& menuName, const std::u16string& itemText, bool visible) override {}
  void removeMenu(const std::u16string& menuName) override {}
  void removeMenuItem(const std::u16string& menuName, const std::u16string& itemText) override {}
  void setMenuAction(const std::u16string& action) override {}
  void removeTrayIcon() override {}
  void addTraySeparator() override {}
  void addTrayItem(const std::u16string& itemText) override {}
  void setTrayItemChecked(const std::u16string& itemText, bool checked) override {}
  void setTrayItemEnabled(const std::u16string& itemText, bool enabled) override {}
  void setTrayItemVisible(const std::u16string& itemText, bool visible) override {}
  void removeTrayItem(const std::u16string& itemText) override {}
  void setTrayIcon(const std::u16string& iconPath) override {}
  void showTrayBalloon(const std::u16string& title, const std::u16string& text, const std::u16string& iconKind,
                       int32_t timeoutMs, const std::u16string& tag) override {}
  void showTrayIcon() override {}
  void setTrayMenuAction(const std::u16string& action) override {}
  void setTrayTip(const std::u16string& tip) override {}
  void disableContextMenu() override {}
  void enableContextMenu() override {}
  void addContextSeparator() override {}
  void addContextItem(const std::u16string& itemText) override {}
  void setContextItemChecked(const std::u16string& itemText, bool checked) override {}
  void setContextItemEnabled(const std::u16string& itemText, bool enabled) override {}
  void setContextItemVisible(const std::u16string& itemText, bool visible) override {}
  void removeContextItem(const std::u16string& itemText) override {}
  void setContextMenuAction(const std::u16string& action) override {}
  std::u16string getAppMenuType1() override { return {}; }
  void setAppMenuType1(const std::u16string& text) override {}
  std::u16string getAppMenuType2() override { return {}; }
  void setAppMenuType2(const std::u16string& text) override {}
  bool setMouseMoveExits(bool exits) override { return false; }
  bool setKeyPressExits(bool exits) override { return false; }
};

}  // namespace nlx::sdk
