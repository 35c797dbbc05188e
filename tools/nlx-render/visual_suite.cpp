/*
 * Plays each test's movie off screen, compares chosen frames with reference pictures and prints
 * the results. runVisualSuite lists the test folders in sorted order, reads each test.toml, loads
 * the movie and steps it forward from picture to picture; drawFrame copies the frame out, and
 * reportPicture judges and prints it. When a picture fails its checks, the actual, expected and
 * difference pictures go to the output folder. The path and file helpers take UTF-8 paths and turn
 * them into Windows ones.
 */
#include "visual_suite.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace nlx::render_tool {

std::u16string windowsPath(const std::string& path) {
  std::string p = path;
  // Relative paths get no drive, but their slashes are turned as well: out/a becomes out\a.
  if (!p.empty() && p[0] == '/') p = "Z:" + p;
  std::replace(p.begin(), p.end(), '/', '\\');
  // The first call only measures. The length is passed explicitly, so n counts no terminator and
  // the string's own one is used.
  int n = MultiByteToWideChar(CP_UTF8, 0, p.c_str(), static_cast<int>(p.size()), nullptr, 0);
  std::u16string wide(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, p.c_str(), static_cast<int>(p.size()), reinterpret_cast<wchar_t*>(wide.data()), n);
  return wide;
}

namespace {
// The cast relies on wchar_t having 16 bits, as on Windows. The pointer is good only while s
// lives.
const wchar_t* wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
}  // namespace

bool readBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(wide(windowsPath(path)), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(wide(windowsPath(path)), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool drawFrame(control::OffscreenMovie& movie, bool transparent, Image& picture) {
  const uint32_t* pixels = movie.draw(transparent);
  if (!pixels) return false;
  picture.width = movie.width(), picture.height = movie.height();
  picture.pixels.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height);
  // Premultiplied to straight colours.
  for (uint32_t& p : picture.pixels) {
    uint32_t a = p >> 24;
    // Opaque pixels need no change, and alpha 0 would divide by zero.
    if (a == 255 || a == 0) continue;
    // Adding a / 2 rounds to nearest: c = 50 with a = 200 gives (12750 + 100) / 200 = 64. The cap
    // holds values where c is above a.
    auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    p = a << 24 | un((p >> 16) & 0xFF) << 16 | un((p >> 8) & 0xFF) << 8 | un(p & 0xFF);
  }
  return true;
}

// Picks indexes 3, 7, 11 and so on. Adding or removing a folder shifts the choice for the names
// sorted after it.
bool keptAside(size_t sortedIndex) { return sortedIndex % 4 == 3; }

namespace {

std::vector<std::string> testFolders(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(wide(windowsPath(folder + "/*")), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || found.cFileName[0] == L'.') continue;
    std::string name;
    for (const wchar_t* c = found.cFileName; *c; ++c) name += static_cast<char>(*c);  // the suite's names are ASCII
    names.push_back(name);
  } while (FindNextFileW(h, &found));
  FindClose(h);
  // keptAside goes by position, so the order must not depend on how the file system lists folders.
  std::sort(names.begin(), names.end());
  return names;
}

// One picture's line: what each check allows and finds, the pixels off by more than 8 and
// the largest difference.
bool reportPicture(const std::string& test, const ReferencePicture& picture, const Difference& diff, bool aside) {
  bool passed = true;
  std::string checks;
  for (const ToleranceCheck& c : picture.checks) {
    // There is no early exit, so the line shows the figures of every check.
    passed &= diff.meets(c);
    char part[96];
    std::snprintf(part, sizeof part, " %ld/%ld over %d", diff.above(c.tolerance), c.maxOutliers, c.tolerance);
    checks += part;
  }
  long off8 = diff.above(8);
  std::printf("%s %s%s %s:%s; off by >8: %ld (%.2f%%); largest %d%s\n", passed ? "PASS" : "FAIL",
              aside ? "[aside] " : "", test.c_str(), picture.name.c_str(), checks.c_str(), off8,
              diff.pixels ? 100.0 * off8 / diff.pixels : 0.0, diff.largest(), diff.sameSize ? "" : " (sizes differ)");
  return passed;
}

}  // namespace

int runVisualSuite(const std::string& folder, const std::string& out) {
  std::vector<std::string> tests = testFolders(folder);
  if (tests.empty()) return std::fprintf(stderr, "nlx-render: no tests in %s\n", folder.c_str()), 1;
  CreateDirectoryW(wide(windowsPath(out)), nullptr);
  int passed = 0, asidePassed = 0, asideCount = 0;
  for (size_t index = 0; index < tests.size(); ++index) {
    const std::string& name = tests[index];
    std::string dir = folder + "/" + name;
    bool aside = keptAside(index);
    asideCount += aside;
    std::vector<uint8_t> toml, movieBytes;
    // A test.toml that cannot be read leaves the text empty; the test then has no pictures and
    // counts as failed.
    readBytes(dir + "/test.toml", toml);
    VisualCase test = parseVisualCase(std::string(toml.begin(), toml.end()));
    bool testPassed = !test.pictures.empty();
    control::OffscreenMovie movie;
    if (!readBytes(dir + "/test.swf", movieBytes) ||
        !movie.load(movieBytes, windowsPath(dir + "/test.swf"), test.viewWidth, test.viewHeight,
                    std::u16string(test.quality.begin(), test.quality.end()))) {
      std::printf("FAIL %s%s: the movie does not load\n", aside ? "[aside] " : "", name.c_str());
      continue;
    }
    // Pictures in the order of the frames they are taken after.
    std::vector<ReferencePicture> pictures = test.pictures;
    // 0 and frames past the end both mean the last frame: with 10 frames a trigger of 25 becomes
    // 10.
    for (ReferencePicture& p : pictures)
      if (p.afterFrame <= 0 || p.afterFrame > test.frames) p.afterFrame = test.frames;
    // The loop below only steps the movie forward, so an earlier frame could not be reached after
    // a later one.
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const ReferencePicture& a, const ReferencePicture& b) { return a.afterFrame < b.afterFrame; });
    // The loaded movie counts as frame 1, so a picture after frame 3 takes two steps, and a next
    // one after frame 5 two more.
    int frame = 1;
    for (const ReferencePicture& picture : pictures) {
      for (; frame < picture.afterFrame; ++frame) movie.advanceFrame();
      Image actual, expected;
      std::vector<uint8_t> file;
      std::string error;
      if (!readBytes(dir + "/" + picture.name + ".expected.png", file) || !decodePng(file, expected, error)) {
        std::printf("FAIL %s%s %s: the reference picture is not read (%s)\n", aside ? "[aside] " : "", name.c_str(),
                    picture.name.c_str(), error.c_str());
        testPassed = false;
        continue;
      }
      if (!drawFrame(movie, false, actual)) {
        std::printf("FAIL %s%s %s: nothing drawn\n", aside ? "[aside] " : "", name.c_str(), picture.name.c_str());
        testPassed = false;
        continue;
      }
      Difference diff = compareImages(actual, expected);
      if (reportPicture(name, picture, diff, aside)) continue;
      testPassed = false;
      std::string stem = out + "/" + name + "." + picture.name;
      writeBytes(stem + ".actual.png", encodePng(actual));
      writeBytes(stem + ".expected.png", encodePng(expected));
      writeBytes(stem + ".difference.png", encodePng(differenceImage(actual, expected)));
    }
    passed += testPassed;
    asidePassed += testPassed && aside;
  }
  int count = static_cast<int>(tests.size());
  std::printf("kept aside: %d of %d pass; the rest: %d of %d pass\n", asidePassed, asideCount, passed - asidePassed,
              count - asideCount);
  std::printf("%d passed, %d failed\n", passed, count - passed);
  // Failed comparisons do not change the exit status; they show only in the printed lines.
  return 0;
}

}  // namespace nlx::render_tool
