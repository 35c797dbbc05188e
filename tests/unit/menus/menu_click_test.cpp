// What a chosen menu item tells the movie: names as scripts can spell them, and the event,
// callback, variable and label texts of each kind of menu.
#include <gtest/gtest.h>

#include <string>

#include "nlx/menus/menu_click.h"

namespace {

using nlx::menus::MenuKind;

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

TEST(MenuCommandName, AmpersandsGoAndPunctuationBecomesUnderscores) {
  const struct {
    std::u16string label, name;
  } cases[] = {
      {u"&Open file...", u"Open_file___"},
      {u"Save (as), \"copy\"", u"Save__as____copy_"},
      {u"{x}.y", u"_x__y"},
      {u"&&", u""},
      {u"", u""},
      {u"caf\u00e9-\u00fcber_1", u"caf\u00e9-\u00fcber_1"},  // other characters stay
      {u"a\tb", u"a\tb"},                                    // only the space is replaced
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(narrow(c.label));
    EXPECT_EQ(nlx::menus::menuCommandName(c.label), c.name);
  }
}

TEST(MenuClickTexts, EachKindHasItsEventTargetAndCallback) {
  const struct {
    MenuKind kind;
    std::u16string type, target, callback;
  } cases[] = {
      {MenuKind::Main, u"MenuClick_Open_file___", u"Menu.Main", u"onMenuClick_Open_file___"},
      {MenuKind::Context, u"ContextMenuClick_Open_file___", u"Menu.Context", u"onContextMenuClick_Open_file___"},
      {MenuKind::Tray, u"TrayMenuClick_Open_file___", u"Menu.Tray", u"onTrayMenuClick_Open_file___"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(narrow(c.target));
    const auto texts = nlx::menus::menuClickTexts(c.kind, u"&Open file...");
    EXPECT_EQ(texts.eventType, c.type);
    EXPECT_EQ(texts.eventTarget, c.target);
    EXPECT_EQ(texts.callbackPath, c.callback);
    EXPECT_EQ(texts.variableName, u"menu_Open_file___");
    EXPECT_EQ(texts.frameLabel, u"Open_file___");
  }
}

}  // namespace
