// Movies and variables loaded by scripts into levels and clips, run between frames.
#pragma once
#include <string>

namespace nlx::movie {

class PlayerImpl;

// A getURL that loads into a level or clip (`target` "_levelN" or a clip path).
void queueScriptLoad(PlayerImpl& p, const std::u16string& url, const std::u16string& target);

}  // namespace nlx::movie
