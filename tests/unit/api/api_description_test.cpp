// The API description's exact text: the order of its parts, every kind of row, classes
// and constructor parameters, the extension objects, and the computed constants filled
// into their rows.
#include "nlx/api/api_description.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "description_reader.h"
#include "fake_system_facts.h"

namespace nlx {
namespace {

using testing::findDefinition;
using testing::narrow;
using testing::readDescription;

const api::ApiConstants kConstants = {
    {u"Application.path", u"C:\\Apps\\Show\\"}, {u"Application.pathUnicode", u"C:\\Apps\\Show\\"},
    {u"Application.filename", u"run.exe"},      {u"Application.filenameUnicode", u"run.exe"},
    {u"System.screenWidth", u"1024"},           {u"System.screenHeight", u"768"},
    {u"System.Paths.temp", u"C:\\TEMP\\"},      {u"System.Paths.fonts", u"C:\\Windows\\Fonts\\"},
};

TEST(ApiDescriptionTest, WithoutExtensionModulesExtensionsIsFollowedByGlobalVariables) {
  const std::u16string description = api::describeApi({u"nlx.Application", u"nlx.Application.Timer"}, kConstants);
  const std::u16string start =
      u"Extensions<{!!f!!}><{!f!!}>GlobalVariables<{!!f!!}><{f}>string<{f}>ppsv<{f}><{!f!}><{!f!!}>@Browser<{!!f!!}>";
  EXPECT_EQ(description.substr(0, start.size()), start);
}

TEST(ApiDescriptionTest, HoldsEveryFixedObjectOnceInTableOrder) {
  const auto definitions = readDescription(api::describeApi({}, kConstants));
  ASSERT_EQ(definitions.size(), 68u);
  EXPECT_EQ(api::fixedObjectCount(), 68u);
  EXPECT_EQ(definitions.front().path, u"Extensions");
  EXPECT_EQ(definitions[1].path, u"GlobalVariables");
  EXPECT_EQ(definitions.back().path, u"Audio");
  std::set<std::u16string> paths;
  for (const auto& definition : definitions)
    EXPECT_TRUE(paths.insert(definition.path).second) << narrow(definition.text);
}

// Every row reads back as the library reads it: three or four fields, a known type, a
// known access with at most a constructor mark, and a value on every constant.
TEST(ApiDescriptionTest, EveryRowIsWellFormed) {
  const std::set<std::u16string> types = {u"string", u"integer", u"number", u"boolean", u"array"};
  const std::set<std::u16string> accesses = {u"get", u"set", u"getset", u"ppsv"};
  size_t rowCount = 0;
  for (const auto& definition : readDescription(api::describeApi({}, kConstants))) {
    for (const auto& fields : definition.rows) {
      ++rowCount;
      ASSERT_TRUE(fields.size() == 3 || fields.size() == 4) << narrow(definition.text);
      EXPECT_TRUE(types.count(fields[1])) << narrow(definition.path);
      const bool constructorParameter = !fields[2].empty() && fields[2][0] == u'@';
      const std::u16string access = constructorParameter ? fields[2].substr(1) : fields[2];
      EXPECT_TRUE(accesses.count(access)) << narrow(definition.text);
      // Only classes take constructor parameters.
      if (constructorParameter) { EXPECT_EQ(definition.path[0], u'@') << narrow(definition.text); }
      if (access == u"ppsv") { EXPECT_EQ(fields.size(), 4u) << narrow(definition.text); }
    }
  }
  EXPECT_GT(rowCount, 200u);
}

TEST(ApiDescriptionTest, ExactDefinitionsOfEachKindOfObjectAndRow) {
  struct Case {
    std::u16string path;
    std::u16string text;
  };
  const Case cases[] = {
      // getset with a space as default, a fixed constant.
      {u"Network",
       u"Network<{!!f!!}>IPAddress<{f}>string<{f}>getset<{f}> <{!f!}>isPresent<{f}>string<{f}>ppsv<{f}>true<{!f!}>"
       u"<{!f!!}>"},
      // Writable-only properties.
      {u"Menu.Tray",
       u"Menu.Tray<{!!f!!}>iconHint<{f}>string<{f}>set<{f}> <{!f!}>menuType<{f}>string<{f}>set<{f}> <{!f!}><{!f!!}>"},
      // get, getset and computed constants.
      {u"Application",
       u"Application<{!!f!!}>title<{f}>string<{f}>getset<{f}> <{!f!}>isMinimized<{f}>boolean<{f}>get<{f}> <{!f!}>"
       u"path<{f}>string<{f}>ppsv<{f}>C:\\Apps\\Show\\<{!f!}>pathUnicode<{f}>string<{f}>ppsv<{f}>C:\\Apps\\Show\\<{!f!}"
       u">"
       u"filename<{f}>string<{f}>ppsv<{f}>run.exe<{!f!}>filenameUnicode<{f}>string<{f}>ppsv<{f}>run.exe<{!f!}>"
       u"<{!f!!}>"},
      // A class with one property.
      {u"@HTTP", u"@HTTP<{!!f!!}>id<{f}>integer<{f}>set<{f}>-1<{!f!}><{!f!!}>"},
      // A class with constructor parameters, with and without values, and rows of three fields.
      {u"@Forms",
       u"@Forms<{!!f!!}>id<{f}>string<{f}>@set<{f}>0<{!f!}>type<{f}>string<{f}>@set<{f}>standard<{!f!}>"
       u"title<{f}>string<{f}>@getset<{!f!}>titleUnicode<{f}>string<{f}>@set<{!f!}>alpha<{f}>number<{f}>getset<{!f!}>"
       u"baseURL<{f}>string<{f}>getset<{!f!}>bgColor<{f}>string<{f}>getset<{!f!}>isCreated<{f}>boolean<{f}>get<{!f!}>"
       u"windowState<{f}>string<{f}>getset<{!f!}>x<{f}>string<{f}>getset<{!f!}>y<{f}>string<{f}>getset<{!f!}>"
       u"width<{f}>string<{f}>getset<{!f!}>height<{f}>string<{f}>getset<{!f!}>visible<{f}>boolean<{f}>getset<{!f!}>"
       u"name<{f}>string<{f}>get<{!f!}>style<{f}>string<{f}>set<{f}>standard<{!f!}>"
       u"showMaxBtn<{f}>boolean<{f}>set<{!f!}>showMinBtn<{f}>boolean<{f}>set<{!f!}>"
       u"showSysBtn<{f}>boolean<{f}>set<{!f!}>leftMouseBtn<{f}>boolean<{f}>set<{!f!}><{!f!!}>"},
      // An array default.
      {u"@Browser",
       u"@Browser<{!!f!!}>id<{f}>integer<{f}>set<{f}>-1<{!f!}>width<{f}>integer<{f}>getset<{f}>300<{!f!}>"
       u"height<{f}>integer<{f}>getset<{f}>200<{!f!}>x<{f}>integer<{f}>getset<{f}>0<{!f!}>"
       u"y<{f}>integer<{f}>getset<{f}>0<{!f!}>url<{f}>string<{f}>getset<{f}>0<{!f!}>"
       u"visible<{f}>boolean<{f}>getset<{f}>true<{!f!}>source<{f}>string<{f}>getset<{f}>0<{!f!}>"
       u"title<{f}>string<{f}>get<{f}>0<{!f!}>isBusy<{f}>boolean<{f}>get<{f}>false<{!f!}>"
       u"favorites<{f}>array<{f}>get<{f}>[]<{!f!}>userAgent<{f}>string<{f}>set<{f}>0<{!f!}><{!f!!}>"},
      // Objects without properties in both forms.
      {u"Application.Screensaver", u"Application.Screensaver<{!!f!!}><{!f!!}>"},
      {u"Dialogs", u"Dialogs<{!f!!}>"},
      {u"Application.Timer", u"Application.Timer<{!f!!}>"},
      {u"@DLL", u"@DLL<{!!f!!}><{!f!!}>"},
  };
  const auto definitions = readDescription(api::describeApi({}, kConstants));
  for (const Case& c : cases) {
    const auto* definition = findDefinition(definitions, c.path);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->text, c.text);
  }
}

TEST(ApiDescriptionTest, ScreenSizeAndFoldersFillTheirRows) {
  const std::u16string description = api::describeApi({}, kConstants);
  EXPECT_NE(description.find(u"screenWidth<{f}>string<{f}>ppsv<{f}>1024<{!f!}>screenHeight<{f}>string<{f}>ppsv<{f}>"
                             u"768<{!f!}>isUsingEI<{f}>string<{f}>ppsv<{f}>true<{!f!}><{!f!!}>"),
            std::u16string::npos);
  EXPECT_NE(description.find(u"System.Paths<{!!f!!}>programs<{f}>string<{f}>ppsv<{f}><{!f!}>"), std::u16string::npos)
      << "a constant not given is written empty";
  EXPECT_NE(description.find(u"temp<{f}>string<{f}>ppsv<{f}>C:\\TEMP\\<{!f!}>"), std::u16string::npos);
  EXPECT_NE(description.find(u"fonts<{f}>string<{f}>ppsv<{f}>C:\\Windows\\Fonts\\<{!f!}>"), std::u16string::npos);
}

// Each computed constant has exactly one row, and every computed row has a constant.
TEST(ApiDescriptionTest, EveryComputedConstantLandsInItsOwnRow) {
  api::ApiConstants markers = api::computeApiConstants(testing::FakeSystemFacts());
  ASSERT_EQ(markers.size(), 31u);
  for (auto& [key, value] : markers) value = u"#" + key + u"#";
  const auto definitions = readDescription(api::describeApi({}, markers));
  std::set<std::u16string> seen;
  for (const auto& definition : definitions) {
    for (const auto& fields : definition.rows) {
      if (fields[2] != u"ppsv") continue;
      const std::u16string key = definition.path + u"." + fields[0];
      if (markers.count(key)) {
        EXPECT_EQ(fields[3], markers[key]);
        EXPECT_TRUE(seen.insert(key).second) << narrow(key);
      } else {
        // The only constants of the table that are not computed.
        EXPECT_TRUE(key == u"GlobalVariables." || fields[3] == u"true") << narrow(key);
      }
    }
  }
  EXPECT_EQ(seen.size(), markers.size());
}

TEST(ApiDescriptionTest, ExtensionModulesAreListedAfterExtensionsInRegistryOrder) {
  const std::vector<std::u16string> modules = {
      u"nlx.Application",       u"nlx.Extensions",      u"nlx.Extensions.",   u"nlx.Extensions.Alpha",
      u"nlx.Extensions.Beta.Z", u"nlx.ExtensionsXTool", u"nlx.Extension.Not", u"xnlx.Extensions.Not",
  };
  const auto definitions = readDescription(api::describeApi(modules, kConstants));
  ASSERT_GE(definitions.size(), 6u);
  // `nlx.Extensions` itself is the Extensions object; a bare dot after it leaves an empty name.
  const std::vector<std::u16string> expected = {u"Extensions",        u"Extensions.",     u"Extensions.Alpha",
                                                u"Extensions.Beta.Z", u"Extensions.Tool", u"GlobalVariables"};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(definitions[i].path, expected[i]);
    if (i > 0 && i + 1 < expected.size()) { EXPECT_EQ(definitions[i].text, expected[i] + u"<{!!f!!}><{!f!!}>"); }
  }
  EXPECT_EQ(definitions.size(), 68u + 4u);
}

}  // namespace
}  // namespace nlx
