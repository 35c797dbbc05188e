// The Application module's host in the runtime: the projector's forms, title, record
// and exit, reached through the ProjectorApp that owns the module.
#pragma once

#include <cstdint>
#include <string>

#include "nlx/application/application_host.h"

namespace nlx::runtime {

class ProjectorApp;

class RuntimeApplicationHost : public application::ApplicationHost {
 public:
  // `app` is borrowed: it owns this host and the module that calls it.
  explicit RuntimeApplicationHost(ProjectorApp& app) : app_(app) {}

  sdk::FormBase* mainForm() override;
  sdk::FormBase* findForm(uint32_t id) override;
  uint32_t formCounter() override;
  sdk::InstanceHandle instance() override;

  void closeMainForm() override;
  void requestExit(int32_t code) override;
  void setModalResult(const std::u16string& text) override;

  void minimize(uint32_t formId) override;
  void restoreAll() override;
  void setMinimizeToTray(bool toTray) override;
  bool minimizeToTray() const;

  // The application's title: the record's until the movie sets another.
  std::u16string title() override;
  void setTitle(const std::u16string& title) override;

  bool createForm(const std::u16string& name, const std::u16string& style, const std::u16string& source, int32_t x,
                  int32_t y, int32_t width, int32_t height) override;
  std::u16string globalVariable(const std::u16string& name) override;
  std::u16string secureVariable(const std::u16string& name) override;

 private:
  ProjectorApp& app_;
};

}  // namespace nlx::runtime
