// Construction and the FormBase operations that act directly on the windows or the
// control. Creation, the window procedures, events and the life cycle have files of
// their own.
#include "nlx/forms/form.h"

#include <commctrl.h>


#include <vector>

#include "nlx/bridge/leading_integer.h"
#include "nlx/platform/dib_bitmap.h"

namespace nlx::forms {
namespace {

const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }
int toInt(const std::u16string& text) { return leadingInteger(text); }

constexpr int kStatusBarId = 100;

}  // namespace

Form::Form(FormHost& host, uint32_t id, HWND ownerWindow, HINSTANCE instanceHandle, HWND hostWindow)
    : host_(host),
      constructionInstance_(instanceHandle),
      id_(id),
      ownerWindow_(ownerWindow),
      shape_(std::make_unique<platform::DibBitmap>()),
      hostWindow_(hostWindow) {}

Form::~Form() { releaseFormWindows(); }

HBITMAP Form::shapeBitmap() const { return shape_->handle(); }

bool Form::onWindowThread(const std::function<void()>& work) {
  if (formWindow_ == nullptr || GetWindowThreadProcessId(formWindow_, nullptr) == GetCurrentThreadId()) {
    work();
    return true;
  }
  return SendMessageW(formWindow_, kRunOnWindowThreadMessage, 0, reinterpret_cast<LPARAM>(&work)) != 0;
}

// ---- Calls into the movie -----------------------------------------------------------

bool Form::callFunctionXml(const std::u16string& request) {
  onWindowThread([&] { movie_.callFunctionXml(request); });
  return true;
}

bool Form::setCallFunctionVariable(const std::u16string& functionPath, const std::u16string& joinedArguments) {
  bool accepted = false;
  onWindowThread([&] { accepted = movie_.setCallFunctionVariable(functionPath, joinedArguments); });
  return accepted;
}

bool Form::callMovieFunction(const std::u16string& functionPath, const std::u16string& argumentText,
                             const std::u16string& delimiter) {
  bool accepted = false;
  onWindowThread([&] { accepted = movie_.callMovieFunction(functionPath, argumentText, delimiter, scriptVersion3); });
  return accepted;
}

bool Form::callMovieFunctionAgain(const std::u16string& functionPath, const std::u16string& argumentText,
                                  const std::u16string& delimiter) {
  return callMovieFunction(functionPath, argumentText, delimiter);
}

// ---- Window operations --------------------------------------------------------------

void Form::setSizeLimits(const std::u16string& maxWidth, const std::u16string& maxHeight,
                         const std::u16string& minWidth, const std::u16string& minHeight) {
  sizeLimitsSet_ = true;
  maxWidth_ = toInt(maxWidth);
  maxHeight_ = toInt(maxHeight);
  minWidth_ = toInt(minWidth);
  minHeight_ = toInt(minHeight);
}

void Form::disableFileDrop() { DragAcceptFiles(formWindow_, FALSE); }
void Form::enableFileDrop() { DragAcceptFiles(formWindow_, TRUE); }

void Form::hide() {
  ShowWindow(formWindow_, SW_HIDE);
  ShowWindow(movie_.window(), SW_HIDE);
}

void Form::show() {
  ShowWindow(formWindow_, SW_SHOW);
  ShowWindow(movie_.window(), SW_SHOW);
}

void Form::maximize() {
  ShowWindow(formWindow_, SW_MAXIMIZE);
  raiseMaximize();
}

void Form::minimize() {
  ShowWindow(formWindow_, SW_SHOWMINIMIZED);
  raiseMinimize();
}

void Form::restore() {
  ShowWindow(formWindow_, SW_RESTORE);
  raiseRestore();
}

void Form::setFocus() { SetFocus(formWindow_); }

void Form::setStatusText(const std::u16string& text) {
  if (statusBarCreated_) SendMessageW(statusBar_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(wide(text)));
}

void Form::showStatusBar() {
  if (!statusBarCreated_) {
    statusBar_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 1, 1, 100, 1,
                                 formWindow_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusBarId)),
                                 creationInstance_, nullptr);
    statusBarCreated_ = true;
  }
  ShowWindow(statusBar_, SW_SHOW);
}

bool Form::enableDrag() {
  dragEnabled_ = true;
  return true;
}

bool Form::disableDrag() {
  dragEnabled_ = false;
  return false;
}

bool Form::setAlpha(const std::u16string& alpha) { return applyAlpha(toInt(alpha)); }

Form::Bounds Form::outerBounds() const {
  RECT rect = {};
  GetWindowRect(formWindow_, &rect);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void Form::clientSize(int* width, int* height) const {
  RECT rect = {};
  GetClientRect(formWindow_, &rect);
  *width = rect.right - rect.left;
  *height = rect.bottom - rect.top;
}

int32_t Form::getHeight() { return outerBounds().height; }
int32_t Form::getWidth() { return outerBounds().width; }
int32_t Form::getX() { return outerBounds().left; }
int32_t Form::getY() { return outerBounds().top; }

void Form::setHeight(const std::u16string& height) { MoveWindow(formWindow_, getX(), getY(), getWidth(), toInt(height), TRUE); }
void Form::setWidth(const std::u16string& width) { MoveWindow(formWindow_, getX(), getY(), toInt(width), getHeight(), TRUE); }
void Form::setX(const std::u16string& x) { MoveWindow(formWindow_, toInt(x), getY(), getWidth(), getHeight(), TRUE); }
void Form::setY(const std::u16string& y) { MoveWindow(formWindow_, getX(), toInt(y), getWidth(), getHeight(), TRUE); }

void Form::setTitle(const std::u16string& title) { SetWindowTextW(formWindow_, wide(title)); }

std::u16string Form::getTitle() {
  std::vector<wchar_t> buffer(2048, L'\0');
  GetWindowTextW(formWindow_, buffer.data(), 2048);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()));
}

bool Form::isVisible() { return IsWindowVisible(formWindow_) != FALSE; }

void Form::setVisible(const std::u16string& value) {
  if (value == u"false") {
    hide();
  } else {
    show();
  }
}

std::u16string Form::getWindowState() {
  const LONG style = GetWindowLongW(formWindow_, GWL_STYLE);
  if (style & WS_MAXIMIZE) return u"max";
  if (style & WS_MINIMIZE) return u"min";
  return u"nor";
}

void Form::setMouseButtonMode(const std::u16string& modeName) {
  if (modeName == u"send") mouseMode_ = 0;
  if (modeName == u"drag") mouseMode_ = 1;
  if (modeName == u"ignore") mouseMode_ = 2;
}

}  // namespace nlx::forms
