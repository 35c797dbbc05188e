// nlx-render: plays a movie without a window in the control's own player and renderer and
// writes frames as PNG; with --suite compares a folder of reference-picture tests.
//
//   nlx-render MOVIE.swf OUT.png [--frames N] [--size WIDTHxHEIGHT] [--quality LOW|MEDIUM|HIGH|BEST]
//              [--transparent]
//   nlx-render --suite DIR --out DIR
//
// Paths may be given as Unix paths (under Wine they are read through drive Z:).
// Exit status: 0 done (every test compared, whatever the result), 1 a movie or picture
// could not be read or written, 2 bad arguments.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gdiplus_include.h"
#include "offscreen_movie.h"
#include "visual_suite.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: nlx-render MOVIE.swf OUT.png [--frames N] [--size WIDTHxHEIGHT] [--quality Q] [--transparent]\n"
               "       nlx-render --suite DIR --out DIR\n");
  return 2;
}

int renderOne(const std::string& movie, const std::string& out, int frames, int width, int height,
              const std::string& quality, bool transparent) {
  using namespace nlx::render_tool;
  std::vector<uint8_t> bytes;
  if (!readBytes(movie, bytes)) return std::fprintf(stderr, "nlx-render: cannot read %s\n", movie.c_str()), 1;
  nlx::control::OffscreenMovie player;
  if (!player.load(bytes, windowsPath(movie), width, height, std::u16string(quality.begin(), quality.end())))
    return std::fprintf(stderr, "nlx-render: %s is no movie\n", movie.c_str()), 1;
  for (int i = 1; i < frames; ++i) player.advanceFrame();
  Image picture;
  if (!drawFrame(player, transparent, picture)) return std::fprintf(stderr, "nlx-render: cannot draw\n"), 1;
  if (!writeBytes(out, encodePng(picture)))
    return std::fprintf(stderr, "nlx-render: cannot write %s\n", out.c_str()), 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return std::fprintf(stderr, "no GDI+\n"), 1;
  std::vector<std::string> positional;
  std::string suite, out, quality;
  int frames = 1, width = 0, height = 0;
  bool transparent = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool more = i + 1 < argc;
    if (a == "--suite" && more) suite = argv[++i];
    else if (a == "--out" && more) out = argv[++i];
    else if (a == "--frames" && more) frames = std::max(1, std::atoi(argv[++i]));
    else if (a == "--size" && more) std::sscanf(argv[++i], "%dx%d", &width, &height);
    else if (a == "--quality" && more) quality = argv[++i];
    else if (a == "--transparent") transparent = true;
    else if (a.rfind("--", 0) == 0) return usage();
    else positional.push_back(a);
  }
  int status;
  if (!suite.empty()) status = out.empty() ? usage() : nlx::render_tool::runVisualSuite(suite, out);
  else if (positional.size() == 2)
    status = renderOne(positional[0], positional[1], frames, width, height, quality, transparent);
  else status = usage();
  Gdiplus::GdiplusShutdown(token);
  return status;
}
