// Construction and the FormBase operations that act directly on the windows or the
// control. Creation, the window procedures, events and the life cycle have files of
// their own.
#include "nlx/forms/form.h"

#include <commctrl.h>


#include <vector>

#include "nlx/bridge/leading_integer.h"
#include "nlx/platform/dib_bitmap.h"
#include "nlx/wire/movie_calls.h"
#include "nlx/wire/text_operations.h"

namespace nlx::forms {
namespace {

const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }
int toInt(const std::u16string& text) { return leadingInteger(text); }

constexpr long kCallAnswerBuffer = 1024;
constexpr int kStatusBarId = 100;

}  // namespace

Form::Form(FormHost& host, uint32_t id, HWND ownerWindow, HINSTANCE instanceHandle, HWND hostWindow)
    : host_(host),
      constructionInstance_(instanceHandle),
      id_(id),
      ownerWindow_(ownerWindow),
      shape_(std::make_unique<platform::DibBitmap>()),
      hostWindow_(hostWindow),
      control_(makeFormControl()) {}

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
  onWindowThread([&] {
    if (controlWindow_ == nullptr) return;
    std::vector<char16_t> answer(kCallAnswerBuffer, u'\0');
    control_->callFunction(request, answer.data(), kCallAnswerBuffer);  // the answer is not used
  });
  return true;
}

bool Form::setCallFunctionVariable(const std::u16string& functionPath, const std::u16string& joinedArguments) {
  bool accepted = false;
  onWindowThread([&] {
    if (controlWindow_ == nullptr) return;
    accepted = control_->setVariable(u"nlx.__callFunction", wire::variableCallText(functionPath, joinedArguments)) >= 0;
  });
  return accepted;
}

bool Form::callMovieFunction(const std::u16string& functionPath, const std::u16string& argumentText,
                             const std::u16string& delimiter) {
  const std::vector<std::u16string> pieces = splitText(argumentText, delimiter);
  if (!scriptVersion3) return setCallFunctionVariable(functionPath, wire::joinCallArguments(pieces));
  // The movie's own answer is dropped; what is reported is whether the control took the call.
  bool accepted = false;
  onWindowThread([&] {
    if (controlWindow_ == nullptr) return;
    std::vector<char16_t> answer(kCallAnswerBuffer, u'\0');
    accepted = control_->callFunction(wire::directCallRequest(functionPath, pieces), answer.data(),
                                      kCallAnswerBuffer) >= 0;
  });
  return accepted;
}

bool Form::callMovieFunctionAgain(const std::u16string& functionPath, const std::u16string& argumentText,
                                  const std::u16string& delimiter) {
  return callMovieFunction(functionPath, argumentText, delimiter);
}

// ---- Control operations -------------------------------------------------------------

void Form::gotoFrame(const std::u16string& frame) {
  if (controlWindow_ != nullptr) control_->gotoFrame(toInt(frame));
}

void Form::gotoLabel(const std::u16string& label) {
  if (controlWindow_ != nullptr) control_->gotoLabel(u"/", label);
}

void Form::setBaseUrl(const std::u16string& path) {
  if (controlWindow_ != nullptr) control_->setBase(path);
}

void Form::setBgColor(const std::u16string& colour) {
  if (controlWindow_ != nullptr) control_->setBgColor(colour);
}

void Form::setMovieVariable(const std::u16string& name, const std::u16string& value) {
  if (controlWindow_ != nullptr) control_->setVariable(name, value);
}

bool Form::setScaleMode(int32_t mode) { return controlWindow_ != nullptr && control_->setScaleMode(mode) >= 0; }
bool Form::setAlignMode(int32_t mode) { return controlWindow_ != nullptr && control_->setAlignMode(mode) >= 0; }

std::u16string Form::getMovieVariable(const std::u16string& name) {
  if (controlWindow_ == nullptr) return {};
  const ResultCode length = control_->getVariable(name, nullptr, 0);
  if (length < 0) return {};
  std::vector<char16_t> buffer(static_cast<size_t>(length) + 1, u'\0');
  if (control_->getVariable(name, buffer.data(), static_cast<long>(length)) < 0) return {};
  return std::u16string(buffer.data());
}

bool Form::loadMovieInLevel(int32_t level, const std::u16string& url) {
  return controlWindow_ != nullptr && control_->loadMovie(level, url) >= 0;
}

bool Form::setBaseUrlChecked(const std::u16string& path) {
  return controlWindow_ != nullptr && control_->setBase(path) >= 0;
}

bool Form::setMovieVariableChecked(const std::u16string& name, const std::u16string& value) {
  return controlWindow_ != nullptr && control_->setVariable(name, value) >= 0;
}

void Form::setFlashVars(const std::u16string& text) {
  if (text.empty()) return;
  if (controlWindow_ == nullptr) {
    pendingFlashVars_ = text;
    return;
  }
  control_->setFlashVars(text);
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
  ShowWindow(controlWindow_, SW_HIDE);
}

void Form::show() {
  ShowWindow(formWindow_, SW_SHOW);
  ShowWindow(controlWindow_, SW_SHOW);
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
