// What the Application module needs from the projector around it. The runtime implements
// it over its own state (nlx/runtime/runtime_application_host.h); tests give a recording
// fake. The module owns this interface, so it knows nothing of the runtime.
#pragma once

#include <cstdint>
#include <string>

#include "nlx/sdk/form_base.h"

namespace nlx::application {

class ApplicationHost {
 public:
  virtual ~ApplicationHost() = default;

  // The form with id 0, null before it exists and after it is gone.
  virtual sdk::FormBase* mainForm() = 0;
  // A registered form by id; null when there is none.
  virtual sdk::FormBase* findForm(uint32_t id) = 0;
  // The id the next form will get (ids start at 0 and are never reused).
  virtual uint32_t formCounter() = 0;
  virtual sdk::InstanceHandle instance() = 0;

  // The closing of the main form, which ends the application.
  virtual void closeMainForm() = 0;
  // Stores the process exit status and closes the main form as WM_CLOSE does without an
  // exit handler (the movie asked to quit; the handler is for the user's close requests).
  virtual void requestExit(int32_t code) = 0;
  // The modal result a form shown with showModal returns.
  virtual void setModalResult(const std::u16string& text) = 0;

  // Minimises the calling form, or the whole application to the tray when the flag is
  // set, then raises the minimise events.
  virtual void minimize(uint32_t formId) = 0;
  // Restores every form.
  virtual void restoreAll() = 0;
  virtual void setMinimizeToTray(bool toTray) = 0;

  virtual std::u16string title() = 0;
  virtual void setTitle(const std::u16string& title) = 0;

  // A form made at run time; false for a name in use or a movie that cannot be loaded.
  virtual bool createForm(const std::u16string& name, const std::u16string& style, const std::u16string& source,
                          int32_t x, int32_t y, int32_t width, int32_t height) = 0;

  // Deciphered values of the record's variables, or "nlx_notfound".
  virtual std::u16string globalVariable(const std::u16string& name) = 0;
  virtual std::u16string secureVariable(const std::u16string& name) = 0;
};

}  // namespace nlx::application
