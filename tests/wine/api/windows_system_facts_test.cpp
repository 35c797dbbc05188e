// The facts the description's constants come from, read from the running system, and
// the process's bridge answering the handshake's description with them.
#include "nlx/api/windows_system_facts.h"
#include "nlx/api/read_ahead_system_facts.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "nlx/api/api_constants.h"
#include "nlx/bridge/command_bridge.h"
#include "nlx/wire/text_operations.h"

namespace nlx {
namespace {

std::u16string moduleFileName() {
  wchar_t buffer[2048];
  const DWORD length = GetModuleFileNameW(nullptr, buffer, 2048);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer), length);
}

bool endsWith(const std::u16string& text, std::u16string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(WindowsSystemFactsTest, ProgramNameIsReadWithTheGivenBuffer) {
  const api::WindowsSystemFacts facts;
  const std::u16string full = moduleFileName();
  ASSERT_TRUE(endsWith(full, u"api_wine_test.exe"));
  EXPECT_EQ(facts.executableFileName(api::kPathBufferChars), full);
  EXPECT_EQ(facts.executableFileName(api::kFileNameBufferChars), full);
  // A buffer shorter than the name gives its beginning, cut.
  const std::u16string cut = facts.executableFileName(8);
  EXPECT_GE(cut.size(), 7u);
  EXPECT_LE(cut.size(), 8u);
  EXPECT_EQ(full.compare(0, cut.size(), cut), 0);
  EXPECT_EQ(facts.executableFileName(0), u"");
}

TEST(WindowsSystemFactsTest, ScreenTemporaryPathAndSpecialFolders) {
  const api::WindowsSystemFacts facts;
  EXPECT_EQ(facts.screenWidth(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(facts.screenHeight(), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_GT(facts.screenWidth(), 0);
  EXPECT_TRUE(endsWith(facts.temporaryPath(), u"\\"));

  const std::u16string windows = facts.specialFolder(36);
  ASSERT_FALSE(windows.empty());
  EXPECT_NE(windows.back(), u'\\');
  EXPECT_EQ(facts.specialFolder(0x7fff), u"") << "an identifier the shell does not know";

  const api::ApiConstants constants = api::computeApiConstants(facts);
  EXPECT_EQ(constants.at(u"System.Paths.windows"), windows + u"\\");
  EXPECT_EQ(constants.at(u"System.Paths.temp"), facts.temporaryPath());
  EXPECT_EQ(constants.at(u"Application.filename"), u"api_wine_test.exe");
}

// Folders read ahead on their own thread are the ones the shell gives when asked, for
// every row of the description and for an identifier it does not list.
TEST(WindowsSystemFactsTest, ReadAheadFoldersAreTheShellsOwn) {
  const api::WindowsSystemFacts direct;
  const api::ReadAheadSystemFacts readAhead;
  for (const api::SpecialFolderRow& row : api::specialFolderRows())
    EXPECT_EQ(readAhead.specialFolder(row.csidl), direct.specialFolder(row.csidl)) << "csidl " << row.csidl;
  EXPECT_EQ(readAhead.specialFolder(0x7fff), u"");
  EXPECT_EQ(api::computeApiConstants(readAhead), api::computeApiConstants(direct));
}

TEST(CommandBridgeDescriptionTest, InitialiseAnswersWithThisProgramsFolderBackslashesDoubled) {
  bridge::CommandBridge bridge;
  const std::u16string answer = bridge.dispatchCommand(u"nlx.initialise", u"000000", u"");
  const std::u16string folder = api::programFolderOf(moduleFileName());
  const std::u16string expected =
      u"path&lt;{f}&gt;string&lt;{f}&gt;ppsv&lt;{f}&gt;" + wire::replaceAll(folder, u"\\", u"\\\\") + u"&lt;{!f!}&gt;";
  EXPECT_NE(answer.find(expected), std::u16string::npos);
  EXPECT_EQ(answer.rfind(u"<string>Extensions&lt;{!!f!!}&gt;&lt;{!f!!}&gt;GlobalVariables", 0), 0u);
}

}  // namespace
}  // namespace nlx
