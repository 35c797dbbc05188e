#include <windows.h>
#include <commctrl.h>

#include "nlx/runtime/projector_app.h"

namespace nlx::runtime {

int runProjector(HINSTANCE instanceHandle, void (*prepare)(ProjectorApp& app)) {
  InitCommonControls();
  // The composition root: everything the projector runs on lives in here and is gone
  // again, in shutDown's order, before this function returns.
  ProjectorApp app;
  // Windows starts a screen saver with /s, /p or /c; only a screen-saver project follows them.
  app.setScreensaverCommand(screensaver::parseScreensaverArguments(
      screensaver::argumentsOfCommandLine(reinterpret_cast<const char16_t*>(GetCommandLineW()))));
  if (prepare != nullptr) prepare(app);
  if (!app.initialise(instanceHandle, nullptr)) {
    app.shutDown();  // forms first, while the control code and the bridge still exist
    return -1;
  }

  // A record without forms starts nothing that could ever end the loop: the projector
  // then ends at once, as a normal exit with nothing to run.
  if (app.hasMainForm()) {
    // Checked before the first message too: a movie played from memory runs its first
    // frame during start-up, and when that frame asked to exit no further message (and
    // so no further frame) may run.
    const auto closeFinished = [&app] { return app.hasMainForm() && app.mainFormCloseFinished(); };
    MSG message;
    while (!closeFinished() && !app.previewHostGone() && GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (closeFinished()) app.hideMainForm();
  }
  app.shutDown();
  return app.exitCode();
}

}  // namespace nlx::runtime
