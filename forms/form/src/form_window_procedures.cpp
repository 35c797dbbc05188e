// The form window's class procedure and the procedure that subclasses each control
// window: events to the movie, the movie's calls to the bridge, size limits, mouse
// buttons, dragging, dropped files, edge hits and the closing rules.

#include <functional>
#include <string>

#include "nlx/forms/form.h"

#include <windowsx.h>
#include "nlx/forms/form_host.h"
#include "nlx/platform/dib_bitmap.h"

namespace nlx::forms {
namespace {

using namespace form_flag;

void debugText(const wchar_t* text) { OutputDebugStringW(text); }

void debugLine(const wchar_t* format, uint32_t id) {
  wchar_t line[96];
  swprintf(line, 96, format, id);
  OutputDebugStringW(line);
}

}  // namespace

LRESULT CALLBACK Form::formWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    if (form != nullptr) form->window_.setHandle(window);  // messages during creation need it already
  }
  auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    form->window_.forget();
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return form->handleFormMessage(message, wParam, lParam);
}

LRESULT Form::handleFormMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = window_.handle();
  switch (message) {
    case kRunOnWindowThreadMessage: crossThreadCalls_.runQueued(); return 1;
    case WM_ERASEBKGND: return 1;
    case WM_DESTROY:
      if (isMainForm()) host_.mainWindowDestroyed();
      break;
    case WM_MOVE:
    case WM_MOVING:
      if (transparent) {
        const Bounds bounds = outerBounds();
        SendMessageW(movie_.window(), WM_MOVE, 0, MAKELPARAM(bounds.left, bounds.top));
      }
      raiseReposition();
      break;
    case WM_SIZING: raiseReposition(); break;
    case WM_SIZE: {
      LRESULT result = 0;
      bool answered = false;
      handleSize(wParam, &result, &answered);
      if (answered) return result;
      break;
    }
    case WM_SETFOCUS:
      raiseFocusChange(true);
      debugLine(L"setfocus main form %u\n", id_);
      return 0;
    case WM_KILLFOCUS:
      if (reinterpret_cast<HWND>(wParam) != movie_.window()) raiseFocusChange(false);
      debugLine(L"killfocus main form %u\n", id_);
      return 0;
    case WM_PAINT:
      debugText(L"WM_PAINT");
      handlePaint();
      return 0;
    case WM_CLOSE: handleClose(); return 0;
    case WM_ACTIVATEAPP: raiseAppFocusChange(wParam == 1); break;
    case WM_GETMINMAXINFO:
      if (sizeLimitsSet_) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = {minWidth_, minHeight_};
        info->ptMaxTrackSize = {maxWidth_, maxHeight_};
      }
      break;
    case WM_WINDOWPOSCHANGED: handleEdgeHits(); break;
    case WM_NOTIFY: {
      const auto* notification = reinterpret_cast<const ExternalCallNotification*>(lParam);
      if (notification == nullptr || movie_.window() == nullptr || notification->header.hwndFrom != movie_.window() ||
          notification->header.code != kExternalCallNotification)
        break;
      // The request is read where the control keeps it, for the length of this message.
      const std::u16string_view request =
          notification->request != nullptr
              ? std::u16string_view(reinterpret_cast<const char16_t*>(notification->request))
              : std::u16string_view();
      // The bridge's answer is already the <string> element the control hands back.
      movie_.control().setReturnValue(host_.handleFlashCall(request));
      return 1;
    }
    case WM_KEYDOWN:
      if (escapeCloses_ && wParam == VK_ESCAPE) requestClose();
      break;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4) {
        handleAltF4();
        return 0;
      }
      break;
    case WM_COMMAND:
      // Menus only: controls notify with their window in lParam, accelerators with 1 above.
      if (HIWORD(wParam) == 0 && lParam == 0) runMenuCommand(LOWORD(wParam));
      break;
    case WM_SYSCOMMAND:
      // The low four bits are the system's own (the frame part that was clicked).
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
          // Gone to the tray: the default handling would show the window minimised again.
          if (host_.minimiseApplication(id_)) return 0;
          break;
        case SC_MAXIMIZE: {
          raiseMaximize();
          const WindowStateEventsRaised raised(*this);
          return DefWindowProcW(window, message, wParam, lParam);
        }
        case SC_RESTORE: {
          raiseRestore();
          LRESULT result = 0;
          {
            const WindowStateEventsRaised raised(*this);
            result = DefWindowProcW(window, message, wParam, lParam);
          }
          if (isMainForm()) host_.mainWindowRestored();
          return result;
        }
      }
      break;
    case WM_INITMENU:
      if (menuBar() != nullptr && reinterpret_cast<HMENU>(wParam) == menuBar()) {
        rebuildMenuBar();
        DrawMenuBar(window);
        debugText(L"WM_INITMENU\n");
      }
      break;
    case WM_DROPFILES:
      raiseDragDrop(reinterpret_cast<HDROP>(wParam));
      DragFinish(reinterpret_cast<HDROP>(wParam));
      break;
    case menus::kTrayCallbackMessage:
      if (isMainForm()) handleTrayNotification(wParam, lParam);
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void Form::handleSize(WPARAM wParam, LRESULT* result, bool* answered) {
  // A change the form made itself (or answered as a system command) told the movie already.
  // A plain resize of a normal window (a drag, a menu bar arriving) is no restore.
  if (!windowStateEventsRaised_) {
    if (wParam == SIZE_MAXIMIZED && lastSizeKind_ != SIZE_MAXIMIZED) raiseMaximize();
    if (wParam == SIZE_RESTORED && (lastSizeKind_ == SIZE_MAXIMIZED || lastSizeKind_ == SIZE_MINIMIZED)) raiseRestore();
  }
  if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED || wParam == SIZE_MINIMIZED) lastSizeKind_ = wParam;
  if (sizeLimitsSet_) {
    const Bounds bounds = outerBounds();
    int width = bounds.width, height = bounds.height;
    if (width < minWidth_) {
      width = minWidth_;
    } else if (width > maxWidth_) {
      width = maxWidth_;
    }
    if (height < minHeight_) {
      height = minHeight_;
    } else if (height > maxHeight_) {
      height = maxHeight_;
    }
    if (width != bounds.width || height != bounds.height) {
      MoveWindow(window_.handle(), bounds.left, bounds.top, width, height, TRUE);
      *result = 1;
      *answered = true;
      return;
    }
  }
  if (transparent) {
    // The control of a transparent form is a pop-up over the form window, not a child.
    moveControlOntoFormWindow();
  } else if (flags_ & kFixedMovieSize) {
    centreFixedSizeControl();
  } else {
    int clientWidth = 0, clientHeight = 0;
    clientSize(&clientWidth, &clientHeight);
    MoveWindow(movie_.window(), 0, 0, clientWidth, clientHeight, TRUE);
  }
  raiseResize();
}

void Form::moveControlOntoFormWindow() {
  if (movie_.window() == nullptr) return;
  const Bounds bounds = outerBounds();
  MoveWindow(movie_.window(), bounds.left, bounds.top, bounds.width, bounds.height, TRUE);
}

void Form::handlePaint() {
  PAINTSTRUCT paint;
  HDC context = BeginPaint(window_.handle(), &paint);
  if ((flags_ & kFixedMovieSize) && paintReady_) {
    RECT client;
    GetClientRect(window_.handle(), &client);
    HBRUSH brush = CreateSolidBrush(movieBgColor_);
    HGDIOBJ previous = SelectObject(context, brush);
    Rectangle(context, client.left, client.top, client.right, client.bottom);
    SelectObject(context, previous);
    DeleteObject(brush);
  }
  if ((flags_ & kShapeMode) && created_ && shape_->handle() != nullptr) {
    HDC memory = CreateCompatibleDC(context);
    HGDIOBJ previous = SelectObject(memory, shape_->handle());
    BitBlt(context, 0, 0, shape_->width(), shape_->height(), memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
  }
  EndPaint(window_.handle(), &paint);
}

void Form::handleEdgeHits() {
  RECT rect = {}, work = {};
  GetWindowRect(window_.handle(), &rect);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  if (rect.left <= work.left) raiseEdgeHit(Edge::Left);
  if (rect.right >= work.right) raiseEdgeHit(Edge::Right);
  if (rect.top <= work.top) raiseEdgeHit(Edge::Top);
  if (rect.bottom >= work.bottom) raiseEdgeHit(Edge::Bottom);
}

void Form::handleClose() {
  if (exitHandler_) {
    // The movie decides: the close box only tells it.
    if (isMainForm()) raiseAppExit();
    raiseFormClose();
    return;
  }
  if (isMainForm()) {
    requestClose();
  } else {
    hide();
  }
}

void Form::handleAltF4() {
  if (exitHandler_) {
    raiseAppExit();
  } else if (altF4Closes_) {
    close();
  }
}

void Form::requestClose() {
  if (!isMainForm()) {
    ShowWindow(window_.handle(), SW_HIDE);
    // A transparent form's movie is a pop-up of its own, which hiding the (invisible)
    // form window would leave on the screen.
    if (transparent) ShowWindow(movie_.window(), SW_HIDE);
    return;
  }
  if (fadeOut_) {
    closeRequested_ = true;  // the fade thread hides the form and finishes the close
    return;
  }
  closeFinished_ = true;
  host_.mainFormClosed();
  ShowWindow(window_.handle(), SW_HIDE);
}

// ---- The control window --------------------------------------------------------------

Form* Form::fromControlWindow(HWND window) {
  return window != nullptr ? static_cast<Form*>(GetPropW(window, kControlFormProperty)) : nullptr;
}

LRESULT CALLBACK Form::controlWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Form* form = fromControlWindow(window);
  if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return form->handleControlMessage(message, wParam, lParam);
}

void Form::notifyScreensaverHost() {
  if (hostWindow_ != nullptr) SendMessageW(hostWindow_, WM_MOUSEMOVE, 0, 0);
}

LRESULT Form::handleControlMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = movie_.window();
  const WNDPROC previous = previousControlProcedure_;
  const bool screensaver = host_.isScreensaverProject();
  switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_MOVE:
      if (transparent) {
        moveControlOntoFormWindow();
        debugText(L"\nsubclass wm_move\n");
      }
      break;
    case WM_SETFOCUS: debugLine(L"setfocus child form %u\n", id_); return 0;
    case WM_KILLFOCUS:
      if (reinterpret_cast<HWND>(wParam) != window_.handle()) raiseFocusChange(false);
      debugLine(L"killfocus child form %u\n", id_);
      return 0;
    case WM_KEYDOWN:
      if (screensaver && keyPressExits_) notifyScreensaverHost();
      if (escapeCloses_ && wParam == VK_ESCAPE) requestClose();
      break;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4) {
        handleAltF4();
        return 0;
      }
      break;
    case WM_MOUSEMOVE:
      if (screensaver && mouseMoveExits_) {
        if (firstCursor_.x == 0 && firstCursor_.y == 0) {
          GetCursorPos(&firstCursor_);
        } else {
          POINT now;
          GetCursorPos(&now);
          if (now.x != firstCursor_.x && now.y != firstCursor_.y) notifyScreensaverHost();
        }
      }
      if (dragging_ && dragEnabled_) {
        const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        const int x0 = dragAnchorX_ - dragControlLeft_, y0 = dragAnchorY_ - dragControlTop_;
        const Bounds bounds = outerBounds();
        MoveWindow(window_.handle(), bounds.left + x - x0, bounds.top + y - y0, bounds.width, bounds.height, TRUE);
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
      LRESULT result = 0;
      if (handleMouseButton(message, lParam, &result)) return result;
      break;
    }
  }
  if (previous == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return CallWindowProcW(previous, window, message, wParam, lParam);
}

void Form::startDrag(LPARAM pressPosition) {
  RECT control = {};
  GetWindowRect(movie_.window(), &control);
  dragAnchorX_ = GET_X_LPARAM(pressPosition) + control.left;
  dragAnchorY_ = GET_Y_LPARAM(pressPosition) + control.top;
  dragControlLeft_ = control.left;
  dragControlTop_ = control.top;
  dragging_ = 1;
}

// True when the message is answered here (without reaching the movie).
bool Form::handleMouseButton(UINT message, LPARAM lParam, LRESULT* result) {
  const bool press = message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_RBUTTONDOWN;
  const int32_t mode = (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)   ? leftButtonMode_
                       : (message == WM_MBUTTONDOWN || message == WM_MBUTTONUP) ? middleButtonMode_
                                                                                : rightButtonMode_;
  *result = 0;
  if (mode == static_cast<int32_t>(MouseButtonMode::Swallow)) {
    static const struct {
      UINT message;
      const wchar_t* text;
    } kTexts[] = {{WM_LBUTTONDOWN, L"WM_LBUTTONDOWN\n"}, {WM_LBUTTONUP, L"WM_LBUTTONUP\n"},
                  {WM_MBUTTONDOWN, L"WM_MBUTTONDOWN\n"}, {WM_MBUTTONUP, L"WM_MBUTTONUP\n"},
                  {WM_RBUTTONDOWN, L"WM_RBUTTONDOWN\n"}, {WM_RBUTTONUP, L"WM_RBUTTONUP\n"}};
    for (const auto& entry : kTexts)
      if (entry.message == message) debugText(entry.text);
    // The right release still opens the context menu, as in the pass mode.
    if (message != WM_RBUTTONUP) return true;
  } else if (mode == static_cast<int32_t>(MouseButtonMode::Drag)) {
    if (press) {
      if (!dragEnabled_) enableDrag();
      startDrag(lParam);
    } else {
      if (dragEnabled_) disableDrag();
      dragging_ = 0;
    }
    return true;
  }

  switch (message) {
    case WM_LBUTTONDOWN:
      if (host_.isScreensaverProject() && mouseMoveExits_) notifyScreensaverHost();
      if (dragEnabled_) {
        startDrag(lParam);
        SetCapture(window_.handle());
      }
      break;
    case WM_LBUTTONUP:
      if (dragging_) {
        dragging_ = 0;
        ReleaseCapture();
      }
      break;
    case WM_RBUTTONUP: {
      // While the application's context menu shows items it replaces the player's own,
      // which the release would open next.
      movie_.control().setContextMenu(host_.contextMenuReplacesPlayers() ? 0 : 1);
      RECT control = {};
      GetWindowRect(movie_.window(), &control);
      host_.popupContextMenu(*this, control.left + GET_X_LPARAM(lParam), control.top + GET_Y_LPARAM(lParam));
      break;
    }
  }
  return false;
}

}  // namespace nlx::forms
