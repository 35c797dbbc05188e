// Files served to the movie: the reserved prefix stands for the current directory, every
// other URL is a file path as given.
#include <gtest/gtest.h>

#include <fstream>

#include "nlx/flash/served_files.h"

namespace nlx::flash {
namespace {

std::u16string currentFolder() {
  wchar_t folder[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, folder);
  std::u16string f = reinterpret_cast<const char16_t*>(folder);
  if (f.back() != u'\\') f += u'\\';
  return f;
}

std::string streamText(IStream* stream) {
  std::string text;
  char chunk[256];
  ULONG got = 0;
  while (SUCCEEDED(stream->Read(chunk, sizeof chunk, &got)) && got > 0) text.append(chunk, got);
  return text;
}

class ServedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDirectoryW(L"data", nullptr);
    CreateDirectoryW(L"img", nullptr);
    std::ofstream("data/a.xml") << "<a/>";
    std::ofstream("img/b.png", std::ios::binary) << "PNGDATA";
  }
  void TearDown() override {
    DeleteFileW(L"data\\a.xml");
    DeleteFileW(L"img\\b.png");
    RemoveDirectoryW(L"data");
    RemoveDirectoryW(L"img");
  }
};

TEST_F(ServedFilesTest, PrefixStandsForTheCurrentDirectoryAndNothingIsDecoded) {
  std::u16string prefix = kServedFilePrefix;
  EXPECT_EQ(servedFilePath(prefix + u"data/a.xml"), currentFolder() + u"data/a.xml");
  EXPECT_EQ(servedFilePath(prefix + u"a%20b.txt"), currentFolder() + u"a%20b.txt");
  EXPECT_EQ(servedFilePath(u"img/b.png"), u"img/b.png");
  std::u16string upper = u"HTTP://NLX-FILES.INVALID/data/a.xml";
  EXPECT_EQ(servedFilePath(upper), upper);
}

TEST_F(ServedFilesTest, HandlerServesExistingFilesAndRefusesTheRest) {
  struct Case {
    std::u16string url;
    HRESULT result;
    std::string content;
  } cases[] = {
      {std::u16string(kServedFilePrefix) + u"data/a.xml", S_OK, "<a/>"},
      {u"img/b.png", S_OK, "PNGDATA"},
      {u"HTTP://NLX-FILES.INVALID/data/a.xml", E_FAIL, ""},
      {std::u16string(kServedFilePrefix) + u"data/none.xml", E_FAIL, ""},
      {u"", E_FAIL, ""},
  };
  for (const Case& c : cases) {
    IStream* stream = reinterpret_cast<IStream*>(1);
    HRESULT hr = serveExternalResource(reinterpret_cast<const wchar_t*>(c.url.c_str()), &stream, nullptr, nullptr);
    EXPECT_EQ(hr, c.result) << std::string(c.url.begin(), c.url.end());
    if (hr == S_OK) {
      ASSERT_NE(stream, nullptr);
      EXPECT_EQ(streamText(stream), c.content);
      stream->Release();
    } else {
      EXPECT_EQ(stream, nullptr);
    }
  }
}

}  // namespace
}  // namespace nlx::flash
