// Playing one movie headless: the player wired to a folder of files, its trace lines
// handed out one by one, and how the run ended.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "input_script.h"
#include "trace_lines.h"

namespace nlx::run {

// Size of the window the movie plays in; 0 keeps the movie's own size.
struct Viewport {
  double width = 0, height = 0;
  double scale = 1;  // device pixels per pixel: the screen the movie is told of is this much smaller
};

// How a run ended.
struct RunOutcome {
  bool loaded = false;
  bool scriptStopped = false;  // a script limit (time or recursion depth) stopped a script
};

// Receives each trace line as it is made, so that lines before a crash are not lost.
using LineSink = std::function<void(const std::string&)>;

bool readFile(const std::filesystem::path& p, std::vector<uint8_t>& out);

// Plays `frames` frames from the movie's own folder, which is the only place it may load
// files from; after each frame the player gets that frame's batch of input. `returns` says
// how a carriage return in a trace prints: as a line break (the folder suite's recordings
// are written so) or as itself, as the player writes it (a single run, the flat suite).
RunOutcome runMovie(const std::filesystem::path& file, int frames, const std::string& flashVars, bool printErrors,
                    const LineSink& emit, Viewport view = {}, const InputBatches& input = {},
                    CarriageReturns returns = CarriageReturns::BreakLines);

}  // namespace nlx::run
