// One reference-picture test as its test.toml describes it: how many frames to play, the
// window to show the movie in, and for each picture the frame it is taken after and the
// tolerance rules it must meet.
#pragma once
#include <string>
#include <vector>

namespace nlx::render_tool {

// Pixels whose largest channel difference is above `tolerance` are outliers; at most
// `maxOutliers` of them are allowed.
struct ToleranceCheck {
  int tolerance = 0;
  long maxOutliers = 0;
};

struct ReferencePicture {
  std::string name;    // the picture is NAME.expected.png
  int afterFrame = 0;  // 0: after the last frame
  std::vector<ToleranceCheck> checks;
};

struct VisualCase {
  int frames = 1;
  int viewWidth = 0, viewHeight = 0;  // 0: the stage's own size
  std::string quality;  // the player's quality the pictures were taken at ("low", ...); empty: the default
  std::vector<ReferencePicture> pictures;
};

// Reads the keys of test.toml the comparison needs; other keys are ignored.
VisualCase parseVisualCase(const std::string& toml);

}  // namespace nlx::render_tool
