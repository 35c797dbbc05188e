// Timeline and control tags: background, file attributes, script limits, labels,
// scripts, sprites, placing and removing objects, exported and imported symbols.
// Each reader takes the tag and returns false with a message when its body is malformed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "nlx/swf/movie_reader.h"
#include "nlx/swf/types.h"

namespace nlx::swf {

bool readSetBackgroundColor(const Tag& tag, Rgba& color, std::string& error);

struct FileAttributes {
  uint32_t flags = 0;
  static constexpr uint32_t kUseDirectBlit = 0x40;
  static constexpr uint32_t kUseGpu = 0x20;
  static constexpr uint32_t kHasMetadata = 0x10;
  static constexpr uint32_t kActionScript3 = 0x08;
  static constexpr uint32_t kSuppressCrossDomainCaching = 0x04;
  static constexpr uint32_t kSwfRelativeUrls = 0x02;
  static constexpr uint32_t kUseNetwork = 0x01;
  bool has(uint32_t flag) const { return (flags & flag) != 0; }
};
bool readFileAttributes(const Tag& tag, FileAttributes& attributes, std::string& error);

struct ScriptLimits {
  uint16_t maxRecursionDepth = 256;
  uint16_t scriptTimeoutSeconds = 15;
};
bool readScriptLimits(const Tag& tag, ScriptLimits& limits, std::string& error);

struct FrameLabel {
  std::string name;
  bool namedAnchor = false;
};
bool readFrameLabel(const Tag& tag, FrameLabel& label, std::string& error);

// DoAction: the whole body is one action block.
struct DoAction {
  std::vector<uint8_t> actions;
};
bool readDoAction(const Tag& tag, DoAction& action, std::string& error);

// DoInitAction: runs once before the sprite's first use.
struct DoInitAction {
  uint16_t spriteId = 0;
  std::vector<uint8_t> actions;
};
bool readDoInitAction(const Tag& tag, DoInitAction& action, std::string& error);

struct DefineSprite {
  uint16_t id = 0;
  uint16_t frameCount = 0;
  std::vector<Tag> tags;  // the sprite's own timeline, without its End tag
  std::string warning;    // set when the inner list is cut short
  bool endTag = false;    // the list was closed by an End tag
};
bool readDefineSprite(const Tag& tag, DefineSprite& sprite, std::string& error);

// Clip event flags as one 32-bit set (SWF 5 movies carry only the low 16 bits).
namespace clip_event {
constexpr uint32_t kLoad = 0x1, kEnterFrame = 0x2, kUnload = 0x4, kMouseMove = 0x8, kMouseDown = 0x10, kMouseUp = 0x20,
                   kKeyDown = 0x40, kKeyUp = 0x80, kData = 0x100, kInitialize = 0x200, kPress = 0x400, kRelease = 0x800,
                   kReleaseOutside = 0x1000, kRollOver = 0x2000, kRollOut = 0x4000, kDragOver = 0x8000,
                   kDragOut = 0x10000, kKeyPress = 0x20000, kConstruct = 0x40000;
}

struct ClipAction {
  uint32_t events = 0;
  uint8_t keyCode = 0;  // for kKeyPress
  std::vector<uint8_t> actions;
};

struct Filter {
  uint8_t id =
      0;  // 0 drop shadow, 1 blur, 2 glow, 3 bevel, 4 gradient glow, 5 convolution, 6 colour matrix, 7 gradient bevel
  std::vector<uint8_t> data;  // the filter's fields after its id
};

// A FILTERLIST (count, then filters), as in PlaceObject3 and button records.
std::vector<Filter> readFilterList(ByteReader& in);

// PlaceObject, PlaceObject2 and PlaceObject3 in one form. `move` is set when the tag
// modifies the object already at the depth (PlaceObject2/3 move flag).
struct PlaceObject {
  uint16_t version = 1;  // 1, 2 or 3: which tag this was
  uint16_t depth = 0;
  bool move = false;
  std::optional<uint16_t> characterId;
  std::optional<Matrix> matrix;
  std::optional<ColorTransform> colorTransform;
  std::optional<uint16_t> ratio;
  std::optional<std::string> name;
  std::optional<uint16_t> clipDepth;
  // PlaceObject3 only.
  std::optional<std::string> className;
  std::vector<Filter> filters;
  std::optional<uint8_t> blendMode;
  std::optional<bool> cacheAsBitmap;
  std::optional<bool> visible;
  std::optional<Rgba> backgroundColor;
  // Clip actions (PlaceObject2/3 on sprites).
  uint32_t allClipEvents = 0;
  std::vector<ClipAction> clipActions;
};
// `swfVersion` decides the width of clip event flags (16 bits up to SWF 5).
bool readPlaceObject(const Tag& tag, uint8_t swfVersion, PlaceObject& place, std::string& error);

struct RemoveObject {
  std::optional<uint16_t> characterId;  // RemoveObject (1) only
  uint16_t depth = 0;
};
bool readRemoveObject(const Tag& tag, RemoveObject& remove, std::string& error);

struct SymbolName {
  uint16_t characterId = 0;
  std::string name;
};

struct ExportAssets {
  std::vector<SymbolName> symbols;
};
bool readExportAssets(const Tag& tag, ExportAssets& exports, std::string& error);

// ImportAssets and ImportAssets2.
struct ImportAssets {
  std::string url;
  std::vector<SymbolName> symbols;
};
bool readImportAssets(const Tag& tag, ImportAssets& imports, std::string& error);

// The message for a tag whose body does not hold what its code promises.
std::string malformedTagMessage(const Tag& tag, const char* what = nullptr);

}  // namespace nlx::swf
