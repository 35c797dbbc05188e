// What a movie file defines: timelines (the root's and each sprite's) as frames of
// control tags, the character dictionary and exported symbol names.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "avm1/code.h"
#include "nlx/swf/control_tags.h"

namespace nlx::movie {

struct FrameItem {
  enum Kind : uint8_t { Place, Remove, Action, InitAction } kind;
  swf::PlaceObject place;
  uint16_t depth = 0;
  avm1::CodeBlock* code = nullptr;
  uint16_t spriteId = 0;  // InitAction
  // Compiled clip event handlers of a Place item, parallel to place.clipActions.
  std::vector<avm1::CodeBlock*> clipCode;
};

struct TimelineDef {
  uint16_t id = 0;
  std::vector<std::vector<FrameItem>> frames;
  std::map<std::u16string, int> labels;  // label (as written) -> frame index
  int declaredFrames = 0;                // frame count of the header, may exceed the frames present
  // A sprite loops only when its last frame was shown and an End tag closed it; one cut
  // short plays its frames once and stays on the last.
  bool loops = true;
  bool partialLastFrame = false;  // tags after the last ShowFrame
  // Bytes of the definition: the file's declared length for a movie, the inner tags for a
  // sprite (what getBytesTotal reports).
  uint32_t byteLength = 0;
  int frameCount() const { return static_cast<int>(frames.size()); }
  int findLabel(const std::u16string& name, bool caseSensitive) const;
};

// What text layout and snapshots need of a font: the character of each glyph and, for
// fonts with layout, advances and line metrics in font units (emSize of them per em).
struct FontDef {
  std::u16string name;
  bool bold = false, italic = false;
  bool hasGlyphs = false;       // false: a device font reference
  std::vector<uint16_t> codes;  // character code per glyph index
  bool hasLayout = false;
  int emSize = 1024;  // DefineFont3 works in units of 20480
  int ascent = 0, descent = 0, leading = 0;
  std::vector<int16_t> advances;
};

// One run of a static text: the glyphs of one font at one height, and whether the run
// begins a new line (it moves down from the runs before it).
struct StaticTextRun {
  uint16_t fontId = 0;
  bool newLine = false;
  std::vector<uint32_t> glyphs;
};

struct HitOutline;

struct CharacterDef {
  enum Kind : uint8_t { Sprite, Shape, Text, EditText, Button, Other } kind = Other;
  std::unique_ptr<TimelineDef> timeline;  // sprites
  // EditText
  std::u16string variable;
  std::u16string initialText;
  swf::Rect bounds;
  swf::Rect edgeBounds;                    // shapes: outline without strokes (DefineShape4), else the bounds
  uint8_t editFlags1 = 0, editFlags2 = 0;  // DefineEditText flag bytes
  uint32_t textColor = 0;
  int maxChars = 0;
  uint16_t editFontId = 0;                                                       // 0: none given
  double editFontHeightPx = 0;                                                   // 0: none given
  uint8_t editAlign = 0;                                                         // 0 left, 1 right, 2 centre, 3 justify
  int editLeftMargin = 0, editRightMargin = 0, editIndent = 0, editLeading = 0;  // twips
  // Event sound (DefineSound): its length in milliseconds, -1 for other characters.
  double soundMs = -1;
  // Static text (DefineText): its runs, read against the movie's fonts when needed.
  std::vector<StaticTextRun> textRuns;
  // Button: its records in depth order, each with the states (swf::ButtonRecord bits) it
  // shows in; the parts of the state shown are its children.
  std::vector<FrameItem> buttonParts;
  std::vector<uint8_t> buttonPartStates;
  struct ButtonAction {
    uint16_t conditions;  // swf::button_condition bits, key code in bits 9 to 15
    avm1::CodeBlock* code;
  };
  std::vector<ButtonAction> buttonActions;
  bool trackAsMenu = false;
  // Shapes and morph shapes: the tag, and its outline for hit tests once one asks.
  std::shared_ptr<const swf::Tag> shapeTag;
  mutable std::shared_ptr<const HitOutline> hitOutline;
  // Bitmaps (DefineBits*, DefineBitsLossless*): the tag, decoded when a script asks.
  std::shared_ptr<const swf::Tag> bitmapTag;
};

struct MovieDef {
  int version = 0;
  double frameRate = 12;
  swf::Rect frameRect;
  bool hasBackground = false;
  uint32_t background = 0xFFFFFF;  // SetBackgroundColor, 0x00RRGGBB
  std::u16string url;
  TimelineDef root;
  std::map<uint16_t, CharacterDef> characters;
  std::map<uint16_t, FontDef> fonts;
  std::map<std::u16string, uint16_t> exports;  // folded name -> character id
  std::vector<std::string> warnings;
  // The file as loaded, for a renderer that reads the shapes itself.
  std::shared_ptr<const std::vector<uint8_t>> source;
};

}  // namespace nlx::movie
