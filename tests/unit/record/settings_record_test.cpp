#include "nlx/record/settings_record.h"
#include <unistd.h>  // getpid: runs of other builds may use the same temporary folder at once

#include <gtest/gtest.h>

#include <filesystem>

#include "nlx/common/utf_conversion.h"
#include "nlx/record/record_writer.h"
#include "record_test_support.h"

namespace nlx {
namespace {

using testing::concat;
using testing::int32Bytes;
using testing::streamOver;

std::unique_ptr<record::ProtectedString> secret(std::u16string_view text) {
  auto value = std::make_unique<record::ProtectedString>();
  value->setValue(text);
  return value;
}

std::unique_ptr<record::EmbeddedFile> file(std::vector<uint8_t> bytes) {
  auto f = std::make_unique<record::EmbeddedFile>();
  f->setData(bytes);
  return f;
}

const std::vector<uint8_t> kSplash = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const std::vector<uint8_t> kIcon = {0, 0, 1, 0, 1, 0, 16, 16};

record::SettingsRecord fullRecord() {
  record::SettingsRecord r;
  r.projectKind = 2;
  r.title = u"Demo \u00E9";
  r.reservedText1 = u"r1";
  r.trayIconAtStart = true;
  r.showInTaskbar = true;
  r.splashEnabled = true;
  r.reservedText2 = u"r2";
  r.splashWidth = 300;
  r.splashHeight = 200;
  r.splashDuration = 1500;
  for (const char16_t* name : {u"main", u"second"}) {
    auto form = std::make_unique<record::FormDefinition>();
    form->name = name;
    form->width = 400;
    form->setMovie({'F', 'W', 'S', 6, 1});
    r.forms.push_back(std::move(form));
  }
  r.runtimeModules.push_back(file({'M', 'Z', 1}));
  r.runtimeModules.push_back(file({'M', 'Z', 2}));
  r.secureVariables[u"apiKey"] = secret(u"k-123");
  r.secureVariables[u"b"] = secret(u"second");
  r.namedFiles[u"data.txt"] = file({'h', 'i'});
  r.namedFiles[u"empty"] = file({});
  r.reservedList.push_back(secret(u"listed"));
  r.reservedNumbers[0] = 1, r.reservedNumbers[1] = -2, r.reservedNumbers[2] = 3, r.reservedNumbers[3] = 4;
  r.reservedFlag1 = true;
  r.reservedText3 = u"r3";
  r.passwordRequired = true;
  r.scriptMemoryMiB = 55;
  r.splashImage.pack(record::ScrambleKind::SplashImage, kSplash);
  r.password = u"open sesame";
  r.trayIconImage.pack(record::ScrambleKind::TrayIconImage, kIcon);
  r.globalVariables[u"lang"] = secret(u"en");
  r.globalVariables[u"\u00FCber"] = secret(u"\u4E2D");
  for (int i = 0; i < 7; ++i) r.reservedTexts[i] = u"t" + std::u16string(1, char16_t(u'4' + i));
  r.reservedFlag2 = true;
  return r;
}

// A full record as read from a record stored at version v.
record::SettingsRecord expectedAt(int32_t v) {
  record::SettingsRecord r = fullRecord();
  if (v < 2) r.runtimeModules.clear();
  if (v < 3) r.secureVariables.clear();
  if (v < 4) r.namedFiles.clear();
  if (v < 5) {
    r.reservedList.clear();
    for (auto& n : r.reservedNumbers) n = 0;
    r.reservedFlag1 = false;
    r.reservedText3.clear();
    r.passwordRequired = false;
    r.scriptMemoryMiB = 0;
  }
  if (v < 6) r.splashImage = record::StoredImage();
  if (v < 7) r.password.clear();
  if (v < 8) r.trayIconImage = record::StoredImage();
  if (v < 9) r.globalVariables.clear();
  if (v < 10)
    for (auto& t : r.reservedTexts) t.clear();
  if (v < 11) r.reservedFlag2 = false;
  return r;
}

std::vector<uint8_t> bytesOf(const record::SettingsRecord& r, int32_t version = 11) {
  record::RecordWriter w;
  r.write(w, version);
  return w.take();
}

TEST(SettingsRecord, RoundTripsEveryFieldAtEveryVersion) {
  for (int32_t v = 1; v <= 12; ++v) {
    SCOPED_TRACE(v);
    const auto written = bytesOf(fullRecord(), v);
    auto s = streamOver(concat({written, {1, 2, 3, 4, 5, 6, 7, 8}}));
    record::SettingsRecord r;
    record::RecordVersions versions;
    ASSERT_TRUE(r.read(*s, &versions));
    EXPECT_EQ(versions.record, v);
    EXPECT_EQ(versions.forms, (std::vector<int32_t>{10, 10}));
    EXPECT_EQ(s->tell(), static_cast<int64_t>(written.size()));  // nothing read past the last field
    // Written out again, the record equals what a reader of version v should hold.
    EXPECT_EQ(bytesOf(r), bytesOf(expectedAt(v)));
  }
}

TEST(SettingsRecord, WritesEachFormAtItsOwnVersion) {
  record::RecordWriter w;
  fullRecord().write(w, record::RecordVersions{11, {1, 7}});
  record::SettingsRecord r;
  record::RecordVersions versions;
  ASSERT_TRUE(r.read(*streamOver(w.bytes()), &versions));
  EXPECT_EQ(versions.forms, (std::vector<int32_t>{1, 7}));
}

TEST(SettingsRecord, ReadValuesAndLookups) {
  record::SettingsRecord r;
  ASSERT_TRUE(r.read(*streamOver(bytesOf(fullRecord()))));
  EXPECT_EQ(r.title, u"Demo \u00E9");
  ASSERT_EQ(r.forms.size(), 2u);
  EXPECT_EQ(r.forms[1]->name, u"second");
  std::vector<uint8_t> data;
  ASSERT_TRUE(r.runtimeModules[1]->getData(data));
  EXPECT_EQ(data, (std::vector<uint8_t>{'M', 'Z', 2}));
  ASSERT_NE(r.findNamedFile(u"data.txt"), nullptr);
  ASSERT_TRUE(r.findNamedFile(u"data.txt")->getData(data));
  EXPECT_EQ(data, (std::vector<uint8_t>{'h', 'i'}));
  ASSERT_TRUE(r.findNamedFile(u"empty")->getData(data));
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(r.findNamedFile(u"Data.txt"), nullptr);
  ASSERT_NE(r.findSecureVariable(u"apiKey"), nullptr);
  EXPECT_EQ(r.findSecureVariable(u"apiKey")->value(), u"k-123");
  EXPECT_EQ(r.findGlobalVariable(u"\u00FCber")->value(), u"\u4E2D");
  EXPECT_EQ(r.findGlobalVariable(u"apiKey"), nullptr);
  EXPECT_EQ(r.password, u"open sesame");
  ASSERT_TRUE(r.splashBitmap(data));
  EXPECT_EQ(data, kSplash);
  ASSERT_TRUE(r.trayIcon(data));
  EXPECT_EQ(data, kIcon);
}

TEST(SettingsRecord, VersionOneHasNoLaterFields) {
  record::SettingsRecord r;
  ASSERT_TRUE(r.read(*streamOver(bytesOf(fullRecord(), 1))));
  EXPECT_EQ(r.projectKind, 2);
  EXPECT_TRUE(r.runtimeModules.empty());
  EXPECT_TRUE(r.secureVariables.empty() && r.namedFiles.empty() && r.globalVariables.empty());
  EXPECT_FALSE(r.passwordRequired);
  EXPECT_TRUE(r.password.empty());
  std::vector<uint8_t> image;
  EXPECT_FALSE(r.splashBitmap(image));
  EXPECT_FALSE(r.trayIcon(image));
}

// A version-4 record holding only three maps, built field by field.
std::vector<uint8_t> mapsRecord(std::initializer_list<std::pair<std::u16string, std::u16string>> secure,
                                std::initializer_list<std::pair<std::u16string, std::vector<uint8_t>>> files) {
  record::RecordWriter w;
  w.writeInt32(4);
  w.writeInt32(0);
  w.writeString(u"t");
  w.writeString(u"");
  for (int i = 0; i < 3; ++i) w.writeBool32(false);
  w.writeString(u"");
  for (int i = 0; i < 3; ++i) w.writeInt32(0);
  w.writeInt32(0);  // forms
  w.writeInt32(0);  // runtime modules
  w.writeInt32(static_cast<int32_t>(secure.size()));
  for (const auto& [name, value] : secure) {
    w.writeString(name);
    secret(value)->writeTo(w);
  }
  w.writeInt32(static_cast<int32_t>(files.size()));
  for (const auto& [name, bytes] : files) {
    w.writeString(name);
    file(bytes)->write(w);
  }
  return w.take();
}

TEST(SettingsRecord, MapEntriesByName) {
  {
    SCOPED_TRACE("a repeated name keeps the second value");
    record::SettingsRecord r;
    ASSERT_TRUE(r.read(*streamOver(mapsRecord({{u"k", u"first"}, {u"k", u"second"}}, {}))));
    ASSERT_EQ(r.secureVariables.size(), 1u);
    EXPECT_EQ(r.findSecureVariable(u"k")->value(), u"second");
  }
  {
    SCOPED_TRACE("an empty name repeats the previous entry's name");
    record::SettingsRecord r;
    ASSERT_TRUE(r.read(*streamOver(mapsRecord({}, {{u"a.bin", {1}}, {u"", {2}}, {u"b.bin", {3}}}))));
    ASSERT_EQ(r.namedFiles.size(), 2u);
    std::vector<uint8_t> data;
    ASSERT_TRUE(r.findNamedFile(u"a.bin")->getData(data));
    EXPECT_EQ(data, std::vector<uint8_t>{2});
  }
  {
    SCOPED_TRACE("an empty first name is the empty name; the maps do not share it");
    record::SettingsRecord r;
    ASSERT_TRUE(r.read(*streamOver(mapsRecord({{u"s", u"v"}}, {{u"", {9}}}))));
    EXPECT_NE(r.findNamedFile(u""), nullptr);
    EXPECT_EQ(r.findNamedFile(u"s"), nullptr);
  }
}

TEST(SettingsRecord, DamagedRecordsFailAndLeaveItEmpty) {
  const auto good = bytesOf(fullRecord());
  // Cutting anywhere inside the record fails; every such read leaves the record empty.
  for (size_t cut = 0; cut < good.size(); cut += 1 + cut / 64) {
    record::SettingsRecord r = fullRecord();
    ASSERT_FALSE(r.read(*streamOver(std::vector<uint8_t>(good.begin(), good.begin() + cut)))) << cut;
    ASSERT_TRUE(r.forms.empty() && r.title.empty() && r.secureVariables.empty() && r.namedFiles.empty()) << cut;
    ASSERT_FALSE(r.passwordRequired) << cut;
  }
  // A count that promises more entries than follow.
  auto bytes = mapsRecord({{u"k", u"v"}}, {});
  bytes.resize(bytes.size() - 4);
  bytes = concat({bytes, int32Bytes(3)});
  record::SettingsRecord r;
  EXPECT_FALSE(r.read(*streamOver(bytes)));
  EXPECT_TRUE(r.secureVariables.empty());
}

TEST(SettingsRecord, ImageWithStoredLengthZeroIsAbsent) {
  record::SettingsRecord r = fullRecord();
  r.splashImage = record::StoredImage();
  r.splashImage.imageLength = 100;
  record::SettingsRecord back;
  ASSERT_TRUE(back.read(*streamOver(bytesOf(r))));
  std::vector<uint8_t> image;
  EXPECT_FALSE(back.splashBitmap(image));
  back.trayIconImage.data[0] ^= 0xFF;  // damaged compressed data
  EXPECT_FALSE(back.trayIcon(image));
}

class LoadSettingsRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("nlx-load-record-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::u16string write(const char* name, const std::vector<uint8_t>& bytes) {
    const auto path = common::utf8ToUtf16((dir_ / name).string());
    EXPECT_TRUE(record::FileStream::writeFile(path, bytes.data(), bytes.size()));
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(LoadSettingsRecordTest, FindsTheRecordBehindAnImage) {
  record::RecordWriter w;
  w.writeMarker();
  fullRecord().write(w);
  const std::vector<uint8_t> image(5000, 0x14);  // many first marker bytes, no marker
  record::SettingsRecord r;
  record::RecordVersions versions;
  ASSERT_TRUE(record::loadSettingsRecord(write("app.exe", concat({image, w.bytes()})), r, &versions));
  EXPECT_EQ(versions.record, 11);
  EXPECT_EQ(r.title, u"Demo \u00E9");
}

TEST_F(LoadSettingsRecordTest, FailuresLeaveAnEmptyRecord) {
  record::RecordWriter damaged;
  damaged.writeMarker();
  const auto full = bytesOf(fullRecord());
  damaged.writeBytes(full.data(), full.size() / 2);
  const std::u16string paths[] = {
      common::utf8ToUtf16((dir_ / "absent.exe").string()),
      write("plain.exe", std::vector<uint8_t>(100, 0x14)),
      write("damaged.exe", damaged.bytes()),
  };
  for (const auto& path : paths) {
    record::SettingsRecord r = fullRecord();
    EXPECT_FALSE(record::loadSettingsRecord(path, r));
    EXPECT_TRUE(r.forms.empty() && r.title.empty() && r.globalVariables.empty());
  }
}

}  // namespace
}  // namespace nlx
