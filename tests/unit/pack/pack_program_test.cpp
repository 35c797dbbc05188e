#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>  // getpid: runs of other builds may use the same temporary folder at once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "nlx/common/utf_conversion.h"
#include "nlx/record/settings_record.h"

namespace nlx {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Result {
  int status;
  std::string out;
  std::string err;
};

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Small but valid inputs: an SWF header, a 1 x 1 24-bit bitmap, a one-entry icon.
const std::string kMovie("FWS\x08\x1e\x00\x00\x00\x78\x00\x05\x5f\x00\x00\x0f\xa0\x00\x00\x18\x01\x00\x40\x00\x00\x00",
                         25);
// A whole 24-bit bitmap file image, every row present (black).
std::string bitmap(int width, int height) {
  std::string b(54 + static_cast<size_t>((width * 3 + 3) / 4 * 4 * height), '\0');
  b[0] = 'B', b[1] = 'M', b[10] = 54, b[14] = 40;
  b[18] = static_cast<char>(width), b[22] = static_cast<char>(height), b[26] = 1, b[28] = 24;
  return b;
}
std::string icon() {
  std::string b(6 + 16 + 8, '\0');
  b[2] = 1, b[4] = 1, b[6] = 16, b[7] = 16;
  return b;
}

// An icon file whose one 1 x 1 image is a whole bitmap (info header, pixel, mask).
std::string bitmapIcon() {
  std::string b(6 + 16 + 48, '\0');
  b[2] = 1, b[4] = 1, b[6] = 1, b[7] = 1, b[10] = 1, b[12] = 32;
  b[14] = 48, b[18] = 22;                                   // image size and offset
  b[22] = 40, b[26] = 1, b[30] = 2, b[32] = 1, b[34] = 32;  // header: 40 bytes, 1 x 2 (image and mask), 32 bits
  return b;
}

class PackProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("nlx-pack-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "assets");
    writeBytes(dir_ / "runtime.exe", "MZ runtime image\x14\x09\x13 not a marker");
    writeBytes(dir_ / "assets" / "movie.swf", kMovie);
    writeBytes(dir_ / "assets" / "preview.swf", "CWS\x09" + std::string(8, '\1'));
    writeBytes(dir_ / "assets" / "splash.bmp", bitmap(3, 2));
    writeBytes(dir_ / "assets" / "shape.bmp", bitmap(5, 5));
    writeBytes(dir_ / "assets" / "tray.ico", icon());
    writeBytes(dir_ / "assets" / "app.ico", bitmapIcon());
    std::string textImage = bitmapIcon();
    textImage.replace(22, 4, "text");
    writeBytes(dir_ / "assets" / "text-image.ico", textImage);
    writeBytes(dir_ / "assets" / "empty.ico", std::string("\0\0\1\0\0\0", 6) + std::string(16, '\0'));
    writeBytes(dir_ / "assets" / "module.nlm", "MZ module");
    writeBytes(dir_ / "assets" / "readme.txt", "hello");
    writeBytes(dir_ / "assets" / "not-an-image.txt", "plain text, long enough to be an image header.....");
  }
  void TearDown() override { fs::remove_all(dir_); }

  Result pack(const std::string& args) {
    const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
    const std::string command =
        std::string("'") + NLX_PACK_PROGRAM + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readText(out), readText(err)};
  }

  fs::path project(const json& content, const char* name = "project.json") {
    writeBytes(dir_ / name, content.dump(2));
    return dir_ / name;
  }

  Result build(const fs::path& projectFile, const fs::path& output) {
    return pack("build '" + projectFile.string() + "' -o '" + output.string() + "' --runtime '" +
                (dir_ / "runtime.exe").string() + "'");
  }

  json inspect(const fs::path& file, bool secrets = false) {
    const Result r = pack("inspect '" + file.string() + "'" + (secrets ? " --show-secrets" : ""));
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(r.out);
  }

  static json minimalProject() { return {{"forms", {{{"movie", "assets/movie.swf"}}}}}; }

  fs::path dir_;
};

json fullProject() {
  return {
      {"title", "Full \u00e9"},
      {"kind", "kiosk"},
      {"trayIconAtStart", true},
      {"showInTaskbar", false},
      {"scriptMemoryMiB", 256},
      {"splash", {{"image", "assets/splash.bmp"}, {"duration", 1234}}},
      {"password", "pa55"},
      {"trayIcon", "assets/tray.ico"},
      {"runtimeModules", {"assets/module.nlm"}},
      {"namedFiles", {{"readme", "assets/readme.txt"}}},
      {"globalVariables", {{"lang", "en"}, {"mode", "demo"}}},
      {"secureVariables", {{"token", "t0p-secret-value"}}},
      {"forms",
       {{{"name", "main"},
         {"movie", "assets/movie.swf"},
         {"previewMovie", "assets/preview.swf"},
         {"title", "Main window"},
         {"x", 10},
         {"y", 20},
         {"centered", false},
         {"positionUnit", "percent"},
         {"sizeUnit", "percent"},
         {"width", 50},
         {"height", 60},
         {"style", "transparent"},
         {"popupFrame", true},
         {"showMinButton", false},
         {"showMaxButton", false},
         {"showSysButton", false},
         {"initialState", "maximized"},
         {"scaleToWindow", false},
         {"keepAspect", false},
         {"visible", false},
         {"topMost", true},
         {"alpha", 128},
         {"fadeStepMs", 25},
         {"fadeIn", true},
         {"fadeOut", true},
         {"escapeCloses", true},
         {"altF4Closes", false},
         {"shape", "assets/shape.bmp"},
         {"backgroundColor", "#102030"},
         {"leftButton", "drag"},
         {"middleButton", "swallow"},
         {"rightButton", "pass"},
         {"fixedMovieSize", {{"width", 320}, {"height", 240}, {"color", "#ABCDEF"}}}},
        {{"movie", "assets/movie.swf"}, {"style", "sizeabletool"}, {"definitionVersion", 4}}}},
  };
}

TEST_F(PackProgramTest, InspectShowsWhatBuildWrote) {
  const auto out = dir_ / "full.exe";
  const Result r = build(project(fullProject()), out);
  ASSERT_EQ(r.status, 0) << r.err;
  const json shown = inspect(out, true);
  EXPECT_EQ(shown["recordVersion"], 11);
  EXPECT_EQ(shown["title"], "Full \u00e9");
  EXPECT_EQ(shown["kind"], "kiosk");
  EXPECT_EQ(shown["trayIconAtStart"], true);
  EXPECT_EQ(shown["showInTaskbar"], false);
  EXPECT_EQ(shown["scriptMemoryMiB"], 256);
  EXPECT_EQ(shown["splash"],
            (json{{"image", {{"bytes", bitmap(3, 2).size()}, {"crc32", shown["splash"]["image"]["crc32"]}}},
                  {"width", 3},
                  {"height", 2},
                  {"duration", 1234}}));
  EXPECT_EQ(shown["password"], "pa55");
  EXPECT_EQ(shown["trayIcon"]["bytes"], 30);
  EXPECT_EQ(shown["runtimeModules"].size(), 1u);
  EXPECT_EQ(shown["runtimeModules"][0]["bytes"], 9);
  EXPECT_EQ(shown["namedFiles"]["readme"]["bytes"], 5);
  EXPECT_EQ(shown["globalVariables"], (json{{"lang", "en"}, {"mode", "demo"}}));
  EXPECT_EQ(shown["secureVariables"], (json{{"token", "t0p-secret-value"}}));
  ASSERT_EQ(shown["forms"].size(), 2u);
  json main = shown["forms"][0];
  EXPECT_EQ(main["movie"]["bytes"], kMovie.size());
  EXPECT_EQ(main["movie"]["swfVersion"], 8);
  EXPECT_EQ(main["previewMovie"]["bytes"], 12);
  EXPECT_EQ(main["shape"]["bytes"], bitmap(5, 5).size());
  for (const char* key : {"movie", "previewMovie", "shape"}) main.erase(key);
  EXPECT_EQ(main, (json{{"name", "main"},
                        {"title", "Main window"},
                        {"x", 10},
                        {"y", 20},
                        {"centered", false},
                        {"positionUnit", "percent"},
                        {"sizeUnit", "percent"},
                        {"width", 50},
                        {"height", 60},
                        {"windowMode", "transparent"},
                        {"borderStyle", "standard"},
                        {"popupFrame", true},
                        {"showMinButton", false},
                        {"showMaxButton", false},
                        {"showSysButton", false},
                        {"initialState", "maximized"},
                        {"scaleToWindow", false},
                        {"keepAspect", false},
                        {"visible", false},
                        {"topMost", true},
                        {"alpha", 128},
                        {"fadeStepMs", 25},
                        {"fadeIn", true},
                        {"fadeOut", true},
                        {"escapeCloses", true},
                        {"altF4Closes", false},
                        {"backgroundColor", "#102030"},
                        {"leftButton", "drag"},
                        {"middleButton", "swallow"},
                        {"rightButton", "pass"},
                        {"fixedMovieSize", {{"width", 320}, {"height", 240}, {"color", "#ABCDEF"}}},
                        {"definitionVersion", 10}}));
  const json second = shown["forms"][1];
  EXPECT_EQ(second["name"], "form1");
  EXPECT_EQ(second["windowMode"], "normal");
  EXPECT_EQ(second["borderStyle"], "sizeabletool");
  EXPECT_EQ(second["definitionVersion"], 4);
  EXPECT_EQ(second["title"], "form");  // not stored before version 6
}

TEST_F(PackProgramTest, OutputIsTheRuntimeFollowedByTheRecord) {
  const auto out = dir_ / "full.exe";
  ASSERT_EQ(build(project(fullProject()), out).status, 0);
  const std::string runtime = readText(dir_ / "runtime.exe"), packed = readText(out);
  ASSERT_GT(packed.size(), runtime.size());
  EXPECT_EQ(packed.substr(0, runtime.size()), runtime);
  // Protected values and texts are not readable in the file.
  EXPECT_EQ(packed.find("t0p-secret-value"), std::string::npos);
  EXPECT_EQ(packed.find("Main window"), std::string::npos);

  record::SettingsRecord record;
  ASSERT_TRUE(record::loadSettingsRecord(common::utf8ToUtf16(out.string()), record));
  EXPECT_EQ(record.projectKind, 2);
  EXPECT_TRUE(record.passwordRequired);
  EXPECT_EQ(record.findSecureVariable(u"token")->value(), u"t0p-secret-value");
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(record.splashBitmap(bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), bitmap(3, 2));
  ASSERT_TRUE(record.forms[0]->copyMovie(bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kMovie);
  EXPECT_EQ(record.forms[0]->backgroundColor, 0x302010);  // red in the low byte
}

TEST_F(PackProgramTest, AScreenSaverIsWrittenAsScr) {
  const struct {
    const char* kind;
    const char* asked;
    const char* written;
  } cases[] = {
      {"screensaver", "saver.exe", "saver.scr"},
      {"screensaver", "SAVER.EXE", "SAVER.scr"},
      {"screensaver", "saver", "saver.scr"},
      {"screensaver", "saver.scr", "saver.scr"},
      {"screensaver", "saver.bin", "saver.bin"},
      {"kiosk", "kiosk.exe", "kiosk.exe"},
      {"ordinary", "plain", "plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.asked);
    json content = minimalProject();
    content["kind"] = c.kind;
    const Result r = build(project(content), dir_ / c.asked);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / c.written));
    EXPECT_NE(r.out.find((dir_ / c.written).string()), std::string::npos) << r.out;
    if (std::string(c.asked) != c.written) EXPECT_FALSE(fs::exists(dir_ / c.asked));
    fs::remove(dir_ / c.written);
  }
}

TEST_F(PackProgramTest, SecretsAreHiddenUnlessAskedFor) {
  const auto out = dir_ / "full.exe";
  ASSERT_EQ(build(project(fullProject()), out).status, 0);
  const Result r = pack("inspect '" + out.string() + "'");
  ASSERT_EQ(r.status, 0);
  const json shown = json::parse(r.out);
  EXPECT_EQ(shown["password"], "(hidden)");
  EXPECT_EQ(shown["globalVariables"], (json{{"lang", "(hidden)"}, {"mode", "(hidden)"}}));
  EXPECT_EQ(shown["secureVariables"], (json{{"token", "(hidden)"}}));
  for (const char* secret : {"pa55", "t0p-secret-value", "demo"}) EXPECT_EQ(r.out.find(secret), std::string::npos);
}

TEST_F(PackProgramTest, MinimalProjectGetsTheDocumentedDefaults) {
  const auto out = dir_ / "minimal.exe";
  ASSERT_EQ(build(project(minimalProject()), out).status, 0);
  const json shown = inspect(out);
  EXPECT_EQ(shown["title"], "");
  EXPECT_EQ(shown["kind"], "ordinary");
  EXPECT_EQ(shown["showInTaskbar"], true);
  EXPECT_FALSE(shown.contains("password"));
  EXPECT_FALSE(shown.contains("splash"));
  const json form = shown["forms"][0];
  EXPECT_EQ(form["name"], "form0");
  EXPECT_EQ(form["title"], "form");
  EXPECT_EQ(form["width"], 550);
  EXPECT_EQ(form["height"], 400);
  EXPECT_EQ(form["centered"], true);
  EXPECT_EQ(form["popupFrame"], false);
  EXPECT_EQ(form["alpha"], 255);
  EXPECT_EQ(form["backgroundColor"], "#FFFFFF");
  EXPECT_EQ(form["altF4Closes"], true);
}

TEST_F(PackProgramTest, OlderRecordVersionsAreWritten) {
  json p = minimalProject();
  p["recordVersion"] = 1;
  const auto out = dir_ / "old.exe";
  ASSERT_EQ(build(project(p), out).status, 0);
  EXPECT_EQ(inspect(out)["recordVersion"], 1);
}

TEST_F(PackProgramTest, BadProjectsNameFileKeyAndProblem) {
  struct Case {
    const char* what;
    std::function<void(json&)> change;
    std::string message;  // expected after "<project file>: "
  };
  const Case cases[] = {
      {"unknown key", [](json& p) { p["colour"] = 1; }, "colour: unknown key"},
      {"wrong type", [](json& p) { p["title"] = 5; }, "title: wrong type: expected a string"},
      {"wrong boolean", [](json& p) { p["showInTaskbar"] = "yes"; },
       "showInTaskbar: wrong type: expected true or false"},
      {"unknown kind", [](json& p) { p["kind"] = "game"; }, "kind: unknown value \"game\""},
      {"missing movie file", [](json& p) { p["forms"][0]["movie"] = "assets/absent.swf"; },
       "forms[0].movie: file not found: "},
      {"movie not an SWF", [](json& p) { p["forms"][0]["movie"] = "assets/readme.txt"; },
       "forms[0].movie: not an SWF movie"},
      {"form without movie", [](json& p) { p["forms"][0].erase("movie"); }, "forms[0].movie: missing"},
      {"unknown style", [](json& p) { p["forms"][0]["style"] = "fancy"; }, "forms[0].style: unknown style \"fancy\""},
      {"splash not a BMP",
       [](json& p) {
         p["splash"] = {{"image", "assets/not-an-image.txt"}};
       },
       "splash.image: not a BMP image the projector can show"},
      {"tray icon not an ICO", [](json& p) { p["trayIcon"] = "assets/splash.bmp"; }, "trayIcon: not an ICO icon file"},
      {"shape not a BMP", [](json& p) { p["forms"][0]["shape"] = "assets/tray.ico"; },
       "forms[0].shape: not a BMP image the projector can show"},
      {"shape mode without shape", [](json& p) { p["forms"][0]["windowMode"] = "shape"; }, "forms[0].shape: missing"},
      {"alpha out of range", [](json& p) { p["forms"][0]["alpha"] = 300; }, "forms[0].alpha: out of range"},
      {"bad colour", [](json& p) { p["forms"][0]["backgroundColor"] = "red"; },
       "forms[0].backgroundColor: expected a colour"},
      {"fractional number", [](json& p) { p["forms"][0]["x"] = 1.5; },
       "forms[0].x: wrong type: expected a whole number"},
      {"named file missing",
       [](json& p) {
         p["namedFiles"] = {{"doc", "nothing.txt"}};
       },
       "namedFiles[\"doc\"]: file not found"},
      {"variable not text",
       [](json& p) {
         p["secureVariables"] = {{"n", 1}};
       },
       "secureVariables[\"n\"]: wrong type: expected a string"},
      {"password too old for the version", [](json& p) { p["password"] = "x", p["recordVersion"] = 6; },
       "password: needs recordVersion 7 or higher (it is 6)"},
      {"form key too old for its version",
       [](json& p) { p["forms"][0]["popupFrame"] = true, p["forms"][0]["definitionVersion"] = 3; },
       "forms[0].popupFrame: needs definitionVersion 4 or higher (it is 3)"},
      {"empty password", [](json& p) { p["password"] = ""; }, "password: must not be empty"},
      {"script memory below the least", [](json& p) { p["scriptMemoryMiB"] = 8; },
       "scriptMemoryMiB: out of range: expected 16 to 1536"},
      {"script memory past a 32-bit process", [](json& p) { p["scriptMemoryMiB"] = 4096; },
       "scriptMemoryMiB: out of range: expected 16 to 1536"},
      {"script memory too old for the version", [](json& p) { p["scriptMemoryMiB"] = 64, p["recordVersion"] = 4; },
       "scriptMemoryMiB: needs recordVersion 5 or higher (it is 4)"},
      {"version out of range", [](json& p) { p["recordVersion"] = 12; }, "recordVersion: out of range"},
      {"forms not a list", [](json& p) { p["forms"] = json::object(); }, "forms: wrong type"},
      // The executable's icon is taken apart into its images, so each must be whole.
      {"icon not an ICO", [](json& p) { p["icon"] = "assets/splash.bmp"; }, "icon: not an ICO icon file"},
      {"icon image beyond the file", [](json& p) { p["icon"] = "assets/tray.ico"; },
       "icon: icon image 1 lies beyond the end of the file"},
      {"icon image of text", [](json& p) { p["icon"] = "assets/text-image.ico"; },
       "icon: icon image 1 is neither a bitmap nor a PNG image"},
      {"icon without images", [](json& p) { p["icon"] = "assets/empty.ico"; }, "icon: the icon file holds no image"},
      {"version not text", [](json& p) { p["version"] = 1; }, "version: wrong type: expected a string"},
      {"company not text", [](json& p) { p["company"] = true; }, "company: wrong type: expected a string"},
  };
  const auto out = dir_ / "bad.exe";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json p = minimalProject();
    c.change(p);
    const auto file = project(p);
    const Result r = build(file, out);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("nlx-pack: " + file.string() + ": " + c.message, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;  // one message
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(dir_ / "bad.exe.partial"));
  }
}

TEST_F(PackProgramTest, VersionTextsOtherThanThreeOrFourNumbersAreRefused) {
  for (const char* text : {"", "1", "1.2", "1.2.3.4.5", "1..3", "1.2.3.", ".1.2.3", "1.x.3", "1.2.65536", " 1.2.3",
                           "1.2.3-beta", "+1.2.3", "1.2.0000003"}) {
    SCOPED_TRACE(text);
    json p = minimalProject();
    p["version"] = text;
    const auto file = project(p);
    const Result r = build(file, dir_ / "out.exe");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "nlx-pack: " + file.string() + ": version: expected \"1.2.3\" or \"1.2.3.4\" (numbers 0 to " +
                         "65535), not \"" + text + "\"\n");
  }
}

TEST_F(PackProgramTest, IdentityKeysNeedARuntimeThatIsAWindowsExecutable) {
  // Well-formed values pass the project checks; the stand-in runtime cannot take them.
  json p = minimalProject();
  p["version"] = "1.2.3.4";
  p["icon"] = "assets/app.ico";
  p["productName"] = "Product";
  const Result r = build(project(p), dir_ / "out.exe");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "nlx-pack: " + (dir_ / "runtime.exe").string() +
                       ": cannot take the icon and version keys: not a Windows executable\n");
  EXPECT_FALSE(fs::exists(dir_ / "out.exe"));
}

TEST_F(PackProgramTest, ProjectTextTheParsedValueWouldHide) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;  // expected after "<project file>: "
  };
  const std::string form = R"({"movie": "assets/movie.swf"})";
  const Case cases[] = {
      {"duplicate top key", R"({"title": "a", "title": "b", "forms": [)" + form + "]}", "title: duplicate key"},
      {"duplicate form key", R"({"forms": [)" + form + R"(, {"movie": "assets/movie.swf", "x": 1, "x": 2}]})",
       "forms[1].x: duplicate key"},
      {"duplicate named file",
       R"({"namedFiles": {"a": "assets/readme.txt", "a": "assets/tray.ico"}, "forms": [)" + form + "]}",
       "namedFiles[\"a\"]: duplicate key"},
      {"duplicate form name",
       R"({"forms": [{"name": "main", "movie": "assets/movie.swf"}, {"name": "main", "movie": "assets/movie.swf"}]})",
       "forms[1].name: duplicate form name \"main\" (also forms[0])"},
      {"NUL in a title", R"({"title": "a\u0000b", "forms": [)" + form + "]}", "title: the text holds a NUL character"},
      {"NUL in a variable", R"({"globalVariables": {"v": "\u0000"}, "forms": [)" + form + "]}",
       "globalVariables[\"v\"]: the text holds a NUL character"},
      {"NUL in a key", R"({"secureVariables": {"a\u0000": "x"}, "forms": [)" + form + "]}",
       "secureVariables: a key holds a NUL character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(dir_ / "project.json", c.text);
    const Result r = build(dir_ / "project.json", dir_ / "out.exe");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("nlx-pack: " + (dir_ / "project.json").string() + ": " + c.message, 0), 0u) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "out.exe"));
  }
}

TEST_F(PackProgramTest, InputsThatAreNotOrdinaryFilesAreRefused) {
  // A sparse file: the size is checked before anything is read.
  const auto huge = dir_ / "assets" / "huge.bin";
  writeBytes(huge, "");
  fs::resize_file(huge, uintmax_t(1) << 31);
  struct Case {
    const char* what;
    std::function<void(json&)> change;
    std::string message;  // expected after "<project file>: "
  };
  const Case cases[] = {
      {"named file of 2 GiB",
       [&](json& p) {
         p["namedFiles"] = {{"big", huge.string()}};
       },
       "namedFiles[\"big\"]: too large: " + huge.string()},
      {"device as named file",
       [](json& p) {
         p["namedFiles"] = {{"zero", "/dev/zero"}};
       },
       "namedFiles[\"zero\"]: not a regular file: /dev/zero"},
      {"folder as movie", [](json& p) { p["forms"][0]["movie"] = "assets"; }, "forms[0].movie: not a regular file"},
      {"device as module", [](json& p) { p["runtimeModules"] = {"/dev/zero"}; },
       "runtimeModules[0]: not a regular file: /dev/zero"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json p = minimalProject();
    c.change(p);
    const auto file = project(p);
    const Result r = build(file, dir_ / "out.exe");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("nlx-pack: " + file.string() + ": " + c.message, 0), 0u) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "out.exe"));
  }
  // The project, the runtime and the inspected file are not read from devices or folders either.
  const auto file = project(minimalProject());
  const std::string out = (dir_ / "out.exe").string();
  for (const std::string& args :
       {"build /dev/zero -o '" + out + "'", "build '" + file.string() + "' -o '" + out + "' --runtime /dev/zero",
        "build '" + file.string() + "' -o '" + out + "' --runtime '" + (dir_ / "assets").string() + "'",
        std::string("inspect /dev/zero"), "inspect '" + (dir_ / "assets").string() + "'"}) {
    SCOPED_TRACE(args);
    const Result r = pack(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(": not a regular file"), std::string::npos) << r.err;
  }
}

TEST_F(PackProgramTest, PackableButDoubtfulValuesAreWarnedAbout) {
  struct Case {
    const char* what;
    std::function<void(json&)> change;
    std::string warning;  // empty: none expected
  };
  const Case cases[] = {
      {"named file with a folder",
       [](json& p) {
         p["namedFiles"] = {{"docs/readme", "assets/readme.txt"}};
       },
       "namedFiles[\"docs/readme\"]: the name holds path characters"},
      {"named file with a backslash",
       [](json& p) {
         p["namedFiles"] = {{"..\\x", "assets/readme.txt"}};
       },
       "namedFiles[\"..\\x\"]: the name holds path characters"},
      {"named file with a drive",
       [](json& p) {
         p["namedFiles"] = {{"c:x", "assets/readme.txt"}};
       },
       "namedFiles[\"c:x\"]: the name holds path characters"},
      {"named file called ..",
       [](json& p) {
         p["namedFiles"] = {{"..", "assets/readme.txt"}};
       },
       "namedFiles[\"..\"]: the name holds path characters"},
      {"plain named file",
       [](json& p) {
         p["namedFiles"] = {{"read.me", "assets/readme.txt"}};
       },
       ""},
      {"variable with &",
       [](json& p) {
         p["globalVariables"] = {{"q", "a&b"}};
       },
       "globalVariables[\"q\"]: the value holds \"&\" or \"=\""},
      {"variable with =",
       [](json& p) {
         p["globalVariables"] = {{"q", "a=b"}};
       },
       "globalVariables[\"q\"]: the value holds \"&\" or \"=\""},
      {"plain variable",
       [](json& p) {
         p["globalVariables"] = {{"q", "a b?"}};
       },
       ""},
      {"secure variable with &",
       [](json& p) {
         p["secureVariables"] = {{"q", "a&b"}};
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json p = minimalProject();
    c.change(p);
    const auto file = project(p);
    const Result r = build(file, dir_ / "out.exe");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "out.exe"));
    if (c.warning.empty()) EXPECT_EQ(r.err, "");
    else EXPECT_EQ(r.err.rfind("nlx-pack: warning: " + file.string() + ": " + c.warning, 0), 0u) << r.err;
    fs::remove(dir_ / "out.exe");
  }
}

TEST_F(PackProgramTest, UnreadableProjectFiles) {
  writeBytes(dir_ / "broken.json", "{ \"title\": ");
  Result r = build(dir_ / "broken.json", dir_ / "out.exe");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("broken.json: not valid JSON"), std::string::npos) << r.err;
  r = build(dir_ / "absent.json", dir_ / "out.exe");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("absent.json: file not found"), std::string::npos) << r.err;
  writeBytes(dir_ / "list.json", "[1, 2]");
  EXPECT_EQ(build(dir_ / "list.json", dir_ / "out.exe").status, 1);
  EXPECT_FALSE(fs::exists(dir_ / "out.exe"));
}

TEST_F(PackProgramTest, InputOutputFailuresExitWithTwo) {
  const auto file = project(minimalProject());
  Result r = pack("build '" + file.string() + "' -o '" + (dir_ / "out.exe").string() + "' --runtime '" +
                  (dir_ / "no-runtime.exe").string() + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("runtime not found"), std::string::npos) << r.err;
  r = build(file, dir_ / "no-such-folder" / "out.exe");
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
  r = pack("inspect '" + (dir_ / "absent.exe").string() + "'");
  EXPECT_EQ(r.status, 2);
}

TEST_F(PackProgramTest, RefusesARuntimeThatCarriesARecord) {
  const auto file = project(minimalProject());
  const auto first = dir_ / "first.exe";
  ASSERT_EQ(build(file, first).status, 0);
  const Result r = pack("build '" + file.string() + "' -o '" + (dir_ / "second.exe").string() + "' --runtime '" +
                        first.string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("already carries a settings record"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "second.exe"));
}

TEST_F(PackProgramTest, InspectReportsMissingAndDamagedRecords) {
  Result r = pack("inspect '" + (dir_ / "runtime.exe").string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("holds no settings record"), std::string::npos);
  const auto out = dir_ / "full.exe";
  ASSERT_EQ(build(project(fullProject()), out).status, 0);
  fs::resize_file(out, fs::file_size(out) - 10);
  r = pack("inspect '" + out.string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the settings record is damaged"), std::string::npos);
}

TEST_F(PackProgramTest, UsageErrors) {
  EXPECT_EQ(pack("").status, 1);
  EXPECT_EQ(pack("frobnicate").status, 1);
  EXPECT_EQ(pack("build only-a-project.json").status, 1);
  const Result help = pack("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("nlx-pack build"), std::string::npos);
}

}  // namespace
}  // namespace nlx
