// Runs the compiled script library the way the runtime does, headless: the library file
// with the form id patched in plays first, its ExternalInterface calls go to a
// CommandDispatcher with test modules, and the form's movie it asks for is served from
// memory. Test movies are compiled from ActionScript text with the nlx-asc compiler.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "nlx/bridge/command_dispatcher.h"
#include "nlx/sdk/function_method.h"
#include "nlx/sdk/plugin_module.h"
#include "player.h"
#include "player_form.h"

namespace nlx::testing {

// A module whose methods are lambdas; every call is recorded as
// "method[arg][arg]..." in the order it arrived.
class FakeModule : public sdk::PluginModule {
 public:
  explicit FakeModule(std::u16string fullName) : PluginModule(u"tests", u"1.0.0", std::move(fullName)) {}
  void answer(const std::u16string& method, std::u16string reply);
  void handle(const std::u16string& method, sdk::FunctionMethod::Handler handler);
  bool registerMethods() override { return true; }
  void poll() override {}
  std::vector<std::u16string> calls;
};

// The API description the tests announce: a namespace with every property kind, a
// nested namespace, a class and the Forms class.
std::u16string testApiDescription();

// The library movie as the build compiled it, and the same bytes with the form id
// patched in the way the runtime patches it.
std::vector<uint8_t> libraryFile();
std::vector<uint8_t> patchedLibrary(int formId);

// Compiles ActionScript text into a movie (SWF 8 unless the text says otherwise).
std::vector<uint8_t> compileMovie(const std::string& source);

class LibraryHarness {
 public:
  LibraryHarness();
  // Plays the library for form 1 and lets it load `movieSource` (compiled) as the form's
  // movie. False when the library did not ask for the movie.
  bool start(const std::string& movieSource);
  // Runs a movie function the way modules do (variable form).
  void call(const std::u16string& function, const std::u16string& arguments = u"",
            const std::u16string& delimiter = u",");
  std::u16string traces() const;  // trace lines joined with '\n'
  void clearTraces() { traceLines.clear(); }
  std::vector<std::u16string> commandNames() const;  // names the dispatcher saw, in order

  movie::Player player;
  bridge::CommandDispatcher dispatcher;
  PlayerForm main{1, u"Main", &player};
  PlayerForm note{2, u"Note", &player};
  FakeModule test{u"nlx.Test"};
  FakeModule widget{u"nlx.Widget"};
  FakeModule forms{u"nlx.Forms"};
  FakeModule application{u"nlx.Application"};
  std::vector<std::u16string> requests;      // ExternalInterface requests, as the player built them
  std::vector<std::u16string> commandLines;  // the dispatcher's trace lines
  std::vector<std::u16string> traceLines;
  std::vector<std::pair<std::u16string, std::u16string>> fsCommands;
  std::vector<std::u16string> resourceUrls;
  std::vector<std::u16string> errorBoxes;
  std::vector<uint8_t> formMovie;
  std::map<std::u16string, std::vector<uint8_t>> extraResources;  // further files by URL
  std::u16string pendingLoad;                                     // the form movie the library asked for
  bool loadingNow = false;
};

}  // namespace nlx::testing
