// ProjectorApp's start-up with forms, in a process of its own (the start-up runs once per
// process): a fallback record with a transparent main form kept out of the taskbar and a
// second form playing a script-version-2 movie, FlashVars from the global variables, the
// tray icon asked for at start, the exit request and the shutdown that removes the tray
// icon and the temporary folder.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>

#include "nlx/bridge/command_bridge.h"
#include "nlx/forms/form.h"
#include "nlx/forms/placeholder_control.h"
#include "nlx/platform/folders.h"
#include "nlx/platform/paths.h"
#include "nlx/record/record_writer.h"
#include "nlx/record/settings_record.h"
#include "nlx/runtime/projector_app.h"
#include "test_support.h"

namespace {

using nlx::runtime::ProjectorApp;
using namespace nlx::test;

std::vector<uint8_t> movie(uint8_t version) {
  return {'F', 'W', 'S', version, 0x11, 0, 0, 0, 0x00, 0x00, 0x0c, 0x01, 0x00, 0x40, 0x00, 0x00, 0x00};
}

std::unique_ptr<nlx::record::FormDefinition> form(const std::u16string& name, int32_t windowMode, uint8_t version) {
  auto definition = std::make_unique<nlx::record::FormDefinition>();
  definition->name = name;
  definition->x = 100;
  definition->y = 100;
  definition->width = 160;
  definition->height = 120;
  definition->windowMode = windowMode;
  definition->visible = true;
  definition->alpha = 255;
  definition->title = name;
  definition->setMovie(movie(version));
  return definition;
}

void addVariable(nlx::record::SettingsRecord::NamedMap<nlx::record::ProtectedString>& map, const std::u16string& name,
                 const std::u16string& value) {
  auto protectedValue = std::make_unique<nlx::record::ProtectedString>();
  protectedValue->setValue(value);
  map[name] = std::move(protectedValue);
}

TEST(ProjectorStartUp, CreatesTheFormsOfTheRecordAndRemovesTheTemporaryFolderAtShutdown) {
  ScratchFolder scratch(u"nlx-forms-startup");
  nlx::record::SettingsRecord record;
  record.title = u"Forms start-up";
  record.showInTaskbar = false;
  record.trayIconAtStart = true;
  record.forms.push_back(form(u"main", 3, 10));
  record.forms.push_back(form(u"second", 0, 6));
  addVariable(record.globalVariables, u"b", u"2");
  addVariable(record.globalVariables, u"a", u"x y");
  auto module = std::make_unique<nlx::record::EmbeddedFile>();
  module->setData({'M', 'Z'});
  record.runtimeModules.push_back(std::move(module));
  nlx::record::RecordWriter writer;
  writer.writeMarker();
  record.write(writer);
  ASSERT_TRUE(writeBytes(scratch.path() + u"\\" + nlx::runtime::kFallbackRecordFile,
                         std::string(writer.bytes().begin(), writer.bytes().end())));

  wchar_t saved[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, saved);
  SetCurrentDirectoryW(w(scratch.path()));
  // This program checks the forms' side of the start-up, so its forms keep the placeholder
  // control that records what they ask of it.
  ProjectorApp app;
  app.setControlCodeLoader([] { return true; });
  const bool started = app.initialise(GetModuleHandleW(nullptr), nullptr);
  SetCurrentDirectoryW(saved);
  ASSERT_TRUE(started);

  const std::u16string folder = app.temporaryFolder();
  EXPECT_EQ(fileBytes(folder + u"\\0.nlm"), "MZ");
  // An ordinary project: no Kiosk or Screensaver module, and no lock library on disk.
  EXPECT_FALSE(app.bridge().hasModule(u"nlx.Application.Kiosk"));
  EXPECT_FALSE(app.bridge().hasModule(u"nlx.Application.Screensaver"));
  EXPECT_TRUE(app.bridge().hasModule(u"nlx.Application.Library"));
  EXPECT_FALSE(fileExists(folder + u"\\dwlGina2.dll"));
  ASSERT_EQ(app.forms().all().size(), 2u);
  nlx::forms::Form* main = app.mainForm();
  nlx::forms::Form* second = app.forms().all()[1];
  ASSERT_EQ(main, app.forms().all()[0]);
  EXPECT_EQ(app.bridge().findForm(0), main);
  EXPECT_EQ(app.bridge().findForm(1), second);
  EXPECT_EQ(app.forms().findByWindow(second->formWindow()), second);
  EXPECT_EQ(app.forms().findByWindow(main->controlWindow()), main);
  EXPECT_TRUE(main->created());
  EXPECT_TRUE(second->created());
  EXPECT_EQ(GetWindow(second->formWindow(), GW_OWNER), main->formWindow());

  // Out of the taskbar: a transparent main form becomes a tool window.
  EXPECT_TRUE(GetWindowLongW(main->formWindow(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(IsWindowVisible(main->formWindow()));
  // Every form gets the global variables, in name order and unescaped.
  for (nlx::forms::Form* each : {main, second})
    EXPECT_EQ(static_cast<nlx::forms::PlaceholderControl*>(each->control())->record().flashVars, u"a=x y&b=2");
  // The script-version-2 movie of form 1 plays through ~diz2 with its id patched in.
  EXPECT_EQ(fileBytes(folder + u"\\~diz2.swf"), "LIBRARY formid=000001 end");
  EXPECT_EQ(fileBytes(folder + u"\\~diz2.dat").size(), movie(6).size());
  EXPECT_FALSE(fileExists(folder + u"\\~diz1.swf"));

  // The tray icon asked for at start is in the shell, with the built-in icon.
  nlx::menus::TrayIcon& tray = app.applicationMenus().trayIcon();
  EXPECT_TRUE(tray.inTray());
  EXPECT_NE(tray.icon(), nullptr);
  NOTIFYICONDATAW probe = {};
  probe.cbSize = NOTIFYICONDATAW_V2_SIZE;
  probe.hWnd = main->formWindow();
  probe.uID = nlx::menus::kTrayIconId;
  EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &probe));

  app.requestExit(3);
  EXPECT_TRUE(app.mainFormCloseFinished());
  EXPECT_EQ(app.exitCode(), 3);
  app.shutDown();
  EXPECT_FALSE(tray.inTray());
  EXPECT_EQ(tray.icon(), nullptr);
  EXPECT_TRUE(app.forms().empty());
  EXPECT_FALSE(app.hasMainForm());
  EXPECT_EQ(app.bridge().findForm(1), nullptr);
  EXPECT_EQ(GetFileAttributesW(w(folder)), INVALID_FILE_ATTRIBUTES);
  app.shutDown();  // repeatable
}

}  // namespace
