// Construction and the table slots that join the form's parts: calls into the movie
// carried to the window thread, showing and hiding both windows, the window-state
// changes with their events, drag, size limits and alpha. The window's own work is
// FormWindow's, the movie's FormMovie's; creation, the window procedures, events and the
// life cycle have files of their own.
#include "nlx/forms/form.h"

#include <vector>

#include "nlx/bridge/leading_integer.h"
#include "nlx/platform/dib_bitmap.h"

namespace nlx::forms {
namespace {

int toInt(const std::u16string& text) { return bridge::leadingInteger(text); }

}  // namespace

Form::Form(FormHost& host, uint32_t id, HWND ownerWindow, HINSTANCE instanceHandle, HWND hostWindow)
    : FormMenuAndTraySlots(host),
      host_(host),
      instance_(instanceHandle),
      id_(id),
      ownerWindow_(ownerWindow),
      shape_(std::make_unique<platform::DibBitmap>()),
      hostWindow_(hostWindow) {
  // Movies read the projector's files through this handler (the served-file prefix).
  resourceRegistration_ = movie_.control().registerResourceHandler(this);
}

Form::~Form() { releaseFormWindows(); }

HBITMAP Form::shapeBitmap() const { return shape_->handle(); }

bool Form::onWindowThread(const std::function<void()>& work) {
  if (window_.handle() == nullptr || GetWindowThreadProcessId(window_.handle(), nullptr) == GetCurrentThreadId()) {
    work();
    return true;
  }
  return crossThreadCalls_.run(window_.handle(), kRunOnWindowThreadMessage, work);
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

void Form::hide() {
  ShowWindow(window_.handle(), SW_HIDE);
  ShowWindow(movie_.window(), SW_HIDE);
}

void Form::show() {
  ShowWindow(window_.handle(), SW_SHOW);
  ShowWindow(movie_.window(), SW_SHOW);
}

void Form::maximize() {
  {
    const WindowStateEventsRaised raised(*this);
    ShowWindow(window_.handle(), SW_MAXIMIZE);
  }
  raiseMaximize();
}

void Form::minimize() {
  ShowWindow(window_.handle(), SW_SHOWMINIMIZED);
  raiseMinimize();
}

void Form::restore() {
  {
    const WindowStateEventsRaised raised(*this);
    ShowWindow(window_.handle(), SW_RESTORE);
  }
  raiseRestore();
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

void Form::setHeight(const std::u16string& height) { window_.setHeight(toInt(height)); }
void Form::setWidth(const std::u16string& width) { window_.setWidth(toInt(width)); }
void Form::setX(const std::u16string& x) { window_.setX(toInt(x)); }
void Form::setY(const std::u16string& y) { window_.setY(toInt(y)); }

void Form::setVisible(const std::u16string& value) {
  if (value == u"false") {
    hide();
  } else {
    show();
  }
}

void Form::setMouseButtonMode(const std::u16string& modeName) {
  if (modeName == u"send") mouseMode_ = 0;
  if (modeName == u"drag") mouseMode_ = 1;
  if (modeName == u"ignore") mouseMode_ = 2;
}

}  // namespace nlx::forms
