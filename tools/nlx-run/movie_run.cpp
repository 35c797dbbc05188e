/*
 * Plays a single movie headless and reports whether it loaded and whether a script was stopped.
 * Callbacks, base URL and view are set on the player before the load; afterwards batches of input
 * alternate with frames until the count is reached or the movie quits. The callbacks write into
 * locals of the running call, so the player stays inside it.
 */
#include "movie_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "avm1/text.h"
#include "player.h"

namespace fs = std::filesystem;
using nlx::avm1::utf16ToUtf8;
using nlx::avm1::utf8ToUtf16;

namespace nlx::run {

// An empty file still counts as read; on false, `out` keeps what it held.
bool readFile(const fs::path& p, std::vector<uint8_t>& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

RunOutcome runMovie(const fs::path& file, int frames, const std::string& flashVars, bool printErrors,
                    const LineSink& emit, Viewport view, const InputBatches& input, CarriageReturns returns) {
  RunOutcome outcome;
  std::vector<uint8_t> bytes;
  if (!readFile(file, bytes)) return outcome;
  nlx::movie::Player player;
  player.onTrace = [&](const std::u16string& t) { emitTraceLines(t, emit, returns); };
  player.onScriptStopped = [&outcome](const std::u16string&) { outcome.scriptStopped = true; };
  // fscommand("quit") ends the run as it closes a projector window.
  bool quit = false;
  player.onFsCommand = [&quit](const std::u16string& command, const std::u16string&) {
    if (nlx::avm1::foldText(command) == u"quit") quit = true;
  };
  if (printErrors)
    player.onError = [](const std::u16string& e) { std::fprintf(stderr, "nlx-run: %s\n", utf16ToUtf8(e).c_str()); };
  fs::path dir = fs::absolute(file).parent_path().lexically_normal();
  player.onResourceRequest = [dir](const std::u16string& url, std::vector<uint8_t>& out) {
    std::string u = utf16ToUtf8(url);
    if (u.find("://") != std::string::npos) return false;  // no network
    // Only files inside the movie's folder are served.
    fs::path p = (fs::path(u).is_absolute() ? fs::path(u) : dir / u).lexically_normal();
    // With both paths normalised, `../x.swf` comes out relative as a path starting with `..` and
    // is refused.
    fs::path rel = p.lexically_relative(dir);
    if (rel.empty() || *rel.begin() == "..") return false;
    return readFile(p, out);
  };
  player.setBaseUrl(utf8ToUtf16(dir.string()));
  if (!flashVars.empty()) player.setFlashVars(utf8ToUtf16(flashVars));
  if (view.width > 0 && view.height > 0) {
    player.setViewportSize(view.width, view.height);
    // At scale 2, a view of 800 by 600 tells the movie of a 400 by 300 screen.
    player.setScreenResolution(std::round(view.width / view.scale), std::round(view.height / view.scale));
  }
  if (!player.load(bytes, utf8ToUtf16("file:///" + fs::absolute(file).string()))) return outcome;
  outcome.loaded = true;
  size_t batch = 0;
  auto feed = [&] {
    if (batch >= input.size()) return;
    for (const nlx::movie::InputEvent& e : input[batch]) player.input(e);
    ++batch;
  };
  feed();
  // Starts at 1 because loading counts as the first frame: 10 frames make 9 advances and up to 10
  // batches.
  for (int i = 1; i < frames && !quit; ++i) {
    player.advanceFrame();
    feed();
  }
  return outcome;
}

}  // namespace nlx::run
