#include "library_harness.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "avm1/text.h"
#include "lexer.h"
#include "movie_builder.h"
#include "parser.h"

namespace nlx::testing {

void FakeModule::answer(const std::u16string& method, std::u16string reply) {
  handle(method, [reply](sdk::FormBase&, const std::vector<std::u16string>&) { return reply; });
}

void FakeModule::handle(const std::u16string& method, sdk::FunctionMethod::Handler handler) {
  addMethod(new sdk::FunctionMethod(
      method, [this, method, handler](sdk::FormBase& form, const std::vector<std::u16string>& args) {
        std::u16string call = method;
        for (const std::u16string& a : args) call += u"[" + a + u"]";
        calls.push_back(call);
        return handler(form, args);
      }));
}

std::u16string testApiDescription() {
  return u"Extensions<{!!f!!}><{!f!!}>"
         u"Test<{!!f!!}>title<{f}>string<{f}>getset<{f}> <{!f!}>status<{f}>string<{f}>get<{f}> <{!f!}>"
         u"mode<{f}>string<{f}>set<{f}> <{!f!}>home<{f}>string<{f}>ppsv<{f}>C:\\Apps\\Show\\<{!f!}>"
         u"count<{f}>integer<{f}>ppsv<{f}>42<{!f!}>ratio<{f}>number<{f}>ppsv<{f}>0.5<{!f!}><{!f!!}>"
         u"Test.Deep.Inner<{!f!!}>"
         u"@Widget<{!!f!!}>id<{f}>integer<{f}>set<{f}>-1<{!f!}>label<{f}>string<{f}>@set<{f}>x<{!f!}>"
         u"size<{f}>integer<{f}>getset<{f}>0<{!f!}><{!f!!}>"
         u"@Forms<{!!f!!}>id<{f}>string<{f}>@set<{f}>0<{!f!}>type<{f}>string<{f}>@set<{f}>standard<{!f!}>"
         u"title<{f}>string<{f}>@getset<{!f!}>visible<{f}>boolean<{f}>getset<{!f!}><{!f!!}>"
         u"Application<{!!f!!}><{!f!!}>";
}

std::vector<uint8_t> libraryFile() {
  std::ifstream in(NLX_SCRIPTLIB_SWF, std::ios::binary);
  if (!in) throw std::runtime_error("script library movie missing: " NLX_SCRIPTLIB_SWF);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> patchedLibrary(int formId) {
  std::vector<uint8_t> bytes = libraryFile();
  const std::string marker = "!}id}!";
  auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
  if (at == bytes.end()) throw std::runtime_error("form id marker missing");
  char digits[16];
  std::snprintf(digits, sizeof digits, "%.6d", formId);
  std::copy(digits, digits + 6, at);
  return bytes;
}

std::vector<uint8_t> compileMovie(const std::string& source) {
  std::vector<asc::Token> tokens = asc::tokenizeText(source, NLX_SCRIPTLIB_DIR "/test_movie.as");
  std::vector<asc::NodePtr> program = asc::parseProgram(tokens);
  return asc::buildMovie(program, asc::MovieOverrides{});
}

LibraryHarness::LibraryHarness() {
  dispatcher.setApiDescriber(testApiDescription);
  dispatcher.setTraceSink([this](const std::u16string& line) { commandLines.push_back(line); });
  dispatcher.setErrorBox([this](const std::u16string& text, const std::u16string&) { errorBoxes.push_back(text); });
  for (FakeModule* m : {&test, &widget, &forms, &application}) dispatcher.registerModule(m->name, m);
  dispatcher.registerForm(1, &main);
  note.transparent = true;
  dispatcher.registerForm(2, &note);

  player.onTrace = [this](const std::u16string& line) { traceLines.push_back(line); };
  player.onExternalCall = [this](const std::u16string& request) {
    requests.push_back(request);
    return dispatcher.handleFlashCall(request);
  };
  player.onFsCommand = [this](const std::u16string& command, const std::u16string& args) {
    fsCommands.emplace_back(command, args);
  };
  // A Flash player loads a movie into a level once the running actions have finished.
  // The headless player loads at once, inside the action, and then loses the new
  // movie's first-frame actions; so the request made from the library's script is
  // recorded here and carried out after the frame (see start()).
  player.onResourceRequest = [this](const std::u16string& url, std::vector<uint8_t>& bytes) {
    resourceUrls.push_back(url);
    const std::u16string wanted = u"~diz2.dat";
    if (auto extra = extraResources.find(url); extra != extraResources.end()) {
      bytes = extra->second;
      return true;
    }
    if (url.size() < wanted.size() || url.compare(url.size() - wanted.size(), wanted.size(), wanted) != 0) return false;
    if (!loadingNow) {
      pendingLoad = url;
      return false;
    }
    bytes = formMovie;
    return true;
  };
}

bool LibraryHarness::start(const std::string& movieSource) {
  formMovie = compileMovie(movieSource);
  if (!player.load(patchedLibrary(1), u"file:///C:/nlx/tmp/~diz1.swf")) return false;
  player.advanceFrame();  // the library's first frame: handshake, then the form's movie
  if (pendingLoad.empty()) return false;
  loadingNow = true;
  bool loaded = player.loadMovieIntoLevel(0, pendingLoad);
  loadingNow = false;
  player.advanceFrame();
  return loaded;
}

void LibraryHarness::call(const std::u16string& function, const std::u16string& arguments,
                          const std::u16string& delimiter) {
  main.callMovieFunction(function, arguments, delimiter);
}

std::u16string LibraryHarness::traces() const {
  std::u16string out;
  for (size_t i = 0; i < traceLines.size(); ++i) out += (i ? u"\n" : u"") + traceLines[i];
  return out;
}

std::vector<std::u16string> LibraryHarness::commandNames() const {
  std::vector<std::u16string> names;
  for (const std::u16string& line : commandLines) names.push_back(line.substr(0, line.find(u" - ")));
  return names;
}

}  // namespace nlx::testing
