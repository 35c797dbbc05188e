// Paths of the program and of system folders, folder removal and file listing, locale text.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>

#include "nlx/platform/folders.h"
#include "nlx/platform/paths.h"
#include "nlx/platform/text_conversion.h"

namespace {

using namespace nlx::platform;

std::u16string u16(const wchar_t* text) { return std::u16string(reinterpret_cast<const char16_t*>(text)); }
const wchar_t* w(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

bool exists(const std::u16string& path) { return GetFileAttributesW(w(path)) != INVALID_FILE_ATTRIBUTES; }
void makeFile(const std::u16string& path) {
  HANDLE file = CreateFileW(w(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "x", 1, &written, nullptr);
  CloseHandle(file);
}

// A fresh folder under the temporary path, removed by the test's end.
std::u16string scratchFolder(const char16_t* name) {
  std::u16string folder = getTempPath() + name;
  deleteFolderTree(folder);
  CreateDirectoryW(w(folder), nullptr);
  return folder;
}

TEST(Paths, ModulePathAndFileNameNameThisProgram) {
  std::u16string path = getModulePath(nullptr);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.substr(1, 2), u":\\");
  EXPECT_EQ(getModuleFileName(), path.substr(path.rfind(u'\\') + 1));
  EXPECT_EQ(getModuleFileName(), u"platform_wine_test.exe");
}

TEST(Paths, FileNameIsThePartAfterTheLastBackslash) {
  EXPECT_EQ(fileNameOfPath(u"C:\\apps\\run.exe"), u"run.exe");
  EXPECT_EQ(fileNameOfPath(u"run.exe"), u"run.exe");
  EXPECT_EQ(fileNameOfPath(u"C:\\apps\\"), u"");
}

TEST(Paths, CurrentDirectoryKeepsOnlyADriveRootsBackslash) {
  wchar_t saved[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, saved);
  std::u16string windows = getSpecialFolder(SpecialFolder::Windows);
  ASSERT_TRUE(SetCurrentDirectoryW(w(windows + u"\\")));
  EXPECT_EQ(getCurrentDirectory(), windows);
  ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\"));
  EXPECT_EQ(getCurrentDirectory(), u"C:\\");
  SetCurrentDirectoryW(saved);
}

TEST(Paths, TempPathEndsWithABackslashAndExists) {
  std::u16string temp = getTempPath();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), u'\\');
  EXPECT_TRUE(exists(temp));
}

TEST(Paths, SpecialFoldersHaveNoTrailingBackslashAndUnknownOnesAreEmpty) {
  wchar_t windows[MAX_PATH];
  GetWindowsDirectoryW(windows, MAX_PATH);
  EXPECT_EQ(getSpecialFolder(SpecialFolder::Windows), u16(windows));
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  EXPECT_EQ(getSpecialFolder(SpecialFolder::System), u16(system));
  for (SpecialFolder folder : {SpecialFolder::ProgramFiles, SpecialFolder::ApplicationData, SpecialFolder::Personal,
                               SpecialFolder::Fonts, SpecialFolder::CommonApplicationData}) {
    std::u16string path = getSpecialFolder(folder);
    SCOPED_TRACE(static_cast<int>(folder));
    ASSERT_FALSE(path.empty());
    EXPECT_NE(path.back(), u'\\');
  }
  EXPECT_EQ(getSpecialFolder(0x7E), u"");  // no shell folder has this identifier
}

TEST(Folders, DeleteFolderTreeRemovesNestedContent) {
  std::u16string root = scratchFolder(u"nlx tree with spaces");
  CreateDirectoryW(w(root + u"\\inner"), nullptr);
  CreateDirectoryW(w(root + u"\\inner\\deeper"), nullptr);
  makeFile(root + u"\\a.txt");
  makeFile(root + u"\\inner\\b.dat");
  makeFile(root + u"\\inner\\deeper\\c.swf");
  deleteFolderTree(root);
  EXPECT_FALSE(exists(root));
}

TEST(Folders, DeleteFolderTreeOfAMissingFolderDoesNothing) {
  std::u16string missing = getTempPath() + u"nlx-never-created";
  deleteFolderTree(missing);  // no dialog, no crash
  EXPECT_FALSE(exists(missing));
}

TEST(Folders, ListFilesNamesFilesButNotFolders) {
  std::u16string root = scratchFolder(u"nlx-list");
  makeFile(root + u"\\one.nlm");
  makeFile(root + u"\\two.nlm");
  makeFile(root + u"\\other.txt");
  CreateDirectoryW(w(root + u"\\folder.nlm"), nullptr);
  std::vector<std::u16string> names{u"kept"};
  ASSERT_TRUE(listFiles(root + u"\\*.nlm", &names));
  std::sort(names.begin() + 1, names.end());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"kept", u"one.nlm", u"two.nlm"}));

  names.clear();
  EXPECT_FALSE(listFiles(root + u"\\*.none", &names));
  EXPECT_TRUE(names.empty());
  // A pattern that matches only a folder matches, yet names nothing.
  EXPECT_TRUE(listFiles(root + u"\\folder.nlm", &names));
  EXPECT_TRUE(names.empty());
  deleteFolderTree(root);
}

TEST(TextConversion, AsciiRoundTripsAndUnmappableCharactersFail) {
  EXPECT_EQ(toNarrow(u"plain text 123"), std::optional<std::string>("plain text 123"));
  EXPECT_EQ(toWide("plain text 123"), std::optional<std::u16string>(u"plain text 123"));
  EXPECT_EQ(toNarrow(u""), std::optional<std::string>(""));
  // The "C" locale has no narrow form for a CJK character.
  EXPECT_EQ(toNarrow(u"\u4E2D"), std::nullopt);
}

}  // namespace
