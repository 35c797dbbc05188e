// The built-in module behind `nlx.Application`: quitting, exit codes and modal results,
// the command line and environment, stored variables, the main form's placement and
// full screen, tray minimising, speech, plain-text printing and the path getters.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "nlx/application/application_host.h"
#include "nlx/sdk/plugin_module.h"

namespace nlx::application {

class ApplicationModule : public sdk::PluginModule {
 public:
  // `host` is borrowed and must outlive the module's method calls; it may be set later
  // with setHost. The runtime owns one module and hands it its host.
  explicit ApplicationModule(ApplicationHost* host = nullptr);

  void setHost(ApplicationHost* host) { host_ = host; }
  // Asks whether to quit when "exit" is called with "ask" and a prompt; true goes on.
  // Production shows an OK/Cancel box; tests answer without one.
  using QuitConfirmation = std::function<bool(const std::u16string& prompt)>;
  void setQuitConfirmation(QuitConfirmation confirm) { confirmQuit_ = std::move(confirm); }

  // Enters the methods in their fixed order, the title getter beside its setter; always
  // true.
  bool registerMethods() override;
  void poll() override {}

  // The text exitWithModalResult stored last.
  const std::u16string& modalResult() const { return modalResult_; }
  bool fullScreen() const { return fullScreen_; }

 private:
  using Arguments = std::vector<std::u16string>;

  std::u16string createForm(const Arguments& args);
  std::u16string exit(const Arguments& args);
  std::u16string exitWithCode(const Arguments& args);
  std::u16string exitWithModalResult(sdk::FormBase& form, const Arguments& args);
  std::u16string getCommandLineParameter(const Arguments& args);
  std::u16string setEnvironmentVariable(const Arguments& args);
  std::u16string getFormNames();
  std::u16string getIsMinimized();
  std::u16string setTitle(const Arguments& args);
  std::u16string switchFullScreen(const Arguments& args);
  void placeMainForm(bool topMost);

  ApplicationHost* host_;
  QuitConfirmation confirmQuit_;
  std::u16string modalResult_;
  bool fullScreen_ = false;
  uint32_t styleBeforeFullScreen_ = 0;
};

}  // namespace nlx::application
