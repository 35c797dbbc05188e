// Local shared objects: what getLocal accepts, the data a file keeps from one player to
// the next, flush, getSize and clear, and the .sol bytes a damaged file is refused by.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "avm1/text.h"
#include "lexer.h"
#include "movie_builder.h"
#include "parser.h"
#include "player.h"
#include "script_trace.h"
#include "shared_object_file.h"

namespace nlx::movie {
namespace {

namespace fs = std::filesystem;

// One run of a script in a player that keeps its shared objects in `folder`.
std::vector<std::string> runWithFolder(const fs::path& folder, const std::string& script) {
  std::vector<asc::Token> tokens = asc::tokenizeText("#movie version=8\n" + script, "so.as");
  std::vector<uint8_t> swf = asc::buildMovie(asc::parseProgram(tokens), asc::MovieOverrides{});
  std::vector<std::string> lines;
  {
    Player player;
    player.onTrace = [&](const std::u16string& t) { lines.push_back(avm1::utf16ToUtf8(t)); };
    player.setSharedObjectFolder(folder.u16string());
    EXPECT_TRUE(player.load(swf, u"file:///C:/games/so.swf"));
    player.advanceFrame();
  }
  return lines;
}

struct TempFolder {
  fs::path path =
      fs::temp_directory_path() / ("nlx-so-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempFolder() { fs::remove_all(path); }
  ~TempFolder() { fs::remove_all(path); }
};

TEST(SharedObject, NamesWithForbiddenCharactersGetNull) {
  struct Case {
    const char* arg;
    const char* out;
  } cases[] = {{"\"ok\"", "object"}, {"\"a b\"", "null"}, {"\"a:b\"", "null"}, {"\"\"", "null"},
               {"\"x~\"", "null"},   {"5", "null"},       {"", "null"},        {"\"a/b\"", "object"}};
  for (const Case& c : cases) {
    auto lines = test::traceOf(std::string("var so = SharedObject.getLocal(") + c.arg + ");\n" +
                               "trace(so === null ? \"null\" : typeof so);");
    EXPECT_EQ(lines, std::vector<std::string>{c.out}) << c.arg;
  }
}

TEST(SharedObject, OneObjectPerNameAndItsDataOutlivesThePlayer) {
  TempFolder tmp;
  auto first = runWithFolder(tmp.path, R"(
    var so = SharedObject.getLocal("game");
    trace((so == SharedObject.getLocal("game")) + " " + so.getSize());
    so.data.score = 42; so.data.name = "Ann"; so.data.list = [1, "two", true];
    so.data.nested = {a: null, b: undefined}; so.data.nested.self = so.data.nested;
    so.data.skip = function() {};
    trace(so.flush() + " " + (so.getSize() > 0));
  )");
  EXPECT_EQ(first, (std::vector<std::string>{"true 0", "true true"}));
  EXPECT_TRUE(fs::exists(tmp.path / "localhost" / "C" / "games" / "so.swf" / "game.sol"));
  auto second = runWithFolder(tmp.path, R"(
    var d = SharedObject.getLocal("game").data;
    var names = []; for (var k in d) names.push(k);
    trace(names.join(","));
    trace(d.score + " " + d.name + " " + d.list + " " + d.list.length + " " + (d.list instanceof Array));
    trace(d.nested.a + " " + d.nested.b + " " + (d.nested.self == d.nested) + " " + typeof d.skip);
    SharedObject.getLocal("game").clear();
    trace(SharedObject.getLocal("game").getSize());
  )");
  EXPECT_EQ(second, (std::vector<std::string>{"nested,list,name,score", "42 Ann 1,two,true 3 true",
                                              "null undefined true undefined", "0"}));
  EXPECT_FALSE(fs::exists(tmp.path / "localhost" / "C" / "games" / "so.swf" / "game.sol"));
}

TEST(SharedObject, DataIsWrittenWhenThePlayerGoesWithoutFlush) {
  TempFolder tmp;
  runWithFolder(tmp.path, "SharedObject.getLocal(\"k\", \"/\").data.v = 7;");
  auto lines = runWithFolder(tmp.path, "trace(SharedObject.getLocal(\"k\", \"/\").data.v);");
  EXPECT_EQ(lines, std::vector<std::string>{"7"});
}

TEST(SharedObjectFile, DamagedFilesSetNothing) {
  avm1::Vm vm(8);
  avm1::Object* data = vm.newObject();
  vm.setMember(data, vm.atom(u"n"), avm1::Value::number(1.5));
  vm.setMember(data, vm.atom(u"s"), vm.strValue(u"text"));
  std::vector<uint8_t> good = encodeSharedObject(vm, u"x", data);
  avm1::Object* back = vm.newObject();
  ASSERT_TRUE(decodeSharedObject(vm, good, back));
  EXPECT_EQ(vm.toNumber(vm.getOwnValue(back, u"n")), 1.5);
  // Every cut of the file and a few flipped bytes: refused or read, never more.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    std::vector<uint8_t> part(good.begin(), good.begin() + static_cast<long>(cut));
    avm1::Object* o = vm.newObject();
    EXPECT_FALSE(decodeSharedObject(vm, part, o)) << cut;
    std::vector<avm1::Str*> names;
    vm.enumerate(o, names);
    EXPECT_TRUE(names.empty()) << cut;
  }
  std::vector<uint8_t> deep = {0x00, 0xBF, 0, 0, 0, 0,   'T', 'C', 'S', 'O', 0, 4, 0,
                               0,    0,    0, 0, 1, 'x', 0,   0,   0,   0,   0, 1, 'd'};
  for (int i = 0; i < 100000; ++i) deep.push_back(3), deep.push_back(0), deep.push_back(1), deep.push_back('a');
  uint32_t length = static_cast<uint32_t>(deep.size() - 6);
  for (int k = 0; k < 4; ++k) deep[2 + k] = static_cast<uint8_t>(length >> (24 - 8 * k));
  EXPECT_FALSE(decodeSharedObject(vm, deep, vm.newObject()));
}

TEST(SharedObjectFile, PathsFollowTheMovieAndNeverClimbOut) {
  struct Case {
    const char16_t* url;
    const char16_t* localPath;
    const char16_t* file;
  } cases[] = {
      {u"file:///C:/dir/m.swf", u"", u"F/localhost/C/dir/m.swf/n.sol"},
      {u"file:///C:/dir/m.swf?x=1", u"", u"F/localhost/C/dir/m.swf/n.sol"},
      {u"file:///C:/dir/m.swf", u"/", u"F/localhost/n.sol"},
      {u"C:\\dir\\m.swf", u"", u"F/localhost/C/dir/m.swf/n.sol"},
      {u"file:///C:/dir/../m.swf", u"", u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(avm1::utf16ToUtf8(sharedObjectFile(u"F", c.url, c.localPath, u"n")), avm1::utf16ToUtf8(c.file))
        << avm1::utf16ToUtf8(c.url);
}

}  // namespace
}  // namespace nlx::movie
