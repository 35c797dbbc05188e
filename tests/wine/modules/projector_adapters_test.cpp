// The runtime hosts the built-in modules are registered with, in a ProjectorApp with a
// record read from a file: carried files written and read by the Library module, stored
// variables read by the Application module.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "nlx/application/application_module.h"
#include "nlx/library/library_module.h"
#include "nlx/platform/folders.h"
#include "nlx/platform/paths.h"
#include "nlx/record/record_writer.h"
#include "nlx/record/settings_record.h"
#include "nlx/runtime/projector_app.h"
#include "stub_form.h"

namespace nlx {
namespace {

// The cast relies on wchar_t being 16 bits wide on Windows, the same as char16_t. The pointer
// belongs to the string passed in, so it must be used before that string changes or goes away.
const wchar_t* w(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// Reads at most the first 256 bytes, enough for the small files here. The result takes its length
// from the count read, so zero bytes inside the file survive the comparison. A file that cannot be
// opened gives the text <absent> instead of a test error.
std::string fileBytes(const std::u16string& path) {
  HANDLE file = CreateFileW(w(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<absent>";
  char buffer[256];
  DWORD got = 0;
  ReadFile(file, buffer, sizeof buffer, &got, nullptr);
  CloseHandle(file);
  return std::string(buffer, got);
}

bool fileExists(const std::u16string& path) { return GetFileAttributesW(w(path)) != INVALID_FILE_ATTRIBUTES; }

class ProjectorAdapters : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = platform::getTempPath() + u"nlx-modules-adapters";
    platform::deleteFolderTree(folder);
    ASSERT_TRUE(CreateDirectoryW(w(folder), nullptr));

    record::SettingsRecord record;
    record.title = u"Adapters";
    addFile(record, u"greeting", {'h', 'i', 0, 'x'});
    addFile(record, u"notes.txt", {'n', 'o', 't', 'e', 's'});
    auto quoted = std::make_unique<record::ProtectedString>();
    quoted->setValue(u"\"hi\"");
    record.globalVariables[u"quoted"] = std::move(quoted);
    auto secret = std::make_unique<record::ProtectedString>();
    secret->setValue(u"s3cret");
    record.secureVariables[u"token"] = std::move(secret);

    record::RecordWriter writer;
    writer.writeMarker();
    record.write(writer);
    const std::u16string recordPath = folder + u"\\record.bin";
    HANDLE file = CreateFileW(w(recordPath), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, writer.bytes().data(), static_cast<DWORD>(writer.bytes().size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_TRUE(app.loadSettingsRecord(recordPath));
    app.applyTitleAndMode();
    ASSERT_TRUE(app.registerBuiltInModules());
  }
  void TearDown() override { platform::deleteFolderTree(folder); }

  static void addFile(record::SettingsRecord& record, const std::u16string& name, const std::vector<uint8_t>& bytes) {
    auto file = std::make_unique<record::EmbeddedFile>();
    file->setData(bytes);
    record.namedFiles[name] = std::move(file);
  }
  std::u16string library(const char16_t* method, const std::vector<std::u16string>& args) {
    return app.libraryModule().methods.at(method)->invoke(&form, args);
  }
  std::u16string application(const char16_t* method, const std::vector<std::u16string>& args) {
    return app.applicationModule().methods.at(method)->invoke(&form, args);
  }

  std::u16string folder;
  runtime::ProjectorApp app;
  testing::StubForm form;
};

TEST_F(ProjectorAdapters, LibraryReadsTextUpToTheZeroByte) {
  EXPECT_EQ(library(u"extractToVar", {u"greeting"}), u"\"hi\"");
  EXPECT_EQ(library(u"extractToVar", {u"absent"}), u"\"\"");
}

TEST_F(ProjectorAdapters, LibraryWritesNamedFiles) {
  const std::u16string target = folder + u"\\copy.txt";
  // With no target path the call writes nothing, which the check for copy.txt confirms before the
  // second call creates it.
  EXPECT_EQ(library(u"extractToFile", {u"notes.txt"}), u"");
  EXPECT_FALSE(fileExists(target));
  EXPECT_EQ(library(u"extractToFile", {u"notes.txt", target}), u"");
  EXPECT_EQ(fileBytes(target), "notes");

  const std::u16string out = folder + u"\\out";
  ASSERT_TRUE(CreateDirectoryW(w(out), nullptr));
  library(u"extractAllToDir", {u""});
  library(u"extractAllToDir", {out});  // no trailing backslash
  EXPECT_EQ(fileBytes(out + u"\\notes.txt"), "notes");
  // The length is given because a string built from the bare literal would end at the zero byte.
  EXPECT_EQ(fileBytes(out + u"\\greeting"), std::string("hi\0x", 4));
}

TEST_F(ProjectorAdapters, ApplicationReadsTheRecordsVariables) {
  EXPECT_EQ(application(u"getGlobalVar", {u"quoted"}), u"\"@q@hi@q@\"");
  EXPECT_EQ(application(u"getGlobalVar", {u"absent"}), u"\"nlx_notfound\"");
  EXPECT_EQ(application(u"getSecureVar", {u"token"}), u"\"s3cret\"");
  EXPECT_EQ(application(u"gettitle", {}), u"\"Adapters\"");
  application(u"settitle", {u"Set by the movie"});
  EXPECT_EQ(application(u"gettitle", {}), u"\"Set by the movie\"");
}

}  // namespace
}  // namespace nlx
