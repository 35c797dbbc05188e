// The built-in module behind `nlx.Application.Screensaver`: lets the movie choose whether
// mouse activity, key presses or both end the screen saver. Registered only in
// screen-saver projects; the flags live in the calling form.
#pragma once

#include "nlx/sdk/plugin_module.h"

namespace nlx::screensaver {

class ScreensaverModule : public sdk::PluginModule {
 public:
  ScreensaverModule();
  // Enters mouseMoveExits and keyPressExits; always true.
  bool registerMethods() override;
  void poll() override {}
};

}  // namespace nlx::screensaver
