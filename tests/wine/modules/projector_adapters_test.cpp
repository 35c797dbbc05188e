// The runtime adapters the built-in modules are registered with: they build against
// ProjectorApp and answer from it before any record is loaded.
#include <gtest/gtest.h>

#include "nlx/application/application_module.h"
#include "nlx/application/projector_app_host.h"
#include "nlx/library/library_module.h"
#include "nlx/library/projector_app_files.h"
#include "stub_form.h"

namespace nlx {
namespace {

TEST(ProjectorAdapters, AnswerFromTheProjectorWithoutARecord) {
  application::ProjectorAppHost host;
  EXPECT_EQ(host.mainForm(), nullptr);
  EXPECT_EQ(host.globalVariable(u"missing"), u"nlx_notfound");
  EXPECT_EQ(host.secureVariable(u"missing"), u"nlx_notfound");
  host.setTitle(u"Set by the movie");
  EXPECT_EQ(host.title(), u"Set by the movie");

  library::ProjectorAppFiles files;
  EXPECT_EQ(files.namedFileAsText(u"missing"), u"");

  library::LibraryModule libraryModule{&files};
  ASSERT_TRUE(libraryModule.registerMethods());
  testing::StubForm form;
  EXPECT_EQ(std::u16string(libraryModule.methods.at(u"extractToVar")->invoke(&form, {u"missing"})), u"\"\"");

  application::ApplicationModule applicationModule{&host};
  ASSERT_TRUE(applicationModule.registerMethods());
  EXPECT_EQ(std::u16string(applicationModule.methods.at(u"getSecureVar")->invoke(&form, {u"missing"})),
            u"\"nlx_notfound\"");
}

}  // namespace
}  // namespace nlx
