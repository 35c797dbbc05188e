// What the writer produces, the reader gives back: records, control tags, shapes, text
// fields and fonts; and the writer's output is the same bytes every time.
#include <gtest/gtest.h>
#include <zlib.h>

#include "nlx/swf/bitmap_tags.h"
#include "nlx/swf/button_tags.h"
#include "nlx/swf/byte_writer.h"
#include "nlx/swf/control_tag_writer.h"
#include "nlx/swf/movie_writer.h"
#include "nlx/swf/shape_tags.h"
#include "nlx/swf/text_tags.h"

namespace nlx::swf {
namespace {

TEST(RoundTrip, MatricesAndColorTransforms) {
  Matrix matrices[] = {Matrix{}, Matrix{2.5, -0.5, 0, 0, -20, 40}, Matrix{1, 1, 0.25, -0.75, 123456, -7}};
  for (const Matrix& m : matrices) {
    ByteWriter out;
    writeMatrix(out, m);
    auto data = out.take();
    ByteReader in(data);
    EXPECT_EQ(readMatrix(in), m);
    EXPECT_TRUE(in.ok());
    EXPECT_TRUE(in.atEnd());
  }
  ColorTransform c;
  c.alphaMultiply = 128;
  c.redAdd = -255;
  for (bool alpha : {false, true}) {
    ByteWriter out;
    writeColorTransform(out, c, alpha);
    auto data = out.take();
    ByteReader in(data);
    ColorTransform back = readColorTransform(in, alpha);
    EXPECT_EQ(back.redAdd, -255);
    EXPECT_EQ(back.alphaMultiply, alpha ? 128 : 256);
  }
}

TEST(RoundTrip, PlaceObjectWithClipActionsAtBothFlagWidths) {
  PlaceObject p;
  p.depth = 3;
  p.characterId = 7;
  p.matrix = Matrix{1, 1, 0, 0, 200, -40};
  p.name = "clip";
  p.clipDepth = 9;
  p.ratio = 2;
  p.clipActions.push_back({clip_event::kEnterFrame, 0, {0x07, 0x00}});
  p.clipActions.push_back({clip_event::kKeyPress | clip_event::kLoad, 13, {0x06, 0x00}});
  for (uint8_t version : {5, 6, 8}) {
    // KeyPress lies above the 16 bits of SWF 5 flags.
    p.clipActions[1].events =
        version == 5 ? clip_event::kLoad | clip_event::kData : clip_event::kKeyPress | clip_event::kLoad;
    Tag tag = makePlaceObject(p, version);
    EXPECT_EQ(tag.kind(), TagCode::PlaceObject2);
    PlaceObject back;
    std::string error;
    ASSERT_TRUE(readPlaceObject(tag, version, back, error)) << error;
    EXPECT_EQ(back.depth, 3);
    EXPECT_EQ(back.characterId, 7);
    EXPECT_EQ(back.matrix, p.matrix);
    EXPECT_EQ(back.name, "clip");
    EXPECT_EQ(back.clipDepth, 9);
    EXPECT_EQ(back.ratio, 2);
    ASSERT_EQ(back.clipActions.size(), 2u) << "version " << int(version);
    EXPECT_EQ(back.clipActions[0].actions, (std::vector<uint8_t>{0x07, 0x00}));
    EXPECT_EQ(back.clipActions[1].events, p.clipActions[1].events);
    if (version > 5) { EXPECT_EQ(back.clipActions[1].keyCode, 13); }
    EXPECT_EQ(back.allClipEvents, p.clipActions[0].events | p.clipActions[1].events);
  }
}

TEST(RoundTrip, PlaceObject3FieldsChooseTheNewerTag) {
  PlaceObject p;
  p.depth = 1;
  p.move = true;
  p.className = "my.Clip";
  p.blendMode = 3;
  p.cacheAsBitmap = true;
  p.filters.push_back(Filter{1, std::vector<uint8_t>(9, 0)});
  Tag tag = makePlaceObject(p, 8);
  EXPECT_EQ(tag.kind(), TagCode::PlaceObject3);
  PlaceObject back;
  std::string error;
  ASSERT_TRUE(readPlaceObject(tag, 8, back, error)) << error;
  EXPECT_TRUE(back.move);
  EXPECT_EQ(back.className, "my.Clip");
  EXPECT_EQ(back.blendMode, 3);
  EXPECT_EQ(back.cacheAsBitmap, true);
  ASSERT_EQ(back.filters.size(), 1u);
  EXPECT_EQ(back.filters[0].id, 1);
}

TEST(RoundTrip, ControlTags) {
  std::string error;
  FrameLabel label;
  ASSERT_TRUE(readFrameLabel(makeFrameLabel(FrameLabel{"start", true}), label, error));
  EXPECT_EQ(label.name, "start");
  EXPECT_TRUE(label.namedAnchor);
  FileAttributes attributes;
  ASSERT_TRUE(readFileAttributes(makeFileAttributes(FileAttributes{FileAttributes::kUseNetwork}), attributes, error));
  EXPECT_TRUE(attributes.has(FileAttributes::kUseNetwork));
  ScriptLimits limits;
  ASSERT_TRUE(readScriptLimits(makeScriptLimits(ScriptLimits{2000, 65535}), limits, error));
  EXPECT_EQ(limits.maxRecursionDepth, 2000);
  EXPECT_EQ(limits.scriptTimeoutSeconds, 65535);
  DoInitAction init;
  ASSERT_TRUE(readDoInitAction(makeDoInitAction(DoInitAction{4, {0x06, 0x00}}), init, error));
  EXPECT_EQ(init.spriteId, 4);
  EXPECT_EQ(init.actions, (std::vector<uint8_t>{0x06, 0x00}));
  ExportAssets exports;
  ASSERT_TRUE(readExportAssets(makeExportAssets(ExportAssets{{{1, "a"}, {2, "b"}}}), exports, error));
  ASSERT_EQ(exports.symbols.size(), 2u);
  EXPECT_EQ(exports.symbols[1].name, "b");
  ImportAssets imports;
  ASSERT_TRUE(readImportAssets(makeImportAssets(ImportAssets{"lib.swf", {{9, "sym"}}}), imports, error));
  EXPECT_EQ(imports.url, "lib.swf");
  EXPECT_EQ(imports.symbols[0].characterId, 9);
  RemoveObject remove;
  ASSERT_TRUE(readRemoveObject(makeRemoveObject(RemoveObject{std::nullopt, 12}), remove, error));
  EXPECT_EQ(remove.depth, 12);
  EXPECT_FALSE(remove.characterId);
  ASSERT_TRUE(readRemoveObject(makeRemoveObject(RemoveObject{3, 12}), remove, error));
  EXPECT_EQ(remove.characterId, 3);
}

TEST(RoundTrip, ShapesWithEdgesCurvesAndNewStyles) {
  DefineShape s;
  s.version = 3;
  s.id = 2;
  s.bounds = Rect{-100, 900, -50, 450};
  s.shape.fillStyles.push_back(FillStyle{FillStyle::kSolid, Rgba{255, 0, 0, 128}, {}, {}, 0});
  LineStyle line;
  line.width = 40;
  line.color = Rgba{0, 0, 255, 255};
  s.shape.lineStyles.push_back(line);
  ShapeRecord move;
  move.moveX = -100, move.moveY = -50, move.fillStyle1 = 1, move.lineStyle = 1;
  s.shape.records.push_back(move);
  ShapeRecord edge;
  edge.kind = ShapeRecord::Kind::StraightEdge;
  for (auto [dx, dy] : {std::pair{1000, 0}, std::pair{0, 500}, std::pair{-300, -200}}) {
    edge.dx = dx, edge.dy = dy;
    s.shape.records.push_back(edge);
  }
  ShapeRecord curve;
  curve.kind = ShapeRecord::Kind::CurvedEdge;
  curve.dx = -350, curve.dy = 10, curve.anchorDx = -350, curve.anchorDy = -310;
  s.shape.records.push_back(curve);
  ShapeRecord restyle;
  restyle.hasNewStyles = true;
  restyle.newFillStyles.push_back(FillStyle{FillStyle::kSolid, Rgba{1, 2, 3, 4}, {}, {}, 0});
  restyle.newFillStyles.push_back(FillStyle{FillStyle::kSolid, Rgba{5, 6, 7, 8}, {}, {}, 0});
  restyle.fillStyle0 = 1;  // written with the bit width of the styles before the change
  s.shape.records.push_back(restyle);

  Tag tag = makeDefineShape(s);
  EXPECT_EQ(tag.kind(), TagCode::DefineShape3);
  DefineShape back;
  std::string error;
  ASSERT_TRUE(readDefineShape(tag, back, error)) << error;
  EXPECT_EQ(back.id, 2);
  EXPECT_EQ(back.bounds, s.bounds);
  ASSERT_EQ(back.shape.fillStyles.size(), 1u);
  EXPECT_EQ(back.shape.fillStyles[0].color, (Rgba{255, 0, 0, 128}));
  ASSERT_EQ(back.shape.records.size(), s.shape.records.size());
  for (size_t i = 0; i < s.shape.records.size(); ++i) {
    const ShapeRecord &a = s.shape.records[i], &b = back.shape.records[i];
    EXPECT_EQ(a.kind, b.kind) << i;
    EXPECT_EQ(a.dx, b.dx) << i;
    EXPECT_EQ(a.dy, b.dy) << i;
    EXPECT_EQ(a.anchorDx, b.anchorDx) << i;
    EXPECT_EQ(a.moveX, b.moveX) << i;
    EXPECT_EQ(a.fillStyle0, b.fillStyle0) << i;
    EXPECT_EQ(a.fillStyle1, b.fillStyle1) << i;
    EXPECT_EQ(a.lineStyle, b.lineStyle) << i;
  }
  EXPECT_EQ(back.shape.records.back().newFillStyles.size(), 2u);
  EXPECT_EQ(back.shape.records.back().newFillStyles[1].color, (Rgba{5, 6, 7, 8}));
}

TEST(RoundTrip, TextFieldsAndDeviceFonts) {
  DefineEditText t;
  t.id = 3;
  t.bounds = Rect{0, 2000, 0, 400};
  t.fontId = 2;
  t.fontHeight = 240;
  t.textColor = Rgba{0x11, 0x22, 0x33, 0xff};
  t.variableName = "score";
  t.initialText = "0";
  t.border = t.multiline = t.html = true;
  t.layout = DefineEditText::Layout{2, 1, 2, 3, -4};
  t.maxLength = 10;
  DefineEditText back;
  std::string error;
  ASSERT_TRUE(readDefineEditText(makeDefineEditText(t), back, error)) << error;
  EXPECT_EQ(back.fontId, 2);
  EXPECT_EQ(back.textColor, t.textColor);
  EXPECT_EQ(back.variableName, "score");
  EXPECT_EQ(back.initialText, "0");
  EXPECT_TRUE(back.border && back.multiline && back.html && !back.wordWrap);
  ASSERT_TRUE(back.layout);
  EXPECT_EQ(back.layout->align, 2);
  EXPECT_EQ(back.layout->leading, -4);
  EXPECT_EQ(back.maxLength, 10);

  DefineFont font;
  ASSERT_TRUE(readDefineFont(makeDeviceFont(2, "_sans", true), font, error)) << error;
  EXPECT_EQ(font.id, 2);
  EXPECT_EQ(font.name, "_sans");
  EXPECT_TRUE(font.bold);
  EXPECT_TRUE(font.isDeviceFont());
}

std::vector<uint8_t> deflate(const std::vector<uint8_t>& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<uint8_t> out(size);
  compress(out.data(), &size, data.data(), static_cast<uLong>(data.size()));
  out.resize(size);
  return out;
}

TEST(RoundTrip, LosslessBitmapsDecodeToPixels) {
  // 2x1 colour-mapped with alpha: rows padded to 4 bytes.
  ByteWriter mapped;
  mapped.u16(1);
  mapped.u8(3);
  mapped.u16(2);
  mapped.u16(1);
  mapped.u8(1);  // two table entries
  mapped.bytes(deflate({10, 20, 30, 255, 40, 50, 60, 128, 1, 0, 0, 0}));
  Tag tag{static_cast<uint16_t>(TagCode::DefineBitsLossless2), 0, mapped.take()};
  DefineBitsLossless bits;
  std::string error;
  ASSERT_TRUE(readDefineBitsLossless(tag, bits, error)) << error;
  EXPECT_EQ(bits.rgba, (std::vector<uint8_t>{40, 50, 60, 128, 10, 20, 30, 255}));

  // 1x1 32-bit without alpha, then the same with its pixels cut off.
  ByteWriter direct;
  direct.u16(2);
  direct.u8(5);
  direct.u16(1);
  direct.u16(1);
  direct.bytes(deflate({0, 9, 8, 7}));
  Tag plain{static_cast<uint16_t>(TagCode::DefineBitsLossless), 0, direct.take()};
  ASSERT_TRUE(readDefineBitsLossless(plain, bits, error)) << error;
  EXPECT_EQ(bits.rgba, (std::vector<uint8_t>{9, 8, 7, 255}));
  plain.body.resize(9);
  EXPECT_FALSE(readDefineBitsLossless(plain, bits, error));
}

TEST(RoundTrip, ButtonsWithConditionalActions) {
  ByteWriter out;
  out.u16(4);  // id
  out.u8(0);   // not a menu
  out.u16(0);  // action offset, patched below
  out.u8(ButtonRecord::kUp | ButtonRecord::kHitTest);
  out.u16(1);
  out.u16(1);
  writeMatrix(out, Matrix{});
  writeColorTransform(out, ColorTransform{}, true);
  out.u8(0);  // end of records
  size_t offset = out.size() - 3;
  out.u16(7);  // size of this entry
  out.u16(button_condition::kOverDownToOverUp);
  out.bytes(std::vector<uint8_t>{0x06, 0x07, 0x00});
  out.u16(0);  // last entry
  out.u16(static_cast<uint16_t>(button_condition::kIdleToOverUp | 65 << 9));
  out.bytes(std::vector<uint8_t>{0x07, 0x00});
  Tag tag{static_cast<uint16_t>(TagCode::DefineButton2), 0, out.take()};
  tag.body[3] = static_cast<uint8_t>(offset);
  DefineButton button;
  std::string error;
  ASSERT_TRUE(readDefineButton(tag, button, error)) << error;
  ASSERT_EQ(button.records.size(), 1u);
  EXPECT_EQ(button.records[0].states, ButtonRecord::kUp | ButtonRecord::kHitTest);
  ASSERT_EQ(button.actions.size(), 2u);
  EXPECT_EQ(button.actions[0].actions, (std::vector<uint8_t>{0x06, 0x07, 0x00}));
  EXPECT_EQ(button_condition::keyCode(button.actions[1].conditions), 65);
}

TEST(RoundTrip, WriterIsDeterministic) {
  Header h;
  h.version = 8;
  h.frameRect = Rect{0, 11000, 0, 8000};
  h.frameRate88 = 12 << 8;
  h.frameCount = 1;
  std::vector<Tag> tags = {makeScriptLimits(ScriptLimits{2000, 65535}), makeFileAttributes(FileAttributes{}),
                           makeSetBackgroundColor(Rgba{255, 255, 255, 255}),
                           makeDoAction(std::vector<uint8_t>(300, 0x07)), makeShowFrame()};
  for (bool compressed : {false, true}) {
    h.compressed = compressed;
    std::vector<uint8_t> first, second;
    std::string error;
    ASSERT_TRUE(writeMovie(h, tags, first, error));
    ASSERT_TRUE(writeMovie(h, tags, second, error));
    EXPECT_EQ(first, second);
    Movie movie;
    ASSERT_TRUE(readMovie(first, movie, error)) << error;
    EXPECT_EQ(movie.header.fileLength, compressed ? movie.header.fileLength : first.size());
    ASSERT_EQ(movie.tags.size(), tags.size());
    for (size_t i = 0; i < tags.size(); ++i) {
      EXPECT_EQ(movie.tags[i].code, tags[i].code);
      EXPECT_EQ(movie.tags[i].body, tags[i].body);
    }
  }
}

}  // namespace
}  // namespace nlx::swf
