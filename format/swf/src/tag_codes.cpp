/*
 * Answers two questions about a raw SWF tag code, its printable name and whether it belongs to the
 * sound and video group, using plain switches that keep no state.
 */
#include "nlx/swf/tag_codes.h"

namespace nlx::swf {

// Returns a string literal, so the pointer stays valid for the whole run and must not be freed. A
// code that no case matches gives null, which a caller has to test before printing.
const char* tagName(uint16_t code) {
  switch (static_cast<TagCode>(code)) {
    // A table of names, one macro per code: kept as written.
    // clang-format off
#define NLX_TAG(name) \
  case TagCode::name: \
    return #name;
    // Each entry expands to a case label and a return whose text is spelled from the enumerator,
    // so NLX_TAG(End) answers "End". Name and code cannot drift apart, and listing an entry twice
    // fails to compile as a duplicate case.
    NLX_TAG(End) NLX_TAG(ShowFrame) NLX_TAG(DefineShape) NLX_TAG(FreeCharacter) NLX_TAG(PlaceObject)
    NLX_TAG(RemoveObject) NLX_TAG(DefineBits) NLX_TAG(DefineButton) NLX_TAG(JPEGTables)
    NLX_TAG(SetBackgroundColor) NLX_TAG(DefineFont) NLX_TAG(DefineText) NLX_TAG(DoAction)
    NLX_TAG(DefineFontInfo) NLX_TAG(DefineSound) NLX_TAG(StartSound) NLX_TAG(StopSound)
    NLX_TAG(DefineButtonSound) NLX_TAG(SoundStreamHead) NLX_TAG(SoundStreamBlock)
    NLX_TAG(DefineBitsLossless) NLX_TAG(DefineBitsJPEG2) NLX_TAG(DefineShape2) NLX_TAG(DefineButtonCxform)
    NLX_TAG(Protect) NLX_TAG(PathsArePostScript) NLX_TAG(PlaceObject2) NLX_TAG(RemoveObject2)
    NLX_TAG(SyncFrame) NLX_TAG(FreeAll) NLX_TAG(DefineShape3) NLX_TAG(DefineText2) NLX_TAG(DefineButton2)
    NLX_TAG(DefineBitsJPEG3) NLX_TAG(DefineBitsLossless2) NLX_TAG(DefineEditText) NLX_TAG(DefineVideo)
    NLX_TAG(DefineSprite) NLX_TAG(NameCharacter) NLX_TAG(ProductInfo) NLX_TAG(DefineTextFormat)
    NLX_TAG(FrameLabel) NLX_TAG(SoundStreamHead2) NLX_TAG(DefineMorphShape) NLX_TAG(GenerateFrame)
    NLX_TAG(DefineFont2) NLX_TAG(GeneratorCommand) NLX_TAG(DefineCommandObject) NLX_TAG(CharacterSet)
    NLX_TAG(ExternalFont) NLX_TAG(ExportAssets) NLX_TAG(ImportAssets) NLX_TAG(EnableDebugger)
    NLX_TAG(DoInitAction) NLX_TAG(DefineVideoStream) NLX_TAG(VideoFrame) NLX_TAG(DefineFontInfo2)
    NLX_TAG(DebugID) NLX_TAG(EnableDebugger2) NLX_TAG(ScriptLimits) NLX_TAG(SetTabIndex)
    NLX_TAG(FileAttributes) NLX_TAG(PlaceObject3) NLX_TAG(ImportAssets2) NLX_TAG(DoABCDefine)
    NLX_TAG(DefineFontAlignZones) NLX_TAG(CSMTextSettings) NLX_TAG(DefineFont3) NLX_TAG(SymbolClass)
    NLX_TAG(Metadata) NLX_TAG(DefineScalingGrid) NLX_TAG(DoABC) NLX_TAG(DefineShape4)
    NLX_TAG(DefineMorphShape2) NLX_TAG(DefineSceneAndFrameLabelData) NLX_TAG(DefineBinaryData)
    NLX_TAG(DefineFontName) NLX_TAG(StartSound2) NLX_TAG(DefineBitsJPEG4) NLX_TAG(DefineFont4)
    NLX_TAG(EnableTelemetry)
#undef NLX_TAG
    // clang-format on
  }
  return nullptr;
}

// Covers definitions, playback control and stream data alike, so DefineSound, StartSound and
// SoundStreamBlock all answer true. A further sound or video code has to be added by hand, because
// an unlisted one falls to the default and answers false.
bool isSoundOrVideoTag(uint16_t code) {
  switch (static_cast<TagCode>(code)) {
    case TagCode::DefineSound:
    case TagCode::StartSound:
    case TagCode::StartSound2:
    case TagCode::StopSound:
    case TagCode::DefineButtonSound:
    case TagCode::SoundStreamHead:
    case TagCode::SoundStreamHead2:
    case TagCode::SoundStreamBlock:
    case TagCode::DefineVideo:
    case TagCode::DefineVideoStream:
    case TagCode::VideoFrame: return true;
    default: return false;
  }
}

}  // namespace nlx::swf
