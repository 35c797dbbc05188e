// ProjectorApp's start-up inside this test program: with no record of its own it reads the
// fallback file from the current directory, then takes title, kind and variables from it,
// and runtime modules from beside the executable.
#include <gtest/gtest.h>
#include <windows.h>

#include "nlx/platform/folders.h"
#include "nlx/platform/paths.h"
#include "nlx/record/record_writer.h"
#include "nlx/record/settings_record.h"
#include "nlx/runtime/projector_app.h"
#include "resource_ids.h"

namespace {

using nlx::runtime::ProjectorApp;

const wchar_t* w(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

void addVariable(nlx::record::SettingsRecord::NamedMap<nlx::record::ProtectedString>& map, const std::u16string& name,
                 const std::u16string& value) {
  auto protectedValue = std::make_unique<nlx::record::ProtectedString>();
  protectedValue->setValue(value);
  map[name] = std::move(protectedValue);
}

// Writes a fallback file holding only a marker and `record` (no executable image before it).
bool writeFallback(const std::u16string& folder, const nlx::record::SettingsRecord& record) {
  nlx::record::RecordWriter writer;
  writer.writeMarker();
  record.write(writer);
  HANDLE file = CreateFileW(w(folder + u"\\" + nlx::runtime::kFallbackRecordFile), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  WriteFile(file, writer.bytes().data(), static_cast<DWORD>(writer.bytes().size()), &written, nullptr);
  CloseHandle(file);
  return written == writer.bytes().size();
}

// The one start-up this process gets: the record's title and kind stay in the process
// (the form window class, the current directory's fallback file).
TEST(ProjectorAppStartUp, ReadsTheFallbackRecordAndTakesTitleKindAndVariables) {
  std::u16string folder = nlx::platform::getTempPath() + u"nlx-startup";
  nlx::platform::deleteFolderTree(folder);
  ASSERT_TRUE(CreateDirectoryW(w(folder), nullptr));
  nlx::record::SettingsRecord record;
  record.title = u"Kiosk \u00E9t\u00E9";
  record.projectKind = 2;
  addVariable(record.globalVariables, u"b", u"2");
  addVariable(record.globalVariables, u"a", u"x y");
  addVariable(record.secureVariables, u"token", u"s3cret");
  ASSERT_TRUE(writeFallback(folder, record));
  // The record carries no runtime modules: the executable's folder is tried, not the
  // current directory, where two libraries wait that must not be loaded.
  const std::u16string executable = nlx::platform::getModulePath(nullptr);
  const std::u16string beside = executable.substr(0, executable.rfind(u'\\')) + u"\\nlx-test-beside.nlm";
  ASSERT_TRUE(CopyFileW(NLX_SAMPLE_MODULE, w(beside), FALSE));
  ASSERT_TRUE(CopyFileW(NLX_SAMPLE_MODULE, w(folder + u"\\planted-1.nlm"), FALSE));
  ASSERT_TRUE(CopyFileW(NLX_SAMPLE_MODULE, w(folder + u"\\planted-2.nlm"), FALSE));

  wchar_t saved[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, saved);
  SetCurrentDirectoryW(w(folder));
  ProjectorApp app;
  bool started = app.initialise(GetModuleHandleW(nullptr), nullptr);
  SetCurrentDirectoryW(saved);
  ASSERT_TRUE(started);
  EXPECT_EQ(app.bridge().runtimeModuleCount(), 1u);

  EXPECT_EQ(app.startDirectory(), folder);
  EXPECT_EQ(app.applicationTitle(), u"Kiosk \u00E9t\u00E9");
  EXPECT_EQ(app.projectMode(), 2);
  // A kiosk: its module is there, with the lock library written into the run's folder.
  EXPECT_TRUE(app.bridge().hasModule(u"nlx.Application.Kiosk"));
  EXPECT_FALSE(app.bridge().hasModule(u"nlx.Application.Screensaver"));
  EXPECT_TRUE(app.lockLibrary().loaded());
  EXPECT_EQ(app.lockLibrary().libraryPath(), app.temporaryFolder() + u"\\dwlGina2.dll");
  EXPECT_EQ(app.globalVariable(u"a"), u"x y");
  EXPECT_EQ(app.globalVariable(u"b"), u"2");
  EXPECT_EQ(app.globalVariable(u"token"), u"nlx_notfound");
  EXPECT_EQ(app.secureVariable(u"token"), u"s3cret");
  EXPECT_EQ(app.secureVariable(u"missing"), u"nlx_notfound");
  EXPECT_FALSE(app.hasMainForm());

  WNDCLASSEXW formClass = {};
  formClass.cbSize = sizeof formClass;
  ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), nlx::runtime::kFormWindowClass, &formClass));
  EXPECT_EQ(formClass.style, UINT(CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(formClass.lpszMenuName, MAKEINTRESOURCEW(142));
  EXPECT_NE(formClass.hIcon, nullptr);
  EXPECT_EQ(formClass.cbClsExtra, 0);
  EXPECT_EQ(formClass.cbWndExtra, 0);

  app.requestExit(3);
  EXPECT_EQ(app.exitCode(), 3);
  const std::u16string libraryPath = app.lockLibrary().libraryPath();
  app.shutDown();
  EXPECT_FALSE(app.lockLibrary().loaded());
  EXPECT_EQ(GetFileAttributesW(w(libraryPath)), INVALID_FILE_ATTRIBUTES) << "gone with the run's folder";
  app.shutDown();  // repeatable, as at process exit
  DeleteFileW(w(beside));
  nlx::platform::deleteFolderTree(folder);
}

}  // namespace
