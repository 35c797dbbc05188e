#include "nlx/application/application_module.h"

#include <windows.h>

#include <utility>

#include "nlx/application/application_texts.h"
#include "nlx/application/desktop_actions.h"
#include "nlx/bridge/leading_integer.h"
#include "nlx/platform/message_box.h"
#include "nlx/sdk/function_method.h"

namespace nlx::application {
namespace {

const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

constexpr UINT kKeepPlace = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;

bool askToQuit(const std::u16string& prompt) {
  const int answer =
      platform::showMessageBox(prompt, u"Information", platform::kIconAsterisk | platform::kButtonsOkCancel, nullptr);
  return answer != platform::kAnswerCancel;
}

}  // namespace

ApplicationModule::ApplicationModule(ApplicationHost* host)
    : PluginModule(u"nlx runtime", u"1.0.0", u"nlx.Application"), host_(host), confirmQuit_(askToQuit) {}

bool ApplicationModule::registerMethods() {
  using Handler = sdk::FunctionMethod::Handler;
  const auto add = [this](const char16_t* methodName, Handler handler) {
    addMethod(new sdk::FunctionMethod(methodName, std::move(handler)));
  };
  const auto nothing = [](sdk::FormBase&, const Arguments&) { return std::u16string(); };
  // With a host missing every method answers its default: the module may be called
  // before the runtime has wired it.
  const auto hosted = [this](auto work, std::u16string fallback = {}) {
    return [this, work, fallback](sdk::FormBase& form, const Arguments& args) -> std::u16string {
      if (host_ == nullptr) return fallback;
      return work(form, args);
    };
  };

  add(u"bArray", nothing);
  add(u"createForm", hosted([this](sdk::FormBase&, const Arguments& args) { return createForm(args); }, u"false"));
  add(u"deleteForm", nothing);
  add(u"bringToFront", hosted([this](sdk::FormBase&, const Arguments&) {
        placeMainForm(true);
        return std::u16string();
      }));
  add(u"delay", [](sdk::FormBase&, const Arguments& args) {
    // A negative count would be INFINITE to Sleep and freeze the window for good.
    if (!args.empty()) Sleep(static_cast<DWORD>(std::max<int32_t>(0, bridge::leadingInteger(args[0]))));
    return std::u16string();
  });
  add(u"doEvents", nothing);
  add(u"enableExitHandler", [](sdk::FormBase& form, const Arguments&) {
    form.enableExitHandler();
    return std::u16string();
  });
  add(u"exit", hosted([this](sdk::FormBase&, const Arguments& args) { return exit(args); }));
  add(u"exitWithCode", hosted([this](sdk::FormBase&, const Arguments& args) { return exitWithCode(args); }));
  add(u"exitWithModalResult",
      hosted([this](sdk::FormBase& form, const Arguments& args) { return exitWithModalResult(form, args); }));
  add(u"getCMDParams", [this](sdk::FormBase&, const Arguments& args) { return getCommandLineParameter(args); });
  // Called often: the value is read into the method's own answer and quoted there.
  addMethod(new sdk::FunctionMethod(
      u"getEnvVar", sdk::FunctionMethod::Writer([](sdk::FormBase&, const Arguments& args, std::u16string& result) {
        if (args.empty()) return;
        appendEnvironmentVariable(args[0], result);
        makeEnvironmentValueResult(result);
      })));
  add(u"getSecureVar", hosted(
                           [this](sdk::FormBase&, const Arguments& args) {
                             return args.empty() ? quoted(kNotFoundMarker)
                                                 : variableResult(host_->secureVariable(args[0]));
                           },
                           quoted(kNotFoundMarker)));
  add(u"maximize", [](sdk::FormBase& form, const Arguments&) {
    form.maximize();
    return std::u16string();
  });
  add(u"minimize", hosted([this](sdk::FormBase& form, const Arguments&) {
        host_->minimize(form.getId());
        return std::u16string();
      }));
  add(u"minimizeToTray", hosted([this](sdk::FormBase&, const Arguments& args) {
        if (!args.empty()) host_->setMinimizeToTray(args[0] == u"true");
        return std::u16string();
      }));
  add(u"printVar", hosted([this](sdk::FormBase& form, const Arguments& args) {
        if (args.size() >= 2) {
          printText(args[0], args[1] == u"true", form.getWindow(), form.getInstance(), host_->title());
        }
        return std::u16string();
      }));
  add(u"restore", hosted([this](sdk::FormBase&, const Arguments&) {
        host_->restoreAll();
        return std::u16string();
      }));
  add(u"say", [](sdk::FormBase&, const Arguments& args) {
    if (!args.empty()) speakText(args[0]);
    return std::u16string();
  });
  add(u"sendToBack", hosted([this](sdk::FormBase&, const Arguments&) {
        placeMainForm(false);
        return std::u16string();
      }));
  add(u"setEnvVar", [this](sdk::FormBase&, const Arguments& args) { return setEnvironmentVariable(args); });
  add(u"shake", hosted([this](sdk::FormBase&, const Arguments& args) {
        sdk::FormBase* main = host_->mainForm();
        if (!args.empty() && main != nullptr) main->shake(args[0]);
        return std::u16string();
      }));
  add(u"showTips", nothing);
  add(u"textAreaEnhance", nothing);
  add(u"getGlobalVar", hosted(
                           [this](sdk::FormBase&, const Arguments& args) {
                             return args.empty() ? quoted(kNotFoundMarker)
                                                 : variableResult(host_->globalVariable(args[0]));
                           },
                           quoted(kNotFoundMarker)));
  const auto fileName = [](sdk::FormBase&, const Arguments&) { return fileNameOfPath(modulePath(nullptr)); };
  add(u"getfilename", fileName);
  add(u"getfilenameUnicode", fileName);
  add(u"getfilenameUnix", nothing);
  add(u"getisMinimized", hosted([this](sdk::FormBase&, const Arguments&) { return getIsMinimized(); }));
  const auto path = [this](sdk::FormBase&, const Arguments&) {
    return modulePath(host_ != nullptr ? host_->instance() : nullptr);
  };
  add(u"getpath", path);
  add(u"getpathUnicode", path);
  add(u"getpathUnix", nothing);
  // The title property is read and written: "gettitle" answers what "settitle" set, or
  // the record's title before any was set.
  add(u"gettitle",
      hosted([this](sdk::FormBase&, const Arguments&) { return titleResult(host_->title()); }, quoted(u"")));
  add(u"settitle", hosted([this](sdk::FormBase&, const Arguments& args) { return setTitle(args); }));
  add(u"getFormNames", hosted([this](sdk::FormBase&, const Arguments&) { return getFormNames(); }, u"[]"));
  add(u"switchFullScreen", hosted([this](sdk::FormBase&, const Arguments& args) { return switchFullScreen(args); }));
  return true;
}

std::u16string ApplicationModule::createForm(const Arguments& args) {
  if (args.size() < 7) return u"false";
  const bool created =
      host_->createForm(args[0], args[1], args[2], bridge::leadingInteger(args[3]), bridge::leadingInteger(args[4]),
                        bridge::leadingInteger(args[5]), bridge::leadingInteger(args[6]));
  return created ? u"true" : u"false";
}

std::u16string ApplicationModule::exit(const Arguments& args) {
  if (args.size() >= 2 && args[0] == u"ask" && !confirmQuit_(args[1])) return {};
  if (host_->mainForm() != nullptr) host_->closeMainForm();
  return {};
}

std::u16string ApplicationModule::exitWithCode(const Arguments& args) {
  if (!args.empty()) host_->requestExit(bridge::leadingInteger(args[0]));
  return {};
}

std::u16string ApplicationModule::exitWithModalResult(sdk::FormBase& form, const Arguments& args) {
  if (args.empty()) return {};
  modalResult_ = args[0];
  host_->setModalResult(modalResult_);
  form.hide();
  return {};
}

std::u16string ApplicationModule::getCommandLineParameter(const Arguments& args) {
  if (args.empty()) return quoted(u"");
  return commandLineArgumentResult(commandLineArguments(), args[0]);
}

std::u16string ApplicationModule::setEnvironmentVariable(const Arguments& args) {
  if (args.size() >= 2) SetEnvironmentVariableW(wide(args[0]), wide(args[1]));
  return {};
}

std::u16string ApplicationModule::getFormNames() {
  std::vector<std::u16string> names;
  const uint32_t last = host_->formCounter();
  for (uint32_t id = 0; id <= last; ++id) {
    if (sdk::FormBase* form = host_->findForm(id)) names.push_back(form->name);
    if (id == UINT32_MAX) break;
  }
  return formNamesResult(names);
}

std::u16string ApplicationModule::getIsMinimized() {
  sdk::FormBase* main = host_->mainForm();
  if (main == nullptr) return {};
  return main->getWindowState() == u"min" ? u"true" : u"false";
}

std::u16string ApplicationModule::setTitle(const Arguments& args) {
  if (args.empty()) return {};
  host_->setTitle(args[0]);
  if (sdk::FormBase* main = host_->mainForm()) SetWindowTextW(main->getWindow(), wide(args[0]));
  return {};
}

void ApplicationModule::placeMainForm(bool topMost) {
  sdk::FormBase* main = host_->mainForm();
  if (main == nullptr) return;
  SetWindowPos(main->getWindow(), topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace);
}

std::u16string ApplicationModule::switchFullScreen(const Arguments& args) {
  if (args.empty()) return {};
  sdk::FormBase* main = host_->mainForm();
  if (main == nullptr) return {};
  HWND window = main->getWindow();
  if (args[0] == u"true" && !fullScreen_) {
    styleBeforeFullScreen_ = static_cast<uint32_t>(GetWindowLongW(window, GWL_STYLE));
    SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE));
    main->maximize();
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace);
    fullScreen_ = true;
  } else if (args[0] == u"false" && fullScreen_) {
    main->restore();
    SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(styleBeforeFullScreen_));
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace | SWP_FRAMECHANGED);
    fullScreen_ = false;
  }
  return {};
}

}  // namespace nlx::application
