// Movies and variables loaded by scripts into levels and clips, run between frames.
#pragma once
#include <string>

#include "avm1/vm.h"

namespace nlx::movie {

class MovieClip;
class PlayerImpl;

// The clip or level a load names: a clip, a level number or a target path. False when it
// names neither.
bool loadTarget(PlayerImpl& p, avm1::Vm& vm, const avm1::Value& t, MovieClip*& clip, int& level);
// Queues a load for the next round between frames; `loader` (a MovieClipLoader, or null)
// hears how it went.
bool queueLoad(PlayerImpl& p, avm1::Object* loader, MovieClip* clip, int level, const std::u16string& url);

// A getURL that loads into a level or clip: "_levelN" windows load levels, a target path
// loads into that clip.
void queueScriptLoad(PlayerImpl& p, const std::u16string& url, const std::u16string& target);

}  // namespace nlx::movie
