// Texts the runtime sends into a movie: calls, event records and the descriptions.
#include <gtest/gtest.h>

#include "nlx/wire/descriptions.h"
#include "nlx/wire/event_record.h"
#include "nlx/wire/movie_calls.h"
#include "nlx/wire/text_operations.h"

using namespace nlx::wire;

TEST(MovieCalls, VariableFormAlwaysWritesTheSeparator) {
  EXPECT_EQ(variableCallText(u"onAppTimer", u""), u"onAppTimer!}}v{}!");
  EXPECT_EQ(variableCallText(u"f", joinCallArguments({u"a", u"b"})), u"f!}}v{}!a!}}v{}!b");
  // The movie splits the value: an empty argument text arrives as one empty argument.
  auto pieces = nlx::wire::splitText(variableCallText(u"f", u""), u"!}}v{}!");
  EXPECT_EQ(pieces, (std::vector<std::u16string>{u"f", u""}));
}

TEST(MovieCalls, EventRecordReachesTheDispatcherAsFourArguments) {
  std::u16string joined = callArgumentsFromDelimited(u"AppMinimize{}Application{}{}status<{f}>true", u"{}");
  EXPECT_EQ(variableCallText(u"nlx.__dispatchEvent", joined),
            u"nlx.__dispatchEvent!}}v{}!AppMinimize!}}v{}!Application!}}v{}!!}}v{}!status<{f}>true");
  EXPECT_EQ(callArgumentsFromDelimited(u"Main,true", u","), u"Main!}}v{}!true");
  EXPECT_EQ(callArgumentsFromDelimited(u"", u","), u"");
}

TEST(MovieCalls, ScriptVersion3Requests) {
  EXPECT_EQ(directCallRequest(u"onFormResize", {u"Main", u"640"}),
            u"<invoke name=\"onFormResize\" returntype=\"xml\"><arguments>"
            u"<string>Main</string><string>640</string></arguments></invoke>");
  EXPECT_EQ(directCallRequest(u"f", {}), u"<invoke name=\"f\" returntype=\"xml\"><arguments></arguments></invoke>");
  EXPECT_EQ(eventCallbackRequest(u"onFormResize", u"Main!}}v{}!640"),
            u"<invoke name=\"NLXAS3EVENTCALLBACK\"><arguments><string>"
            u"onFormResize!}}v{}!Main!}}v{}!640</string></arguments></invoke>");
}

TEST(EventRecordText, FieldsAndParameters) {
  EventRecord resize{u"FormResize", u"Application", u"", {{u"formname", u"Main"}, {u"width", u"640"}}};
  EXPECT_EQ(eventRecordText(resize), u"FormResize{}Application{}{}formname<{f}>Main<{!f!}>width<{f}>640");
  EventRecord bare{u"AppTimer", u"Application.Timer", u"3", {}};
  EXPECT_EQ(eventRecordText(bare), u"AppTimer{}Application.Timer{}3{}");
  EventRecord dropped{u"FormDropFiles", u"Application", u"", {{u"files", nlx::wire::formatArray(u"a|b", u"|")}}};
  EXPECT_EQ(eventRecordText(dropped), u"FormDropFiles{}Application{}{}files<{f}>[\"a\",\"b\"]");
}

TEST(Descriptions, ObjectDefinitions) {
  std::u16string text;
  appendObjectDefinition(text, u"Extensions", {});
  appendObjectDefinition(text, u"GlobalVariables", {{u"", u"string", u"ppsv", u""}});
  appendObjectDefinition(text, u"Network",
                         {{u"IPAddress", u"string", u"getset", u" "}, {u"isPresent", u"string", u"ppsv", u"true"}});
  appendObjectDefinition(text, u"@Forms", {{u"title", u"string", u"@getset", std::nullopt}});
  appendBareObjectDefinition(text, u"Dialogs");
  EXPECT_EQ(text,
            u"Extensions<{!!f!!}><{!f!!}>"
            u"GlobalVariables<{!!f!!}><{f}>string<{f}>ppsv<{f}><{!f!}><{!f!!}>"
            u"Network<{!!f!!}>IPAddress<{f}>string<{f}>getset<{f}> "
            u"<{!f!}>isPresent<{f}>string<{f}>ppsv<{f}>true<{!f!}><{!f!!}>"
            u"@Forms<{!!f!!}>title<{f}>string<{f}>@getset<{!f!}><{!f!!}>"
            u"Dialogs<{!f!!}>");
}

TEST(Descriptions, FormList) {
  EXPECT_EQ(formatFormList({{u"Main", false, false}, {u"Note", true, true}}),
            u"Main<{!f!}>standard<{!f!!}>Note<{!f!}>transparent<{!f!}>thisForm<{!f!!}>");
  EXPECT_EQ(formatFormList({}), u"");
}
