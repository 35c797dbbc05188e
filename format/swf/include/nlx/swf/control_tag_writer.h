// Building the control tags of control_tags.h, for movies the compiler writes.
#pragma once

#include <cstdint>
#include <span>

#include "nlx/swf/control_tags.h"

namespace nlx::swf {

Tag makeShowFrame();
Tag makeSetBackgroundColor(const Rgba& color);
Tag makeFileAttributes(const FileAttributes& attributes);
Tag makeScriptLimits(const ScriptLimits& limits);
Tag makeFrameLabel(const FrameLabel& label);
Tag makeDoAction(std::span<const uint8_t> actions);
Tag makeDoInitAction(const DoInitAction& action);
Tag makeDefineSprite(const DefineSprite& sprite);
// PlaceObject2, or PlaceObject3 when a PlaceObject3-only field is set. Clip event flags
// are 16 bits wide up to SWF 5, as the reader expects.
Tag makePlaceObject(const PlaceObject& place, uint8_t swfVersion);
// RemoveObject2, or RemoveObject when a character id is given.
Tag makeRemoveObject(const RemoveObject& remove);
Tag makeExportAssets(const ExportAssets& exports);
Tag makeImportAssets(const ImportAssets& imports);

}  // namespace nlx::swf
