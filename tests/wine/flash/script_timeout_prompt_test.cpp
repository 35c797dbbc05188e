// The name the question about a slow script gives the movie.
#include <gtest/gtest.h>

#include "script_timeout_prompt.h"

namespace {

TEST(ScriptTimeoutPrompt, NamesTheMovieFileOrNothing) {
  struct Case {
    const char16_t* url;
    const char16_t* name;
  } cases[] = {
      {u"file:///C:/games/Space%20Race.swf", u"Space Race.swf"},
      {u"file:///C:/games/intro.SWF?level=2#top", u"intro.SWF"},
      {u"C:\\games\\menu.swf", u"menu.swf"},
      {u"movie.swf", u"movie.swf"},
      // The projector's own temporary files, and URLs that name no movie file.
      {u"file:///C:/users/me/Temp/wrd1a2b.~lk/~diz1.dat", u""},
      {u"http://example.com/", u""},
      {u".swf", u""},
      {u"", u""},
      // A broken escape stays as it is.
      {u"file:///C:/a%2/b%zz.swf", u"b%zz.swf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nlx::control::movieNameForQuestion(c.url), c.name) << reinterpret_cast<const char*>(c.url);
}

}  // namespace
