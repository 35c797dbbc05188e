// The start-up handshake as the script library runs it against a dispatcher with the API
// describer installed: the probe, the description with its registered modules and
// computed constants, the form list and the variables' answer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fake_system_facts.h"
#include "nlx/api/api_describer.h"
#include "nlx/api/api_description.h"
#include "nlx/bridge/command_dispatcher.h"
#include "nlx/wire/command_request.h"
#include "nlx/wire/result_encoding.h"
#include "recording_module.h"
#include "stub_form.h"

namespace nlx {
namespace {

using testing::RecordingModule;
using testing::StubForm;

class HandshakeTest : public ::testing::Test {
 protected:
  HandshakeTest() {
    facts->folders = {{36, u"C:\\Windows"}};
    api::installApiDescriber(bridge, facts);
    bridge.registerForm(0, &mainForm);
    bridge.registerForm(1, &noteForm);
    noteForm.transparent = true;
  }

  // The request the control writes for a library command sent with the form id and a block.
  std::u16string send(std::u16string_view name, std::u16string_view formId) {
    return bridge.handleFlashCall(wire::buildCommandRequest(name, {std::u16string(formId), u""}));
  }

  std::shared_ptr<testing::FakeSystemFacts> facts = std::make_shared<testing::FakeSystemFacts>();
  bridge::CommandDispatcher bridge;
  StubForm mainForm{0, u"Main"};
  StubForm noteForm{1, u"Note"};
};

TEST_F(HandshakeTest, LibrarySequenceOfAForm) {
  // The probe carries the single argument null, so the request has no form id or block.
  EXPECT_EQ(
      bridge.handleFlashCall(u"<invoke name=\"nlx.hasEI\" returntype=\"xml\"><arguments><null/></arguments></invoke>"),
      u"<string>000000</string>");
  const std::u16string description = send(u"nlx.initialise", u"000001");
  EXPECT_EQ(description, wire::encodeResult(api::describeApi({}, *facts)));
  EXPECT_EQ(send(u"nlx.initforms", u"000001"),
            u"<string>Main&lt;{!f!}&gt;standard&lt;{!f!!}&gt;Note&lt;{!f!}&gt;transparent&lt;{!f!}&gt;thisForm"
            u"&lt;{!f!!}&gt;</string>");
  EXPECT_EQ(send(u"nlx.initppsv", u"000001"), u"<string>invalid</string>");
  // The next form's probe goes on counting.
  EXPECT_EQ(send(u"nlx.hasEI", u"000000"), u"<string>000001</string>");
}

// On its way to the script every backslash of the paths is doubled; the library halves
// them again.
TEST_F(HandshakeTest, DescriptionReachesTheScriptWithBackslashesDoubled) {
  const std::u16string answer = send(u"nlx.initialise", u"000000");
  EXPECT_NE(answer.find(u"path&lt;{f}&gt;string&lt;{f}&gt;ppsv&lt;{f}&gt;C:\\\\Apps\\\\Show\\\\&lt;{!f!}&gt;"),
            std::u16string::npos);
  EXPECT_NE(answer.find(u"windows&lt;{f}&gt;string&lt;{f}&gt;ppsv&lt;{f}&gt;C:\\\\Windows\\\\&lt;{!f!}&gt;"),
            std::u16string::npos);
  EXPECT_NE(answer.find(u"temp&lt;{f}&gt;string&lt;{f}&gt;ppsv&lt;{f}&gt;C:\\\\TEMP\\\\&lt;{!f!}&gt;"),
            std::u16string::npos);
}

// The description is made at each request: modules registered and facts changed since
// the last one show in the next.
TEST_F(HandshakeTest, EachDescriptionSeesTheModulesAndFactsOfItsMoment) {
  const std::u16string before = bridge.describeApi();
  RecordingModule second(u"nlx.Extensions.Second");
  RecordingModule first(u"nlx.Extensions.First");
  RecordingModule other(u"nlx.Application");
  bridge.registerModule(second.name, &second);
  bridge.registerModule(other.name, &other);
  bridge.registerModule(first.name, &first);
  facts->height = 600;
  const std::u16string after = bridge.describeApi();
  EXPECT_EQ(after, api::describeApi({u"nlx.Application", u"nlx.Extensions.First", u"nlx.Extensions.Second"}, *facts));
  EXPECT_NE(after, before);
  // Listed in the registry's order of full names.
  EXPECT_LT(after.find(u"Extensions.First<{!!f!!}>"), after.find(u"Extensions.Second<{!!f!!}>"));
  EXPECT_NE(after.find(u"screenHeight<{f}>string<{f}>ppsv<{f}>600<{!f!}>"), std::u16string::npos);
}

TEST_F(HandshakeTest, FormListCases) {
  struct Case {
    const char* what;
    std::u16string formId;
    std::u16string list;
  };
  const Case cases[] = {
      {"asked by the main form", u"000000",
       u"Main<{!f!}>standard<{!f!}>thisForm<{!f!!}>Note<{!f!}>transparent<{!f!!}>"},
      {"asked by the transparent form", u"000001",
       u"Main<{!f!}>standard<{!f!!}>Note<{!f!}>transparent<{!f!}>thisForm<{!f!!}>"},
      {"asked by a form not registered", u"000009", u"Main<{!f!}>standard<{!f!!}>Note<{!f!}>transparent<{!f!!}>"},
      {"form id text without digits reads as 0", u"x",
       u"Main<{!f!}>standard<{!f!}>thisForm<{!f!!}>Note<{!f!}>transparent<{!f!!}>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bridge.dispatchCommand(u"nlx.initforms", c.formId, u""), wire::encodeResult(c.list)) << c.what;
  }
  // Forms are listed in id order, whatever order they were registered in.
  StubForm late{5, u"Late"};
  StubForm early{3, u"Early"};
  bridge.registerForm(5, &late);
  bridge.registerForm(3, &early);
  EXPECT_EQ(bridge.describeForms(5),
            u"Main<{!f!}>standard<{!f!!}>Note<{!f!}>transparent<{!f!!}>Early<{!f!}>standard<{!f!!}>"
            u"Late<{!f!}>standard<{!f!}>thisForm<{!f!!}>");
}

TEST(HandshakeWithoutFormsTest, FormListIsEmpty) {
  bridge::CommandDispatcher bridge;
  EXPECT_EQ(bridge.dispatchCommand(u"nlx.initforms", u"000000", u""), u"<string></string>");
}

}  // namespace
}  // namespace nlx
