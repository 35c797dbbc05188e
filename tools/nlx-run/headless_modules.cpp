/*
 * Answers module calls for a project that runs without windows. ReferenceModule registers each
 * described method, either with a handler from its table or with a stub that reports the call and
 * gives a fixed answer. applicationHandlers and HeadlessTimers::handlers build such tables over
 * shared state that must outlive them. Timers run on a clock of their own, moved by advance, and
 * HeadlessCarriedFiles writes the record's files to host paths.
 */
#include "headless_modules.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

#include "nlx/application/application_texts.h"
#include "nlx/bridge/leading_integer.h"
#include "nlx/common/utf_conversion.h"

namespace nlx::run {

namespace fs = std::filesystem;
using Arguments = std::vector<std::u16string>;
using common::utf16ToUtf8;
using common::utf8ToUtf16;

namespace {

// What a reported method answers: the projector's answer when it cannot act.
std::u16string reportedAnswer(std::string_view method) { return method == "createForm" ? u"false" : u""; }

// Works on the UTF-8 bytes and puts a backslash before quotes and backslashes, so a"b is shown as
// "a\"b".
std::string quotedForReport(const std::u16string& text) {
  std::string out = "\"";
  for (char c : utf16ToUtf8(text)) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

// A carried file's name that the extract-all operations write: no folder parts.
bool isPlainFileName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  return name.find_first_of(u"\\/:") == std::u16string_view::npos;
}

}  // namespace

std::string commandText(std::string_view module, std::u16string_view method, const Arguments& args) {
  std::string text = std::string(module) + "." + utf16ToUtf8(method) + "(";
  for (size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + quotedForReport(args[i]);
  return text + ")";
}

ReferenceModule::ReferenceModule(const reference::ModuleReference& described, ReportSink report, Handlers answers)
    : PluginModule(u"nlx-run", u"1.0.0", utf8ToUtf16(described.fullName)),
      described_(described),
      report_(std::move(report)),
      answers_(std::move(answers)) {}

bool ReferenceModule::registerMethods() {
  for (const reference::MethodReference& method : described_.methods) {
    const auto handler = answers_.find(method.name);
    // A handler counts only when the description marks the method Answered. An Answered method
    // without one falls through to the reporting stub and is listed by methodsWithoutHandler.
    if (method.headless == reference::Headless::Answered && handler != answers_.end()) {
      addMethod(new sdk::FunctionMethod(utf8ToUtf16(method.name), handler->second));
      continue;
    }
    // The stub keeps views, not copies, of both names, so the text they point to must outlive the
    // registered method.
    const std::string_view module = described_.fullName, name = method.name;
    addMethod(new sdk::FunctionMethod(utf8ToUtf16(name), [this, module, name](sdk::FormBase&, const Arguments& args) {
      report_("nlx-run: not run headless: " + commandText(module, utf8ToUtf16(name), args));
      return reportedAnswer(name);
    }));
  }
  return true;
}

std::vector<std::string> ReferenceModule::methodsWithoutHandler() const {
  std::vector<std::string> missing;
  for (const reference::MethodReference& method : described_.methods)
    if (method.headless == reference::Headless::Answered && answers_.count(method.name) == 0)
      missing.emplace_back(method.name);
  return missing;
}

// The handlers keep references to facts and end, so both must live as long as the table.
// facts.record must be set before the call, as its variable maps are bound here.
ReferenceModule::Handlers applicationHandlers(ApplicationFacts& facts, RunEnd& end, ReportSink report) {
  using application::quoted;
  const auto nothing = [](sdk::FormBase&, const Arguments&) { return std::u16string(); };
  // Builds a lookup handler for one map. The map is searched at each call, so later changes show;
  // a missing name and a missing argument both answer with the not-found marker.
  const auto variable = [](const std::map<std::u16string, std::unique_ptr<record::ProtectedString>>& variables) {
    return [&variables](sdk::FormBase&, const Arguments& args) {
      if (args.empty()) return quoted(application::kNotFoundMarker);
      const auto found = variables.find(args[0]);
      return application::variableResult(found != variables.end() ? found->second->value()
                                                                  : std::u16string(application::kNotFoundMarker));
    };
  };
  // The first request wins: after exitWithCode with 3, a later exit neither changes the status nor
  // reports. The request is only recorded here; the handler then returns to the movie.
  const auto quit = [&end, report](int status, const std::string& how) {
    if (end.requested) return;
    end = {true, status};
    report("nlx-run: " + how);
  };
  // Taken once, when the table is built; getCMDParams in contrast reads the command line at each
  // call.
  const std::u16string path = facts.commandLine.empty() ? std::u16string() : facts.commandLine[0];
  const auto fileName = [path](sdk::FormBase&, const Arguments&) { return application::fileNameOfPath(path); };
  const auto fullPath = [path](sdk::FormBase&, const Arguments&) { return path; };
  ReferenceModule::Handlers handlers;
  for (const char* quiet :
       {"bArray", "deleteForm", "doEvents", "showTips", "textAreaEnhance", "getfilenameUnix", "getpathUnix"})
    handlers[quiet] = nothing;
  // Sleeps the calling thread in real time, a negative number counting as 0. The clock of
  // HeadlessTimers does not move meanwhile.
  handlers["delay"] = [](sdk::FormBase&, const Arguments& args) {
    if (!args.empty())
      std::this_thread::sleep_for(std::chrono::milliseconds(std::max<int32_t>(0, bridge::leadingInteger(args[0]))));
    return std::u16string();
  };
  handlers["exit"] = [quit](sdk::FormBase&, const Arguments& args) {
    // The confirmation a projector would show is taken as answered with OK.
    quit(0, args.size() >= 2 && args[0] == u"ask" ? "the movie quit (its question taken as answered OK)"
                                                  : "the movie quit");
    return std::u16string();
  };
  handlers["exitWithCode"] = [quit](sdk::FormBase&, const Arguments& args) {
    if (!args.empty()) {
      const int code = bridge::leadingInteger(args[0]);
      quit(code, "the movie quit with exit code " + std::to_string(code));
    }
    return std::u16string();
  };
  // The modal result goes only into the report; the exit status is 0 whatever it is.
  handlers["exitWithModalResult"] = [quit](sdk::FormBase&, const Arguments& args) {
    if (!args.empty()) quit(0, "the form ended with the modal result " + quotedForReport(args[0]));
    return std::u16string();
  };
  handlers["getCMDParams"] = [&facts](sdk::FormBase&, const Arguments& args) {
    return args.empty() ? quoted(u"") : application::commandLineArgumentResult(facts.commandLine, args[0]);
  };
  handlers["getEnvVar"] = [](sdk::FormBase&, const Arguments& args) {
    if (args.empty()) return std::u16string();
    const char* value = std::getenv(utf16ToUtf8(args[0]).c_str());
    return application::environmentValueResult(value != nullptr ? utf8ToUtf16(value) : std::u16string());
  };
  // Changes this process's own environment, so a later getEnvVar sees it; the final 1 replaces a
  // value already there.
  handlers["setEnvVar"] = [](sdk::FormBase&, const Arguments& args) {
    if (args.size() >= 2) setenv(utf16ToUtf8(args[0]).c_str(), utf16ToUtf8(args[1]).c_str(), 1);
    return std::u16string();
  };
  handlers["getSecureVar"] = variable(facts.record->secureVariables);
  handlers["getGlobalVar"] = variable(facts.record->globalVariables);
  handlers["getfilename"] = handlers["getfilenameUnicode"] = fileName;
  handlers["getpath"] = handlers["getpathUnicode"] = fullPath;
  handlers["getisMinimized"] = [](sdk::FormBase&, const Arguments&) { return std::u16string(u"false"); };
  handlers["gettitle"] = [&facts](sdk::FormBase&, const Arguments&) { return application::titleResult(facts.title); };
  handlers["settitle"] = [&facts](sdk::FormBase&, const Arguments& args) {
    if (!args.empty()) facts.title = args[0];
    return std::u16string();
  };
  handlers["getFormNames"] = [&facts](sdk::FormBase&, const Arguments&) {
    std::vector<std::u16string> names;
    for (uint32_t id : facts.forms->formIds())
      if (sdk::FormBase* form = facts.forms->findForm(id)) names.push_back(form->name);
    return application::formNamesResult(names);
  };
  return handlers;
}

// The handlers hold this, so the timers object must stay in place while they are in use.
ReferenceModule::Handlers HeadlessTimers::handlers() {
  ReferenceModule::Handlers handlers;
  handlers["start"] = [this](sdk::FormBase& form, const Arguments& args) {
    if (args.size() < 3) return std::u16string();
    const int32_t interval = bridge::leadingInteger(args[1]);
    // Starting an id again replaces its timer and begins its count at 0. The entry is cleared
    // before the range check, so a refused interval still drops the former settings.
    Timer& timer = timers_[bridge::leadingInteger(args[0])];
    timer = Timer{};
    // The system's timer starts nothing outside 1 ms to 1,000,000 ms.
    if (interval < 1 || interval > 1000000) return std::u16string();
    // The first tick is due one interval from the run's clock: at 500 ms with an interval of 200
    // it falls at 700. Only the exact text false makes a timer that ticks once.
    timer = {form.getId(), double(interval), now_ + interval, args[2] != u"false", true, 0};
    return std::u16string();
  };
  handlers["stop"] = [this](sdk::FormBase&, const Arguments& args) {
    if (!args.empty()) {
      const auto found = timers_.find(bridge::leadingInteger(args[0]));
      if (found != timers_.end()) found->second.running = false;
    }
    return std::u16string();
  };
  handlers["stopAll"] = [this](sdk::FormBase&, const Arguments&) {
    for (auto& entry : timers_) entry.second.running = false;
    return std::u16string();
  };
  return handlers;
}

// Plays the ticks that fall due in the next ms milliseconds, in order of time. With a periodic 40
// ms timer started at 0, advance(100) ticks at 40 and 80, leaves the clock at 100 and the next
// tick due at 120.
void HeadlessTimers::advance(double ms, const bridge::CommandDispatcher& forms) {
  const double until = now_ + ms;
  for (;;) {
    // The earliest due tick; a tick may start or stop timers, so the table is searched anew.
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
      if (it->second.running && it->second.due <= until && (next == timers_.end() || it->second.due < next->second.due))
        next = it;
    if (next == timers_.end()) break;
    const int32_t id = next->first;
    Timer& timer = next->second;
    // The clock stands at the tick's own time while its events run, so a timer started from one
    // counts from there and can still tick within this call.
    now_ = timer.due;
    // The count sent is the one before the increment, so the first tick reports 0. The timer is
    // fully updated before the events are raised, because a script may restart or stop it.
    const uint32_t count = timer.count++;
    if (timer.periodic) timer.due += timer.interval;
    else timer.running = false;
    // When the form is not found the tick is used up without an event.
    if (sdk::FormBase* form = forms.findForm(timer.formId)) {
      const std::u16string idText = utf8ToUtf16(std::to_string(id)), countText = utf8ToUtf16(std::to_string(count));
      form->raiseScriptEvent(u"onAppTimer" + idText, countText, u"@~~@}{~@~@}{~");
      form->raiseScriptEvent(u"nlx.__dispatchEvent",
                             u"Timer" + idText + u"{}Application.Timer{}{}count<{f}>" + countText, u"{}");
    }
  }
  now_ = until;
}

namespace {

// The host path of a Windows path, or empty for a drive this run does not map.
fs::path hostPathOf(const std::u16string& windowsPath) {
  std::string path = utf16ToUtf8(windowsPath);
  for (char& c : path)
    if (c == '\\') c = '/';
  // Z:\tmp\a becomes /tmp/a and Z: alone becomes /. A path without a drive stays relative to the
  // working directory, and another drive gives the empty path that write reports.
  if (path.size() >= 2 && path[1] == ':') {
    if (path[0] != 'Z' && path[0] != 'z') return {};
    path.erase(0, 2);
    if (path.empty()) path = "/";
  }
  return fs::path(path);
}

}  // namespace

// The extract operations all end here. An unknown name or unreadable data returns without a
// report; an unmapped drive and a failed write are reported.
void HeadlessCarriedFiles::write(const std::u16string& name, const std::u16string& windowsPath) {
  const record::EmbeddedFile* file = record_.findNamedFile(name);
  if (file == nullptr) return;
  const fs::path target = hostPathOf(windowsPath);
  if (target.empty()) {
    report_("nlx-run: not written headless (a drive other than Z:): " + utf16ToUtf8(windowsPath));
    return;
  }
  std::vector<uint8_t> bytes;
  // The data is fetched before the target is opened, so a failure here does not leave an emptied
  // file.
  if (!file->getData(bytes)) return;
  std::ofstream out(target, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) report_("nlx-run: cannot write " + target.string());
}

void HeadlessCarriedFiles::extractNamedFile(const std::u16string& name, const std::u16string& path) {
  write(name, path);
}

void HeadlessCarriedFiles::extractAllNamedFiles(const std::u16string& folder) {
  if (folder.empty()) return;
  const bool endsWithSeparator = folder.back() == u'\\' || folder.back() == u'/';
  // Names with folder parts are skipped, so the files land directly in folder.
  for (const auto& entry : record_.namedFiles)
    if (isPlainFileName(entry.first)) write(entry.first, folder + (endsWithSeparator ? u"" : u"\\") + entry.first);
}

void HeadlessCarriedFiles::extractAllNamedFilesToCurrentDirectory() {
  // The bare name serves as a relative path, which leads to the process's working directory.
  for (const auto& entry : record_.namedFiles)
    if (isPlainFileName(entry.first)) write(entry.first, entry.first);
}

void HeadlessCarriedFiles::extractNamedFileToCurrentDirectory(const std::u16string& name,
                                                              const std::u16string& fileName) {
  write(name, fileName);
}

std::u16string HeadlessCarriedFiles::namedFileAsText(const std::u16string& name) {
  const record::EmbeddedFile* file = record_.findNamedFile(name);
  std::vector<uint8_t> bytes;
  if (file == nullptr || !file->getData(bytes)) return {};
  std::u16string text;
  // Each byte becomes one character of the same number, without UTF-8 decoding, and the text ends
  // at the first zero byte: hex 41 42 00 43 gives AB.
  for (uint8_t byte : bytes) {
    if (byte == 0) break;
    text.push_back(static_cast<char16_t>(byte));
  }
  return text;
}

}  // namespace nlx::run
