// Vector shapes: DefineShape 1 to 4 and DefineMorphShape 1 and 2, read into styles and
// edge records, and DefineShape written back for the compiler's simple shapes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "nlx/swf/movie_reader.h"
#include "nlx/swf/types.h"

namespace nlx::swf {

struct GradientRecord {
  uint8_t ratio = 0;
  Rgba color;
};

struct Gradient {
  uint8_t spreadMode = 0;         // 0 pad, 1 reflect, 2 repeat
  uint8_t interpolationMode = 0;  // 0 normal RGB, 1 linear RGB
  std::vector<GradientRecord> records;
  double focalPoint = 0;  // focal radial gradients only
};

struct FillStyle {
  static constexpr uint8_t kSolid = 0x00, kLinearGradient = 0x10, kRadialGradient = 0x12, kFocalRadialGradient = 0x13,
                           kRepeatingBitmap = 0x40, kClippedBitmap = 0x41, kRepeatingBitmapHard = 0x42,
                           kClippedBitmapHard = 0x43;
  uint8_t type = kSolid;
  Rgba color;     // solid
  Matrix matrix;  // gradient or bitmap
  Gradient gradient;
  uint16_t bitmapId = 0;
  bool isGradient() const { return type >= 0x10 && type <= 0x13; }
  bool isBitmap() const { return type >= 0x40 && type <= 0x43; }
};

struct LineStyle {
  uint16_t width = 20;  // twips
  Rgba color;
  // DefineShape4 (LINESTYLE2) fields.
  uint8_t startCap = 0, endCap = 0, join = 0;  // caps: 0 round, 1 none, 2 square; join: 0 round, 1 bevel, 2 miter
  bool noHScale = false, noVScale = false, pixelHinting = false, noClose = false;
  double miterLimit = 3;
  std::optional<FillStyle> fill;
};

struct ShapeRecord {
  enum class Kind : uint8_t { StyleChange, StraightEdge, CurvedEdge };
  Kind kind = Kind::StyleChange;
  // StyleChange: every field optional; style indexes count from 1, 0 means none.
  std::optional<int32_t> moveX, moveY;  // absolute, twips
  std::optional<uint32_t> fillStyle0, fillStyle1, lineStyle;
  bool hasNewStyles = false;
  std::vector<FillStyle> newFillStyles;
  std::vector<LineStyle> newLineStyles;
  // Edges: deltas in twips. Curves: control point delta, then anchor delta.
  int32_t dx = 0, dy = 0;
  int32_t anchorDx = 0, anchorDy = 0;
};

struct Shape {
  std::vector<FillStyle> fillStyles;
  std::vector<LineStyle> lineStyles;
  std::vector<ShapeRecord> records;
};

struct DefineShape {
  uint8_t version = 1;  // 1 to 4 for DefineShape .. DefineShape4
  uint16_t id = 0;
  Rect bounds;
  Rect edgeBounds;  // DefineShape4
  bool usesFillWindingRule = false, usesNonScalingStrokes = false, usesScalingStrokes = false;
  Shape shape;
};
bool readDefineShape(const Tag& tag, DefineShape& shape, std::string& error);
// Writes DefineShape, DefineShape2 or DefineShape3 by `version` (colours with alpha from 3).
Tag makeDefineShape(const DefineShape& shape);

struct MorphFillStyle {
  FillStyle start, end;
};
struct MorphLineStyle {
  LineStyle start, end;
};
struct DefineMorphShape {
  uint8_t version = 1;  // 1 or 2
  uint16_t id = 0;
  Rect startBounds, endBounds;
  Rect startEdgeBounds, endEdgeBounds;  // version 2
  bool usesNonScalingStrokes = false, usesScalingStrokes = false;
  std::vector<MorphFillStyle> fillStyles;
  std::vector<MorphLineStyle> lineStyles;
  std::vector<ShapeRecord> startEdges, endEdges;
};
bool readDefineMorphShape(const Tag& tag, DefineMorphShape& morph, std::string& error);

// Shape records (SHAPE, as in glyphs of fonts): bit counts, then records up to the end
// record. `shapeVersion` decides colour and style layouts of new styles.
std::vector<ShapeRecord> readShapeRecords(ByteReader& in, uint8_t shapeVersion);

}  // namespace nlx::swf
