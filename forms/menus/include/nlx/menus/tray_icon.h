// The application's icon in the notification area: adding it (with the built-in icon, the
// project's own icon or one loaded from a file), its tooltip, balloon tips and removal.
// The icon belongs to the main window, which hears its mouse and balloon messages as
// kTrayCallbackMessage with wParam kTrayIconId.
//
// Runs on the window thread.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nlx::menus {

inline constexpr UINT kTrayCallbackMessage = WM_USER + 1;
inline constexpr UINT kTrayIconId = 1;
// lParam of the callback message when the user clicked the balloon.
inline constexpr LPARAM kBalloonClicked = 0x405;

class TrayIcon {
 public:
  TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;
  ~TrayIcon() { release(); }

  // Where the icons come from: the built-in icon (a shared handle, never destroyed), the
  // project's own icon file bytes (may be empty) and a folder where they can be written
  // to be read.
  void configure(HICON builtInIcon, std::vector<uint8_t> customIcon, std::u16string scratchFolder);

  // Adds the icon for `window` with the built-in icon unless one is loaded already; no
  // tooltip. False when the shell refused it.
  bool addAtStart(HWND window);
  // Adds the icon with the project's own icon when it has one, else the built-in one.
  bool show(HWND window);
  // Puts the icon in the tray (added when it is not there, updated when it is), with the
  // loaded icon or the built-in one and the tooltip set so far. False when the shell
  // refused.
  bool putInTray(HWND window);
  // The icon file at `path` becomes the icon; a file that is no icon leaves the icon as
  // it was and answers false.
  bool setIconFile(const std::u16string& path);
  // At most 127 characters.
  bool setTip(const std::u16string& tip);
  // `iconKind` "info", "warning" or "error" (anything else: none); the timeout in
  // milliseconds; the tag names the movie function a click on the balloon calls.
  bool showBalloon(const std::u16string& title, const std::u16string& text, const std::u16string& iconKind,
                   int32_t timeout, const std::u16string& tag);
  // Takes the icon out of the tray; harmless when it is not there.
  void remove();
  // Removes the icon and destroys the image loaded from a file: the next icon starts anew.
  void release();

  bool inTray() const { return inTray_; }
  HICON icon() const { return icon_; }
  const std::u16string& balloonTag() const { return balloonTag_; }

 private:
  void address(HWND window);
  bool notify(DWORD action, UINT flags);
  // Adds or updates the icon with the current image and tooltip.
  bool place();
  // The project's icon through a scratch file; null when it cannot be written or read.
  HICON loadCustomIcon() const;
  void replaceIcon(HICON icon, bool owned);

  NOTIFYICONDATAW data_;
  HICON builtInIcon_ = nullptr;
  std::vector<uint8_t> customIcon_;
  std::u16string scratchFolder_;
  HICON icon_ = nullptr;
  bool iconOwned_ = false;  // loaded from a file: destroyed when replaced
  bool inTray_ = false;
  std::u16string balloonTag_;
};

}  // namespace nlx::menus
