// Input files for headless runs: a JSON list of events, cut into one batch per frame at
// each {"type": "Wait"}. IME events are left out; a clipboard event hands its text to
// the player.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "player.h"

namespace nlx::run {

using InputBatches = std::vector<std::vector<movie::InputEvent>>;

// False with `error` set when the file cannot be read or is no list of events.
bool readInputScript(const std::filesystem::path& file, InputBatches& batches, std::string& error);
bool parseInputScript(const std::string& text, InputBatches& batches, std::string& error);

}  // namespace nlx::run
