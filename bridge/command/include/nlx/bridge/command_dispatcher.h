// The portable core of the command bridge: the registries of modules and forms, the
// handshake answers, and the dispatch of a command to a module method with its encoded
// answer. No platform calls: message boxes and trace lines go through functions the
// owner installs (the Windows bridge installs MessageBoxW and OutputDebugStringW).
//
// Threads: commands run on the window thread; the command thread polls modules and
// other threads (timers, fades) look forms up. Each registry has its own lock, held
// only for the lookup or change itself, never while a module method, poll() or a
// message box runs, so a method may register forms or modules without deadlock. The
// lock protects the table, not the form: a form must be unregistered before it is
// destroyed.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nlx/bridge/form_directory.h"
#include "nlx/sdk/form_base.h"
#include "nlx/sdk/plugin_module.h"

namespace nlx::bridge {

class CommandDispatcher {
 public:
  // Shows a blocking error message; production shows a message box.
  using ErrorBox = std::function<void(const std::u16string& text, const std::u16string& caption)>;
  // Receives one trace line (ending with a line feed) per command.
  using TraceSink = std::function<void(const std::u16string& line)>;
  // Tells whether anything receives trace lines now; a line nobody wants is not built.
  using TraceWanted = std::function<bool()>;
  // Builds the API description the handshake's `nlx.initialise` answers.
  using ApiDescriber = std::function<std::u16string()>;

  CommandDispatcher() = default;
  CommandDispatcher(const CommandDispatcher&) = delete;
  CommandDispatcher& operator=(const CommandDispatcher&) = delete;
  virtual ~CommandDispatcher() = default;

  // The request text of one ExternalInterface call, taken apart and dispatched. The
  // answer is the encoded result; the caller wraps nothing further.
  std::u16string handleFlashCall(std::u16string_view request);
  // Handshake commands are answered here; every other name is `module.method`.
  std::u16string dispatchCommand(std::u16string_view name, std::u16string_view formIdText, std::u16string_view block);

  // Forms by id (not owned), in the dispatcher's own table. An id already present keeps
  // its first form.
  void registerForm(uint32_t id, sdk::FormBase* form);
  bool unregisterForm(uint32_t id);  // false when the id was not registered
  // Looks forms up in `directory` (borrowed, it must outlive the dispatcher's use)
  // instead of the own table; null goes back to the own table.
  void useFormDirectory(const FormDirectory* directory);
  sdk::FormBase* findForm(uint32_t id) const;
  // The first form in id order whose name is exactly `name`.
  sdk::FormBase* findFormByName(std::u16string_view name) const;
  std::vector<uint32_t> formIds() const;

  // Modules by full name (not owned). A name already present keeps its first module.
  void registerModule(const std::u16string& fullName, sdk::PluginModule* module);
  // Removes the entry only when it is `module` itself; true when it was removed.
  bool unregisterModule(std::u16string_view fullName, const sdk::PluginModule* module);
  bool hasModule(std::u16string_view fullName) const;
  sdk::PluginModule* findModule(std::u16string_view fullName) const;
  // The registered modules in registry order (code-unit order of their names).
  std::vector<std::pair<std::u16string, sdk::PluginModule*>> modules() const;

  // One pass of the command thread: when ready, poll() every module in registry order.
  void pollModules();

  // Set once start-up has registered the modules and created the forms.
  void setReady(bool ready) { ready_.store(ready); }
  bool isReady() const { return ready_.load(); }

  // The answers of `nlx.initialise` and `nlx.initforms`.
  std::u16string describeApi() const;
  std::u16string describeForms(uint32_t askingFormId) const;

  void setApiDescriber(ApiDescriber describer) { apiDescriber_ = std::move(describer); }
  void setErrorBox(ErrorBox box) { errorBox_ = std::move(box); }
  // Without `wanted` every command's line goes to the sink.
  void setTraceSink(TraceSink sink, TraceWanted wanted = {}) {
    traceSink_ = std::move(sink);
    traceWanted_ = std::move(wanted);
  }

 protected:
  // Empties the module registry and the own form table (at unload time, once the
  // command thread has stopped).
  void clearRegistries();

 private:
  // Runs `module.method` and appends its encoded result (or the empty one) to `answer`.
  void runModuleCommand(std::u16string_view name, std::u16string_view formIdText, std::u16string_view block,
                        std::u16string& answer);
  void showError(const std::u16string& text) const;

  mutable std::mutex modulesLock_;
  std::map<std::u16string, sdk::PluginModule*, std::less<>> modules_;
  // The own table of forms, used until a directory is handed over.
  class FormTable : public FormDirectory {
   public:
    void add(uint32_t id, sdk::FormBase* form);
    bool remove(uint32_t id);
    void clear();
    sdk::FormBase* findForm(uint32_t id) const override;
    std::vector<std::pair<uint32_t, sdk::FormBase*>> reachableForms() const override;

   private:
    mutable std::mutex lock_;
    std::map<uint32_t, sdk::FormBase*> forms_;
  };
  FormTable ownForms_;
  std::atomic<const FormDirectory*> forms_{&ownForms_};
  std::atomic<bool> ready_{false};
  std::atomic<uint32_t> probeCounter_{0};  // numbers the answers to `nlx.hasEI`

  ApiDescriber apiDescriber_;
  ErrorBox errorBox_;
  TraceSink traceSink_;
  TraceWanted traceWanted_;
};

}  // namespace nlx::bridge
