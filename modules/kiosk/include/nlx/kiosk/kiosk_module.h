// The built-in module behind `nlx.Application.Kiosk`: key combinations, the right mouse
// button, the taskbar, the Start button, the desktop and the logon screen, each method one
// call of the lock library. Registered only in kiosk projects; registering it loads the
// library, and a library that cannot be had fails the registration.
#pragma once

#include "nlx/kiosk/lock_calls.h"
#include "nlx/sdk/plugin_module.h"

namespace nlx::kiosk {

class KioskModule : public sdk::PluginModule {
 public:
  explicit KioskModule(LockCalls& lock);

  // Loads the library, then enters the 24 methods; false, with none entered, when the
  // library cannot be loaded.
  bool registerMethods() override;
  void poll() override {}

 private:
  LockCalls& lock_;
};

}  // namespace nlx::kiosk
