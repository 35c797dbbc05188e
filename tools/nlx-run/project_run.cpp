#include "project_run.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "file_access.h"
#include "headless_form.h"
#include "headless_modules.h"
#include "nlx/api/api_description.h"
#include "nlx/bridge/command_dispatcher.h"
#include "nlx/common/utf_conversion.h"
#include "nlx/library/library_module.h"
#include "pack_errors.h"
#include "player.h"
#include "project_file.h"
#include "script_library_movie.h"
#include "trace_lines.h"

namespace nlx::run {

namespace fs = std::filesystem;
using common::utf16ToUtf8;
using common::utf8ToUtf16;

namespace {

// The machine a headless run describes: the projector where `nlx-pack run` builds it, seen
// as Wine sees the host's files (drive Z:), on Wine's virtual desktop.
class HeadlessSystemFacts : public api::SystemFacts {
 public:
  explicit HeadlessSystemFacts(std::u16string programPath) : programPath_(std::move(programPath)) {}
  std::u16string executableFileName(size_t bufferChars) const override {
    return programPath_.substr(0, bufferChars > 0 ? bufferChars - 1 : 0);
  }
  int screenWidth() const override { return 1024; }
  int screenHeight() const override { return 768; }
  std::u16string temporaryPath() const override { return u"Z:\\tmp\\"; }
  std::u16string specialFolder(int) const override { return {}; }

 private:
  std::u16string programPath_;
};

std::u16string windowsPathOf(const fs::path& path) {
  std::string text = fs::absolute(path).lexically_normal().string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return utf8ToUtf16("Z:" + text);
}

// The folder the projector's temporary files lie in, as the library movie sees it: it asks
// for the form's movie as ~diz<id + 1>.dat there.
constexpr char16_t kLibraryUrl[] = u"file:///C:/nlx/tmp/~diz1.swf";

// The script library with the form's id written where the runtime writes it.
bool patchFormId(std::vector<uint8_t>& library, uint32_t formId) {
  const std::string marker = "!}id}!";
  const auto at = std::search(library.begin(), library.end(), marker.begin(), marker.end());
  if (at == library.end()) return false;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%.6u", formId);
  std::copy(digits, digits + 6, at);
  return true;
}

bool endsWith(std::u16string_view text, std::u16string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The FlashVars of a start-up form: the global variables, and the id for a form of SWF 9
// and above after the main one.
std::u16string formFlashVars(const record::SettingsRecord& record, uint32_t id, int swfVersion) {
  std::u16string text;
  for (const auto& [name, value] : record.globalVariables) {
    if (!text.empty()) text += u'&';
    text += name + u"=" + value->value();
  }
  if (id != 0 && swfVersion >= 9) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.6u", id);
    if (!text.empty()) text += u'&';
    text += u"nlxformid=" + utf8ToUtf16(digits);
  }
  return text;
}

}  // namespace

int runProject(const ProjectRunOptions& options, const std::function<void(const std::string&)>& print,
               const std::function<void(const std::string&)>& fail) {
  pack::PackedProject project;
  try {
    project = pack::readProject(options.projectFile);
  } catch (const std::exception& e) {
    fail(e.what());
    return 2;
  }
  const record::SettingsRecord& record = project.record;
  if (record.forms.empty()) {
    fail(options.projectFile.string() + ": the project has no forms");
    return 2;
  }
  uint32_t formId = 0;
  if (!options.formName.empty()) {
    const auto found = std::find_if(record.forms.begin(), record.forms.end(),
                                    [&](const auto& form) { return utf16ToUtf8(form->name) == options.formName; });
    if (found == record.forms.end()) {
      std::string names;
      for (const auto& form : record.forms) names += (names.empty() ? "" : ", ") + utf16ToUtf8(form->name);
      fail(options.projectFile.string() + ": no form named " + options.formName + " (the forms: " + names + ")");
      return 2;
    }
    formId = static_cast<uint32_t>(found - record.forms.begin());
  }
  const record::FormDefinition& definition = *record.forms[formId];
  std::vector<uint8_t> formMovie;
  if (!definition.copyMovie(formMovie) || formMovie.empty()) {
    fail(options.projectFile.string() + ": the form " + utf16ToUtf8(definition.name) + " has no movie");
    return 1;
  }

  const fs::path projectFolder = fs::absolute(options.projectFile).parent_path();
  const std::u16string programPath =
      windowsPathOf(projectFolder / "build" / (options.projectFile.stem().string() + ".exe"));

  movie::Player player;
  std::vector<std::unique_ptr<HeadlessForm>> forms;
  bridge::CommandDispatcher dispatcher;
  for (uint32_t id = 0; id < record.forms.size(); ++id) {
    forms.push_back(std::make_unique<HeadlessForm>(id, record.forms[id]->name, id == formId ? &player : nullptr));
    dispatcher.registerForm(id, forms.back().get());
  }

  RunEnd end;
  ApplicationFacts facts;
  facts.record = &record;
  facts.title = record.title;
  facts.forms = &dispatcher;
  facts.commandLine.push_back(programPath);
  for (const std::string& argument : options.arguments) facts.commandLine.push_back(utf8ToUtf16(argument));

  // The modules a projector of this kind registers, in its order.
  std::vector<std::unique_ptr<sdk::PluginModule>> modules;
  HeadlessCarriedFiles carriedFiles(record, print);
  HeadlessTimers timers;
  for (const reference::ModuleReference& described : reference::builtInModules()) {
    const std::string_view name = described.fullName;
    if (name == "nlx.Application.Kiosk" && record.projectKind != 2) continue;
    if (name == "nlx.Application.Screensaver" && record.projectKind != 1) continue;
    if (name == "nlx.Application.Library") {
      modules.push_back(std::make_unique<library::LibraryModule>(&carriedFiles));
    } else {
      ReferenceModule::Handlers handlers;
      if (name == "nlx.Application") handlers = applicationHandlers(facts, end, print);
      if (name == "nlx.Application.Timer") handlers = timers.handlers();
      modules.push_back(std::make_unique<ReferenceModule>(described, print, std::move(handlers)));
    }
    modules.back()->registerMethods();
    dispatcher.registerModule(modules.back()->name, modules.back().get());
  }
  std::vector<std::u16string> moduleNames;
  for (const auto& module : modules) moduleNames.push_back(module->name);
  const HeadlessSystemFacts systemFacts(programPath);
  dispatcher.setApiDescriber([&] { return api::describeApi(moduleNames, systemFacts); });
  dispatcher.setErrorBox(
      [&print](const std::u16string& text, const std::u16string&) { print("nlx-run: " + utf16ToUtf8(text)); });
  dispatcher.setReady(true);

  bool scriptStopped = false;
  player.onTrace = [&](const std::u16string& text) { emitTraceLines(text, print); };
  player.onScriptStopped = [&](const std::u16string&) { scriptStopped = true; };
  const auto reportErrors = [&] { player.onError = [&](const std::u16string& error) { fail(utf16ToUtf8(error)); }; };
  player.onExternalCall = [&](const std::u16string& request) { return dispatcher.handleFlashCall(request); };
  player.onFsCommand = [&](const std::u16string& command, const std::u16string&) {
    if (avm1::foldText(command) == u"quit" && !end.requested) {
      end = {true, 0};
      print("nlx-run: the movie quit (fscommand)");
    }
  };
  // The library asks for the form's movie from its own first frame. A player loads a movie
  // into a level once the running actions have finished, so the request is kept and carried
  // out after that frame.
  const std::u16string formMovieName = u"~diz" + utf8ToUtf16(std::to_string(formId + 1)) + u".dat";
  std::u16string pendingLoad;
  bool servingFormMovie = false;
  player.onResourceRequest = [&](const std::u16string& url, std::vector<uint8_t>& bytes) {
    if (endsWith(url, formMovieName)) {
      if (!servingFormMovie) {
        pendingLoad = url;
        return false;
      }
      bytes = formMovie;
      return true;
    }
    const std::string text = utf16ToUtf8(url);
    if (text.find("://") != std::string::npos) return false;
    const fs::path file = (projectFolder / text).lexically_normal();
    const fs::path inside = file.lexically_relative(projectFolder);
    if (inside.empty() || *inside.begin() == "..") return false;
    try {
      bytes = pack::readWholeFile(file);
      return true;
    } catch (const std::exception&) { return false; }
  };

  player.setFlashVars(formFlashVars(record, formId, definition.movieSwfVersion()));
  int framesLeft = std::max(1, options.frames);
  if (definition.movieSwfVersion() >= 9) {
    // Such a movie carries its own library and is played as it is.
    reportErrors();
    if (!player.load(formMovie, utf8ToUtf16("file:///" + (projectFolder / "movie.swf").string()))) return 1;
  } else {
    std::vector<uint8_t> library = scriptLibraryMovie();
    if (!patchFormId(library, formId) || !player.load(library, kLibraryUrl)) return 1;
    player.advanceFrame();  // the library's first frame: the handshake, then it asks for the movie
    if (pendingLoad.empty()) {
      fail("the script library did not ask for the form's movie");
      return 1;
    }
    servingFormMovie = true;
    reportErrors();  // the library's first request for the movie fails by design
    if (!player.loadMovieIntoLevel(0, pendingLoad)) return 1;
    player.advanceFrame();  // the movie's first frame
  }
  size_t batch = 0;
  // After each frame: the timers' ticks of that frame's duration, then the frame's input.
  const double frameMs = 1000.0 / std::max(1.0, player.frameRate());
  const auto feed = [&] {
    timers.advance(frameMs, dispatcher);
    if (batch < options.input.size())
      for (const movie::InputEvent& event : options.input[batch]) player.input(event);
    ++batch;
  };
  feed();
  while (--framesLeft > 0 && !end.requested) {
    player.advanceFrame();
    feed();
  }
  if (end.requested) return end.status;
  return scriptStopped ? 3 : 0;
}

}  // namespace nlx::run
