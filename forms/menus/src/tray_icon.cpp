#include "nlx/menus/tray_icon.h"

#include <cstdio>
#include <cwchar>

namespace nlx::menus {
namespace {

// The record layout the shell has understood since balloon tips came: up to dwInfoFlags.
constexpr DWORD kNotifyIconDataSize = NOTIFYICONDATAW_V2_SIZE;
constexpr char16_t kScratchIconName[] = u"nlxi.i";

template <size_t N>
void copyText(wchar_t (&field)[N], const std::u16string& text) {
  const size_t length = text.size() < N - 1 ? text.size() : N - 1;
  std::wmemcpy(field, reinterpret_cast<const wchar_t*>(text.data()), length);
  field[length] = 0;
}

DWORD balloonIconFlags(const std::u16string& kind) {
  if (kind == u"info") return NIIF_INFO;
  if (kind == u"error") return NIIF_ERROR;
  if (kind == u"warning") return NIIF_WARNING;
  return NIIF_NONE;
}

HICON loadIconFile(const std::u16string& path) {
  return static_cast<HICON>(LoadImageW(nullptr, reinterpret_cast<const wchar_t*>(path.c_str()), IMAGE_ICON,
                                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_LOADFROMFILE));
}

}  // namespace

TrayIcon::TrayIcon() : data_{} {}

void TrayIcon::release() {
  remove();
  replaceIcon(nullptr, false);
  data_.hIcon = nullptr;
}

void TrayIcon::configure(HICON builtInIcon, std::vector<uint8_t> customIcon, std::u16string scratchFolder) {
  builtInIcon_ = builtInIcon;
  customIcon_ = std::move(customIcon);
  scratchFolder_ = std::move(scratchFolder);
}

void TrayIcon::address(HWND window) {
  data_.cbSize = kNotifyIconDataSize;
  data_.hWnd = window;
  data_.uID = kTrayIconId;
  data_.uCallbackMessage = kTrayCallbackMessage;
}

bool TrayIcon::notify(DWORD action, UINT flags) {
  if (data_.hWnd == nullptr) return false;
  data_.uFlags = flags;
  return Shell_NotifyIconW(action, &data_) != FALSE;
}

void TrayIcon::replaceIcon(HICON icon, bool owned) {
  if (icon_ != nullptr && iconOwned_ && icon_ != icon) DestroyIcon(icon_);
  icon_ = icon;
  iconOwned_ = owned;
}

HICON TrayIcon::loadCustomIcon() const {
  if (customIcon_.empty() || scratchFolder_.empty()) return nullptr;
  std::u16string path = scratchFolder_;
  if (path.back() != u'\\') path += u'\\';
  path += kScratchIconName;
  FILE* file = _wfopen(reinterpret_cast<const wchar_t*>(path.c_str()), L"wb+");
  if (file == nullptr) return nullptr;
  const bool written = std::fwrite(customIcon_.data(), 1, customIcon_.size(), file) == customIcon_.size();
  std::fclose(file);
  HICON icon = written ? loadIconFile(path) : nullptr;
  DeleteFileW(reinterpret_cast<const wchar_t*>(path.c_str()));
  return icon;
}

bool TrayIcon::addAtStart(HWND window) {
  if (icon_ != nullptr) return false;
  address(window);
  replaceIcon(builtInIcon_, false);
  data_.hIcon = icon_;
  data_.szTip[0] = 0;
  if (notify(inTray_ ? NIM_MODIFY : NIM_ADD, NIF_MESSAGE | NIF_ICON)) inTray_ = true;
  return inTray_;
}

bool TrayIcon::show(HWND window) {
  address(window);
  if (icon_ == nullptr) {
    HICON custom = loadCustomIcon();
    if (custom != nullptr) {
      replaceIcon(custom, true);
    } else {
      replaceIcon(builtInIcon_, false);
    }
  }
  return place();
}

bool TrayIcon::putInTray(HWND window) {
  address(window);
  if (icon_ == nullptr) replaceIcon(builtInIcon_, false);
  return place();
}

bool TrayIcon::place() {
  data_.hIcon = icon_;
  // The tooltip the movie set stays with the icon.
  const UINT flags = NIF_MESSAGE | NIF_ICON | (data_.szTip[0] != 0 ? NIF_TIP : 0);
  // A shell that started anew has forgotten the icon: it is added again.
  inTray_ = (inTray_ && notify(NIM_MODIFY, flags)) || notify(NIM_ADD, flags);
  return inTray_;
}

bool TrayIcon::setIconFile(const std::u16string& path) {
  HICON icon = path.empty() ? nullptr : loadIconFile(path);
  if (icon == nullptr) return false;
  replaceIcon(icon, true);
  data_.hIcon = icon_;
  if (inTray_) notify(NIM_MODIFY, NIF_MESSAGE | NIF_ICON);
  return true;
}

bool TrayIcon::setTip(const std::u16string& tip) {
  copyText(data_.szTip, tip);
  return inTray_ && notify(NIM_MODIFY, NIF_MESSAGE | NIF_ICON | NIF_TIP);
}

bool TrayIcon::showBalloon(const std::u16string& title, const std::u16string& text, const std::u16string& iconKind,
                           int32_t timeout, const std::u16string& tag) {
  balloonTag_ = tag;
  data_.dwInfoFlags = balloonIconFlags(iconKind);
  data_.uTimeout = static_cast<UINT>(timeout < 0 ? 0 : timeout);
  copyText(data_.szInfoTitle, title);
  copyText(data_.szInfo, text);
  return inTray_ && notify(NIM_MODIFY, NIF_INFO);
}

void TrayIcon::remove() {
  if (data_.hWnd != nullptr) {
    data_.uFlags = 0;
    Shell_NotifyIconW(NIM_DELETE, &data_);
  }
  inTray_ = false;
}

}  // namespace nlx::menus
