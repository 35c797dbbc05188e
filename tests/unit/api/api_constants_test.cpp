// The rules that turn the machine's facts into the description's constants.
#include "nlx/api/api_constants.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_system_facts.h"

namespace nlx {
namespace {

TEST(ApiConstantsTest, ProgramFolderAndFileName) {
  struct Case {
    std::u16string fullName;
    std::u16string folder;
    std::u16string fileName;
  };
  const Case cases[] = {
      {u"C:\\Apps\\Show\\run.exe", u"C:\\Apps\\Show\\", u"run.exe"},
      {u"run.exe", u"run.exe\\", u"run.exe"},
      {u"", u"\\", u""},
      {u"C:\\Apps\\", u"C:\\Apps\\", u""},
      // Doubled backslashes collapse, without cascading: three give two.
      {u"C:\\\\Apps\\\\\\Show\\run.exe", u"C:\\Apps\\\\Show\\", u"run.exe"},
      // A network path keeps the two backslashes it opens with.
      {u"\\\\server\\share\\run.exe", u"\\\\server\\share\\", u"run.exe"},
      {u"\\\\server\\\\share\\run.exe", u"\\\\server\\share\\", u"run.exe"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(api::programFolderOf(c.fullName), c.folder);
    EXPECT_EQ(api::programFileNameOf(c.fullName), c.fileName);
  }
}

TEST(ApiConstantsTest, ComputedFromTheFactsAsTheyAre) {
  testing::FakeSystemFacts facts;
  facts.width = 1280;
  facts.height = 1024;
  facts.folders = {{20, u"C:\\Windows\\Fonts"}, {35, u"C:\\ProgramData"}, {38, u"C:\\"}};
  const api::ApiConstants constants = api::computeApiConstants(facts);
  const std::pair<std::u16string, std::u16string> expected[] = {
      {u"Application.path", u"C:\\Apps\\Show\\"},
      {u"Application.pathUnicode", u"C:\\Apps\\Show\\"},
      {u"Application.filename", u"run.exe"},
      {u"Application.filenameUnicode", u"run.exe"},
      {u"System.screenWidth", u"1280"},
      {u"System.screenHeight", u"1024"},
      {u"System.Paths.temp", u"C:\\TEMP\\"},  // nothing appended
      {u"System.Paths.fonts", u"C:\\Windows\\Fonts\\"},
      {u"System.Paths.commonAppData", u"C:\\ProgramData\\"},
      {u"System.Paths.allUsersAppData", u"C:\\ProgramData\\"},
      {u"System.Paths.programFiles", u"C:\\\\"},  // a drive root as the shell gives it
      {u"System.Paths.desktop", u"\\"},           // unresolved
  };
  for (const auto& [key, value] : expected) {
    ASSERT_TRUE(constants.count(key)) << std::string(key.begin(), key.end());
    EXPECT_EQ(constants.at(key), value) << std::string(key.begin(), key.end());
  }

  // Asked again, the constants follow the machine.
  facts.width = 800;
  facts.programName = u"D:\\Other\\show.exe";
  const api::ApiConstants later = api::computeApiConstants(facts);
  EXPECT_EQ(later.at(u"System.screenWidth"), u"800");
  EXPECT_EQ(later.at(u"Application.path"), u"D:\\Other\\");
}

// The folder is taken from the name read with 1,024 characters, the file name from the
// one read with 260, each cut where its buffer ends.
TEST(ApiConstantsTest, LongProgramNamesAreCutAtTheirBuffers) {
  testing::FakeSystemFacts facts;
  const std::u16string folder = u"C:\\" + std::u16string(300, u'a') + u"\\";
  facts.programName = folder + u"run.exe";
  api::ApiConstants constants = api::computeApiConstants(facts);
  EXPECT_EQ(constants.at(u"Application.path"), folder);
  EXPECT_EQ(constants.at(u"Application.filename"), std::u16string(257, u'a'));

  facts.programName = u"C:\\" + std::u16string(1100, u'b') + u"\\run.exe";
  constants = api::computeApiConstants(facts);
  EXPECT_EQ(constants.at(u"Application.path"), u"C:\\");
}

}  // namespace
}  // namespace nlx
