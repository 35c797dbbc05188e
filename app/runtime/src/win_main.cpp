// Process entry point of the projector.
#include <windows.h>

#include "nlx/runtime/projector_app.h"

int WINAPI WinMain(HINSTANCE instanceHandle, HINSTANCE, LPSTR, int) {
  return nlx::runtime::runProjector(instanceHandle);
}
