#include "project_scaffold.h"

#include <cctype>

#include "file_access.h"
#include "lexer.h"
#include "movie_builder.h"
#include "pack_errors.h"
#include "parser.h"

namespace nlx::pack {
namespace {

// The main movie: a title, a button that asks the desktop API for something and shows the
// answer, the command line, and a way to end by itself for automated runs.
constexpr const char* kMainSource = R"(// The main form's movie. Compile it with
//   nlx-asc main.as -o main.swf
// and build and start the projector with
//   nlx-pack run project.json
#movie version=8 width=480 height=320 fps=24 background=#F4F1EA

trace("started: " + nlx.Application.gettitle());

_root.createTextField("heading", 1, 24, 20, 432, 40);
heading.text = "Hello from nlx";
var big = new TextFormat();
big.font = "_sans";
big.size = 26;
big.color = 0x23395B;
heading.setTextFormat(big);

// A button drawn with the drawing API: a clip with onRelease is a button.
var button = _root.createEmptyMovieClip("button", 2);
button.beginFill(0x23395B, 100);
button.moveTo(24, 90);
button.lineTo(224, 90);
button.lineTo(224, 136);
button.lineTo(24, 136);
button.lineTo(24, 90);
button.endFill();
button.createTextField("label", 1, 24, 100, 200, 30);
button.label.text = "Who am I?";
var light = new TextFormat();
light.font = "_sans";
light.size = 16;
light.color = 0xFFFFFF;
light.align = "center";
button.label.setTextFormat(light);

_root.createTextField("answer", 3, 24, 160, 432, 140);
answer.multiline = true;
answer.wordWrap = true;

button.onRelease = function() {
  var user = nlx.Application.getEnvVar("USERNAME");
  answer.text = "You are " + user + ".\nThis program is " + nlx.Application.filename + ".";
  trace("button pressed by " + user);
};

// `--quit-after SECONDS` on the command line ends the program by itself (for tests).
for (var i = 1; nlx.Application.getCMDParams(i) != ""; i++) {
  if (nlx.Application.getCMDParams(i) == "--quit-after") {
    var seconds = Number(nlx.Application.getCMDParams(i + 1));
    setTimeout(function() {
      trace("quitting after " + seconds + " s");
      nlx.Application.exit();
    }, seconds * 1000);
  }
}
)";

constexpr const char* kReadme = R"(# @TITLE@

A desktop application made with nlx.

    nlx-asc main.as -o main.swf          compile the movie after you change main.as
    nlx-pack run project.json            build the projector and start it; its trace
                                         lines and commands show here
    nlx-pack build project.json -o @STEM@.exe
                                         build the projector to hand out

`project.json` describes the application (its title, forms, carried files and
variables); see the project-file reference in nlx's docs. `nlx-pack run project.json --
--quit-after 3` starts it with arguments after `--`: this movie ends itself after three
seconds.
)";

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The folder's name as a JSON string body and a title.
std::string titleOf(const fs::path& folder) {
  std::string name = pathToUtf8(fs::absolute(folder).lexically_normal().filename());
  if (name.empty()) name = "nlx application";
  std::string safe;
  for (char c : name) {
    if (c == '"' || c == '\\') safe.push_back('\\');
    if (static_cast<unsigned char>(c) >= 0x20) safe.push_back(c);
  }
  return safe;
}

std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

std::vector<fs::path> writeProjectScaffold(const fs::path& folder) {
  const std::string title = titleOf(folder);
  const std::string project =
      "{\n  \"title\": \"" + title +
      "\",\n  \"forms\": [\n    {\n      \"name\": \"main\",\n      \"movie\": \"main.swf\",\n"
      "      \"title\": \"" +
      title +
      "\",\n      \"width\": 480,\n      \"height\": 320,\n      \"backgroundColor\": \"#F4F1EA\"\n    }\n  ]\n}\n";
  std::vector<uint8_t> movie;
  try {
    movie = asc::buildMovie(asc::parseProgram(asc::tokenizeText(kMainSource, "main.as")), {});
  } catch (const asc::CompileError& e) {
    throw ProjectError(std::string("the scaffold's movie does not compile: ") + e.what());
  }
  const std::vector<std::pair<fs::path, std::vector<uint8_t>>> files = {
      {folder / "project.json", bytesOf(project)},
      {folder / "main.as", bytesOf(kMainSource)},
      {folder / "main.swf", movie},
      {folder / "README.md", bytesOf(replaceAll(replaceAll(kReadme, "@TITLE@", title), "@STEM@", "project"))},
  };
  for (const auto& file : files)
    if (fs::exists(file.first)) throw ProjectError(pathToUtf8(file.first) + ": exists already; nothing was written");
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw IoError(pathToUtf8(folder) + ": cannot make the folder (" + error.message() + ")");
  std::vector<fs::path> written;
  for (const auto& file : files) {
    writeFileAtomically(file.first, {&file.second});
    written.push_back(file.first);
  }
  return written;
}

}  // namespace nlx::pack
