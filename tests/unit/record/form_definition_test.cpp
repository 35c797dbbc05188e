#include "nlx/record/form_definition.h"
#include <unistd.h>  // getpid: runs of other builds may use the same temporary folder at once

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "nlx/common/utf_conversion.h"
#include "nlx/record/record_writer.h"
#include "record_test_support.h"

namespace nlx {
namespace {

using testing::concat;
using testing::int32Bytes;
using testing::streamOver;

const std::vector<uint8_t> kMovie = {'F', 'W', 'S', 8, 30, 0, 0, 0, 1, 2, 3};

// Every field set away from its default, so a field that is not read shows.
record::FormDefinition fullDefinition() {
  record::FormDefinition d;
  d.name = u"main \u00E9";
  d.centered = true;
  d.x = -10;
  d.y = 20;
  d.sizeUnit = 1;
  d.width = 640;
  d.height = 480;
  d.windowMode = 2;
  d.borderStyle = 5;
  d.showMaxButton = true;
  d.showMinButton = true;
  d.showSysButton = true;
  d.initialState = 2;
  d.scaleToWindow = true;
  d.keepAspect = true;
  d.visible = true;
  d.topMost = true;
  d.reserved1 = 11;
  d.reserved2 = 12;
  d.alpha = 200;
  d.fadeStepMs = 15;
  d.fadeIn = 1;
  d.fadeOut = 1;
  d.reservedText = u"reserved";
  d.escapeCloses = true;
  d.altF4Closes = true;
  d.setMovie(kMovie);
  d.setShapeBitmap({'B', 'M', 9, 9, 9, 9, 9, 9});
  d.backgroundColor = 0x00336699;
  d.popupFrame = false;
  d.leftButtonMode = 2;
  d.middleButtonMode = 1;
  d.rightButtonMode = 2;
  d.title = u"Window title";
  d.positionUnit = 1;
  d.setPreviewMovie({'C', 'W', 'S', 9});
  d.reservedBlock = {5, 6, 7};
  d.fixedMovieSize = true;
  d.movieBgColor = 0x00FF0000;
  d.movieWidth = 320;
  d.movieHeight = 240;
  return d;
}

// What a reader of a definition stored at version v holds: later fields keep defaults.
record::FormDefinition expectedAt(int32_t v) {
  record::FormDefinition d = fullDefinition();
  const record::FormDefinition defaults;
  if (v < 2) d.shapeStoredLength = defaults.shapeStoredLength, d.shapeLength = defaults.shapeLength, d.shape = {};
  if (v < 3) d.backgroundColor = defaults.backgroundColor;
  if (v < 4) d.popupFrame = defaults.popupFrame;
  if (v < 5) d.leftButtonMode = d.middleButtonMode = d.rightButtonMode = 0;
  if (v < 6) d.title = defaults.title;
  if (v < 7) d.positionUnit = 0;
  if (v < 8) d.previewMovie = {}, d.reservedBlock = {};
  if (v < 9) d.fixedMovieSize = false, d.movieBgColor = 0;
  if (v < 10) d.movieWidth = d.movieHeight = 0;
  return d;
}

void expectSame(const record::FormDefinition& a, const record::FormDefinition& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.centered, b.centered);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.sizeUnit, b.sizeUnit);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.windowMode, b.windowMode);
  EXPECT_EQ(a.borderStyle, b.borderStyle);
  EXPECT_EQ(a.showMaxButton, b.showMaxButton);
  EXPECT_EQ(a.showMinButton, b.showMinButton);
  EXPECT_EQ(a.showSysButton, b.showSysButton);
  EXPECT_EQ(a.initialState, b.initialState);
  EXPECT_EQ(a.scaleToWindow, b.scaleToWindow);
  EXPECT_EQ(a.keepAspect, b.keepAspect);
  EXPECT_EQ(a.visible, b.visible);
  EXPECT_EQ(a.topMost, b.topMost);
  EXPECT_EQ(a.reserved1, b.reserved1);
  EXPECT_EQ(a.reserved2, b.reserved2);
  EXPECT_EQ(a.alpha, b.alpha);
  EXPECT_EQ(a.fadeStepMs, b.fadeStepMs);
  EXPECT_EQ(a.fadeIn, b.fadeIn);
  EXPECT_EQ(a.fadeOut, b.fadeOut);
  EXPECT_EQ(a.reservedText, b.reservedText);
  EXPECT_EQ(a.escapeCloses, b.escapeCloses);
  EXPECT_EQ(a.altF4Closes, b.altF4Closes);
  EXPECT_EQ(a.movie, b.movie);
  EXPECT_EQ(a.shapeStoredLength, b.shapeStoredLength);
  EXPECT_EQ(a.shapeLength, b.shapeLength);
  EXPECT_EQ(a.shape, b.shape);
  EXPECT_EQ(a.backgroundColor, b.backgroundColor);
  EXPECT_EQ(a.popupFrame, b.popupFrame);
  EXPECT_EQ(a.leftButtonMode, b.leftButtonMode);
  EXPECT_EQ(a.middleButtonMode, b.middleButtonMode);
  EXPECT_EQ(a.rightButtonMode, b.rightButtonMode);
  EXPECT_EQ(a.title, b.title);
  EXPECT_EQ(a.positionUnit, b.positionUnit);
  EXPECT_EQ(a.previewMovie, b.previewMovie);
  EXPECT_EQ(a.reservedBlock, b.reservedBlock);
  EXPECT_EQ(a.fixedMovieSize, b.fixedMovieSize);
  EXPECT_EQ(a.movieBgColor, b.movieBgColor);
  EXPECT_EQ(a.movieWidth, b.movieWidth);
  EXPECT_EQ(a.movieHeight, b.movieHeight);
}

TEST(FormDefinition, RoundTripsEveryFieldAtEveryVersion) {
  for (int32_t v = 1; v <= 12; ++v) {
    SCOPED_TRACE(v);
    record::RecordWriter w;
    fullDefinition().write(w, v);
    const size_t written = w.bytes().size();
    // Trailing bytes are left for whatever follows the definition.
    auto s = streamOver(concat({w.bytes(), {0xAA, 0xBB, 0xCC, 0xDD}}));
    record::FormDefinition d;
    int32_t version = 0;
    ASSERT_TRUE(d.read(*s, &version));
    EXPECT_EQ(version, v);
    EXPECT_EQ(s->tell(), static_cast<int64_t>(written));
    expectSame(d, expectedAt(v));
  }
}

TEST(FormDefinition, VersionOneDefaults) {
  record::RecordWriter w;
  fullDefinition().write(w, 1);
  record::FormDefinition d;
  ASSERT_TRUE(d.read(*streamOver(w.bytes())));
  EXPECT_EQ(d.title, u"form");
  EXPECT_TRUE(d.popupFrame);
  EXPECT_EQ(d.leftButtonMode + d.middleButtonMode + d.rightButtonMode, 0);
}

TEST(FormDefinition, EveryTruncationFails) {
  record::RecordWriter w;
  fullDefinition().write(w, 10);
  const auto& bytes = w.bytes();
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    record::FormDefinition d;
    ASSERT_FALSE(d.read(*streamOver(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut)))) << cut;
  }
}

TEST(FormDefinition, ZeroOrNegativeBlockCountsReadNothing) {
  for (int32_t count : {0, -1, -100000}) {
    record::FormDefinition source = fullDefinition();
    record::RecordWriter w;
    source.write(w, 1);
    auto bytes = w.take();
    // The movie count is the last field of version 1.
    const auto moviePart = 4 + kMovie.size();
    bytes.resize(bytes.size() - moviePart);
    bytes = concat({bytes, int32Bytes(count), {0x77}});
    auto s = streamOver(bytes);
    record::FormDefinition d;
    ASSERT_TRUE(d.read(*s));
    EXPECT_TRUE(d.movie.empty());
    EXPECT_EQ(d.movieSwfVersion(), -1);
    EXPECT_EQ(s->tell(), static_cast<int64_t>(bytes.size() - 1));
  }
}

TEST(FormDefinition, ReadingAgainDropsEarlierData) {
  record::RecordWriter full, bare;
  fullDefinition().write(full, 10);
  record::FormDefinition empty;
  empty.write(bare, 10);
  record::FormDefinition d;
  ASSERT_TRUE(d.read(*streamOver(full.bytes())));
  ASSERT_TRUE(d.read(*streamOver(bare.bytes())));
  EXPECT_TRUE(d.movie.empty());
  EXPECT_TRUE(d.shape.empty());
  EXPECT_TRUE(d.previewMovie.empty());
}

TEST(FormDefinition, MovieDataStaysScrambledAndCopiesOut) {
  record::FormDefinition d = fullDefinition();
  EXPECT_NE(d.movie, kMovie);
  std::vector<uint8_t> out;
  ASSERT_TRUE(d.copyMovie(out));
  EXPECT_EQ(out, kMovie);
  EXPECT_EQ(d.movieSwfVersion(), 8);
  ASSERT_TRUE(d.setMovieSwfVersion(10));
  EXPECT_EQ(d.movieSwfVersion(), 10);
  ASSERT_TRUE(d.copyMovie(out));
  EXPECT_EQ(out[3], 10);
  EXPECT_EQ(out[4], kMovie[4]);
  ASSERT_TRUE(d.copyPreviewMovie(out));
  EXPECT_EQ(out, (std::vector<uint8_t>{'C', 'W', 'S', 9}));
  ASSERT_TRUE(d.copyShapeBitmap(out));
  EXPECT_EQ(out, (std::vector<uint8_t>{'B', 'M', 9, 9, 9, 9, 9, 9}));
}

TEST(FormDefinition, DamagedShapeDoesNotUnpack) {
  record::FormDefinition d = fullDefinition();
  std::vector<uint8_t> out;
  d.shape[d.shape.size() / 2] ^= 0x55;
  EXPECT_FALSE(d.copyShapeBitmap(out));
  record::FormDefinition noShape;
  EXPECT_FALSE(noShape.copyShapeBitmap(out));
}

TEST(FormDefinition, MovieFilesInAndOut) {
  const auto dir = std::filesystem::temp_directory_path() / ("nlx-form-definition-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::u16string out = common::utf8ToUtf16((dir / "out.swf").string());
  record::FormDefinition a = fullDefinition(), b;
  ASSERT_TRUE(a.writeMovieFile(out));
  ASSERT_TRUE(b.loadMovieFile(out));
  EXPECT_EQ(b.movie, a.movie);
  EXPECT_FALSE(b.loadMovieFile(common::utf8ToUtf16((dir / "absent.swf").string())));
  EXPECT_EQ(b.movie, a.movie);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nlx
