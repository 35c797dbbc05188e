// The run's temporary folder and the carried files written from the settings record.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "nlx/platform/folders.h"
#include "nlx/platform/paths.h"
#include "nlx/temp/carried_files.h"
#include "nlx/temp/temporary_folder.h"
#include "test_support.h"

namespace {

using nlx::record::SettingsRecord;
using nlx::test::fileBytes;
using nlx::test::fileExists;
using nlx::test::ScratchFolder;
using nlx::test::w;

std::unique_ptr<nlx::record::EmbeddedFile> carried(const std::string& text) {
  auto file = std::make_unique<nlx::record::EmbeddedFile>();
  file->setData(std::vector<uint8_t>(text.begin(), text.end()));
  return file;
}

TEST(TemporaryFolder, NameMixesTimeThreadAndProcess) {
  struct Case {
    uint32_t time, process, thread;
    const char16_t* name;
  };
  const Case cases[] = {
      {0x12345678, 0, 0, u"wrd12340000.~lk"},
      {0, 0, 0xABCD, u"wrdabcd.~lk"},
      {0, 0, 0, u"wrd0.~lk"},
      {0xFFFF0000, 0x00010001, 0x0001, u"wrdfffe0000.~lk"},
      {0x00001234, 0x00100020, 0x00000020, u"wrd100000.~lk"},
  };
  for (const Case& c : cases) EXPECT_EQ(nlx::temp::temporaryFolderName(c.time, c.process, c.thread), c.name);
  // The same millisecond and thread in two processes still gives two folders.
  EXPECT_NE(nlx::temp::temporaryFolderName(1000, 0x100, 4), nlx::temp::temporaryFolderName(1000, 0x104, 4));
}

TEST(TemporaryFolder, IsCreatedUnderTheTempPathAndRemovedWithSubFolders) {
  nlx::temp::TemporaryFolder run;
  ASSERT_TRUE(run.create());
  const std::u16string folder = run.path();
  const std::u16string tempPath = nlx::platform::getTempPath();
  EXPECT_EQ(folder.rfind(tempPath + u"wrd", 0), 0u);
  EXPECT_EQ(folder.substr(folder.size() - 4), u".~lk");
  EXPECT_NE(folder.back(), u'\\');
  // The same name again is a failure, not a shared folder.
  EXPECT_FALSE(CreateDirectoryW(w(folder), nullptr));

  ASSERT_TRUE(CreateDirectoryW(w(folder + u"\\sub"), nullptr));
  ASSERT_TRUE(CreateDirectoryW(w(folder + u"\\sub\\deeper"), nullptr));
  std::ofstream(reinterpret_cast<const wchar_t*>((folder + u"\\a.txt").c_str())) << "a";
  std::ofstream(reinterpret_cast<const wchar_t*>((folder + u"\\sub\\deeper\\b.txt").c_str())) << "b";
  run.remove();
  EXPECT_EQ(GetFileAttributesW(w(folder)), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(run.path().empty());
  run.remove();  // again: nothing left, nothing happens
  nlx::temp::removeTemporaryFolder(u"");
}

TEST(TemporaryFolder, TakesAFreshNameWhileTheFirstOnesExist) {
  // Every name this moment gives is taken already: the folder gets another one, and the
  // folders that were there stay untouched.
  nlx::temp::TemporaryFolder first, second, third;
  ASSERT_TRUE(first.create());
  ASSERT_TRUE(second.create());
  ASSERT_TRUE(third.create());
  EXPECT_NE(first.path(), second.path());
  EXPECT_NE(second.path(), third.path());
  EXPECT_NE(first.path(), third.path());
  const std::u16string firstPath = first.path();
  std::ofstream(reinterpret_cast<const wchar_t*>((firstPath + u"\\kept.txt").c_str())) << "kept";
  second.remove();
  EXPECT_TRUE(fileExists(firstPath + u"\\kept.txt"));
}

TEST(TemporaryFolder, AbandonedFoldersGoHeldOnesStay) {
  // A killed run's folder (nobody holds it, files and a sub-folder in it), another run's
  // held folder and a lone control code file nobody has open.
  const std::u16string tempPath = nlx::platform::getTempPath();
  const std::u16string abandoned = tempPath + u"wrdfeed0001.~lk";
  nlx::temp::removeTemporaryFolder(abandoned);
  ASSERT_TRUE(CreateDirectoryW(w(abandoned), nullptr));
  ASSERT_TRUE(CreateDirectoryW(w(abandoned + u"\\sub"), nullptr));
  std::ofstream(reinterpret_cast<const wchar_t*>((abandoned + u"\\movie.swf").c_str())) << "movie";
  std::ofstream(reinterpret_cast<const wchar_t*>((abandoned + u"\\nfc1.tmp").c_str())) << "code";
  const std::u16string loneCode = tempPath + u"nfcfeed.tmp";
  std::ofstream(reinterpret_cast<const wchar_t*>(loneCode.c_str())) << "code";
  const std::u16string openCode = tempPath + u"nfcbeef.tmp";
  std::ofstream(reinterpret_cast<const wchar_t*>(openCode.c_str())) << "code";
  HANDLE inUse = CreateFileW(w(openCode), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(inUse, INVALID_HANDLE_VALUE);
  nlx::temp::TemporaryFolder live;
  ASSERT_TRUE(live.create());
  std::ofstream(reinterpret_cast<const wchar_t*>((live.path() + u"\\nfc2.tmp").c_str())) << "code";

  // Made more than the moment ago a starting run may still be taking its folder in.
  FILETIME past;
  GetSystemTimeAsFileTime(&past);
  uint64_t ticks = ((uint64_t{past.dwHighDateTime} << 32) | past.dwLowDateTime) - uint64_t{60} * 10000000;
  past = FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  HANDLE dated = CreateFileW(w(abandoned), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(dated, INVALID_HANDLE_VALUE);
  SetFileTime(dated, &past, &past, &past);
  CloseHandle(dated);

  EXPECT_GE(nlx::temp::removeAbandonedTemporaryFolders(), 1);
  EXPECT_EQ(GetFileAttributesW(w(abandoned)), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(fileExists(loneCode));
  EXPECT_TRUE(fileExists(openCode));
  EXPECT_TRUE(fileExists(live.path() + u"\\nfc2.tmp"));
  CloseHandle(inUse);
  DeleteFileW(w(openCode));
}

// A module's file name is its index in the list. The empty module in the middle still takes number
// 1, so the third one stays 2.nlm.
TEST(CarriedFiles, RuntimeModulesAreNumberedInRecordOrder) {
  ScratchFolder scratch(u"nlx-modules");
  SettingsRecord record;
  record.runtimeModules.push_back(carried("zero"));
  record.runtimeModules.push_back(carried(""));
  record.runtimeModules.push_back(carried("two"));
  ASSERT_TRUE(nlx::temp::extractRuntimeModules(record, scratch.path()));
  EXPECT_EQ(fileBytes(scratch.path() + u"\\0.nlm"), "zero");
  EXPECT_EQ(fileBytes(scratch.path() + u"\\1.nlm"), "");
  // fileBytes also answers empty for a missing file, so existence needs its own check.
  EXPECT_TRUE(fileExists(scratch.path() + u"\\1.nlm"));
  EXPECT_EQ(fileBytes(scratch.path() + u"\\2.nlm"), "two");
  EXPECT_FALSE(fileExists(scratch.path() + u"\\3.nlm"));
  // A trailing backslash is not doubled, and an empty list is a success.
  EXPECT_TRUE(nlx::temp::extractRuntimeModules(record, scratch.path() + u"\\"));
  EXPECT_TRUE(nlx::temp::extractRuntimeModules(SettingsRecord(), scratch.path() + u"\\missing"));
  // A folder that does not exist cannot take the files.
  EXPECT_FALSE(nlx::temp::extractRuntimeModules(record, scratch.path() + u"\\missing"));
}

TEST(CarriedFiles, NamedFilesAreWrittenOnRequestAndStayInsideTheFolder) {
  ScratchFolder scratch(u"nlx-named");
  SettingsRecord record;
  record.namedFiles[u"readme.txt"] = carried("hello");
  // The explicit length keeps the zero byte and what follows it; a plain literal would end at "a".
  record.namedFiles[u"data.bin"] = carried(std::string("a\0b", 3));
  record.namedFiles[u"..\\escape.txt"] = carried("out");
  record.namedFiles[u"sub/inner.txt"] = carried("out");
  record.namedFiles[u"C:evil.txt"] = carried("out");
  record.namedFiles[u".."] = carried("out");

  const std::u16string target = scratch.path() + u"\\copy.txt";
  // The old content is 24 bytes and the new one 5, so a write that did not truncate would leave a
  // tail behind "hello".
  std::ofstream(reinterpret_cast<const wchar_t*>(target.c_str())) << "older and longer content";
  nlx::temp::extractNamedFile(record, u"readme.txt", target);
  EXPECT_EQ(fileBytes(target), "hello");
  // These three calls return nothing to check: an unknown name, an empty target and a target in a
  // missing folder must all pass quietly.
  nlx::temp::extractNamedFile(record, u"unknown", scratch.path() + u"\\unknown");
  nlx::temp::extractNamedFile(record, u"readme.txt", u"");
  nlx::temp::extractNamedFile(record, u"readme.txt", scratch.path() + u"\\no\\such\\folder.txt");
  EXPECT_FALSE(fileExists(scratch.path() + u"\\unknown"));

  ASSERT_TRUE(CreateDirectoryW(w(scratch.path() + u"\\all"), nullptr));
  nlx::temp::extractAllNamedFiles(record, scratch.path() + u"\\all");
  EXPECT_EQ(fileBytes(scratch.path() + u"\\all\\readme.txt"), "hello");
  EXPECT_EQ(fileBytes(scratch.path() + u"\\all\\data.bin"), std::string("a\0b", 3));
  // Joined to the "all" folder, the name with the leading dots would land here, one level up.
  EXPECT_FALSE(fileExists(scratch.path() + u"\\escape.txt"));
  // Six files are in the record and two arrive; the four whose names are not plain are skipped
  // without stopping the rest.
  EXPECT_EQ(nlx::test::folderEntries(scratch.path() + u"\\all").size(), 2u);

  for (const char16_t* name : {u"", u".", u"..", u"a\\b", u"a/b", u"C:x", u"\\\\server"})
    EXPECT_FALSE(nlx::temp::isPlainFileName(name)) << reinterpret_cast<const char*>(name);
  // Dots are refused when they are the whole name, as in "." and "..", but not as part of a longer
  // one.
  for (const char16_t* name : {u"a", u"a.b", u"...x", u"x..", u"\u00e9t\u00e9.txt"})
    EXPECT_TRUE(nlx::temp::isPlainFileName(name));

  // Relative to the current directory.
  wchar_t saved[MAX_PATH];
  // The current directory belongs to the whole process. It is put back before the test ends, since
  // Windows cannot remove the scratch folder while it is current.
  GetCurrentDirectoryW(MAX_PATH, saved);
  ASSERT_TRUE(SetCurrentDirectoryW(w(scratch.path())));
  nlx::temp::extractNamedFileToCurrentDirectory(record, u"readme.txt", u"here.txt");
  nlx::temp::extractNamedFileToCurrentDirectory(record, u"readme.txt", u"");
  nlx::temp::extractAllNamedFilesToCurrentDirectory(record);
  SetCurrentDirectoryW(saved);
  EXPECT_EQ(fileBytes(scratch.path() + u"\\here.txt"), "hello");
  EXPECT_EQ(fileBytes(scratch.path() + u"\\readme.txt"), "hello");
}

// Each byte becomes the code unit of the same value, so 0x80 reads as U+0080 and not as the euro
// sign of code page 1252. The text ends at byte 6 of 11. A missing file and an empty one give the
// same answer.
TEST(CarriedFiles, NamedFileAsTextStopsAtTheFirstZeroByte) {
  SettingsRecord record;
  record.namedFiles[u"latin"] = carried(std::string("caf\xE9\x80\xFF\0tail", 11));
  record.namedFiles[u"empty"] = carried("");
  EXPECT_EQ(nlx::temp::namedFileAsText(record, u"latin"), u"caf\u00e9\u0080\u00ff");
  EXPECT_EQ(nlx::temp::namedFileAsText(record, u"empty"), u"");
  EXPECT_EQ(nlx::temp::namedFileAsText(record, u"missing"), u"");
  EXPECT_EQ(nlx::temp::namedFileAsText(record, u""), u"");
}

}  // namespace
