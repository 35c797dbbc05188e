// The built-in modules as a headless run offers them. Every method the module reference
// lists is registered: those it marks answered run against the project, the environment
// and the command line; the others (window and desktop operations) print what the movie
// asked for and answer what the projector answers when it cannot act.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "nlx/bridge/command_dispatcher.h"
#include "nlx/library/carried_file_source.h"
#include "nlx/record/settings_record.h"
#include "nlx/reference/module_reference.h"
#include "nlx/sdk/function_method.h"
#include "nlx/sdk/plugin_module.h"

namespace nlx::run {

// Receives each line the run prints besides the movie's trace, in order with it.
using ReportSink = std::function<void(const std::string&)>;

// A command as the report shows it: nlx.Application.say("Welcome").
std::string commandText(std::string_view module, std::u16string_view method, const std::vector<std::u16string>& args);

// A module of the reference: answered methods get the handler given for them, reported
// ones print their command.
class ReferenceModule : public sdk::PluginModule {
 public:
  using Handlers = std::map<std::string, sdk::FunctionMethod::Handler, std::less<>>;
  ReferenceModule(const reference::ModuleReference& described, ReportSink report, Handlers answers);
  bool registerMethods() override;
  void poll() override {}
  // The answered methods of the reference that were given no handler.
  std::vector<std::string> methodsWithoutHandler() const;

 private:
  const reference::ModuleReference& described_;
  ReportSink report_;
  Handlers answers_;
};

// How the movie asked the run to end.
struct RunEnd {
  bool requested = false;
  int status = 0;
};

// What the headless Application module answers from.
struct ApplicationFacts {
  const record::SettingsRecord* record = nullptr;
  std::vector<std::u16string> commandLine;           // [0] the projector's path, then the arguments
  std::u16string title;                              // the application title; `settitle` changes it
  const bridge::CommandDispatcher* forms = nullptr;  // the forms, for getFormNames
};

// The handlers of nlx.Application's answered methods.
ReferenceModule::Handlers applicationHandlers(ApplicationFacts& facts, RunEnd& end, ReportSink report);

// The Timer module's timers on the run's own clock: every frame of the form's movie moves it
// on by one frame's duration, and the ticks that fell due meanwhile reach the movie after
// the frame, in the order of their due times, as the projector delivers them.
class HeadlessTimers {
 public:
  // The handlers of start, stop and stopAll.
  ReferenceModule::Handlers handlers();
  // Moves the clock on by `ms` and delivers the ticks due by then to their forms.
  void advance(double ms, const bridge::CommandDispatcher& forms);

 private:
  struct Timer {
    uint32_t formId = 0;
    double interval = 0, due = 0;
    bool periodic = false, running = false;
    uint32_t count = 0;
  };
  std::map<int32_t, Timer> timers_;
  double now_ = 0;
};

// The project's named files, written under host paths: `\` separates folders, `Z:\` is the
// root (as under Wine); a path on any other drive is reported and not written.
class HeadlessCarriedFiles : public library::CarriedFileSource {
 public:
  HeadlessCarriedFiles(const record::SettingsRecord& record, ReportSink report)
      : record_(record), report_(std::move(report)) {}
  void extractNamedFile(const std::u16string& name, const std::u16string& path) override;
  void extractAllNamedFiles(const std::u16string& folder) override;
  void extractAllNamedFilesToCurrentDirectory() override;
  void extractNamedFileToCurrentDirectory(const std::u16string& name, const std::u16string& fileName) override;
  std::u16string namedFileAsText(const std::u16string& name) override;

 private:
  void write(const std::u16string& name, const std::u16string& windowsPath);

  const record::SettingsRecord& record_;
  ReportSink report_;
};

}  // namespace nlx::run
