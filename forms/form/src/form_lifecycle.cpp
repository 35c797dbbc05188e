// A form's life: the creation sequence with its movie, the fade thread, closing,
// releasing the windows, the modal show and the shake.

#include <cstdio>
#include <cstring>
#include <vector>

#include "nlx/bridge/leading_integer.h"
#include "nlx/forms/form.h"

#include <mmsystem.h>
#include "nlx/forms/form_host.h"
#include "nlx/forms/placement.h"
#include "nlx/forms/scale_rules.h"
#include "nlx/platform/sent_message_wait.h"
#include "nlx/record/file_stream.h"
#include "nlx/record/form_definition.h"

namespace nlx::forms {
namespace {

using namespace form_flag;

constexpr DWORD kFadePassMs = 10;
constexpr DWORD kFadeThreadWaitMs = 10000;
constexpr char kFormIdMarker[] = "!}id}!";
constexpr size_t kFormIdMarkerLength = 6;

std::u16string decimal(uint32_t value) { return reinterpret_cast<const char16_t*>(std::to_wstring(value).c_str()); }

}  // namespace

// ---- Creation ------------------------------------------------------------------------

void Form::copyOptions(const record::FormDefinition& definition) {
  FormFlags flags = 0;
  if (definition.showMinButton) flags |= kShowMinButton;
  if (definition.showMaxButton) flags |= kShowMaxButton;
  if (definition.showSysButton) flags |= kShowSysButton;
  if (definition.visible) flags |= kVisible;
  if (definition.topMost) flags |= kTopMost;
  if (definition.scaleToWindow) flags |= kScaleToWindow;
  if (definition.keepAspect) flags |= kKeepAspect;
  if (definition.initialState == 1) flags |= kStartMinimised;
  if (definition.initialState == 2) flags |= kStartMaximised;
  flags |= form_flag::borderStyle(definition.borderStyle);
  if (definition.windowMode == 1) flags |= kAlphaMode;
  if (definition.windowMode == 2) flags |= kShapeMode;
  escapeCloses_ = definition.escapeCloses;
  altF4Closes_ = definition.altF4Closes;
  if (definition.fixedMovieSize) {
    flags |= kFixedMovieSize;
    movieWidth_ = definition.movieWidth;
    movieHeight_ = definition.movieHeight;
    movieBgColor_ = static_cast<COLORREF>(definition.movieBgColor);
  }
  flags_ = flags;
  transparent = definition.windowMode == 3;
  const bool fades = (flags & kAlphaMode) || transparent;
  fadeIn_ = fades && definition.fadeIn == 1;
  fadeOut_ = fades && definition.fadeOut == 1;
  fadeStepMs_ = definition.fadeStepMs;
  alphaTarget_ = definition.alpha;
  leftButtonMode_ = definition.leftButtonMode;
  middleButtonMode_ = definition.middleButtonMode;
  rightButtonMode_ = definition.rightButtonMode;
}

bool Form::createFormSequence(HINSTANCE instance, const record::FormDefinition& definition,
                              const std::u16string& temporaryFolder) {
  if (!startFadeThread()) return false;
  name = definition.name;
  const FormPlacement placement =
      computePlacement(definition, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  int x = placement.x, y = placement.y, width = placement.width, height = placement.height;
  copyOptions(definition);

  HWND parent = nullptr;
  bool embedded = false, fullScreen = false;
  if (!isMainForm()) {
    parent = ownerWindow_;
  } else if (host_.isScreensaverProject() && hostWindow_ != nullptr) {
    RECT client = {};
    GetClientRect(hostWindow_, &client);
    embeddedSmall_ = !(client.right == GetSystemMetrics(SM_CXSCREEN) && client.bottom == GetSystemMetrics(SM_CYSCREEN));
    x = y = 0;
    width = client.right - client.left;
    height = client.bottom - client.top;
    parent = hostWindow_;
    embedded = true;
  } else if (host_.isKioskProject()) {
    fullScreen = true;
  }

  const bool windowsCreated =
      transparent ? createTransparentWindows(definition, instance, x, y, width, height, parent)
                  : createFormWindows(definition, instance, x, y, width, height, parent, embedded, fullScreen);
  // Marked and subclassed whatever happened, so releasing the form undoes both.
  if (movie_.window() != nullptr) {
    SetPropW(movie_.window(), kControlFormProperty, this);
    previousControlProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(movie_.window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Form::controlWindowProc)));
  }
  if (!windowsCreated) return false;

  paintReady_ = true;
  movie_.control().setContextMenu(1);
  SetWindowTextW(window_.handle(), reinterpret_cast<const wchar_t*>(definition.title.c_str()));
  definedTitle_ = definition.title;
  movie_.applyPendingFlashVars();

  const bool loaded = loadMovie(definition, temporaryFolder);
  if (loaded) created_ = true;
  return loaded;
}

bool Form::loadMovie(const record::FormDefinition& definition, const std::u16string& temporaryFolder) {
  const int version = definition.movieSwfVersion();
  if (version >= 9) {
    // Script version 3: from memory, with the current directory as the base.
    if (!setBaseUrlChecked(host_.currentDirectory())) return false;
    std::vector<uint8_t> movie;
    if (!(embeddedSmall_ ? definition.copyPreviewMovie(movie) : definition.copyMovie(movie))) return false;
    if (movie_.control().loadMovieFromMemory(movie.data(), movie.size()) < 0) return false;
    movie_.control().setScale(scaleText(flags_, false));
    return true;
  }
  record::FormDefinition copy = definition;  // the record keeps its own movie as stored
  return loadScriptVersion2Movie(copy, temporaryFolder);
}

bool Form::loadScriptVersion2Movie(record::FormDefinition& definition, const std::u16string& temporaryFolder) {
  if (definition.movieSwfVersion() < 8) definition.setMovieSwfVersion(8);
  const std::u16string number = decimal(id_ + 1);
  const std::u16string moviePath = temporaryFolder + u"\\~diz" + number + u".swf";
  const std::u16string dataPath = temporaryFolder + u"\\~diz" + number + u".dat";

  if (embeddedSmall_) {
    std::vector<uint8_t> preview;
    if (!definition.copyPreviewMovie(preview)) return false;
    if (movie_.control().loadMovieFromMemory(preview.data(), preview.size()) < 0) return false;
    movie_.control().setScale(scaleText(flags_, false));
    return true;
  }

  // The form's own movie for the library to load, then the library with this form's id.
  if (!definition.writeMovieFile(dataPath)) return false;
  const uint8_t* library = nullptr;
  size_t librarySize = 0;
  if (!host_.scriptLibrary(&library, &librarySize)) return false;
  std::vector<uint8_t> patched(library, library + librarySize);
  patched.push_back(0);
  auto marker = std::search(patched.begin(), patched.end() - 1, kFormIdMarker, kFormIdMarker + kFormIdMarkerLength);
  if (marker == patched.end() - 1) return false;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%.6u", id_);
  std::memcpy(&*marker, digits, kFormIdMarkerLength);  // ids beyond six digits keep their low ones out
  if (!record::FileStream::writeFile(moviePath, patched.data(), librarySize)) return false;

  if (movie_.control().setMovie(moviePath) < 0) return false;
  // The library only shakes hands and loads the movie: its first frame comes at once.
  movie_.control().playNextFrameSoon();
  if (movie_.window() != nullptr) movie_.control().setScale(scaleText(flags_, true));
  movie_.control().setBackgroundColor(
      static_cast<int32_t>(swapRedBlue(static_cast<uint32_t>(definition.backgroundColor) & 0x00FFFFFF)));
  return true;
}

// ---- Fade thread -------------------------------------------------------------------------

bool Form::startFadeThread() {
  if (fadeThread_ != nullptr) return true;
  quitEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (quitEvent_ == nullptr) return false;
  fadeThread_ = CreateThread(nullptr, 0, &Form::fadeThreadMain, this, 0, &fadeThreadId_);
  return fadeThread_ != nullptr;
}

DWORD WINAPI Form::fadeThreadMain(void* form) {
  static_cast<Form*>(form)->runFade();
  return 0;
}

// Elapsed time is accumulated and turned into whole alpha steps, so a fade takes
// alphaTarget × fadeStepMs however long each pass takes. A step time of 0 (or less)
// completes a fade in its first pass instead of dividing by it.
void Form::runFade() {
  bool inStarted = false, inFinished = false, outStarted = false, outFinished = false;
  DWORD last = 0;
  int64_t accumulated = 0;
  auto takeSteps = [&](int64_t* steps) {
    const DWORD now = timeGetTime();
    accumulated += static_cast<DWORD>(now - last);
    last = now;
    const int32_t stepMs = fadeStepMs_;
    if (stepMs <= 0) {
      *steps = INT32_MAX;
      accumulated = 0;
      return true;
    }
    if (accumulated < stepMs) return false;
    *steps = accumulated / stepMs;
    accumulated -= *steps * stepMs;
    return true;
  };

  while (WaitForSingleObject(quitEvent_, 0) != WAIT_OBJECT_0) {
    if (created_) {
      if (!inStarted && fadeIn_) {
        inStarted = true;
        last = timeGetTime();
      }
      int64_t steps = 0;
      if (inStarted && !inFinished && takeSteps(&steps)) {
        int64_t level = fadeLevel_ + steps;
        if (level > alphaTarget_) {
          level = alphaTarget_;
          inFinished = true;
        }
        fadeLevel_ = static_cast<int32_t>(level);
        applyAlpha(fadeLevel_);
      }
      if (!outStarted && fadeOut_ && closeRequested_) {
        outStarted = true;
        last = timeGetTime();
        accumulated = 0;
      }
      if (outStarted && !outFinished && takeSteps(&steps)) {
        int64_t level = fadeLevel_ - steps;
        if (level < 0) {
          level = alphaTarget_;
          outFinished = true;
          ShowWindow(window_.handle(), SW_HIDE);
        }
        fadeLevel_ = static_cast<int32_t>(level);
        applyAlpha(fadeLevel_);
        if (outFinished && isMainForm()) {
          closeFinished_ = true;
          onWindowThread([this] { host_.mainFormClosed(); });
        }
      }
    }
    Sleep(kFadePassMs);
  }
}

void Form::stopFadeThread() {
  if (quitEvent_ != nullptr) SetEvent(quitEvent_);
  if (fadeThread_ != nullptr) {
    // The fade thread may be sending to this form's window while it ends.
    if (!platform::waitDispatchingSentMessages(fadeThread_, kFadeThreadWaitMs)) {
      DWORD exitCode = 0;
      if (GetExitCodeThread(fadeThread_, &exitCode)) TerminateThread(fadeThread_, exitCode);
    }
    CloseHandle(fadeThread_);
  }
  if (quitEvent_ != nullptr) CloseHandle(quitEvent_);
  fadeThread_ = nullptr;
  quitEvent_ = nullptr;
  fadeThreadId_ = 0;
}

// ---- Closing and release ------------------------------------------------------------

void Form::close() {
  if (!isMainForm()) {
    ShowWindow(window_.handle(), SW_HIDE);
    host_.unregisterForm(id_);
    releaseFormWindows();
    return;
  }
  requestClose();
}

void Form::releaseFormWindows() {
  stopFadeThread();
  if (movie_.window() != nullptr && IsWindow(movie_.window())) RemovePropW(movie_.window(), kControlFormProperty);
  if (previousControlProcedure_ != nullptr && movie_.window() != nullptr && IsWindow(movie_.window()))
    SetWindowLongPtrW(movie_.window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousControlProcedure_));
  previousControlProcedure_ = nullptr;
  if (movie_.window() != nullptr && IsWindow(movie_.window())) DestroyWindow(movie_.window());
  movie_.forgetWindow();
  if (window_.handle() != nullptr && IsWindow(window_.handle())) DestroyWindow(window_.handle());
  window_.forget();
}

// ---- Modal show and shake -----------------------------------------------------------

std::u16string Form::showModal() {
  host_.setModalResult(u"");
  show();
  MSG message;
  while (window_.handle() != nullptr && IsWindowVisible(window_.handle()) && !host_.applicationEnding()) {
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
      PostQuitMessage(static_cast<int>(message.wParam));  // the loops around this one end too
      break;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return host_.modalResult();
}

void Form::shake(const std::u16string& count) { window_.shake(bridge::leadingInteger(count)); }

}  // namespace nlx::forms
