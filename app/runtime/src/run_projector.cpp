#include <windows.h>
#include <commctrl.h>

#include "nlx/runtime/projector_app.h"

namespace nlx::runtime {

int runProjector(HINSTANCE instanceHandle) {
  InitCommonControls();
  ProjectorApp& app = ProjectorApp::instance();
  // A failed start-up leaves its clean-up to the object's destructor at process exit.
  if (!app.initialise(instanceHandle, nullptr)) return -1;

  // A record without forms starts nothing that could ever end the loop: the projector
  // then ends at once, as a normal exit with nothing to run.
  if (app.hasMainForm()) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
      if (app.hasMainForm() && app.mainFormCloseFinished()) {
        app.hideMainForm();
        break;
      }
    }
  }
  app.shutDown();
  return app.exitCode();
}

}  // namespace nlx::runtime
